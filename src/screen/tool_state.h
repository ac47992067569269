// SPDX-License-Identifier: GPL-3.0-or-later
// What the canvas tools keep between mouse events: the current tool, the drag in progress,
// the mirror axes and the selection. Plain data held by the document.
#pragma once

#include <QPoint>
#include <QRect>
#include <vector>

// The tools of the tool bar, in its order.
enum class DrawingTool {
  kPen,
  kLine,
  kRectangle,
  kFilledRectangle,
  kEllipse,
  kFilledEllipse,
  kFill,
  kSelect,
};
constexpr int kToolCount = 8;

// A mouse drag on the canvas, from the press to the release.
struct ToolDrag {
  bool active = false;
  int button = 0;  // the button pressed: kLeftButton sets, kRightButton clears
  QPoint start;    // dot of the press
  QPoint last;     // dot of the last position handled
  bool shift = false;
  bool axes = false;  // the drag moves the mirror axes
};

// Mirror drawing. An axis is kept at twice its position, so that it can run through a dot
// (2X for dot X) or between two dots (2X + 1 between X and X + 1); dot X mirrors to
// axis_x2 - X.
struct Symmetry {
  bool vertical = false;    // mirror left and right of a vertical axis
  bool horizontal = false;  // mirror above and below a horizontal axis
  int axis_x2 = 0;
  int axis_y2 = 0;
  bool placed = false;  // the axes were set for the current mode's writable area
};

// A block of dots lifted from the picture: width x height, row by row. `set` holds the dots,
// `mask` which of them belong to the writable area (only those are ever written).
struct DotBlock {
  int width = 0;
  int height = 0;
  std::vector<char> set;
  std::vector<char> mask;
  bool Empty() const { return width <= 0 || height <= 0; }
};

// A rectangular selection of the writable area. Once moved, flipped or pasted it floats: its
// dots are written into the picture at `area`, and `beneath` keeps what they cover, so the
// picture always holds what the user sees and the next move puts the covered dots back.
struct Selection {
  bool active = false;
  bool floating = false;
  QRect area;  // in dots, 1-based
  DotBlock content;
  DotBlock beneath;
  // A selection being dragged out, or moved by the mouse.
  bool moving = false;
  QPoint grab;      // dot where the move began
  QRect grab_area;  // the area when it began
};
