// Painting, grid, clear, preview and shift commands.
#include "screen/editing.h"

#include <cmath>

#include "files/picture_import.h"
#include "lettering/typing.h"
#include "screen/canvas_render.h"
#include "screen/dots.h"
#include "screen/modes.h"
#include "screen/validation.h"

// Turns pointer positions and commands into changes of ScreenMemory and the canvas, by the rules
// of settings.Mode. A mouse position becomes a dot (pixel 3.9 gives dot 1, pixel 4 gives dot 2,
// pixel -0.5 gives dot 0, which is off the screen), passes DotAllowed and is painted by button.
// Clearing, leaving the preview and shifting rewrite the memory as a whole, then rely on AvaiArea
// to put back the control bytes and outlines. The command5 tag holds the preview state: "0" while
// editing, "1" while previewing.
int PointerToDot(double p) { return static_cast<int>(std::floor(p / 4.0 + 1.0)); }

bool DotAllowed(const Document& doc, int X, int Y) {
  if (!OnScreen(X, Y)) return false;
  switch (doc.settings.Mode) {
    case 1:
      return X > 64 && Y > 6;
    case 2: {
      const int n = kDotsX * (Y - 1) + X;
      // n counts dots from 1, row by row: the range runs from dot (65, 11), 96 * 10 + 65 = 1025,
      // to dot (96, 19), 96 * 18 + 96 = 1824.
      return n >= 1025 && n <= 1824;
    }
    case 0:
      return true;
    default:
      return false;
  }
}

namespace {

void PaintWithButton(Document& doc, int Button, int X, int Y) {
  const bool frame = doc.settings.Mode == 1;
  if (Button == kLeftButton) {
    frame ? DrawDotR(doc, X, Y) : DrawDot(doc, X, Y);
  } else if (Button == kRightButton) {
    frame ? CleanDotR(doc, X, Y) : CleanDot(doc, X, Y);
  }
}

}  // namespace

void ScreenMouseMove(Document& doc, int Button, double x, double y) {
  if (doc.PlacingPicture) return;
  const int X = PointerToDot(x);
  const int Y = PointerToDot(y);
  if (!DotAllowed(doc, X, Y)) return;
  PaintWithButton(doc, Button, X, Y);
  doc.Refresh();
}

void ScreenMouseUp(Document& doc, int Button, double x, double y) {
  if (doc.PlacingPicture) {
    PlacePicture(doc, x, y);
    return;
  }
  const int X = PointerToDot(x);
  const int Y = PointerToDot(y);
  // The release paints too, so a click without movement still changes its dot. Valid waits for the
  // release instead of running on each move.
  if (DotAllowed(doc, X, Y)) {
    PaintWithButton(doc, Button, X, Y);
    doc.Refresh();
    if (doc.AutoCheck) Valid(doc, true);
  } else if (doc.settings.Mode == 4) {
    PlaceCursorAt(doc, x, y);
  }
}

void DrawGuideGrid(Document& doc) {
  if (doc.settings.Mode == 4) {
    DrawScreenC(doc);
    return;
  }
  DrawScreen5(doc);
  if (doc.settings.Mode == 1 || doc.settings.Mode == 2) AvaiArea(doc, false);
}

void ClearPicture(Document& doc) {
  doc.controls.command5_tag = QStringLiteral("0");
  doc.controls.command5_caption = QStringLiteral("预览");
  doc.controls.canvas_enabled = true;
  ClearCanvas(doc);
  // This wipes the control bytes as well, so AvaiArea, which writes them back, has to come later.
  doc.ScreenMemory.fill(0);
  doc.TextGrid.Clear();
  const int mode = doc.settings.Mode;
  if (mode == 1 || mode == 2) {
    AvaiArea(doc, false);
  } else if (mode == 4) {
    DrawScreenC(doc);
    doc.CursorCol = doc.CursorRow = 0;
    if (doc.observer) doc.observer->FocusCanvas();
  }
  doc.Refresh();
  doc.NotifyControls();
}

void TogglePreview(Document& doc) {
  MainControls& ctl = doc.controls;
  MemoryImage& m = doc.ScreenMemory;
  if (ctl.command5_tag == QStringLiteral("0")) {
    // Done before the copying, so that each repeat of the block carries the control bytes.
    WriteCtrlBytes(doc);
    // The InputBlock repeats every 100 bytes over the whole screen.
    for (int i = 0; i < kMemorySize; ++i) {
      if (i >= kInputBlockFirst && i <= kInputBlockLast) continue;
      // Adding 100 keeps the remainder non-negative before the block: byte 0 gives -28, then 72,
      // and copies byte 200. Sources lie inside the block, which the loop skips, so copying in
      // place reads unchanged bytes.
      m[i] = m[kInputBlockFirst + ((i - 28) % 100 + 100) % 100];
    }
    MemRedraw(doc, doc.settings.FillChar);
    doc.Refresh();
    ctl.canvas_enabled = false;
    ctl.command5_tag = QStringLiteral("1");
    ctl.command5_caption = QStringLiteral("返回");
  } else {
    ctl.canvas_enabled = true;
    if (doc.settings.Mode == 2) {
      ClearRuleA(m);
    } else {
      ClearRuleB(m);
    }
    AvaiArea(doc, true);
    ctl.command5_tag = QStringLiteral("0");
    ctl.command5_caption = QStringLiteral("预览");
  }
  doc.NotifyControls();
}

void ShiftPicture(Document& doc, int DX, int DY) {
  if (doc.settings.Mode == 4) {
    MoveTextCursor(doc, DX, DY);
    return;
  }
  const bool block_mode = doc.settings.Mode == 1 || doc.settings.Mode == 2;
  // Zeroed before the copy is taken, or the control bits would be shifted as if they were dots.
  if (block_mode) ZeroCtrlBytes(doc);
  const MemoryImage copy = doc.ScreenMemory;
  ClearCanvas(doc);
  doc.ScreenMemory.fill(0);
  DrawMemO(doc, copy, DX, DY, true);
  if (block_mode) AvaiArea(doc, false);
  if (doc.AutoCheck) Valid(doc, true);
  doc.Refresh();
}

void DrawMemO(Document& doc, const MemoryImage& DataB, int DX, int DY, bool WriteOver) {
  ClearCanvas(doc);
  const int mode = doc.settings.Mode;
  for (int b = 0; b < kMemorySize; ++b) {
    if (DataB[b] == 0) continue;
    for (int n = 7; n >= 0; --n) {
      if (!((DataB[b] >> n) & 1)) continue;
      // Bit 7 is the leftmost dot of a byte: byte 128 with n = 7 gives X = 65, Y = 11.
      int X = (b % kBytesPerRow) * 8 + 8 - n;
      int Y = b / kBytesPerRow + 1;
      if (mode == 1) {
        DotRedirect(doc, X, Y, 4);
        X += DX;
        Y += DY;
        if (X <= 64 || Y <= 6) continue;
        if (WriteOver) {
          DrawDotR(doc, X, Y);
          continue;
        }
      } else {
        X += DX;
        Y += DY;
        if (mode == 2) {
          // The same range as in DotAllowed, but counted from 0.
          const int a = DotBit(X, Y);
          if (a < 1024 || a > 1823) continue;
        }
        if (WriteOver) {
          DrawDot(doc, X, Y);
          continue;
        }
      }
      if (OnScreen(X, Y)) PaintDot(doc, X, Y, doc.settings.DotColor);
    }
  }
}
