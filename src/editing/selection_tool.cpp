// SPDX-License-Identifier: GPL-3.0-or-later
// Marking out and moving selections with the mouse.
#include "editing/selection_tool.h"

#include "document/writable_area.h"
#include "editing/selection.h"
#include "editing/tool_drawing.h"

// A press inside the selection records where it was grabbed, and Move then shifts it; a press
// elsewhere drops it, and Move marks out a new one from the start of the drag.
void SelectionTool::Press(Document& doc, const ToolPoint& p) {
  if (p.button != kLeftButton) return;
  const QPoint here(p.X, p.Y);
  Selection& s = doc.selection;
  BeginToolDrag(doc, p);
  if (s.active && s.area.contains(here)) {
    s.moving = true;
    s.grab = here;
    s.grab_area = s.area;
    return;
  }
  DropSelection(doc);
}

void SelectionTool::Move(Document& doc, const ToolPoint& p) {
  if (!doc.drag.active) return;
  const QPoint here(p.X, p.Y);
  if (here == doc.drag.last) return;
  doc.drag.last = here;
  Selection& s = doc.selection;
  if (s.moving) {
    // Measured from the grab, not from the last step, so limits applied by MoveSelectionTo do not
    // add up. With the area at (8, 4) grabbed at (10, 5), a pointer at (13, 5) gives (11, 4).
    MoveSelectionTo(doc, s.grab_area.topLeft() + (here - s.grab));
    return;
  }
  SelectArea(doc, QRect(doc.drag.start, here));
}

void SelectionTool::Release(Document& doc, const ToolPoint& p) {
  if (!doc.drag.active || p.button != doc.drag.button) return;
  // Takes in the release position even if no move reported it. This must come before the drag
  // ends, because Move ignores an inactive drag.
  Move(doc, p);
  doc.drag.active = false;
  Selection& s = doc.selection;
  if (s.moving) {
    s.moving = false;
    return;
  }
  // A click without a drag selects nothing.
  if (doc.drag.start == QPoint(p.X, p.Y)) DropSelection(doc);
}

void SelectionTool::Cancel(Document& doc) {
  if (!doc.drag.active) return;
  doc.drag.active = false;
  if (doc.selection.moving) {
    doc.selection.moving = false;
  } else {
    DropSelection(doc);
  }
}
