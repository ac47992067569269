// glyph_font_test.cpp: the glyph table's layout, the reading rule and the shapes it holds.
#include "lettering/glyph_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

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
  // Byte 128: the bottom row of the overwrite cursor "_(Cur)" is six dots.
  ASSERT_EQ(font_.Bytes()[7 * 207 + 6], 128);
  EXPECT_EQ(font_.RowPattern(207, 6), 63);
  for (int c = 0; c < kCols; ++c) EXPECT_TRUE(font_.Dot(207, 6, c)) << "col " << c;
  // Byte 97 (bit 5 only): the insertion cursor "|(Cur)" is the leftmost column.
  for (int r = 0; r < kRows; ++r) {
    ASSERT_EQ(font_.Bytes()[7 * 124 + r], 97) << "row " << r;
    EXPECT_TRUE(font_.Dot(124, r, 0));
    for (int c = 1; c < kCols; ++c) EXPECT_FALSE(font_.Dot(124, r, c));
  }
  // Byte 66 (bit 0 only): the top of the "1" of the "x1(x10)" piece is the rightmost column.
  ASSERT_EQ(font_.Bytes()[7 * 144 + 1], 66);
  EXPECT_TRUE(font_.Dot(144, 1, 5));
  for (int c = 0; c < 5; ++c) EXPECT_FALSE(font_.Dot(144, 1, c));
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
      {'.', {4, 5}},  // full stop on the baseline
      {12, {0}},      // macron "¯" on top
  };
  for (const Case& c : cases) EXPECT_EQ(DarkRows(c.code), c.rows) << Picture(c.code);
  EXPECT_NE(Glyph('1'), Glyph('l'));
  EXPECT_NE(Glyph('0'), Glyph('O'));
}

TEST_F(GlyphFontTest, DescendersRaisedAndLoweredSignsUseTheirRows) {
  for (int code : {'g', 'j', 'p', 'q', 'y', ',', ';'}) {
    EXPECT_NE(font_.RowPattern(code, 6), 0) << Picture(code);
  }
  for (int code : {'a', 'o', 'x', 'A', 'Z', '0', '9'}) {
    EXPECT_EQ(font_.RowPattern(code, 6), 0) << Picture(code);
  }
  // Superscript digits 0-9 (160-169) stay out of the lower rows, subscripts (176-178, 206)
  // out of the upper ones.
  for (int code = 160; code <= 169; ++code) {
    EXPECT_EQ(font_.RowPattern(code, 5) | font_.RowPattern(code, 6), 0) << Picture(code);
  }
  for (int code : {176, 177, 178, 206}) {
    EXPECT_EQ(font_.RowPattern(code, 0) | font_.RowPattern(code, 1) | font_.RowPattern(code, 2), 0)
        << Picture(code);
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

TEST_F(GlyphFontTest, ProcessWideFontIsBuiltOnce) {
  const GlyphFont& first = TheGlyphFont();
  EXPECT_EQ(&first, &TheGlyphFont());
  EXPECT_EQ(first.Bytes(), font_.Bytes());
}

}  // namespace
