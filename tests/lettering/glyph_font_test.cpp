// SPDX-License-Identifier: GPL-3.0-or-later
// glyph_font_test.cpp: the glyph table's layout, the reading rule and the shapes it holds.
#include "lettering/glyph_font.h"

#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lettering/char_table.h"

namespace {

constexpr int kRows = 7;
constexpr int kCols = 6;

// Codes whose glyph name is "*": no documented shape, one shared placeholder.
std::vector<int> StarCodes() {
  std::vector<int> codes = {13};
  for (int c = 15; c <= 31; ++c) codes.push_back(c);
  for (int c = 208; c <= 214; ++c) codes.push_back(c);
  for (int c = 217; c <= 251; ++c) codes.push_back(c);
  for (int c = 253; c <= 255; ++c) codes.push_back(c);
  return codes;
}

// Codes that carry the same glyph name (and the blank NUL with the spaces).
std::vector<std::vector<int>> SameShapeGroups() {
  return {{0, 14, 32, 127}, {46, 216}, {101, 129}, {105, 128}, {110, 157}};
}

class GlyphFontTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildGlyphFont(font_); }

  std::array<uint8_t, kRows> Glyph(int code) const {
    std::array<uint8_t, kRows> rows{};
    for (int r = 0; r < kRows; ++r) rows[r] = font_.Bytes()[7 * code + r];
    return rows;
  }
  // The glyph as text, one line per row, for readable failure messages.
  std::string Picture(int code) const {
    std::string text;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) text += font_.Dot(code, r, c) ? '#' : '.';
      text += '\n';
    }
    return text;
  }
  std::vector<int> DarkRows(int code) const {
    std::vector<int> rows;
    for (int r = 0; r < kRows; ++r) {
      if (font_.RowPattern(code, r) != 0) rows.push_back(r);
    }
    return rows;
  }
  bool ColumnClear(int code, int col) const {
    for (int r = 0; r < kRows; ++r) {
      if (font_.Dot(code, r, col)) return false;
    }
    return true;
  }
  // Columns from the row's leftmost to its rightmost dot; 0 for an empty row.
  int RowSpan(int code, int row) const {
    int left = kCols, right = -1;
    for (int c = 0; c < kCols; ++c) {
      if (font_.Dot(code, row, c)) {
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    return right < 0 ? 0 : right - left + 1;
  }
  int DotsInRow(int code, int row) const {
    int count = 0;
    for (int c = 0; c < kCols; ++c) count += font_.Dot(code, row, c);
    return count;
  }

  GlyphFont font_;
};

TEST_F(GlyphFontTest, TableHasSevenBytesPerCodeAllInRange) {
  EXPECT_EQ(GlyphFont::kSize, 1792);
  EXPECT_EQ(font_.Bytes().size(), 1792u);
  for (int i = 0; i < GlyphFont::kSize; ++i) {
    EXPECT_GE(font_.Bytes()[i], 65) << "byte " << i;
    EXPECT_LE(font_.Bytes()[i], 128) << "byte " << i;
  }
}

TEST_F(GlyphFontTest, FirstAndLastCodeSitAtTheEndsOfTheTable) {
  // Code 0 (NUL) is blank and fills bytes 0-6.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(font_.Bytes()[i], 65) << "byte " << i;
  // Code 255 is a placeholder and fills the last seven bytes.
  const std::array<uint8_t, kRows> placeholder = Glyph(13);
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(font_.Bytes()[1785 + r], placeholder[r]) << "row " << r;
    EXPECT_EQ(font_.RowPattern(255, r), font_.Bytes()[1785 + r] - 65) << "row " << r;
  }
}

