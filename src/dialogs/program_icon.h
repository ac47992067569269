// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, drawn in code: a small calculator whose screen shows dots in the
// canvas's colours.
#pragma once

#include <QImage>

// The icon at `size` x `size` pixels on a transparent background.
QImage DrawProgramIcon(int size = 48);
