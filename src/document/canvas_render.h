// SPDX-License-Identifier: GPL-3.0-or-later
// Whole and partial repaints of the canvas from ScreenMemory, and the two guide grids.
#pragma once

#include <array>
#include <cstdint>

#include "document/document.h"

// One flag a dot, row-major from dot (1, 1): non-zero where the canvas shows ink.
using ScreenDots = std::array<uint8_t, kDotsX * kDotsY>;

// The dots MemRedraw paints in ink for `memory` in `mode`: zero bytes shown as `FillChr`,
// and in mode 1 with FillChr 0 the InputBlock at its frame positions.
ScreenDots ShownDots(const MemoryImage& memory, DrawingMode mode, uint8_t FillChr);

// The memory as the preview (F5) shows it: the control characters of `settings` written and
// the InputBlock repeated over the whole screen, byte i showing block byte (i - 28) mod 100.
MemoryImage PreviewMemory(const MemoryImage& memory, const Settings& settings);

// Fills the canvas with the background colour.
void ClearCanvas(Document& doc);

// Clears the canvas and paints every set dot; zero bytes are shown as `FillChr`. In mode 1
// with FillChr 0 the InputBlock is shown through the frame.
void MemRedraw(Document& doc, uint8_t FillChr);

// Repaints bytes Pos1 to max(Pos1, Pos2) without clearing: set dots in ink, clear dots in
// background (in mode 1 the InputBlock at its frame positions).
void RedrawArea(Document& doc, int Pos1, int Pos2);

// White grid of 8 x 5 dot cells; refreshes the canvas.
void DrawScreen5(Document& doc);
// White lines of the 6 x 8 dot character cells of the lettering mode; refreshes the canvas.
void DrawScreenC(Document& doc);
