// SPDX-License-Identifier: GPL-3.0-or-later
// Dot procedures over ScreenMemory and the canvas.
#include "document/dots.h"

#include "screen/mode_area.h"

// Keeps each dot's memory bit and its 4 x 4 canvas pixels in step. The draw and clean calls share
// two helpers, one addressing the bit straight from the dot and one through the frame mapping;
// both refuse a dot before touching either side. Dots count from 1, so dot 1 fills pixels 0 to 3.
void PaintDot(Document& doc, int X, int Y, RgbColor colour) {
  doc.Screen.FillRect(colour, 4 * X - 4, 4 * Y - 4, 4 * X - 1, 4 * Y - 1);
}

namespace {

bool RefusedCtrlBit(const Settings& s, int bit) { return ControlBit(bit, s.UseThirdCtrlChar); }

void ChangeDot(Document& doc, int X, int Y, bool set) {
  if (!OnScreen(X, Y)) return;
  const int a = DotBit(X, Y);
  // Leaving before the paint keeps canvas and memory equal; the control bits are guarded here only
  // in kSingleLoopMode.
  if (doc.settings.Mode == kSingleLoopMode && RefusedCtrlBit(doc.settings, a)) return;
  PaintDot(doc, X, Y, set ? doc.settings.DotColor : doc.settings.BackColor);
  set ? SetBit(doc.ScreenMemory, a) : ClearBit(doc.ScreenMemory, a);
}

// Paints at (X, Y) but changes the bit FrameBit names, which belongs to another place in memory.
// Control bits are refused here whatever the mode.
void ChangeFrameDot(Document& doc, int X, int Y, bool set) {
  if (!OnScreen(X, Y)) return;
  const int a = FrameBit(X, Y);
  if (RefusedCtrlBit(doc.settings, a)) return;
  PaintDot(doc, X, Y, set ? doc.settings.DotColor : doc.settings.BackColor);
  set ? SetBit(doc.ScreenMemory, a) : ClearBit(doc.ScreenMemory, a);
}

}  // namespace

void DrawDot(Document& doc, int X, int Y) { ChangeDot(doc, X, Y, true); }
void CleanDot(Document& doc, int X, int Y) { ChangeDot(doc, X, Y, false); }
void DrawDotR(Document& doc, int X, int Y) { ChangeFrameDot(doc, X, Y, true); }
void CleanDotR(Document& doc, int X, int Y) { ChangeFrameDot(doc, X, Y, false); }

void DotRedirect(Document& doc, int& X, int& Y, uint8_t DType) {
  // Works on copies, so the caller's X and Y change only in the default branch, which paints
  // nothing.
  int fx = X;
  int fy = Y;
  if (!BlockDotToFrame(fx, fy)) {
    if (DType != 4) PaintDot(doc, X, Y, doc.settings.DotColor);
    return;
  }
  switch (DType) {
    case 0:
      PaintDot(doc, fx, fy, doc.settings.DotColor);
      break;
    case 1:
      PaintDot(doc, fx, fy, doc.settings.BackColor);
      break;
    case 2:
      PaintDot(doc, fx, fy, kMarkSetColor);
      break;
    case 3:
      PaintDot(doc, fx, fy, kMarkClearColor);
      break;
    default:
      X = fx;
      Y = fy;
      break;
  }
}
