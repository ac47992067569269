// SPDX-License-Identifier: GPL-3.0-or-later
// The special-character list: its order, the number line, the lines, the code "<<" types,
// the glyph preview, the window's place, and number reading shared with the lookup.
#include "lettering/char_search.h"

#include <gtest/gtest.h>

#include <map>

#include "lettering/char_table.h"
#include "lettering/code_number.h"
#include "lettering/glyph_font.h"
#include "lettering/qstring_printer.h"

namespace {

// Every code that a case does not name gets "zz", which contains none of the queries used with
// this helper, so only the named codes can produce matches.
GlyphNames Names(const std::map<int, QString>& named) {
  GlyphNames n;
  for (int c = 0; c < 256; ++c) n[c] = QStringLiteral("zz");
  for (const auto& [code, name] : named) n[code] = name;
  return n;
}

TEST(CharSearchList, OrderFollowsTheInsertionPositions) {
  const QString ab = QStringLiteral("ab");
  struct Case {
    const char* name;
    std::map<int, QString> named;
    QString query;
    std::vector<int> expect;
  };
  // The expected orders fit a walk from code 255 down to 0: an exact name goes to the front, a
  // prefix match to the second place, any other match to the end. In "exact and prefixes", 200
  // gives {200}, 150 gives {200, 150}, 100 gives {100, 200, 150}, and 50 slips in behind 100 to
  // give {100, 50, 200, 150}. The code that the query itself spells as a number is appended after
  // the walk.
  const Case cases[] = {
      {"prefixes only",
       {{250, QStringLiteral("abc")}, {240, QStringLiteral("ab1")}, {230, QStringLiteral("abd")}},
       ab,
       {250, 230, 240}},
      {"exact and prefixes",
       {{200, ab}, {100, ab}, {150, QStringLiteral("abx")}, {50, QStringLiteral("aby")}},
       ab,
       {100, 50, 200, 150}},
      {"contains, descending",
       {{10, QStringLiteral("xab")}, {20, QStringLiteral("yyab")}, {30, QStringLiteral("zAB")}},
       ab,
       {30, 20, 10}},
      {"a prefix goes below whatever is first",
       {{255, QStringLiteral("xab")}, {100, QStringLiteral("abc")}, {7, ab}},
       ab,
       {7, 255, 100}},
      {"exact is case-sensitive, prefix is not",
       {{60, QStringLiteral("AB")}, {61, ab}, {62, QStringLiteral("Ab")}},
       ab,
       {61, 60, 62}},
      {"number line last",
       {{40, QStringLiteral("12")}, {30, QStringLiteral("123")}, {20, QStringLiteral("x12")}},
       QStringLiteral("12"),
       {40, 30, 20, 12}},
      {"nothing matches", {}, QStringLiteral("q"), {}},
      {"four characters add no number line", {}, QStringLiteral("0065"), {}},
      {"a number matching no name", {}, QStringLiteral("7"), {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BuildCharSearchList(c.query, Names(c.named)), c.expect);
  }
}

TEST(CharSearchList, EmptyQueryListsAllCodesInOrder) {
  const std::vector<int> codes = BuildCharSearchList(QString());
  // The size has to be asserted first, because the loop below indexes the vector without a bounds
  // check.
  ASSERT_EQ(codes.size(), 256u);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(codes[c], c);
  EXPECT_EQ(ListLine(0), QStringLiteral("000  NUL"));
  EXPECT_EQ(ListLine(65), QStringLiteral("065  A"));
  EXPECT_EQ(ListLine(7), QStringLiteral("007  ..o"));
}

TEST(CharSearchList, RealQueries) {
  const std::vector<int> for_065 = BuildCharSearchList(QStringLiteral("065"));
  // back() on an empty vector is undefined, so the test stops here if nothing was found.
  ASSERT_FALSE(for_065.empty());
  EXPECT_EQ(for_065.back(), 65);

  // Exact matches first: glyph "A" is code 65 only; "a" is the lower-case letter.
  const std::vector<int> for_a = BuildCharSearchList(QStringLiteral("A"));
  ASSERT_FALSE(for_a.empty());
  EXPECT_EQ(for_a.front(), 65);
  const std::vector<int> for_small_a = BuildCharSearchList(QStringLiteral("a"));
  EXPECT_EQ(for_small_a.front(), 97);
  // Matching ignores case, so both queries collect the same codes; case only decides which name
  // counts as exact and moves to the front.
  EXPECT_EQ(for_a.size(), for_small_a.size()) << "the same names match in either case";

  for (const char* q : {"300", "1000", "256", "-1"}) {
    SCOPED_TRACE(q);
    const QString query = QString::fromLatin1(q);
    // Without a number line the list holds names containing the text, and no glyph name
    // contains any of these.
    for (int code : BuildCharSearchList(query)) {
      EXPECT_TRUE(TheCharTable().Glyph(code).contains(query)) << code;
    }
  }
  EXPECT_EQ(BuildCharSearchList(QStringLiteral("255")).back(), 255);
  // "2.5" is short enough for a number line, and the half rounds to the even neighbour 2, as in
  // the code number test below.
  EXPECT_EQ(BuildCharSearchList(QStringLiteral("2.5")).back(), 2);
}

TEST(CharSearchList, LineCodeReadsTheFirstThreeCharacters) {
  for (int c : {0, 7, 65, 255}) EXPECT_EQ(LineCode(ListLine(c)), c);
  // A line shorter than three characters has no code field and gives -1, which is outside 0 to
  // 255.
  EXPECT_EQ(LineCode(QStringLiteral("ab")), -1);
}

TEST(CharSearchList, LookupNumFindsTheLowestExactName) {
  EXPECT_EQ(LookupNum(QStringLiteral("A")), 65);
  EXPECT_EQ(LookupNum(QStringLiteral("a")), 97);
  EXPECT_EQ(LookupNum(QStringLiteral("p")), 112);
  // 0 is also the code of NUL, so the result alone does not tell a failed lookup from that code.
  EXPECT_EQ(LookupNum(QStringLiteral("no such glyph")), 0);
  EXPECT_EQ(LookupNum(QStringLiteral(" ")), 14) << "lowest of 14, 32 and 127";
  EXPECT_EQ(LookupNum(QStringLiteral("*")), 13);
}

TEST(CharSearchList, CodeToType) {
  const QString pi = QStringLiteral("pi");
  EXPECT_EQ(CodeToType(pi, std::nullopt), 112) << "the letter p, not the previewed character";
  EXPECT_EQ(CodeToType(pi, 200), 200);
  // A selected code 0 is a real choice and differs from no selection, so presence must be tested,
  // not a non-zero value.
  EXPECT_EQ(CodeToType(QString(), 0), 0);
  EXPECT_EQ(CodeToType(QString(), std::nullopt), std::nullopt);
  EXPECT_EQ(CodeToType(QStringLiteral("中"), std::nullopt), std::nullopt);
  // Without a selection the first character's own value is used: é is U+00E9, which is 233, while
  // 中 lies above 255 and gives nothing.
  EXPECT_EQ(CodeToType(QStringLiteral("é"), std::nullopt), 233);
}

TEST(CharSearchList, PreviewPaintsTheGlyphOverTheWholeBox) {
  const GlyphFont& font = TheGlyphFont();
  const RgbColor back = Rgb(1, 2, 3);
  const RgbColor dot = Rgb(200, 100, 50);
  // The starting colour is neither back nor dot, so a pixel left unpainted fails. The canvas is
  // reused for each code, so remains of the previous glyph show up too.
  PixelCanvas preview(kPreviewWidth, kPreviewHeight, Rgb(9, 9, 9));
  for (int code : {65, 112, 0, 255, 184}) {
    SCOPED_TRACE(code);
    DrawPreviewChr(preview, code, back, dot);
    for (int y = 0; y < kPreviewHeight; ++y) {
      for (int x = 0; x < kPreviewWidth; ++x) {
        // Each glyph dot covers a block of 4 by 4 pixels: pixel x 5, y 9 belongs to row 2, column
        // 1.
        ASSERT_EQ(preview.Pixel(x, y), font.Dot(code, y / 4, x / 4) ? dot : back) << x << "," << y;
      }
    }
  }
}

TEST(CharSearchList, WindowSitsRightOfTheMainWindow) {
  // 12 twips is 0.8 pixel, 1000 twips 66.7 pixels: both round to the nearest pixel.
  EXPECT_EQ(CharInputWindowPos(QRect(100, 50, 416, 400)), QPoint(517, 117));
  EXPECT_EQ(CharInputWindowPos(QRect(0, 0, 10, 10)), QPoint(11, 67));
  // Negative results round to the nearest pixel as well: -500 + 416 + 0.8 is -83.2, giving -83,
  // and -100 + 66.7 is -33.3, giving -33.
  EXPECT_EQ(CharInputWindowPos(QRect(-500, -100, 416, 400)), QPoint(-83, -33));
}

TEST(CharSearchList, WindowStaysOnTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  const QSize size(300, 400);
  // In the second case the right-hand place starts at 1591 and would end past 1600, so the window
  // goes left: 1200 - 0.8 - 300 is 899.2, giving 899. In the third neither side has 300 pixels, so
  // x becomes 1600 - 300. In the fourth y drops from 767 to 1000 - 400.
  const struct {
    QRect main;
    QPoint expected;
    const char* why;
  } cases[] = {
      {QRect(100, 50, 416, 400), QPoint(517, 117), "room on the right: beside it as always"},
      {QRect(1200, 50, 390, 400), QPoint(899, 117), "no room on the right: on the left"},
      {QRect(100, 50, 1450, 400), QPoint(1300, 117), "room on neither side: inside the edge"},
      {QRect(100, 700, 416, 400), QPoint(517, 600), "kept above the screen's bottom"},
      {QRect(-500, -100, 416, 400), QPoint(0, 0), "kept inside at the top left"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharInputWindowPosOnScreen(c.main, size, screen), c.expected) << c.why;
  }
  // An empty screen rectangle switches the fitting off, so the window may reach past 1600 here.
  EXPECT_EQ(CharInputWindowPosOnScreen(QRect(1200, 50, 390, 400), size, QRect()), QPoint(1591, 117))
      << "no screen known: the usual place";
}

TEST(CharInputPlacement, TheWindowStartsNarrowerWhereTheScreenLeavesLessRoom) {
  const QRect screen(0, 0, 1000, 700);
  struct Case {
    QRect main;
    int wanted, minimum, expected;
    const char* why;
  };
  // The room is the screen's right edge less the window's left edge: 1000 - 601 leaves 399 in the
  // second case. In the third only 199 remain, and the minimum of 330 wins over the room.
  const Case cases[] = {
      {QRect(0, 0, 400, 300), 500, 330, 500, "room for all of it (599 pixels)"},
      {QRect(0, 0, 600, 300), 500, 330, 399, "narrowed to the room right of the window"},
      {QRect(0, 0, 800, 300), 500, 330, 330, "never below the minimum"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CharInputWindowWidth(c.main, c.wanted, c.minimum, screen), c.expected) << c.why;
  }
  EXPECT_EQ(CharInputWindowWidth(QRect(0, 0, 800, 300), 500, 330, QRect()), 500)
      << "no screen known";
}

TEST(CodeNumber, WrittenFormsAndRounding) {
  struct Case {
    const char* text;
    int expect;  // -1: not a code
  };
  // Halves round to the even neighbour, so 1.5 and 2.5 both give 2. The range applies to the
  // rounded value: -0.4 becomes 0 and 255.4 becomes 255, but 255.5 becomes 256 and is refused.
  const Case cases[] = {
      {"65", 65},
      {"065", 65},
      {"0", 0},
      {"255", 255},
      {"256", -1},
      {" 7 ", 7},
      {"+3", 3},
      {"-0", 0},
      {"-0.4", 0},
      {"-1", -1},
      {"0.5", 0},
      {"1.5", 2},
      {"2.5", 2},
      {"3.5", 4},
      {"2.51", 3},
      {"254.5", 254},
      {"255.4", 255},
      {"255.5", -1},
      {"7.", 7},
      {".6", 1},
      {"1e2", -1},
      {"0x41", -1},
      {"abc", -1},
      {"", -1},
      {".", -1},
      {"+", -1},
      {"1 2", -1},
      {"1,5", -1},
      {"--1", -1},
      {"12a", -1},
      {"00000000000000000000000065", 65},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<int> v = ReadCodeNumber(QString::fromLatin1(c.text));
    EXPECT_EQ(v.value_or(-1), c.expect);
  }
  // 400 nines exceed even the range of a double, so the reader must refuse the text without
  // overflowing.
  EXPECT_EQ(ReadCodeNumber(QString(400, QLatin1Char('9'))), std::nullopt);
  // These are Arabic-Indic digits, which QChar::isDigit() would accept, so the reader has to
  // compare against '0' to '9'.
  EXPECT_EQ(ReadCodeNumber(QStringLiteral("١٢")), std::nullopt) << "only ASCII digits";
}

}  // namespace
