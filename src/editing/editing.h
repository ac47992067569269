// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas editing commands: the guide grid, clear, the preview of the whole calculator
// screen, and shifting the picture by one dot. Drawing with the mouse is done by the canvas
// tools (canvas_input.h).
#pragma once

#include "document/document.h"
#include "document/writable_area.h"

// "打格子": the guide grid (the cell lines in mode 4). In the picture modes pressing it
// while the grid is shown takes the grid away again.
void DrawGuideGrid(Document& doc);
// "清空": clears the picture and the text, ending a preview.
void ClearPicture(Document& doc);
// "预览" / "返回".
void TogglePreview(Document& doc);
// The arrow buttons and keys: shift the picture one dot (mode 4: move the text cursor).
void ShiftPicture(Document& doc, int DX, int DY);

// Repaints the canvas from DataB with every set dot moved by (DX, DY), by the rules of the
// current mode; with WriteOver the moved dots are also written into ScreenMemory.
void DrawMemO(Document& doc, const MemoryImage& DataB, int DX, int DY, bool WriteOver);
