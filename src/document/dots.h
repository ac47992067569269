// SPDX-License-Identifier: GPL-3.0-or-later
// Setting and clearing single dots: each changes the memory bit and paints the dot in one
// step. None of them refreshes the canvas on screen; callers do.
#pragma once

#include "document/document.h"

// Fills the 4 x 4 canvas pixels of dot (X, Y) with `colour`.
void PaintDot(Document& doc, int X, int Y, RgbColor colour);

void DrawDot(Document& doc, int X, int Y);
void CleanDot(Document& doc, int X, int Y);
// Set / clear the InputBlock bit behind frame dot (X, Y).
void DrawDotR(Document& doc, int X, int Y);
void CleanDotR(Document& doc, int X, int Y);

// Maps an InputBlock dot to its frame position. DType 0 to 3 paint it there in ink,
// background, dark red or pink; DType 4 (or any other value) only stores the frame position
// in X and Y. A dot outside the block is left where it is: painted in ink at its own
// position for every DType but 4.
void DotRedirect(Document& doc, int& X, int& Y, uint8_t DType);
