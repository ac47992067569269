// SPDX-License-Identifier: GPL-3.0-or-later
// glyph_font.cpp: fills GlyphFont from the table generated out of glyphs.txt.
#include "lettering/glyph_font.h"

#include <algorithm>

// Generated at build time from src/lettering/glyphs.txt (cmake/glyphs_to_cpp.cmake).
extern const unsigned char kGlyphFontData[GlyphFont::kSize];

void BuildGlyphFont(GlyphFont& font) {
  std::copy(kGlyphFontData, kGlyphFontData + GlyphFont::kSize, font.bytes_.begin());
}

const GlyphFont& TheGlyphFont() {
  static const GlyphFont font = [] {
    GlyphFont built;
    BuildGlyphFont(built);
    return built;
  }();
  return font;
}
