// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the calculator character table: typeable set, uniqueness, rule rows and exact texts.
#include "lettering/char_table.h"

#include <gtest/gtest.h>

#include <QString>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

// Lets failure messages show the QString texts.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Reads up to the terminating zero, so the table rows below can use plain u"" literals. An empty
// literal gives an empty QString.
QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// Marks every code of the inclusive ranges.
std::vector<bool> CodesIn(const std::vector<std::pair<int, int>>& ranges) {
  // One flag per possible byte. The ranges must stay within 0 to 255, because operator[] does no
  // bounds check.
  std::vector<bool> in(256, false);
  for (const auto& [first, last] : ranges) {
    for (int code = first; code <= last; ++code) in[code] = true;
  }
  return in;
}

// Binds the shared table by reference. The tests only read it, so they can run in any order.
class CharTableTest : public ::testing::Test {
 protected:
  const CharTable& table_ = TheCharTable();
};

TEST_F(CharTableTest, TypeableCodesAreExactlyTheListedRanges) {
  const std::vector<bool> typeable = CodesIn({
      {1, 15},    {29, 31},   {34, 46},   {48, 59},   {61, 61},   {64, 70},   {78, 79},
      {87, 89},   {92, 92},   {94, 94},   {96, 96},   {99, 99},   {104, 109}, {112, 122},
      {129, 130}, {133, 135}, {139, 140}, {144, 147}, {152, 153}, {159, 163}, {168, 168},
      {174, 174}, {176, 183}, {190, 191}, {194, 194}, {196, 199}, {212, 254},
  });
  // The complement is written out in full rather than computed, so a slip in one list shows up as
  // a code found in both lists or in neither.
  const std::vector<bool> untypeable = CodesIn({
      {0, 0},     {16, 28},   {32, 33},   {47, 47},   {60, 60},   {62, 63},   {71, 77},
      {80, 86},   {90, 91},   {93, 93},   {95, 95},   {97, 98},   {100, 103}, {110, 111},
      {123, 128}, {131, 132}, {136, 138}, {141, 143}, {148, 151}, {154, 158}, {164, 167},
      {169, 173}, {175, 175}, {184, 189}, {192, 193}, {195, 195}, {200, 211}, {255, 255},
  });
  int typeable_count = 0;
  for (int code = 0; code < 256; ++code) {
    EXPECT_EQ(table_.Typeable(code), typeable[code]) << "code " << code;
    EXPECT_NE(typeable[code], untypeable[code]) << "code " << code << " listed in both or neither";
    if (table_.Typeable(code)) ++typeable_count;
  }
  // A fixed total, independent of the loop's comparison: 155 typeable codes leave 101 untypeable
  // ones. Moving a code from one list to the other together with the table still trips this check.
  EXPECT_EQ(typeable_count, 155);
}

TEST_F(CharTableTest, EveryCodeFromOneHasATypeableCodeAtOrBelow) {
  // Tracks the nearest typeable code at or below the current one. The generator writes an
  // untypeable code as an offset from that base: 16 becomes code 15 plus 1, and 211 becomes code
  // 199 plus 12. Without a base such an item could not be written.
  int last_typeable = -1;
  for (int code = 0; code < 256; ++code) {
    if (table_.Typeable(code)) last_typeable = code;
    if (code >= 1) {
      EXPECT_GE(last_typeable, 1) << "code " << code;
    }
  }
  // Code 0 is the one code with no base: it is untypeable and nothing lies beneath it.
  EXPECT_FALSE(table_.Typeable(0));
}

TEST_F(CharTableTest, TwelveAtCodesAreNotTypeable) {
  // The comparison runs both ways, so a missing "@" fails as well as an extra one. Code 64, the
  // ASCII "@", is not in the set: it is typeable and must carry another name.
  const std::set<int> at_codes = {47, 63, 90, 124, 141, 142, 143, 151, 164, 166, 167, 255};
  for (int code = 0; code < 256; ++code) {
    const bool is_at = table_.Name(code) == QStringLiteral("@");
    EXPECT_EQ(is_at, at_codes.count(code) == 1) << "code " << code;
    if (is_at) {
      EXPECT_FALSE(table_.Typeable(code)) << "code " << code;
    }
  }
}

TEST_F(CharTableTest, NamesAreUniqueExceptAt) {
  std::map<QString, int> first_code;
  for (int code = 0; code < 256; ++code) {
    const QString& name = table_.Name(code);
    ASSERT_FALSE(name.isEmpty()) << "code " << code;
    // The placeholder name is shared by twelve codes, so it is left out before the uniqueness
    // check.
    if (name == QStringLiteral("@")) continue;
    // emplace keeps an existing entry, so on a repeat it->second is still the first code with that
    // name and the message can report both codes.
    const auto [it, inserted] = first_code.emplace(name, code);
    EXPECT_TRUE(inserted) << "name of " << code << " repeats code " << it->second;
  }
}

