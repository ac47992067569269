// SPDX-License-Identifier: GPL-3.0-or-later
// Joined freehand strokes.
#include "editing/pen_tool.h"

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/pattern_painting.h"
#include "editing/tool_drawing.h"

namespace {

// The dots from the stroke's last position to `p`, or `p` alone when no stroke is on.
DotList StrokeTo(const Document& doc, const ToolPoint& p) {
  const QPoint here(p.X, p.Y);
  return doc.drag.active ? LineDots(doc.drag.last, here) : DotList{here};
}

bool Draws(int button) { return button == kLeftButton || button == kRightButton; }

// The left button paints the pattern; the right one and a solid pattern draw as ever.
void DrawStroke(Document& doc, const DotList& dots, int button) {
  if (button == kLeftButton && doc.pattern != DotPattern::kSolid) {
    PaintPattern(doc, dots, doc.pattern, false);
  } else {
    DrawToolDots(doc, dots, button == kLeftButton);
  }
}

}  // namespace

void PenTool::Press(Document& doc, const ToolPoint& p) { BeginToolDrag(doc, p); }

void PenTool::Move(Document& doc, const ToolPoint& p) {
  if (!Draws(p.button)) {
    if (p.button == 0) doc.drag.active = false;  // hovering: the stroke is over
    return;
  }
  DrawStroke(doc, StrokeTo(doc, p), p.button);
  doc.drag.last = QPoint(p.X, p.Y);
  doc.Refresh();
}

void PenTool::Release(Document& doc, const ToolPoint& p) {
  if (Draws(p.button)) DrawStroke(doc, StrokeTo(doc, p), p.button);
  doc.drag.active = false;
  doc.Refresh();
  if (DotWritable(doc, p.X, p.Y)) CheckOnCommit(doc);
}

void PenTool::Cancel(Document& doc) { doc.drag.active = false; }
