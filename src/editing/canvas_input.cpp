// SPDX-License-Identifier: GPL-3.0-or-later
// Routing of canvas events to the tools.
#include "editing/canvas_input.h"

#include "document/edit_scope.h"
#include "editing/editing.h"
#include "editing/fill_tool.h"
#include "editing/pen_tool.h"
#include "editing/selection.h"
#include "editing/selection_tool.h"
#include "editing/shape_tool.h"
#include "editing/symmetry.h"
#include "editing/typing.h"
#include "lettering/typed_character.h"

namespace {

// In the lettering mode a release puts the text cursor on the cell under the pointer.
class TextCursorTool : public CanvasTool {
 public:
  // Press and move keep the empty defaults of CanvasTool, so a drag leaves the cursor alone until
  // the button comes up.
  void Release(Document& doc, const ToolPoint& p) override { PlaceCursorAt(doc, p.x, p.y); }
};

// Ctrl and a drag with the mirror axes on: the axes follow the pointer.
class AxisTool : public CanvasTool {
 public:
  void Press(Document& doc, const ToolPoint& p) override {
    BeginToolDrag(doc, p);
    MoveSymmetryAxesTo(doc, p.x, p.y);
  }
  void Move(Document& doc, const ToolPoint& p) override {
    // Moves also arrive with no button down; without this test the axes would follow a hovering
    // pointer.
    if (doc.drag.active) MoveSymmetryAxesTo(doc, p.x, p.y);
  }
  void Release(Document& doc, const ToolPoint& p) override {
    // Releasing a button other than the one that began the drag does not end it.
    if (!doc.drag.active || p.button != doc.drag.button) return;
    MoveSymmetryAxesTo(doc, p.x, p.y);
    doc.drag.active = false;
  }
  // The axes stay where the drag has taken them; only the drag itself ends.
  void Cancel(Document& doc) override { doc.drag.active = false; }
};

// The mouse's edit runs from the first press to the last release.
void BeginMouseEdit(Document& doc) {
  // A second button pressed during a drag joins the edit already open, so one commit at the last
  // release is enough.
  if (doc.edit.by_mouse) return;
  BeginEdit(doc);
  doc.edit.by_mouse = true;
}

AxisTool& TheAxisTool() {
  static AxisTool tool;
  return tool;
}

// Carries both the dot and the exact pixel position: x = 10.5 gives X = 3. Of the modifiers only
// Shift reaches the tools; ScreenMouseDown deals with Ctrl itself.
ToolPoint PointAt(int Button, double x, double y, int modifiers) {
  ToolPoint p;
  p.X = PointerToDot(x);
  p.Y = PointerToDot(y);
  p.x = x;
  p.y = y;
  p.button = Button;
  p.shift = (modifiers & kShiftHeld) != 0;
  return p;
}

bool AxesOn(const Document& doc) { return doc.symmetry.vertical || doc.symmetry.horizontal; }

}  // namespace

// The tools are built once and shared by later calls, so whatever a tool object holds lasts from
// press to release and on into its next use.
CanvasTool& ToolOf(DrawingTool tool) {
  static PenTool pen;
  static ShapeTool line(ShapeKind::kLine, false);
  static ShapeTool rectangle(ShapeKind::kRectangle, false);
  static ShapeTool filled_rectangle(ShapeKind::kRectangle, true);
  static ShapeTool ellipse(ShapeKind::kEllipse, false);
  static ShapeTool filled_ellipse(ShapeKind::kEllipse, true);
  static FillTool fill;
  static SelectionTool selection;
  switch (tool) {
    case DrawingTool::kPen:
      return pen;
    case DrawingTool::kLine:
      return line;
    case DrawingTool::kRectangle:
      return rectangle;
    case DrawingTool::kFilledRectangle:
      return filled_rectangle;
    case DrawingTool::kEllipse:
      return ellipse;
    case DrawingTool::kFilledEllipse:
      return filled_ellipse;
    case DrawingTool::kFill:
      return fill;
    case DrawingTool::kSelect:
      return selection;
  }
  return pen;
}

// The order is the priority: an import preview, then a picture being placed, then the text cursor,
// then a drag of the axes, and last the chosen drawing tool. The first two need both their flag
// and a tool object, or the event falls through to the next case.
CanvasTool& ToolInCharge(Document& doc) {
  static TextCursorTool text_cursor;
  if (doc.import_preview.active && doc.import_preview_tool) return *doc.import_preview_tool;
  if (doc.PlacingPicture && doc.placement_tool) return *doc.placement_tool;
  if (doc.settings.Mode == kLetteringMode) return text_cursor;
  if (doc.drag.active && doc.drag.axes) return TheAxisTool();
  return ToolOf(doc.tool);
}