TEST_F(CharTableTest, KeysAreUnique) {
  std::map<QString, int> first_code;
  for (int code = 0; code < 256; ++code) {
    // Untypeable codes such as 16 and 24 have empty key texts, which would all collide with one
    // another, so they are skipped.
    if (!table_.Typeable(code)) continue;
    const auto [it, inserted] = first_code.emplace(table_.Keys(code), code);
    EXPECT_TRUE(inserted) << "keys of " << code << " repeat code " << it->second;
  }
}

// Only these glyph texts repeat; every other glyph names one code.
TEST_F(CharTableTest, GlyphRepeatsAreOnlyTheKnownOnes) {
  // Codes are appended in ascending order, so each vector can be compared directly with the
  // ascending lists in repeats.
  std::map<QString, std::vector<int>> codes_of;
  for (int code = 0; code < 256; ++code) {
    ASSERT_FALSE(table_.Glyph(code).isEmpty()) << "code " << code;
    codes_of[table_.Glyph(code)].push_back(code);
  }
  // The "*" glyph is checked by its count alone, and the loop below skips it. Its 63 codes are not
  // listed.
  EXPECT_EQ(codes_of[QStringLiteral("*")].size(), 63u);
  const std::map<QString, std::vector<int>> repeats = {
      {QStringLiteral(" "), {14, 32, 127}}, {QStringLiteral("."), {46, 216}},
      {QStringLiteral("e"), {101, 129}},    {QStringLiteral("i"), {105, 128}},
      {QStringLiteral("n"), {110, 157}},
  };
  for (const auto& [glyph, codes] : codes_of) {
    if (glyph == QStringLiteral("*")) continue;
    const auto known = repeats.find(glyph);
    // A known repeat must have exactly the listed codes, so a further code with that glyph fails
    // here. An unlisted glyph must belong to a single code.
    if (known != repeats.end()) {
      EXPECT_EQ(codes, known->second) << glyph.toStdString();
    } else {
      EXPECT_EQ(codes.size(), 1u) << glyph.toStdString() << " first at " << codes.front();
    }
  }
}

// CONST nn and CONV nn are numbered in code order and typed as q7nn and q8nn.
TEST_F(CharTableTest, ConstAndConvRowsFollowTheirNumbers) {
  const struct {
    QString prefix;
    QString key_prefix;
  } families[] = {
      {QStringLiteral("CONST "), QStringLiteral("q7")},
      {QStringLiteral("CONV "), QStringLiteral("q8")},
  };
  for (const auto& family : families) {
    int count = 0;
    for (int code = 0; code < 256; ++code) {
      const QString& name = table_.Name(code);
      // Uses contains rather than startsWith, so a name with the prefix in the middle is also
      // counted and then fails the exact comparison. The match is case-sensitive, which keeps
      // ">Conv" out of the CONV family.
      if (!name.contains(family.prefix)) continue;
      ++count;
      // Pads to two digits, so the first match gives "01" and the keys "q701" or "q801". The count
      // supplies the number, so a swapped or missing row breaks the sequence.
      const QString number = QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0'));
      EXPECT_EQ(name, family.prefix + number) << "code " << code;
      EXPECT_EQ(table_.Keys(code), family.key_prefix + number) << "code " << code;
    }
    EXPECT_EQ(count, 40) << family.prefix.toStdString();
  }
  // These are 40 consecutive codes. Together with the count of 40 above, this puts the whole CONV
  // family in one block. CONST names are scattered instead: CONST 19 is code 34 and CONST 40 is
  // code 214.
  for (int code = 215; code <= 254; ++code) {
    EXPECT_TRUE(table_.Name(code).startsWith(QStringLiteral("CONV "))) << "code " << code;
  }
  EXPECT_EQ(table_.Name(165), QStringLiteral(">Conv"));
}

TEST_F(CharTableTest, DigitRowsAreTheDigitItself) {
  // Codes 48 to 57 equal the ASCII digits, so code 52 must have "4" as its name, its keys and its
  // glyph.
  for (int code = 48; code <= 57; ++code) {
    const QString digit(QChar(u'0' + (code - 48)));
    EXPECT_EQ(table_.Name(code), digit);
    EXPECT_EQ(table_.Keys(code), digit);
    EXPECT_EQ(table_.Glyph(code), digit);
  }
}

