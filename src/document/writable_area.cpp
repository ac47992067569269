// SPDX-License-Identifier: GPL-3.0-or-later
// Writable area, control bytes, outlines and clearing rules.
#include "document/writable_area.h"

#include <algorithm>
#include <cmath>

#include "document/canvas_render.h"
#include "document/dots.h"

// Turns pointer positions into dots, tests whether the mode lets a dot change, and sends each
// write to the frame or the plain dot procedures. Around that it keeps the control bytes in memory
// and draws the outlines over the picture. Canvas pixels 0 up to 4 give dot 1 and pixel 4 gives
// dot 2; rounding down keeps positions left of or above the canvas at 0 or less, off the screen.
int PointerToDot(double p) { return static_cast<int>(std::floor(p / 4.0 + 1.0)); }

bool DotWritable(const Document& doc, int X, int Y) {
  return DotWritableInMode(doc.settings.Mode, X, Y);
}

bool ControlDot(const Document& doc, int X, int Y) {
  const DrawingMode mode = doc.settings.Mode;
  // The writable test must come first, so that EditBit is asked only about dots the mode can edit.
  return IsBlockMode(mode) && DotWritableInMode(mode, X, Y) &&
         ControlBit(EditBit(mode, X, Y), doc.settings.UseThirdCtrlChar);
}

bool PictureDot(const Document& doc, int X, int Y) {
  return DotWritable(doc, X, Y) && !ControlDot(doc, X, Y);
}

void WriteDot(Document& doc, int X, int Y, bool set) {
  WriteDotAs(doc, doc.settings.Mode, X, Y, set);
}

void WriteDotAs(Document& doc, DrawingMode mode, int X, int Y, bool set) {
  if (!DotWritableInMode(mode, X, Y)) return;
  // The dot procedures refuse the control characters' bits themselves.
  if (mode == kFrameMode) {
    set ? DrawDotR(doc, X, Y) : CleanDotR(doc, X, Y);
  } else {
    set ? DrawDot(doc, X, Y) : CleanDot(doc, X, Y);
  }
}

bool ReadDot(const Document& doc, int X, int Y) {
  // Off-screen dots read as clear, before a bit index is worked out for them.
  if (!OnScreen(X, Y)) return false;
  return GetBit(doc.ScreenMemory, EditBit(doc.settings.Mode, X, Y));
}

void WriteCtrlBytes(Document& doc) {
  doc.ScreenMemory[180] = doc.settings.CtrlChars[0];
  doc.ScreenMemory[181] = doc.settings.CtrlChars[1];
  // With two control characters byte 182 belongs to the picture, so it is left as it is;
  // ZeroCtrlBytes follows the same rule.
  if (doc.settings.UseThirdCtrlChar) doc.ScreenMemory[182] = doc.settings.CtrlChars[2];
}

void ZeroCtrlBytes(Document& doc) {
  doc.ScreenMemory[180] = 0;
  doc.ScreenMemory[181] = 0;
  if (doc.settings.UseThirdCtrlChar) doc.ScreenMemory[182] = 0;
}

void AvaiArea(Document& doc, bool Redraw) {
  // The control bytes go into memory before the redraw that shows them, and the outlines follow
  // both redraws, which would otherwise paint over them.
  WriteCtrlBytes(doc);
  RedrawArea(doc, 180, 182);
  if (Redraw) MemRedraw(doc, 0);
  PixelCanvas& c = doc.Screen;
  // Outline of the InputBlock at its own position.
  c.FillRect(kBlockOutlineColor, 0, 43, 0, 75);
  // The block begins at byte 128, which is byte column 8 of byte row 10, or pixel (256, 40). Its
  // top edge therefore steps from y = 39 on the right to y = 43 on the left.
  c.FillRect(kBlockOutlineColor, 255, 39, 255, 43);
  c.FillRect(kBlockOutlineColor, 383, 39, 383, 43);
  c.FillRect(kBlockOutlineColor, 0, 43, 255, 43);
  c.FillRect(kBlockOutlineColor, 256, 39, 383, 39);
  c.FillRect(kBlockOutlineColor, 0, 75, 383, 75);
  // Outline of the frame, open at the bottom.
  c.FillRect(kFrameOutlineColor, 255, 27, 255, 123);
  c.FillRect(kFrameOutlineColor, 383, 27, 383, 123);
  c.FillRect(kFrameOutlineColor, 256, 27, 383, 27);
  doc.Refresh();
}

void ClearRuleA(MemoryImage& memory) {
  std::fill(memory.begin(), memory.begin() + kInputBlockFirst, 0);
  std::fill(memory.begin() + kInputBlockLast + 1, memory.end(), 0);
}

void ClearRuleB(MemoryImage& memory) {
  std::fill(memory.begin(), memory.begin() + kInputBlockFirst, 0);
  for (int i = 0; i < 12; ++i) {
    // Each pass leaves the last 4 bytes of its row: the first clears 228 to 235 and keeps 236 to
    // 239, which lie inside the frame outline.
    std::fill_n(memory.begin() + 228 + 12 * i, 8, 0);
  }
}

void RepaintCanvas(Document& doc) {
  MemRedraw(doc, 0);
  if (IsBlockMode(doc.settings.Mode)) AvaiArea(doc, false);
  if (doc.settings.Mode == kLetteringMode) DrawScreenC(doc);
  doc.Refresh();
}
