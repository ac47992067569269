// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the key list as UTF-16LE text and the keys of the 100 picture bytes for the key
// font, each through a save dialog.
#pragma once

#include <QString>

#include "document/document.h"

// "导出按键(文本)": asks for a file, then ExportKeysTextTo; "保存失败!" when it fails.
void ExportKeysText(Document& doc);
// Regenerates the list and saves the output box's text to `path` (emptying the box when
// saved); false when the file cannot be written, the box then keeping the list.
bool ExportKeysTextTo(Document& doc, const QString& path);

// "导出按键(ES03)": saves the keys of the 100 picture bytes, one per line.
void ExportKeysFont(Document& doc);
