// SPDX-License-Identifier: GPL-3.0-or-later
// The writable area of each drawing mode: which dots the user may change and how a dot is
// written there, the control bytes, the outlines, and the clearing rules for what lies
// outside. Every tool, the shifts and the picture placement ask here.
#pragma once

#include <array>

#include "document/document.h"
#include "screen/mode_area.h"

// Mouse buttons as the handlers see them: 1 left, 2 right, anything else changes nothing.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;

// Dot under canvas pixel position p (fractions allowed): floor(p / 4 + 1).
int PointerToDot(double p);

// The same for the current mode.
bool DotWritable(const Document& doc, int X, int Y);

// Whether dot (X, Y) shows a control character that the dot procedures refuse to change in
// the current mode.
bool ControlDot(const Document& doc, int X, int Y);
// A writable dot that is not a control character's: the dots a selection or a fill takes.
bool PictureDot(const Document& doc, int X, int Y);

// The one way edits write a picture dot: sets or clears dot (X, Y) when it lies in the
// writable area of the current mode, the InputBlock bit behind a frame dot in mode 1
// (DrawDotR / CleanDotR), the dot itself otherwise (DrawDot / CleanDot), never a control
// character's dot; any other dot is left alone. Tool strokes add their mirror images
// (tool_drawing.h); nothing else is mirrored.
void WriteDot(Document& doc, int X, int Y, bool set);
// The same by the writable area of `mode` (the placement writes the whole screen in mode 4).
void WriteDotAs(Document& doc, DrawingMode mode, int X, int Y, bool set);
// Whether dot (X, Y) of the writable area is set, read the way WriteDot writes it.
bool ReadDot(const Document& doc, int X, int Y);

// Writes the control bytes, optionally redraws the whole canvas, draws the gray outline of
// the InputBlock and the green outline of the frame, and refreshes the canvas.
void AvaiArea(Document& doc, bool Redraw);

// Rule A: clears everything outside the InputBlock.
void ClearRuleA(MemoryImage& memory);
// Rule B: clears bytes 0 to 127 and the first 8 bytes of byte rows 19 to 30.
void ClearRuleB(MemoryImage& memory);

// Writes Settings.CtrlChars into bytes 180, 181 and (with three control characters) 182.
void WriteCtrlBytes(Document& doc);
// Sets the control bytes to 0.
void ZeroCtrlBytes(Document& doc);

// Repaints the whole canvas from the model as editing shows it: the picture, then in modes 1
// and 2 the control bytes and outlines (AvaiArea), in mode 4 the cell lines; refreshes.
void RepaintCanvas(Document& doc);
