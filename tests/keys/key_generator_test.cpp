// SPDX-License-Identifier: GPL-3.0-or-later
// The key generator: item forms, the picture path with name and key-font output, the
// K / D shortening, the separator, the lettering lists and the preview round trip.
#include "keys/key_generator.h"

#include <gtest/gtest.h>

#include "editing/modes.h"
#include "keys/key_session.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The item written for a blank lettering cell: code 14, whose glyph is a space.
const QString kBlank = QStringLiteral("CONST 14");

// 100 items: `item` everywhere except bytes 180 to 182 (items 53 to 55).
QStringList BlockWithCtrl(const QString& item, const QStringList& ctrl) {
  return Repeat(item, 52) + ctrl + Repeat(item, 45);
}

const QStringList kCtrlNames{QStringLiteral("log("), QStringLiteral("\u221A("),
                             QStringLiteral("log(")};
const QStringList kCtrlKeys{QStringLiteral("g"), QStringLiteral("s"), QStringLiteral("g")};

// A typeable code gives its bare name. Any other gives its name, two spaces and the distance from
// the nearest typeable code below: 28 lies 13 above code 15, so it ends in "[CONST 15] + 13". Code
// 33 passes over the untypeable 32 and counts from 31. Code 0 is not covered, as it has no base.
TEST(CharacterItemTest, TypeableNameOrOffsetFromTheNearestTypeableCodeBelow) {
  const struct {
    int code;
    const char16_t* item;
  } cases[] = {
      {1, u"CONST 01"},
      {104, u"log("},
      {16, u"\u2211x\u00B2  = [CONST 15] + 1"},
      {28, u"maxY  = [CONST 15] + 13"},
      {33, u"\u25A1  = [CONST 18] + 2"},
      {77, u"\u2192Y  = [F] + 7"},
      {211, u">t  = [CONST 37] + 12"},
      {165, u">Conv  = [ln(] + 2"},
      {255, u"@  = [CONV 40] + 1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CharacterItem(static_cast<uint8_t>(c.code)), QString::fromUtf16(c.item))
        << "code " << c.code;
  }
}

// Zero bytes in the block come out as the fill character, "0" by default, except for the three
// control items. Generating also enters the preview, which disables the canvas.
TEST(PictureKeysTest, EmptyPictureWithDefaultsIsHundredLinesWithTheControlNames) {
  KeySession s;
  GenerateKeys(s.doc);
  EXPECT_EQ(SplitItems(s.doc.Text2.text, kCrLf), BlockWithCtrl(QStringLiteral("0"), kCtrlNames));
  EXPECT_EQ(s.doc.Text2.font_name, QStringLiteral("Arial"));
  EXPECT_TRUE(s.doc.Previewing());
  EXPECT_FALSE(s.doc.controls.canvas_enabled);
  EXPECT_FALSE(s.doc.controls.check3_enabled) << "no key font installed";
}

// Key-font output needs all three conditions, but the permission in check3_enabled follows from
// the font and the block alone: with the setting off it is still true. An untypeable fill
// character does not withdraw it, whereas one untypeable block byte does.
TEST(PictureKeysTest, KeyFontOutputNeedsTheSettingTheFontAndATypeableBlock) {
  const QStringList es03{QStringLiteral("ES03")};
  const QString arial = QStringLiteral("Arial");
  const QString key_font = QStringLiteral("ES03");
  const struct {
    const char* name;
    QStringList fonts;
    bool use_key_font;
    int fill;
    int untypeable_at;  // InputBlock byte given code 16, or -1
    QString font;
    bool permission;
    // The untypeable byte 150 is item 22, hence 22 fills before it and 29 after it up to the
    // control items at 52. It is written with its offset, while an untypeable fill character gives
    // the bare name, or an empty item in key-font output.
    QStringList items;
  } cases[] = {
      {"present and used", es03, true, 48, -1, key_font, true,
       BlockWithCtrl(QStringLiteral("0"), kCtrlKeys)},
      {"present, setting off", es03, false, 48, -1, arial, true,
       BlockWithCtrl(QStringLiteral("0"), kCtrlNames)},
      {"absent, setting on",
       {},
       true,
       48,
       -1,
       arial,
       false,
       BlockWithCtrl(QStringLiteral("0"), kCtrlNames)},
      {"one untypeable byte", es03, true, 48, 150, arial, false,
       Repeat(QStringLiteral("0"), 22) +
           QStringList{QStringLiteral("\u2211x\u00B2  = [CONST 15] + 1")} +
           Repeat(QStringLiteral("0"), 29) + kCtrlNames + Repeat(QStringLiteral("0"), 45)},
      {"untypeable fill, key font", es03, true, 16, -1, key_font, true,
       BlockWithCtrl(QString(), kCtrlKeys)},
      {"untypeable fill, names",
       {},
       true,
       16,
       -1,
       arial,
       false,
       BlockWithCtrl(QStringLiteral("\u2211x\u00B2"), kCtrlNames)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case needs its own session: generating leaves the preview on, and a second press there
    // would return to editing without making a list.
    KeySession s(c.fonts);
    EXPECT_EQ(s.doc.KeyFontPresent, !c.fonts.isEmpty());
    s.settings.UseKeyFont = c.use_key_font;
    s.settings.FillChar = static_cast<uint8_t>(c.fill);
    if (c.untypeable_at >= 0) s.doc.ScreenMemory[c.untypeable_at] = 16;
    GenerateKeys(s.doc);
    EXPECT_EQ(s.doc.Text2.font_name, c.font);
    EXPECT_EQ(s.doc.controls.check3_enabled, c.permission);
    EXPECT_EQ(SplitItems(s.doc.Text2.text, kCrLf), c.items);
  }
}

TEST(PictureKeysTest, ShortConstConvRewritesTheWholeNameList) {
  // Must start zeroed, so that the bytes not set below count as empty and show the fill character.
  MemoryImage m{};
  m[128] = 1;
  m[129] = 16;
  m[130] = 240;
  m[131] = 165;
  Settings settings;
  // Code 14 is CONST 14, chosen so that the fill items also have a name that can be shortened.
  settings.FillChar = 14;
  const QStringList head_long{QStringLiteral("CONST 01"),
                              QStringLiteral("\u2211x\u00B2  = [CONST 15] + 1"),
                              QStringLiteral("CONV 26"), QStringLiteral(">Conv  = [ln(] + 2")};
  // The shortening also reaches into the brackets, so [CONST 15] becomes [K15]. ">Conv" stays
  // whole, since its spelling differs from the CONV prefix.
  const QStringList head_short{QStringLiteral("K01"), QStringLiteral("\u2211x\u00B2  = [K15] + 1"),
                               QStringLiteral("D26"), QStringLiteral(">Conv  = [ln(] + 2")};
  for (const bool shorten : {false, true}) {
    SCOPED_TRACE(shorten ? "short" : "long");
    settings.ShortConstConv = shorten;
    const QStringList items = SplitItems(PictureKeyList(m, settings, false), kCrLf);
    ASSERT_EQ(items.size(), 100);
    EXPECT_EQ(items.mid(0, 4), shorten ? head_short : head_long);
    EXPECT_EQ(items[4], shorten ? QStringLiteral("K14") : kBlank) << "the fill name too";
  }
  settings.ShortConstConv = true;
  // The parentheses keep the commas inside the braces from splitting the macro's arguments. The
  // middle item is empty because code 16 has no keys.
  EXPECT_EQ(SplitItems(PictureKeyList(m, settings, true), kCrLf).mid(0, 3),
            (QStringList{QStringLiteral("q701"), QString(), QStringLiteral("q826")}))
      << "key-font output is never shortened";
}

TEST(PictureKeysTest, SeparatorFollowsEveryItemWithoutLineBreaks) {
  KeySession s;
  s.settings.KeySeparator = QStringLiteral(", ");
  GenerateKeys(s.doc);
  const QString& text = s.doc.Text2.text;
  EXPECT_FALSE(text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')));
  // The separator comes after the last item too, not just between items.
  EXPECT_TRUE(text.endsWith(QStringLiteral("0, ")));
  EXPECT_EQ(SplitItems(text, QStringLiteral(", ")), BlockWithCtrl(QStringLiteral("0"), kCtrlNames));
}

TEST(PictureKeysTest, PressedInThePreviewOnlyReturnsToEditing) {
  KeySession s;
  SelectModeButton(s.doc, 1);  // mode 2: a preview and return restore memory exactly
  s.doc.ScreenMemory[140] = 65;
  const MemoryImage before = s.doc.ScreenMemory;
  GenerateKeys(s.doc);
  ASSERT_TRUE(s.doc.Previewing());
  // The preview repeats the 100-byte block through memory, so byte 140 also appears at 140 - 100 =
  // 40. This proves that the memory really changed and that the later comparison with before tests
  // a restore.
  EXPECT_EQ(s.doc.ScreenMemory[40], 65) << "the preview repeats the block";
  // A copy of the box, not a reference, so the second press cannot change the expected values.
  const OutputBox output = s.doc.Text2;
  s.settings.KeySeparator = QStringLiteral(";");  // a regenerated list would differ
  GenerateKeys(s.doc);
  EXPECT_FALSE(s.doc.Previewing());
  EXPECT_TRUE(s.doc.controls.canvas_enabled);
  EXPECT_EQ(s.doc.Text2.text, output.text);
  EXPECT_EQ(s.doc.Text2.font_name, output.font_name);
  EXPECT_EQ(s.doc.ScreenMemory, before);
}

// A row of 16 cells from a text, the rest blank (code 0).
void SetRow(TextPage& grid, int r, const QString& text) {
  // At takes the column first and the row second. The text may have at most 16 characters, and
  // each character's value is stored directly as the table code, which fits the letters and digits
  // used here.
  for (int c = 0; c < text.size(); ++c) grid.At(c, r) = static_cast<uint8_t>(text.at(c).unicode());
}

// Row 0 is listed in every case, even when blank. Use of row 2 inserts its 16 cells before the
// "log(" group and turns the first count from 18 into 10. Use of row 3 inserts its cells after
// that group, with a count of 6 in place of 14. Both also change the closing items. With row 1 in
// use the list has another form, in which all four rows appear.
TEST(LetteringKeysTest, ListsByTheRowsInUse) {
  const QStringList blank = Repeat(kBlank, 16);
  const QStringList ab = QStringList{QStringLiteral("A"), QStringLiteral("B")} + Repeat(kBlank, 14);
  const QStringList dot1 = QStringList{QStringLiteral("1")} + Repeat(kBlank, 15);
  const QString t18 = QStringLiteral("[13]\u00D718");
  const QString t14 = QStringLiteral("[13]\u00D714");
  const QString t10 = QStringLiteral("[13]\u00D710");
  const QString t6 = QStringLiteral("[13]\u00D76");
  const QString t5 = QStringLiteral("[13]\u00D75");
  const QString t4 = QStringLiteral("[13]\u00D74");
  const QStringList roots{QStringLiteral("log("), QStringLiteral("\u221A("), QStringLiteral("log("),
                          QStringLiteral("\u221A(")};
  const QString fives = QStringLiteral("\u00D7 5 \u00D7 5");
  const QString pi = QStringLiteral("\u03C0");
  const struct {
    const char* name;
    const char* rows[4];
    QStringList items;
  } cases[] = {
      {"empty", {"", "", "", ""}, blank + QStringList{t18} + roots + QStringList{t14, fives, t6}},
      {"row 1 only",
       {"", "AB", "", ""},
       QStringList{QStringLiteral("123456")} + blank + QStringList{QStringLiteral("3")} + ab +
           QStringList{QStringLiteral("9")} + blank + QStringList{QStringLiteral("7")} + blank +
           QStringList{QStringLiteral("45678981234567899123456"), QStringLiteral("4"),
                       QStringLiteral("sin("), QStringLiteral("4"), QStringLiteral("sin(")}},
      {"rows 0 and 3",
       {"AB", "", "", "1"},
       ab + QStringList{t18} + roots + QStringList{t6} + dot1 +
           QStringList{fives, QStringLiteral("13"), QStringLiteral("(-)"), pi, t4}},
      {"row 2 only",
       {"", "", "AB", ""},
       blank + ab + QStringList{t10} + roots +
           QStringList{t14, fives, QStringLiteral("Ran#"), QStringLiteral("Ans"), t5}},
      {"rows 2 and 3",
       {"", "", "1", "AB"},
       blank + dot1 + QStringList{t10} + roots + QStringList{t6} + ab +
           QStringList{fives, QStringLiteral("Ran#"), QStringLiteral("Ans"), QStringLiteral("(-)"),
                       pi, t4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KeySession s;
    // Selects lettering, where generating reads the text grid instead of the screen memory. The
    // grid is filled afterwards.
    SelectModeButton(s.doc, 3);
    for (int r = 0; r < 4; ++r) SetRow(s.doc.TextGrid, r, QString::fromLatin1(c.rows[r]));
    GenerateKeys(s.doc);
    EXPECT_EQ(SplitItems(s.doc.Text2.text, kCrLf), c.items);
    EXPECT_EQ(s.doc.Text2.font_name, QStringLiteral("Arial"));
  }
}

TEST(LetteringKeysTest, Codes14And32AreBlankAndLeaveTheRowUnused) {
  TextPage grid;
  grid.At(3, 0) = 32;
  grid.At(5, 0) = 14;
  for (int c = 0; c < 16; ++c) {
    // Mixes both blank codes within one row, while rows 2 and 3 hold one code each, so neither
    // code alone nor the two together may mark a row as used.
    grid.At(c, 1) = c % 2 ? 14 : 32;
    grid.At(c, 2) = 32;
    grid.At(c, 3) = 14;
  }
  EXPECT_FALSE(LetteringRowUsed(grid, 1));
  const QStringList items = LetteringItems(grid);
  ASSERT_EQ(items.size(), 24) << "same list as an empty grid";
  // Code 32 in column 3 is written as CONST 14 like the other blanks, not as an offset from a
  // typeable code.
  EXPECT_EQ(items.mid(0, 16), Repeat(kBlank, 16));

  const struct {
    uint8_t code;
    QString item;
  } used[] = {{13, QStringLiteral("CONST 13")},  // glyph "*"
              {16, QStringLiteral("\u2211x\u00B2  = [CONST 15] + 1")},
              {1, QStringLiteral("CONST 01")}};
  // A single cell is enough to mark the row as used. Code 13 counts although its glyph is just
  // "*", and code 16 counts although it cannot be typed.
  for (const auto& u : used) {
    SCOPED_TRACE(u.code);
    // Works on a copy, so the cell set for one code does not carry over to the next.
    TextPage g = grid;
    g.At(7, 1) = u.code;
    EXPECT_TRUE(LetteringRowUsed(g, 1));
    const QStringList l = LetteringItems(g);
    // The list for a used row 1 has four rows of 16 items, four single items before them and five
    // at the end: 64 + 4 + 5 = 73. Row 1 starts at index 1 + 16 + 1 = 18.
    ASSERT_EQ(l.size(), 73);
    EXPECT_EQ(l[18 + 7], u.item);  // "123456", row 0, "3", then row 1
  }
}

TEST(LetteringKeysTest, NoPreviewNoValidationNoKeyFontNoShortening) {
  // The font is present and both output settings are switched on, so anything carried over from
  // picture generation would show in the results.
  KeySession s({QStringLiteral("ES03")});
  SelectModeButton(s.doc, 3);
  s.settings.UseKeyFont = true;
  s.settings.ShortConstConv = true;
  s.doc.TextGrid.At(0, 0) = 16;  // untypeable
  // Set to the opposite of what a picture with this font and a typeable block would give, so a
  // stray update would be noticed.
  s.doc.controls.check3_enabled = false;
  const MemoryImage memory = s.doc.ScreenMemory;
  const QImage canvas = s.doc.Screen.Image().copy();
  GenerateKeys(s.doc);
  const QStringList items = SplitItems(s.doc.Text2.text, kCrLf);
  ASSERT_EQ(items.size(), 24);
  EXPECT_EQ(items[0], QStringLiteral("\u2211x\u00B2  = [CONST 15] + 1"));
  // The name stays long although shortening is switched on, where a picture list would show K14.
  EXPECT_EQ(items[1], kBlank);
  EXPECT_EQ(s.doc.Text2.font_name, QStringLiteral("Arial"));
  EXPECT_FALSE(s.doc.Previewing());
  EXPECT_FALSE(s.doc.controls.check3_enabled) << "the permission is left alone";
  // Unchanged memory and an unchanged image show that no preview was drawn, not merely that its
  // flag is off.
  EXPECT_EQ(s.doc.ScreenMemory, memory);
  EXPECT_EQ(s.doc.Screen.Image(), canvas);
}

}  // namespace
