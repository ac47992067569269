// SPDX-License-Identifier: GPL-3.0-or-later
// Joined freehand strokes.
#include "editing/pen_tool.h"

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/tool_drawing.h"

namespace {

// The dots from the stroke's last position to `p`, or `p` alone when no stroke is on.
DotList StrokeTo(const Document& doc, const ToolPoint& p) {
  const QPoint here(p.X, p.Y);
  return doc.drag.active ? LineDots(doc.drag.last, here) : DotList{here};
}

bool Draws(int button) { return button == kLeftButton || button == kRightButton; }

}  // namespace

void PenTool::Press(Document& doc, const ToolPoint& p) {
  doc.drag = ToolDrag();
  doc.drag.active = true;
  doc.drag.button = p.button;
  doc.drag.start = doc.drag.last = QPoint(p.X, p.Y);
}

void PenTool::Move(Document& doc, const ToolPoint& p) {
  if (!Draws(p.button)) {
    if (p.button == 0) doc.drag.active = false;  // hovering: the stroke is over
    return;
  }
  DrawToolDots(doc, StrokeTo(doc, p), p.button == kLeftButton);
  doc.drag.last = QPoint(p.X, p.Y);
  doc.Refresh();
}

void PenTool::Release(Document& doc, const ToolPoint& p) {
  if (Draws(p.button)) DrawToolDots(doc, StrokeTo(doc, p), p.button == kLeftButton);
  doc.drag.active = false;
  doc.Refresh();
  if (DotWritable(doc, p.X, p.Y)) CheckOnCommit(doc);
}

void PenTool::Cancel(Document& doc) { doc.drag.active = false; }
