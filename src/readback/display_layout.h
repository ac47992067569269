// SPDX-License-Identifier: GPL-3.0-or-later
// Where the 96 x 31 dots lie in the calculator's display window, in dot pitches from the
// window's top-left corner. The status icons take the strip above the dots.
#pragma once

namespace display_layout {

constexpr double kWindowWidth = 99.0;
constexpr double kWindowHeight = 36.0;
// The top-left corner of dot (1, 1).
constexpr double kGridLeft = 1.5;
constexpr double kGridTop = 3.5;
// A dot's side; the rest of the pitch is the gap between dots.
constexpr double kDotSize = 0.85;
// The status icons' strip.
constexpr double kIconTop = 0.6;
constexpr double kIconHeight = 2.2;

}  // namespace display_layout
