// SPDX-License-Identifier: GPL-3.0-or-later
// Rubber-band shapes.
#include "editing/shape_tool.h"

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/tool_drawing.h"

// Press, Move and Release all build the shape here from the fixed start and the raw pointer
// position, so the constraint is worked out afresh each time and can be switched on and off during
// a drag.
DotList ShapeDots(ShapeKind kind, bool filled, QPoint a, QPoint b, bool constrained) {
  switch (kind) {
    case ShapeKind::kLine:
      return LineDots(a, constrained ? ConstrainLine(a, b) : b);
    case ShapeKind::kRectangle:
      return RectangleDots(a, constrained ? ConstrainSquare(a, b) : b, filled);
    case ShapeKind::kEllipse:
      return EllipseDots(a, constrained ? ConstrainSquare(a, b) : b, filled);
  }
  // Reached only with a value that is none of the listed kinds; it gives no dots.
  return {};
}

void ShapeTool::Press(Document& doc, const ToolPoint& p) {
  if (p.button != kLeftButton && p.button != kRightButton) return;
  BeginToolDrag(doc, p);
  doc.drag.shift = p.shift;
  PreviewToolDots(doc, ShapeDots(kind_, filled_, doc.drag.start, doc.drag.last, p.shift),
                  p.button == kLeftButton);
}

void ShapeTool::Move(Document& doc, const ToolPoint& p) {
  if (!doc.drag.active) return;
  const QPoint here(p.X, p.Y);
  // Shift is compared as well, because pressing or letting go of it reshapes the preview while the
  // pointer rests on the same dot.
  if (here == doc.drag.last && p.shift == doc.drag.shift) return;
  doc.drag.last = here;
  doc.drag.shift = p.shift;
  PreviewToolDots(doc, ShapeDots(kind_, filled_, doc.drag.start, here, p.shift),
                  doc.drag.button == kLeftButton);
}

void ShapeTool::Release(Document& doc, const ToolPoint& p) {
  // Letting go of another button does not end the drag; the one that started it must be released.
  if (!doc.drag.active || p.button != doc.drag.button) return;
  doc.drag.active = false;
  ClearToolPreview(doc);
  const QPoint end(p.X, p.Y);
  // A filled rectangle is drawn from its two corners instead of a dot list. This bypasses
  // ShapeDots, so the square constraint has to be applied here.
  if (kind_ == ShapeKind::kRectangle && filled_) {
    DrawToolRectangle(doc, doc.drag.start, p.shift ? ConstrainSquare(doc.drag.start, end) : end,
                      p.button == kLeftButton);
  } else {
    DrawToolDots(doc, ShapeDots(kind_, filled_, doc.drag.start, end, p.shift),
                 p.button == kLeftButton);
  }
  doc.Refresh();
  CheckOnCommit(doc);
}

void ShapeTool::Cancel(Document& doc) {
  if (!doc.drag.active) return;
  doc.drag.active = false;
  ClearToolPreview(doc);
}
