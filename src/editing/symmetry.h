// SPDX-License-Identifier: GPL-3.0-or-later
// Mirror drawing: which axes are on and where they lie. The axes start at the centre of the
// mode's writable area; the guide lines show in the overlay.
#pragma once

#include "document/document.h"

// Turns the vertical and horizontal axes on or off; an axis turned on for the first time in
// this mode starts at the centre of the writable area.
void SetSymmetry(Document& doc, bool vertical, bool horizontal);
// Puts both axes at the centre of the current mode's writable area (after a mode switch).
void CentreSymmetryAxes(Document& doc);
// Moves the axes that are on to canvas pixel (x, y): through the dot there, or between two
// dots when (x, y) lies near a dot's edge.
void MoveSymmetryAxesTo(Document& doc, double x, double y);
// The doubled axis position for canvas pixel position p: 2X on dot X's middle half, 2X + 1
// near the border between X and X + 1.
int AxisAtPixel(double p);
