// SPDX-License-Identifier: GPL-3.0-or-later
// Canvas repaints: a clear and one pass over the set bits.
#include "document/canvas_render.h"

#include <algorithm>

#include "document/dots.h"

// Turns the bits of the display memory into canvas pixels, the highest bit of a byte being its
// leftmost dot. A full repaint first works out every ink dot and then paints the canvas in one go,
// while a partial one paints dot by dot over a byte range. Only the two guide grids call Refresh
// themselves; after the other repaints the caller must, or the window is not told.
void ClearCanvas(Document& doc) {
  doc.Screen.Clear(doc.settings.BackColor);
  doc.grid_shown = false;
}

ScreenDots ShownDots(const MemoryImage& memory, DrawingMode mode, uint8_t FillChr) {
  const bool redirect = FillChr == 0 && mode == kFrameMode;
  ScreenDots ink{};
  for (int b = 0; b < kMemorySize; ++b) {
    // A zero byte takes FillChr's dots; with FillChr 0 it stays empty and is skipped.
    const uint8_t v = memory[b] ? memory[b] : FillChr;
    if (v == 0) continue;
    if (!redirect || b < kInputBlockFirst || b > kInputBlockLast) {
      uint8_t* dots = &ink[static_cast<size_t>(b) * 8];  // byte b covers dots 8b .. 8b + 7
      // Or-ed in, because a block byte may already have put a frame dot here and plain assignment
      // would erase it.
      for (int n = 0; n < 8; ++n) dots[n] |= (v >> (7 - n)) & 1;
      continue;
    }
    const int Y = b / kBytesPerRow + 1;
    for (int n = 7; n >= 0; --n) {
      if (!((v >> n) & 1)) continue;
      // Dots count from 1: in column 1, bit 7 gives X = 8 + 8 - 7 = 9 and bit 0 gives 16.
      int X = (b % kBytesPerRow) * 8 + 8 - n;
      int y = Y;
      BlockDotToFrame(X, y);
      ink[(y - 1) * kDotsX + (X - 1)] = 1;
    }
  }
  return ink;
}

MemoryImage PreviewMemory(const MemoryImage& memory, const Settings& settings) {
  // The control characters go into a copy, so the caller's memory keeps its own bytes.
  MemoryImage block = memory;
  block[kCtrlByte] = settings.CtrlChars[0];
  block[kCtrlByte + 1] = settings.CtrlChars[1];
  if (settings.UseThirdCtrlChar) block[kCtrlByte + 2] = settings.CtrlChars[2];
  MemoryImage screen{};
  for (int i = 0; i < kMemorySize; ++i) {
    // The remainder of a negative number is negative in C++, hence the added 100: i = 0 gives -28,
    // then 72, while i = 28 and i = 128 both give 0.
    screen[i] = block[kInputBlockFirst + ((i - 28) % 100 + 100) % 100];
  }
  return screen;
}

void MemRedraw(Document& doc, uint8_t FillChr) {
  // Collect the ink dots first, then paint the whole canvas in one pass of scan lines: the
  // same pixels as clearing and painting each set dot.
  const ScreenDots ink = ShownDots(doc.ScreenMemory, doc.settings.Mode, FillChr);
  doc.grid_shown = false;
  doc.Screen.PaintDotGrid(ink.data(), kDotsX, kDotsY, doc.settings.DotColor,
                          doc.settings.BackColor);
}

void RedrawArea(Document& doc, int Pos1, int Pos2) {
  // With Pos2 below Pos1 only byte Pos1 is repainted: 10 and 4 give last = 10. Both ends are
  // clamped to the memory.
  const int last = std::min(std::max(Pos1, Pos2), kMemorySize - 1);
  for (int b = std::max(Pos1, 0); b <= last; ++b) {
    const uint8_t v = doc.ScreenMemory[b];
    const int Y = b / kBytesPerRow + 1;
    for (int n = 7; n >= 0; --n) {
      const bool set = (v >> n) & 1;
      int X = (b % kBytesPerRow) * 8 + 8 - n;
      if (doc.settings.Mode == kFrameMode) {
        int y = Y;
        DotRedirect(doc, X, y, set ? 0 : 1);
      } else {
        PaintDot(doc, X, Y, set ? doc.settings.DotColor : doc.settings.BackColor);
      }
    }
  }
}

// Each line lies on the last pixel of a cell: dot 8 covers x 28 to 31 and dot 5 covers y 16 to 19.
// ScreenMemory is untouched, so a full repaint removes the lines.
void DrawScreen5(Document& doc) {
  for (int x = 31; x <= 383; x += 32) doc.Screen.FillRect(kGridColor, x, 0, x, 123);
  for (int y = 19; y <= 119; y += 20) doc.Screen.FillRect(kGridColor, 0, y, 383, y);
  doc.Refresh();
}

// Vertical lines take the first pixel of the next cell (dot 7 starts at x = 24), horizontal ones
// the last pixel row of theirs (dot 8 ends at y = 31).
void DrawScreenC(Document& doc) {
  for (int x = 24; x <= 360; x += 24) doc.Screen.FillRect(kGridColor, x, 0, x, 123);
  for (int y = 31; y <= 95; y += 32) doc.Screen.FillRect(kGridColor, 0, y, 383, y);
  doc.Refresh();
}
