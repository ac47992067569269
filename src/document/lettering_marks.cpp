// SPDX-License-Identifier: GPL-3.0-or-later
// The lettering cells that cannot be typed, marked in the overlay.
#include "document/lettering_marks.h"

#include "lettering/char_table.h"

bool LetteringCodeTypeable(uint8_t code) {
  return code == 0 || code == 32 || TheCharTable().Typeable(code);
}

int UntypeableCells(const TextPage& page) {
  int count = 0;
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) count += LetteringCodeTypeable(page.At(c, r)) ? 0 : 1;
  }
  return count;
}

void PaintLetteringMarks(Document& doc) {
  if (doc.settings.Mode != kLetteringMode) return;
  // The marking colours, a little see-through so that the cursor bar shows under them.
  const auto colour = [](RgbColor c) { return qRgba(GetRed(c), GetGreen(c), GetBlue(c), 210); };
  const QRgb set = colour(kMarkSetColor);
  const QRgb clear = colour(kMarkClearColor);
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      if (LetteringCodeTypeable(doc.TextGrid.At(c, r))) continue;
      for (int i = 0; i < 7; ++i) {
        const int Y = 8 * r + i + 1;
        for (int X = 6 * c + 1; X <= 6 * c + 6; ++X) {
          doc.overlay.PaintDot(X, Y, GetBit(doc.ScreenMemory, DotBit(X, Y)) ? set : clear);
        }
      }
    }
  }
}
