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

// A rectangular selection of the writable area. While `floating`, its dots are lifted off
// the picture (held in `dots`) and shown at `area` above it until they are dropped.
struct Selection {
  bool active = false;
  bool floating = false;
  QRect area;              // in dots, 1-based, inside the screen
  std::vector<char> dots;  // area.width() x area.height(), row by row: 1 set, 0 clear
  std::vector<char> mask;  // which of those dots belong to the writable area
  bool dragging = false;   // moved by the mouse at the moment
  QPoint grab;             // dot where the move began
  QRect grab_area;         // the area when the move began
};
