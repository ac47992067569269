// The canvas editing commands: painting with the mouse, the guide grid, clear, the preview
// of the whole calculator screen, and shifting the picture by one dot.
#pragma once

#include "document/document.h"

// Mouse buttons as the handlers see them: 1 left, 2 right, anything else changes nothing.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// Dot under canvas pixel position p (fractions allowed): floor(p / 4 + 1).
int PointerToDot(double p);

// Whether the mouse may change dot (X, Y) in the current mode.
bool DotAllowed(const Document& doc, int X, int Y);

void ScreenMouseMove(Document& doc, int Button, double x, double y);
void ScreenMouseUp(Document& doc, int Button, double x, double y);

// "打格子": the guide grid (the cell lines in mode 4).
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
