// SPDX-License-Identifier: GPL-3.0-or-later
// What both fuzz targets share: a started-up editor on the headless platform, a file in a
// scratch folder that holds each input in turn, and silence from Qt's own warnings.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

#include "cli/headless_platform.h"
#include "document/document.h"
#include "editing/startup.h"

// One editor, started afresh for every input.
struct FuzzEditor {
  FuzzEditor() : doc(settings, platform) { StartUp(doc); }
  Settings settings;
  HeadlessPlatform platform;
  Document doc;
};

// The path of a file that now holds `data`; the same path for every input of a process.
// The scratch folder is made and checked once at start; when it cannot be written, then or
// later, the target says so and stops with status 73 instead of crashing.
QString InputFile(const uint8_t* data, size_t size, const char* name);