TEST_F(GlyphFontTest, ReadingRuleTakesBitFiveAsTheLeftmostColumn) {
  // Byte 65 is an empty row.
  for (int r = 0; r < kRows; ++r) {
    ASSERT_EQ(font_.Bytes()[r], 65);
    EXPECT_EQ(font_.RowPattern(0, r), 0);
    for (int c = 0; c < kCols; ++c) EXPECT_FALSE(font_.Dot(0, r, c));
  }
  // Byte 128: the top bar of the bold E (188) is six dots.
  ASSERT_EQ(font_.Bytes()[7 * 188], 128);
  EXPECT_EQ(font_.RowPattern(188, 0), 63);
  for (int c = 0; c < kCols; ++c) EXPECT_TRUE(font_.Dot(188, 0, c)) << "col " << c;
  // Byte 97 (bit 5 only): the insertion cursor "|(Cur)" is the leftmost column.
  for (int r = 0; r < kRows; ++r) {
    ASSERT_EQ(font_.Bytes()[7 * 124 + r], 97) << "row " << r;
    EXPECT_TRUE(font_.Dot(124, r, 0));
    for (int c = 1; c < kCols; ++c) EXPECT_FALSE(font_.Dot(124, r, c));
  }
  // Byte 116 (bits 5, 4, 1, 0): row 1 of the bold A (184) is its two double stems, the
  // right one in columns 4 and 5.
  ASSERT_EQ(font_.Bytes()[7 * 184 + 1], 116);
  const bool expected[kCols] = {true, true, false, false, true, true};
  for (int c = 0; c < kCols; ++c) EXPECT_EQ(font_.Dot(184, 1, c), expected[c]) << "col " << c;
}

TEST_F(GlyphFontTest, CapitalAIsUprightSymmetricAndCrossed) {
  const int a = 'A';
  int left = kCols, right = -1;
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < kCols; ++c) {
      if (font_.Dot(a, r, c)) {
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
  }
  ASSERT_LT(left, right) << Picture(a);
  bool crossbar = false;
  for (int r = 0; r < kRows; ++r) {
    for (int c = left; c <= right; ++c) {
      EXPECT_EQ(font_.Dot(a, r, c), font_.Dot(a, r, left + right - c)) << Picture(a);
    }
    if (r > 0 && DotsInRow(a, r) == right - left + 1) crossbar = true;
  }
  EXPECT_TRUE(crossbar) << Picture(a);
  const std::vector<int> rows = DarkRows(a);
  // The apex is at the top: the first row is narrower than the last.
  EXPECT_LT(RowSpan(a, rows.front()), RowSpan(a, rows.back())) << Picture(a);
}

TEST_F(GlyphFontTest, CapitalLHasItsStemLeftAndItsFootAtTheBottom) {
  const std::vector<int> rows = DarkRows('L');
  ASSERT_FALSE(rows.empty());
  for (int r = rows.front(); r <= rows.back(); ++r)
    EXPECT_TRUE(font_.Dot('L', r, 0)) << Picture('L');
  for (int r = rows.front(); r < rows.back(); ++r) {
    EXPECT_EQ(DotsInRow('L', r), 1) << Picture('L');
  }
  EXPECT_GE(DotsInRow('L', rows.back()), 3) << Picture('L');
}

TEST_F(GlyphFontTest, SignsSitOnTheirRows) {
  struct Case {
    int code;
    std::vector<int> rows;  // the rows that hold dots
  };
  const Case cases[] = {
      {'-', {3}},     // minus: one middle row
      {'_', {6}},     // underscore: the bottom row
      {'=', {2, 4}},  // two bars
      {'.', {5, 6}},  // full stop on the baseline
      {12, {0}},      // macron "¯" on top
  };
  for (const Case& c : cases) EXPECT_EQ(DarkRows(c.code), c.rows) << Picture(c.code);
  EXPECT_NE(Glyph('1'), Glyph('l'));
  EXPECT_NE(Glyph('0'), Glyph('O'));
}

