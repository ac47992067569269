// SPDX-License-Identifier: GPL-3.0-or-later
// Marks untypeable bytes of the InputBlock.
#include "document/validation.h"

#include "document/canvas_render.h"
#include "document/dots.h"
#include "document/writable_area.h"
#include "lettering/char_table.h"

// Checks the InputBlock byte by byte against the calculator's table: typeable bytes are redrawn
// normally, while the others go to RedArea and turn the result false. Zero bytes are skipped as
// blanks. AvaiArea comes after the loop, so the outlines lie over the repainted bytes.
bool Valid(Document& doc, bool Avai) {
  const CharTable& table = TheCharTable();
  bool result = true;
  for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) {
    const uint8_t v = doc.ScreenMemory[b];
    if (v == 0) continue;
    if (table.Typeable(v)) {
      RedrawArea(doc, b, 0);
    } else {
      RedArea(doc, b);
      result = false;
    }
  }
  if (Avai) AvaiArea(doc, false);
  doc.Refresh();
  return result;
}

void RedArea(Document& doc, int Pos) {
  const int Y = Pos / kBytesPerRow + 1;
  const uint8_t v = doc.ScreenMemory[Pos];
  for (int n = 7; n >= 0; --n) {
    const bool set = (v >> n) & 1;
    // Bit 7 is the byte's left dot: byte 128 is in column 8 of its row, so n = 7 gives X = 65 and
    // n = 0 gives X = 72.
    int X = (Pos % kBytesPerRow) * 8 + 8 - n;
    if (doc.settings.Mode == kFrameMode) {
      int y = Y;
      DotRedirect(doc, X, y, set ? 2 : 3);
    } else {
      PaintDot(doc, X, Y, set ? kMarkSetColor : kMarkClearColor);
    }
  }
}

void Check2Clicked(Document& doc, bool checked) {
  doc.controls.check2_checked = checked;
  if (checked) {
    Valid(doc, true);
    doc.AutoCheck = true;
  } else {
    doc.AutoCheck = false;
  }
  doc.NotifyControls();
}
