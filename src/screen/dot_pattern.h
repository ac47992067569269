// SPDX-License-Identifier: GPL-3.0-or-later
// The eight patterns the pen and the fill can paint, anchored to the screen: whether a
// pattern sets dot (X, Y) depends on the dot's place only, so strokes and fills that meet
// join without a seam.
#pragma once

#include <QString>

enum class DotPattern {
  kSolid,
  kChecker,       // 50 %: every other dot, offset on each row
  kQuarter,       // 25 %: every other dot of every other row
  kEighth,        // 12.5 %: every fourth dot of every other row, offset by two
  kHorizontal,    // every other row
  kVertical,      // every other column
  kDiagonal,      // ╲ lines, one dot in four
  kAntiDiagonal,  // ╱ lines, one dot in four
};
constexpr int kPatternCount = 8;

// Whether `pattern` sets dot (X, Y) of the screen (X 1..96, Y 1..31).
bool PatternSetsDot(DotPattern pattern, int X, int Y);

// The pattern's caption in the tool bar.
QString PatternCaption(DotPattern pattern);