TEST_F(GlyphFontTest, DescendersRaisedAndLoweredSignsUseTheirRows) {
  // All seven rows belong to the design: capitals and digits stand in rows 0-6, lower case
  // has its x-height from row 2, and g, p, q, y close their bowl in row 4 with the
  // descender in rows 5-6, as there is no row below the baseline.
  struct Case {
    std::string chars;
    int top, bottom;  // first and last dark row
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 0, 6},
      {"bdfhkl", 0, 6},
      {"acemnorsuvwxz", 2, 6},
      {"gpqy", 2, 6},
  };
  for (const Case& c : cases) {
    for (char ch : c.chars) {
      const std::vector<int> rows = DarkRows(ch);
      ASSERT_FALSE(rows.empty()) << ch;
      EXPECT_EQ(rows.front(), c.top) << ch << "\n" << Picture(ch);
      EXPECT_EQ(rows.back(), c.bottom) << ch << "\n" << Picture(ch);
    }
  }
  for (int code : {'g', 'p', 'q', 'y'}) EXPECT_EQ(DotsInRow(code, 4), 4) << Picture(code);
  for (int code : {'g', 'j', 'p', 'q', 'y', ',', ';'}) {
    EXPECT_NE(font_.RowPattern(code, 6), 0) << Picture(code);
  }
  // Superscript digits 0-9 (160-169) stay out of the lower rows, subscripts (176-178, 206)
  // out of the upper ones.
  for (int code = 160; code <= 169; ++code) {
    EXPECT_EQ(font_.RowPattern(code, 5) | font_.RowPattern(code, 6), 0) << Picture(code);
  }
  for (int code : {176, 177, 178, 206}) {
    EXPECT_EQ(font_.RowPattern(code, 0) | font_.RowPattern(code, 1), 0) << Picture(code);
  }
}

TEST_F(GlyphFontTest, SmallDigitsAreFourDotsWide) {
  // Raised digits 0-9 and the lowered 0, 2, 3: columns 0-3, five rows; the 1 is narrower.
  std::vector<int> codes;
  for (int code = 160; code <= 169; ++code) codes.push_back(code);
  codes.insert(codes.end(), {176, 178, 206});
  for (int code : codes) {
    int left = kCols, right = -1;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        if (!font_.Dot(code, r, c)) continue;
        left = std::min(left, c);
        right = std::max(right, c);
      }
    }
    const std::vector<int> rows = DarkRows(code);
    ASSERT_FALSE(rows.empty()) << code;
    if (code == 161) {
      EXPECT_LT(right - left, 3) << Picture(code);
    } else {
      EXPECT_EQ(left, 0) << code << "\n" << Picture(code);
      EXPECT_EQ(right, 3) << code << "\n" << Picture(code);
    }
    EXPECT_EQ(rows.back() - rows.front(), 4) << code << "\n" << Picture(code);
  }
}

TEST_F(GlyphFontTest, LookAlikePairsDifferInSeveralDots) {
  // Pairs that a reader could take for each other differ in at least four dots.
  const std::pair<int, int> pairs[] = {
      {'M', 'H'}, {'m', 'n'}, {'W', 'V'}, {'N', 'H'}, {192, 'E'},  // Sigma
      {195, 'E'},                                                  // epsilon
      {192, 195},                                                  // Sigma, epsilon
      {141, '+'},                                                  // arrow
      {206, ','},                                                  // lowered 3
      {163, ']'},                                                  // raised 3
      {148, 's'},                                                  // less than or equal
      {148, '<'}, {150, '>'}, {36, 'x'},                           // multiplication sign
      {'l', 'I'}, {'l', '1'}, {135, 169},                          // gradian mark, raised 9
      {196, '8'},                                                  // theta
      {40, '<'},  {45, 96},                                        // minus, negative sign
  };
  for (const auto& [a, b] : pairs) {
    int differ = 0;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) differ += font_.Dot(a, r, c) != font_.Dot(b, r, c);
    }
    EXPECT_GE(differ, 4) << a << " vs " << b << "\n" << Picture(a) << "\n" << Picture(b);
  }
}

TEST_F(GlyphFontTest, LettersAndDigitsLeaveTheRightColumnClear) {
  const std::string text = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  for (char ch : text) {
    const int code = static_cast<unsigned char>(ch);
    EXPECT_TRUE(ColumnClear(code, 5)) << ch << "\n" << Picture(code);
    EXPECT_FALSE(ColumnClear(code, 0) && ColumnClear(code, 1)) << ch << "\n" << Picture(code);
  }
}

