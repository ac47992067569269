// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering: glyph drawing, the cursor bar and the keyboard.
#include "editing/typing.h"

#include <algorithm>

#include "document/canvas_render.h"
#include "document/dots.h"
#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/tool_drawing.h"
#include "lettering/glyph_font.h"

// Lettering lives in two places that must change together: the glyph's dots, and TextGrid, which
// holds the character codes. The key handlers hide the cursor bar, change cells or cursor, then
// show the bar again, because the bar is only painted over the screen and is removed by repainting
// its dots from memory at the current cursor cell. After a key, the canvas and the overlay marks
// are redrawn.
void DrawChr(Document& doc, uint8_t Char, int DX, int DY) {
  if (DX == -1) DX = doc.CursorCol;
  if (DY == -1) DY = doc.CursorRow;
  const GlyphFont& font = TheGlyphFont();
  for (int i = 0; i < 7; ++i) {
    const int pattern = font.RowPattern(Char, i);
    for (int n = 5; n >= 0; --n) {
      // Bit 5 is the leftmost dot: in column 1, n = 5 gives X = 7 and n = 0 gives X = 12. The
      // cell's eighth row is not touched.
      const int X = 6 * DX + 6 - n;
      const int Y = 8 * DY + i + 1;
      ((pattern >> n) & 1) ? DrawDot(doc, X, Y) : CleanDot(doc, X, Y);
    }
  }
  doc.Refresh();
}

namespace {

// Paints the five bar dots of the cursor cell black, or repaints them from memory.
void PaintBar(Document& doc, bool black) {
  const int c = doc.CursorCol;
  const int r = doc.CursorRow;
  const int Y = 8 * r + 7;
  // For cell (0, 0) the bar covers dots 2 to 6 of row 7, the last glyph row, so it hides glyph
  // dots while shown.
  for (int X = 6 * c + 2; X <= 6 * c + 6; ++X) {
    RgbColor colour = kCursorColor;
    if (!black) {
      colour =
          GetBit(doc.ScreenMemory, DotBit(X, Y)) ? doc.settings.DotColor : doc.settings.BackColor;
    }
    PaintDot(doc, X, Y, colour);
  }
}

// Closes up the cursor's line from column `from`: each cell takes its right neighbour.
void CloseUpLine(Document& doc, int from) {
  const int r = doc.CursorRow;
  // Runs left to right so that each neighbour is read before it is overwritten, and stops at 14
  // because it reads d + 1; column 15 is then emptied.
  for (int d = from; d <= 14; ++d) {
    doc.TextGrid.At(d, r) = doc.TextGrid.At(d + 1, r);
    DrawChr(doc, doc.TextGrid.At(d, r), d, r);
  }
  doc.TextGrid.At(15, r) = 0;
  DrawChr(doc, 0, 15, r);
}

void MoveCursorBy(Document& doc, int dcol, int drow) {
  // Stops at the edges with no wrap to another line.
  doc.CursorCol = static_cast<uint8_t>(std::clamp(doc.CursorCol + dcol, 0, kTextCols - 1));
  doc.CursorRow = static_cast<uint8_t>(std::clamp(doc.CursorRow + drow, 0, kTextRows - 1));
}

void AdvanceCursor(Document& doc) {
  if (doc.CursorCol < kTextCols - 1) ++doc.CursorCol;
}

}  // namespace

void Timer1_Timer(Document& doc) {
  const bool old = doc.CursorShown;
  doc.CursorShown = !old;
  PaintBar(doc, !old);
  doc.Refresh();
}

void HideCursorBar(Document& doc) {
  // Pretending the bar is shown makes the toggle take its hiding branch, whatever the state was.
  doc.CursorShown = true;
  Timer1_Timer(doc);
}

void ShowCursorBar(Document& doc) {
  doc.CursorShown = false;
  Timer1_Timer(doc);
}

