// SPDX-License-Identifier: GPL-3.0-or-later
// Symmetry axes.
#include "editing/symmetry.h"

#include <algorithm>
#include <cmath>

#include "document/writable_area.h"
#include "editing/tool_drawing.h"

// Keeps each axis as a doubled dot coordinate, so an even value lies on a dot and an odd one
// between two. Once placed, an axis keeps its position while it is switched off and on.
void CentreSymmetryAxes(Document& doc) {
  const QRect area = WritableBounds(doc.settings.Mode);
  if (area.isEmpty()) return;
  doc.symmetry.axis_x2 = area.left() + area.right();
  doc.symmetry.axis_y2 = area.top() + area.bottom();
  doc.symmetry.placed = true;
  RepaintOverlay(doc);
}

void SetSymmetry(Document& doc, bool vertical, bool horizontal) {
  doc.symmetry.vertical = vertical;
  doc.symmetry.horizontal = horizontal;
  if ((vertical || horizontal) && !doc.symmetry.placed) {
    CentreSymmetryAxes(doc);
  } else {
    RepaintOverlay(doc);
  }
  doc.NotifyControls();
}

// Pixel 1 gives 2 (on dot 1); pixels 3 and 4 give 3, the border to dot 2.
int AxisAtPixel(double p) { return static_cast<int>(std::floor((p + 2.0) / 2.0 + 0.5)); }

void MoveSymmetryAxesTo(Document& doc, double x, double y) {
  Symmetry& s = doc.symmetry;
  if (s.vertical) s.axis_x2 = std::clamp(AxisAtPixel(x), 2, 2 * kDotsX);
  if (s.horizontal) s.axis_y2 = std::clamp(AxisAtPixel(y), 2, 2 * kDotsY);
  RepaintOverlay(doc);
}
