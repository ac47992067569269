// SPDX-License-Identifier: GPL-3.0-or-later
// Which entry of a typing list writes a dot of the calculator screen: on the picture path a
// dot belongs to a display byte, the byte shows a place of the InputBlock (the block repeats
// every 100 bytes over the screen, as the preview lays it out) and that place is written by
// one entry; on the lettering path a dot belongs to a text cell and so to its entry.
#pragma once

#include <vector>

#include "guide/guide_list.h"

// The InputBlock place (0 to 99) that display byte `byte` (0 to 371) shows.
constexpr int BlockPlaceOfScreenByte(int byte) { return ((byte - 28) % 100 + 100) % 100; }
// The InputBlock place shown by dot (X, Y) of the screen.
int BlockPlaceOfDot(int X, int Y);
// The display bytes (3 or 4, ascending) that show InputBlock place `place`.
std::vector<int> ScreenBytesOfPlace(int place);

// The text cell of dot (X, Y) on the lettering page: 6 dots wide, 8 rows high.
struct TextCell {
  int col = 0;
  int row = 0;
};
TextCell TextCellOfDot(int X, int Y);

// The entry (1-based) that writes dot (X, Y), or 0 when no entry does (a dot off the
// screen, or a lettering cell in a line the list does not type).
int EntryOfDot(const GuideList& list, int X, int Y);

// The check step to go back to before `entry`: the last tenth entry before it (0 for the
// start).
constexpr int CheckpointBefore(int entry) { return entry <= 1 ? 0 : (entry - 1) / 10 * 10; }
