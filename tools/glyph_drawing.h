// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing glyphs of the font large, for the review sheets in docs/.
#pragma once

#include <QImage>

#include "lettering/glyph_font.h"

namespace glyph_drawing {

constexpr int kGlyphCols = 6;
constexpr int kGlyphRows = 7;

const QRgb kDotColour = qRgb(75, 50, 92);
const QRgb kBackColour = qRgb(180, 205, 163);
const QRgb kCellColour = qRgb(162, 187, 145);  // shows each glyph's 6 x 7 extent

// Fills the rectangle with corners (x0, y0) and (x1, y1), both included.
inline void FillRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = x0; x <= x1; ++x) line[x] = colour;
  }
}

// Draws glyph `code` with its top left corner at (x, y), `scale` px per dot.
inline void DrawGlyph(QImage& image, const GlyphFont& font, int code, int x, int y, int scale,
                      bool tint_cell) {
  if (tint_cell) {
    FillRect(image, x, y, x + kGlyphCols * scale - 1, y + kGlyphRows * scale - 1, kCellColour);
  }
  for (int row = 0; row < kGlyphRows; ++row) {
    for (int col = 0; col < kGlyphCols; ++col) {
      if (!font.Dot(code, row, col)) continue;
      const int left = x + col * scale;
      const int top = y + row * scale;
      FillRect(image, left, top, left + scale - 1, top + scale - 1, kDotColour);
    }
  }
}

}  // namespace glyph_drawing