bool ToolsAvailable(const Document& doc) {
  return IsPictureMode(doc.settings.Mode) && !doc.previewing;
}

void ScreenMouseDown(Document& doc, int Button, double x, double y, int modifiers) {
  BeginMouseEdit(doc);
  const ToolPoint p = PointAt(Button, x, y, modifiers);
  // Ctrl matters only at the press. Later moves and releases reach the axis tool through
  // doc.drag.axes, even if Ctrl has been let go.
  if ((modifiers & kCtrlHeld) && AxesOn(doc) && !doc.PlacingPicture && ToolsAvailable(doc)) {
    TheAxisTool().Press(doc, p);
    // This must follow Press, because BeginToolDrag replaces the whole drag record and would wipe
    // the flag.
    doc.drag.axes = true;
    return;
  }
  ToolInCharge(doc).Press(doc, p);
}

void ScreenMouseMove(Document& doc, int Button, double x, double y, int modifiers) {
  ToolInCharge(doc).Move(doc, PointAt(Button, x, y, modifiers));
}

void ScreenMouseUp(Document& doc, int Button, double x, double y, int modifiers) {
  BeginMouseEdit(doc);  // a release without its press is an edit of its own
  ToolInCharge(doc).Release(doc, PointAt(Button, x, y, modifiers));
  // With two buttons down, the first release still reaches the tool but leaves the edit open; the
  // second one commits it.
  if (modifiers & kOtherButtonHeld) return;
  doc.edit.by_mouse = false;
  CommitEdit(doc);
}

void CanvasKeyPress(Document& doc, const CanvasKey& key) {
  EditScope edit(doc);
  if (key.enter && doc.import_preview.active && doc.import_preview_tool) {
    doc.import_preview_tool->KeyDown(doc, kKeyReturn);
  }
  ScreenKeyDown(doc, key.key);
  if (doc.settings.Mode != kLetteringMode) return;
  // A character with a calculator code of its own wins over key.typed, so one key press never
  // inserts both.
  if (const std::optional<uint8_t> code = CalculatorCodeFor(key.character)) {
    InsertChr(doc, *code);
  } else if (key.typed >= 0) {
    ScreenKeyPress(doc, key.typed);
  }
}

void SelectTool(Document& doc, DrawingTool tool) {
  // Choosing the current tool again changes nothing, so a selection survives it.
  if (tool == doc.tool) return;
  // The old tool is cancelled while doc.tool still names it; after the assignment its unfinished
  // drag could no longer be reached from here.
  ToolOf(doc.tool).Cancel(doc);
  if (doc.tool == DrawingTool::kSelect) DropSelection(doc);
  doc.tool = tool;
  doc.NotifyControls();
}

void CancelCanvasTool(Document& doc) { ToolInCharge(doc).Cancel(doc); }

void ScreenKeyDown(Document& doc, int key) {
  // The import tool is asked first; a key it declines goes on to the handling below.
  if (doc.import_preview.active && doc.import_preview_tool &&
      doc.import_preview_tool->KeyDown(doc, key)) {
    return;
  }
  if (doc.settings.Mode == kLetteringMode) {
    LetteringKeyDown(doc, key);
    return;
  }
  if (key == kKeyEscape) {
    // Escape undoes one thing at a time: during a drag it cancels the drag, and only without one
    // does it drop the selection.
    if (doc.drag.active) {
      CancelCanvasTool(doc);
    } else {
      DropSelection(doc);
    }
    return;
  }
  // Escape is handled above this test, so it still works during such a move, while arrows and
  // Delete are ignored.
  if (doc.selection.moving) return;  // the mouse is moving the selection
  const bool selected = HasSelection(doc);
  int dx = 0;
  int dy = 0;
  switch (key) {
    case kKeyUp:
      dy = -1;
      break;
    case kKeyDown:
      dy = 1;
      break;
    case kKeyLeft:
      dx = -1;
      break;
    case kKeyRight:
      dx = 1;
      break;
    case kKeyDelete:
      if (selected) DeleteSelection(doc);
      // Returns even without a selection, so that Delete never reaches the shift below with a zero
      // step.
      return;
    default:
      return;
  }
  // Only an arrow key gets this far, so exactly one of dx and dy is 1 or -1.
  if (selected) {
    MoveSelectionBy(doc, dx, dy);
  } else {
    ShiftPicture(doc, dx, dy);
  }
}
