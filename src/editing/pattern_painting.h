// SPDX-License-Identifier: GPL-3.0-or-later
// Painting with a pattern for the pen and the fill: the pattern's dots set, its gaps cleared
// (a fill) or left as they are (the pen), and in the block modes every byte written then
// turned into the nearest value the calculator can type, so that a pattern never needs an
// entry the user cannot type.
#pragma once

#include "document/document.h"
#include "screen/dot_pattern.h"
#include "screen/dot_shapes.h"

// The memory byte behind writable dot (X, Y) as the current mode writes it; -1 for none.
int ByteOfDot(const Document& doc, int X, int Y);

// Writes `dots` and their mirror images that are picture dots of the writable area with
// `pattern`: set where the pattern sets the dot; elsewhere cleared when `clear_gaps`, else
// untouched. In the block modes a written byte that cannot be typed takes the nearest allowed
// value (a solid pattern writes exactly as the pen does). Paints; does not refresh.
void PaintPattern(Document& doc, const DotList& dots, DotPattern pattern, bool clear_gaps);