TEST_F(GlyphFontTest, UndocumentedCodesShareOnePlaceholderNoOtherGlyphUses) {
  const std::vector<int> stars = StarCodes();
  ASSERT_EQ(stars.size(), 63u);
  const std::array<uint8_t, kRows> placeholder = Glyph(stars.front());
  EXPECT_FALSE(DarkRows(stars.front()).empty());
  const std::set<int> star_set(stars.begin(), stars.end());
  for (int code = 0; code < 256; ++code) {
    if (star_set.count(code)) {
      EXPECT_EQ(Glyph(code), placeholder) << "code " << code << "\n" << Picture(code);
    } else {
      EXPECT_NE(Glyph(code), placeholder) << "code " << code;
    }
  }
}

TEST_F(GlyphFontTest, SameNamesShareAShapeAndDifferentNamesDoNot) {
  std::map<int, int> group_of;  // code -> its first code of the same name
  for (const std::vector<int>& group : SameShapeGroups()) {
    for (int code : group) {
      group_of[code] = group.front();
      EXPECT_EQ(Glyph(code), Glyph(group.front())) << code << " vs " << group.front();
    }
  }
  for (int code : {0, 14, 32, 127}) EXPECT_TRUE(DarkRows(code).empty()) << Picture(code);
  const std::vector<int> stars = StarCodes();
  const std::set<int> star_set(stars.begin(), stars.end());
  std::map<std::array<uint8_t, kRows>, int> first_with_shape;
  for (int code = 0; code < 256; ++code) {
    if (star_set.count(code)) continue;
    const int name = group_of.count(code) ? group_of[code] : code;
    const auto [it, inserted] = first_with_shape.emplace(Glyph(code), name);
    if (!inserted) {
      EXPECT_EQ(it->second, name) << "code " << code << " repeats the shape of code " << it->second
                                  << "\n"
                                  << Picture(code);
    }
  }
}

TEST_F(GlyphFontTest, EveryCodeFollowsTheCharacterTableAndTheGrid) {
  // The glyphs drawn across all six columns; every other glyph keeps column 5 clear.
  const std::set<int> wide = {131, 172, 184, 185, 186, 187, 188, 189, 190};
  const CharTable& table = TheCharTable();
  const QString placeholder_name = QStringLiteral("*");
  std::vector<int> placeholders;
  for (int code = 0; code < 256; ++code) {
    SCOPED_TRACE("code " + std::to_string(code) + "\n" + Picture(code));
    for (int r = 0; r < kRows; ++r) {
      const int byte = font_.Bytes()[7 * code + r];
      EXPECT_GE(byte, 65);
      EXPECT_LE(byte, 128);
    }
    EXPECT_EQ(ColumnClear(code, 5), wide.count(code) == 0);
    if (table.Glyph(code) == placeholder_name) placeholders.push_back(code);
  }
  ASSERT_EQ(placeholders.size(), 63u);
  // Blank exactly for NUL and the one-space names.
  for (int code = 0; code < 256; ++code) {
    const bool blank =
        table.Glyph(code) == QStringLiteral("NUL") || table.Glyph(code) == QStringLiteral(" ");
    EXPECT_EQ(DarkRows(code).empty(), blank) << "code " << code;
  }
  // One shape per glyph name: the same name draws the same dots, different names (the
  // blank ones aside) different dots, and the placeholder is none of the named shapes.
  for (int a = 0; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      const bool same_name = table.Glyph(a) == table.Glyph(b);
      const bool both_blank = DarkRows(a).empty() && DarkRows(b).empty();
      if (same_name || both_blank) {
        EXPECT_EQ(Glyph(a), Glyph(b)) << "codes " << a << " and " << b;
      } else {
        EXPECT_NE(Glyph(a), Glyph(b)) << "codes " << a << " and " << b << "\n" << Picture(a);
      }
    }
  }
}

TEST_F(GlyphFontTest, ProcessWideFontIsBuiltOnce) {
  const GlyphFont& first = TheGlyphFont();
  EXPECT_EQ(&first, &TheGlyphFont());
  EXPECT_EQ(first.Bytes(), font_.Bytes());
}

}  // namespace
