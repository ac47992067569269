// The canvas's mouse and key handlers. A mouse event goes to the tool in charge: the
// placement of a pending picture, the text cursor in the lettering mode, or else the current
// drawing tool. The handlers hold no drawing of their own.
#pragma once

#include "document/document.h"
#include "screen/canvas_tool.h"
#include "screen/writable_area.h"

// Canvas pixel positions (fractions allowed); Button as in writable_area.h.
void ScreenMouseDown(Document& doc, int Button, double x, double y, bool shift = false);
void ScreenMouseMove(Document& doc, int Button, double x, double y, bool shift = false);
void ScreenMouseUp(Document& doc, int Button, double x, double y, bool shift = false);

// The tool that receives the canvas's mouse events now.
CanvasTool& ToolInCharge(Document& doc);
// The drawing tool behind a tool bar entry.
CanvasTool& ToolOf(DrawingTool tool);

// Makes `tool` the current drawing tool, cancelling a use of the previous one.
void SelectTool(Document& doc, DrawingTool tool);
// Cancels the use of the tool in progress: a shape being dragged is not drawn.
void CancelCanvasTool(Document& doc);

// Arrows and Delete on the canvas (virtual key codes of typing.h): in the lettering mode
// they move the cursor and delete; in the picture modes the arrows shift the picture.
void ScreenKeyDown(Document& doc, int key);
