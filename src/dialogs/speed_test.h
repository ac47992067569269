// SPDX-License-Identifier: GPL-3.0-or-later
// The repaint timing test run from the about box's picture.
#pragma once

#include "document/document.h"

// Switches to the free mode as its button does, then paints 1000 random screens, each
// redrawn, shown and followed by the pending events, and reports the seconds taken.
// Returns the elapsed seconds. ScreenMemory keeps the last random picture.
double SpeedTest(Document& doc);

// The message of the timing test for `seconds`.
QString SpeedTestMessage(double seconds);

// Seconds from `start` to `now` on a clock of the time of day, across midnight.
double SecondsBetween(double start, double now);
