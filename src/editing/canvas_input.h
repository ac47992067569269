// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's mouse and key handlers. A mouse event goes to the tool in charge: the
// placement of a pending picture, the text cursor in the lettering mode, or else the current
// drawing tool. The handlers hold no drawing of their own.
#pragma once

#include "document/document.h"
#include "document/writable_area.h"
#include "editing/canvas_tool.h"

// Keys held with a mouse event.
constexpr int kShiftHeld = 1;
constexpr int kCtrlHeld = 2;
// With a release: another button stays down, so the drag's edit goes on.
constexpr int kOtherButtonHeld = 4;

// Canvas pixel positions (fractions allowed); Button as in writable_area.h. With the mirror
// axes on, a drag begun with Ctrl held moves them instead of drawing. The first press opens
// one edit (edit_scope.h) and the last release commits it.
void ScreenMouseDown(Document& doc, int Button, double x, double y, int modifiers = 0);
void ScreenMouseMove(Document& doc, int Button, double x, double y, int modifiers = 0);
void ScreenMouseUp(Document& doc, int Button, double x, double y, int modifiers = 0);

// The tool that receives the canvas's mouse events now.
CanvasTool& ToolInCharge(Document& doc);
// The drawing tool behind a tool bar entry.
CanvasTool& ToolOf(DrawingTool tool);

// Whether the drawing tools work now: in the picture modes, outside the preview.
bool ToolsAvailable(const Document& doc);
// Makes `tool` the current drawing tool, cancelling a use of the previous one; leaving the
// selection tool drops the selection.
void SelectTool(Document& doc, DrawingTool tool);
// Cancels the use of the tool in progress: a shape being dragged is not drawn.
void CancelCanvasTool(Document& doc);

// Arrows, Delete and Escape on the canvas (virtual key codes of typing.h). In the lettering
// mode they go to the text cursor. In the picture modes the arrows move the selection when
// there is one and shift the picture otherwise; Delete clears the selection; Escape cancels
// the drag in progress or drops the selection.
void ScreenKeyDown(Document& doc, int key);

// A key pressed on the canvas: its virtual key code (typing.h, 0 for none), whether it is
// Enter, and the character it types in the lettering mode (-1 for none).
struct CanvasKey {
  int key = 0;
  bool enter = false;
  int typed = -1;
  // The character typed, without Ctrl: one the calculator has under a code of its own is
  // typed as that code, as the special-character window would type it.
  char16_t character = 0;
};
// One key on the canvas as one edit: while a picture is being imported Enter places it and
// Escape drops it; then ScreenKeyDown, and in the lettering mode ScreenKeyPress.
void CanvasKeyPress(Document& doc, const CanvasKey& key);
