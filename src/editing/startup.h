// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the main window's model: settings defaults, the tables, the start mode with
// its writable area, and the key-font test.
#pragma once

#include "document/document.h"

// The family name of the calculator key font.
inline const QString kKeyFontFamily = QStringLiteral("ES03");

void StartUp(Document& doc);
