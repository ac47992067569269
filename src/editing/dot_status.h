// SPDX-License-Identifier: GPL-3.0-or-later
// What the status bar says about the dot under the mouse: its place, the byte and bit it
// belongs to in the current mode (the character cell in the lettering mode), the list entry
// that types it, that byte's code and glyph name, and whether and how the calculator types it.
#pragma once

#include <QString>

#include "document/document.h"

struct DotInfo {
  int X = 0;
  int Y = 0;
  int byte = -1;  // ScreenMemory byte behind the dot, -1 for none
  int bit = -1;   // 7 (the byte's left dot) to 0
  int col = -1;   // lettering cell, -1 outside the lettering mode
  int row = -1;
  int code = -1;  // the byte's or the cell's code, -1 for none
  int entry = 0;  // the entry of the picture list that types the byte, 1 to 100; 0 for none
};

// The dot (X, Y) as the current mode shows it; X and Y must be on the screen.
DotInfo InfoAtDot(const Document& doc, int X, int Y);

// One line for the status bar, e.g. "(70, 20)  字节 145 第 5 位（第 18 条）  代码 065 A
// 可输入（A）": the glyph name of the code and the key name that types it.
QString DotStatusText(const Document& doc, int X, int Y);

// The number of non-zero bytes of the InputBlock that cannot be typed.
int CountUntypeable(const MemoryImage& memory);
