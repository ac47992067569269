// SPDX-License-Identifier: GPL-3.0-or-later
// Where each drawing mode lets the user write: the frame in mode 1, the InputBlock in
// mode 2, the whole screen in mode 0, nothing in mode 4. Plain geometry of the screen,
// without the document.
#pragma once

#include <QRect>
#include <array>

#include "screen/screen_memory.h"
#include "settings/settings.h"

// Whether dot (X, Y) lies in the writable area of `mode`.
bool DotWritableInMode(DrawingMode mode, int X, int Y);
// DotWritableInMode for every dot of the screen, by its bit index DotBit(X, Y).
const std::array<bool, kDotsX * kDotsY>& WritableDots(DrawingMode mode);
// The smallest rectangle of dots (1-based) that holds the writable area of `mode`; empty
// in mode 4.
QRect WritableBounds(DrawingMode mode);