void InsertChr(Document& doc, uint8_t Char) {
  if (doc.settings.Mode != kLetteringMode) return;
  EditScope edit(doc);
  DrawChr(doc, Char, -1, -1);
  // Stored before the cursor advances, since the cursor names the cell. In the last column the
  // cursor stays, so the next character replaces this one.
  doc.TextGrid.At(doc.CursorCol, doc.CursorRow) = Char;
  AdvanceCursor(doc);
  DrawScreenC(doc);
  RepaintOverlay(doc);  // marks of the cells that cannot be typed
}

void ScreenKeyPress(Document& doc, int code) {
  if (doc.settings.Mode != kLetteringMode) return;
  if (code < 0 || code > 255) return;  // characters beyond one byte are ignored
  HideCursorBar(doc);
  switch (code) {
    case 8:
      if (doc.CursorCol == 0) return;
      // Stepping back first makes the closing-up swallow the character before the cursor.
      --doc.CursorCol;
      CloseUpLine(doc, doc.CursorCol);
      break;
    case 9:
      doc.CursorCol = 8;
      break;
    case 10:
    case 13:
      doc.CursorCol = 0;
      MoveCursorBy(doc, 0, 1);
      break;
    default:
      DrawChr(doc, static_cast<uint8_t>(code), -1, -1);
      doc.TextGrid.At(doc.CursorCol, doc.CursorRow) = static_cast<uint8_t>(code);
      AdvanceCursor(doc);
      break;
  }
  ShowCursorBar(doc);
  DrawScreenC(doc);
  RepaintOverlay(doc);  // marks of the cells that cannot be typed
}

void LetteringKeyDown(Document& doc, int key) {
  if (doc.settings.Mode != kLetteringMode) return;
  HideCursorBar(doc);
  switch (key) {
    case kKeyLeft:
      MoveCursorBy(doc, -1, 0);
      break;
    case kKeyRight:
      MoveCursorBy(doc, 1, 0);
      break;
    case kKeyUp:
      MoveCursorBy(doc, 0, -1);
      break;
    case kKeyDown:
      MoveCursorBy(doc, 0, 1);
      break;
    case kKeyDelete:
      CloseUpLine(doc, doc.CursorCol);
      break;
    default:
      break;
  }
  ShowCursorBar(doc);
  DrawScreenC(doc);
  RepaintOverlay(doc);  // marks of the cells that cannot be typed
}

void MoveTextCursor(Document& doc, int DX, int DY) {
  // Has to run before the move: the bar is erased at the cursor's present cell, so moving first
  // would leave the old bar on the screen.
  HideCursorBar(doc);
  MoveCursorBy(doc, DX, DY);
  ShowCursorBar(doc);
}

void PlaceCursorAt(Document& doc, double x, double y) {
  HideCursorBar(doc);
  const int X = PointerToDot(x);
  const int Y = PointerToDot(y);
  // A release beyond the canvas edges is clamped to the edge dots of the grid.
  const int col_dot = std::clamp(X, 1, kDotsX);
  const int row_dot = std::clamp(Y, 1, kDotsY);
  // Dots count from 1 and cells from 0: dot 12 gives column 1, dot 13 column 2.
  doc.CursorCol = static_cast<uint8_t>((col_dot - 1) / 6);
  doc.CursorRow = static_cast<uint8_t>((row_dot - 1) / 8);
  ShowCursorBar(doc);
}

void ScreenGotFocus(Document& doc) {
  doc.canvas_has_focus = true;
  // Marked as hidden so that the direct timer call below paints the bar at once.
  doc.CursorShown = false;
  if (doc.settings.Mode == kLetteringMode) {
    Timer1_Timer(doc);
    doc.controls.timer_running = true;
    doc.NotifyControls();
  }
}

void ScreenLostFocus(Document& doc) {
  doc.canvas_has_focus = false;
  if (doc.settings.Mode == kLetteringMode) HideCursorBar(doc);
  if (doc.controls.timer_running) {
    doc.controls.timer_running = false;
    doc.NotifyControls();
  }
}
