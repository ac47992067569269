// SPDX-License-Identifier: GPL-3.0-or-later
// glyph_font.h: GlyphFont, the calculator's 6 x 7 dot glyph table, and the process-wide copy.
#pragma once
#include <array>
#include <cstdint>
// The 6 x 7 dot glyphs of the 256 codes, 7 bytes per code, each 65 + the row's dot pattern.
class GlyphFont {
 public:
  static constexpr int kSize = 1792;
  // Dot pattern (0-63) of row `row` (0 = top) of code `code`; bit 5 is the leftmost column.
  int RowPattern(int code, int row) const { return bytes_[7 * (code & 0xFF) + row] - 65; }
  bool Dot(int code, int row, int col) const { return (RowPattern(code, row) >> (5 - col)) & 1; }
  const std::array<uint8_t, kSize>& Bytes() const { return bytes_; }

 private:
  friend void BuildGlyphFont(GlyphFont& font);
  std::array<uint8_t, kSize> bytes_{};
};
void BuildGlyphFont(GlyphFont& font);  // copies the generated table in
const GlyphFont& TheGlyphFont();       // process-wide, built on first use
