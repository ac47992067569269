// SPDX-License-Identifier: GPL-3.0-or-later
// Line, rectangle and ellipse: the shape follows the pointer as a preview in the overlay and
// is drawn on release, set with the left button and cleared with the right. Shift keeps a
// line at 0, 45 or 90 degrees and makes a rectangle a square, an ellipse a circle.
#pragma once

#include "editing/canvas_tool.h"
#include "screen/dot_shapes.h"

enum class ShapeKind { kLine, kRectangle, kEllipse };

// The dots of `kind` dragged from `a` to `b`, with Shift's constraint when `constrained`.
DotList ShapeDots(ShapeKind kind, bool filled, QPoint a, QPoint b, bool constrained);

class ShapeTool : public CanvasTool {
 public:
  ShapeTool(ShapeKind kind, bool filled) : kind_(kind), filled_(filled) {}

  void Press(Document& doc, const ToolPoint& p) override;
  void Move(Document& doc, const ToolPoint& p) override;
  void Release(Document& doc, const ToolPoint& p) override;
  void Cancel(Document& doc) override;

 private:
  ShapeKind kind_;
  bool filled_;
};
