// Routing of canvas events to the tools.
#include "screen/canvas_input.h"

#include "files/import_preview.h"
#include "files/picture_import.h"
#include "lettering/typing.h"
#include "screen/editing.h"
#include "screen/pen_tool.h"
#include "screen/writable_area.h"

namespace {

// While a picture is pending, the release places it; moves do nothing.
class PlacementTool : public CanvasTool {
 public:
  void Release(Document& doc, const ToolPoint& p) override { PlacePicture(doc, p.x, p.y); }
};

// In the lettering mode a release puts the text cursor on the cell under the pointer.
class TextCursorTool : public CanvasTool {
 public:
  void Release(Document& doc, const ToolPoint& p) override { PlaceCursorAt(doc, p.x, p.y); }
};

// Each event carries its position twice: X and Y have gone through PointerToDot, while x and y
// keep the canvas pixels, which are what the placement and text cursor tools read.
ToolPoint PointAt(int Button, double x, double y, bool shift) {
  ToolPoint p;
  p.X = PointerToDot(x);
  p.Y = PointerToDot(y);
  p.x = x;
  p.y = y;
  p.button = Button;
  p.shift = shift;
  return p;
}

}  // namespace

// The pen is a function-local static, so the reference stays valid between events and one object
// serves every document.
CanvasTool& ToolOf(DrawingTool tool) {
  static PenTool pen;
  switch (tool) {
    default:
      return pen;
  }
}

// The order of the tests is the precedence: an active import preview wins over a pending picture,
// and that over the lettering mode. The choice is made afresh on each event.
CanvasTool& ToolInCharge(Document& doc) {
  static PlacementTool placement;
  static TextCursorTool text_cursor;
  if (doc.import_preview.active) return ImportPreviewTool();
  if (doc.PlacingPicture) return placement;
  if (doc.settings.Mode == kLetteringMode) return text_cursor;
  return ToolOf(doc.tool);
}

void ScreenMouseDown(Document& doc, int Button, double x, double y, bool shift) {
  ToolInCharge(doc).Press(doc, PointAt(Button, x, y, shift));
}

void ScreenMouseMove(Document& doc, int Button, double x, double y, bool shift) {
  ToolInCharge(doc).Move(doc, PointAt(Button, x, y, shift));
}

void ScreenMouseUp(Document& doc, int Button, double x, double y, bool shift) {
  ToolInCharge(doc).Release(doc, PointAt(Button, x, y, shift));
}

void SelectTool(Document& doc, DrawingTool tool) {
  if (tool == doc.tool) return;
  // The cancel has to come before the assignment, because ToolOf(doc.tool) must still find the
  // previous tool. Choosing the current tool again has returned above, so it neither cancels a
  // stroke nor notifies the controls.
  ToolOf(doc.tool).Cancel(doc);
  doc.tool = tool;
  doc.NotifyControls();
}

void CancelCanvasTool(Document& doc) { ToolInCharge(doc).Cancel(doc); }

void ScreenKeyDown(Document& doc, int key) {
  if (doc.import_preview.active) {
    // The arrows move the picture being imported.
    const int dx = key == kKeyLeft ? -1 : key == kKeyRight ? 1 : 0;
    const int dy = key == kKeyUp ? -1 : key == kKeyDown ? 1 : 0;
    if (dx != 0 || dy != 0) MoveImportPreview(doc, dx, dy);
    // Other keys end here too, so while the preview is active nothing types a letter or shifts the
    // picture underneath.
    return;
  }
  if (doc.settings.Mode == kLetteringMode) {
    LetteringKeyDown(doc, key);
    return;
  }
  switch (key) {
    case kKeyUp:
      ShiftPicture(doc, 0, -1);
      break;
    case kKeyDown:
      ShiftPicture(doc, 0, 1);
      break;
    case kKeyLeft:
      ShiftPicture(doc, -1, 0);
      break;
    case kKeyRight:
      ShiftPicture(doc, 1, 0);
      break;
    // Delete and the 0 that CanvasView::VirtualKey gives for unmapped keys do nothing in the
    // picture modes.
    default:
      break;
  }
}