// A sample of rows where the three texts are easily confused. Code 78 is named with the
// multiplication sign, typed "O" and has the glyph "N". The untypeable rows have empty keys.
TEST_F(CharTableTest, ExactRows) {
  const struct {
    int code;
    const char16_t* name;
    const char16_t* keys;
    const char16_t* glyph;
  } cases[] = {
      {0, u"NULL", u"", u"NUL"},
      {1, u"CONST 01", u"q701", u"?Inv"},
      {14, u"CONST 14", u"q714", u" "},
      {16, u"\u2211x\u00B2", u"", u"*"},
      {24, u"\u2211x^4", u"", u"*"},
      {34, u"CONST 19", u"q719", u"\""},
      {45, u"-", u"p", u"-"},
      {78, u"\u00D7", u"O", u"N"},
      {79, u"\u00F7", u"P", u"O"},
      {86, u">r\u2220\u03B8", u"", u"V"},
      {87, u"!", u"%", u"W"},
      {88, u"X", u"Q)", u"X"},
      {96, u"(-)", u"z", u"\u00AD"},
      {105, u"\u2211(", u"I", u"i"},
      {108, u"Pol(", u"q+", u"l"},
      {124, u"@", u"", u"|(Cur)"},
      {133, u"\u00B0(Deg)", u"B1", u"\u00B0(Deg)"},
      {142, u"@", u"", u"<\u2518"},
      {146, u"tanh-1(", u"c6", u"0\u00AF(x10-)"},
      {170, u"\u03C3x", u"", u"-1(sup)"},
      {172, u"\u03C3y", u"", u"10(sup)"},
      {174, u"\u2518[\u25A1/\u25A1]", u"a", u") (sub)"},
      {183, u"CONST 33", u"q733", u"\u00B5(sub)"},
      {192, u"det(", u"", u"\u03A3"},
      {198, u"CONST 36", u"q736", u"\u03BC"},
      {200, u"MatA", u"", u"\u03C3"},
      {202, u"Mat", u"", u"l(CONV)"},
      {214, u"CONST 40", u"q740", u"*"},
      {215, u"CONV 01", u"q801", u":="},
      {216, u"CONV 02", u"q802", u"."},
      {217, u"CONV 03", u"q803", u"*"},
      {240, u"CONV 26", u"q826", u"*"},
      {252, u"CONV 38", u"q838", u"||"},
      {254, u"CONV 40", u"q840", u"*"},
      {255, u"@", u"", u"*"},
  };
  for (const auto& c : cases) {
    // Adds the code to the message of each of the three comparisons, which would otherwise not
    // tell which row failed.
    SCOPED_TRACE(c.code);
    EXPECT_EQ(table_.Name(c.code), Text(c.name));
    EXPECT_EQ(table_.Keys(c.code), Text(c.keys));
    EXPECT_EQ(table_.Glyph(c.code), Text(c.glyph));
  }
}

// Catches a look-alike character (Greek sigma for the summation sign, micro for mu, ...).
TEST_F(CharTableTest, NonAsciiCharactersAreExactlyTheKnownSet) {
  // Holds look-alike pairs on purpose: 00B5 and 03BC are both mu shapes, 03A3 and 2211 both sigma
  // shapes. The final comparison is for equality, so a character that drops out of the table fails
  // as well as a new one.
  const std::set<char16_t> expected = {
      0x00AD, 0x00AF, 0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B5, 0x00B7, 0x00D3, 0x00D7,
      0x00E0, 0x00E1, 0x00E9, 0x00ED, 0x00F3, 0x00F7, 0x00FA, 0x00FC, 0x03A3, 0x03B1,
      0x03B3, 0x03B5, 0x03B8, 0x03BB, 0x03BC, 0x03C0, 0x03C3, 0x03C6, 0x2192, 0x2211,
      0x221A, 0x221E, 0x2220, 0x2260, 0x2264, 0x2265, 0x2518, 0x25A0, 0x25A1, 0x25E2,
  };
  std::set<char16_t> used;
  for (int code = 0; code < 256; ++code) {
    for (const QString* text : {&table_.Name(code), &table_.Keys(code), &table_.Glyph(code)}) {
      for (QChar ch : *text) {
        EXPECT_GE(ch.unicode(), 0x20) << "control character in code " << code;
        // 0x7F also passes this condition. As it is not in the expected set, a DEL character in a
        // text would fail the comparison at the end.
        if (ch.unicode() > 0x7E) used.insert(ch.unicode());
      }
    }
    // Key texts need their own check, because a character from the known set would pass above
    // although keys must be plain ASCII.
    for (QChar ch : table_.Keys(code)) {
      EXPECT_LE(ch.unicode(), 0x7E) << "keys of code " << code << " are not plain ASCII";
    }
  }
  EXPECT_EQ(used, expected);
}

// Codes wrap modulo 256: 256 reads row 0, 270 reads row 14 and -1 reads row 255.
TEST_F(CharTableTest, CodesAreTakenAsOneByte) {
  EXPECT_EQ(table_.Name(256), table_.Name(0));
  EXPECT_EQ(table_.Keys(256 + 14), table_.Keys(14));
  EXPECT_EQ(table_.Glyph(-1), table_.Glyph(255));
}

}  // namespace
