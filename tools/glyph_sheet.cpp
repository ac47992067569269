// SPDX-License-Identifier: GPL-3.0-or-later
// glyph_sheet.cpp: renders all 256 glyphs of the glyph font as one PNG sheet for review.
//
// Usage: glyph_sheet <output.png>
// A 16 x 16 grid in code order, each glyph at 4 px per dot on a tinted 6 x 7 cell, with its
// three-digit code above it, written in the glyph font's own digits at 2 px per dot.
#include <QImage>
#include <QString>
#include <cstdio>

#include "glyph_drawing.h"
#include "lettering/glyph_font.h"

namespace {

using namespace glyph_drawing;  // the shared painter and its colours

constexpr int kGlyphScale = 4;  // px per dot of a glyph
constexpr int kLabelScale = 2;  // px per dot of a code label
constexpr int kMargin = 8;
constexpr int kLabelWidth = 3 * kGlyphCols * kLabelScale;
constexpr int kLabelHeight = kGlyphRows * kLabelScale;
constexpr int kCellWidth = kLabelWidth + 8;
constexpr int kCellHeight = kLabelHeight + 4 + kGlyphRows * kGlyphScale + 10;

QImage RenderSheet(const GlyphFont& font) {
  QImage image(2 * kMargin + 16 * kCellWidth, 2 * kMargin + 16 * kCellHeight, QImage::Format_RGB32);
  image.fill(kBackColour);
  for (int code = 0; code < 256; ++code) {
    const int cell_x = kMargin + (code % 16) * kCellWidth;
    const int cell_y = kMargin + (code / 16) * kCellHeight;
    const int digits[3] = {code / 100, code / 10 % 10, code % 10};
    const int label_x = cell_x + (kCellWidth - kLabelWidth) / 2;
    for (int i = 0; i < 3; ++i) {
      DrawGlyph(image, font, '0' + digits[i], label_x + i * kGlyphCols * kLabelScale, cell_y,
                kLabelScale, false);
    }
    const int glyph_x = cell_x + (kCellWidth - kGlyphCols * kGlyphScale) / 2;
    DrawGlyph(image, font, code, glyph_x, cell_y + kLabelHeight + 4, kGlyphScale, true);
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (!RenderSheet(TheGlyphFont()).save(path, "PNG")) {
    std::fprintf(stderr, "glyph_sheet: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
