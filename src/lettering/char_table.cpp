// SPDX-License-Identifier: GPL-3.0-or-later
// The calculator character table: one row per code, plus the digit and CONV runs.
#include "lettering/char_table.h"

namespace {

// Builds the table that gives each of the 256 character codes a name, the keys that type it and a
// glyph name. Most codes come from literal rows; the digits and the CONV run follow a rule and are
// generated in loops. BuildCharTable clears all cells, copies the rows, generates the two runs and
// finally replaces three CONV glyphs, an order in which later steps overwrite earlier ones.
// TheCharTable runs it once and hands out the same constant table from then on, so the searches
// and the lookup read the same data.
struct CharRow {
  // Used directly as an array index when the table is filled, without the masking the accessors
  // do, so it must stay within 0 to 255. Rows are placed by this value, not by their position; if
  // two rows had the same code, the later one would win.
  int code;
  // Searched by the lookup and, for typeable codes, turned into an alias spelling. Names are not
  // unique: "@" stands on several codes, all of them without keys, so it never becomes an alias.
  const char16_t* name;
  // Case matters: "d" types the square sign and "D" the cube sign. Whether this is empty also
  // decides CharTable::Typeable, so adding keys to a row makes its name an alias as well.
  const char16_t* keys;  // empty: the character cannot be typed
  // The glyph often differs from the name because the same code serves both: code 36 is named
  // "CONST 21" but its glyph is the multiplication sign. Glyph names repeat too, "*" being the
  // commonest, so a search by glyph can find several codes.
  const char16_t* glyph;
};

// Codes 48-57 (digits) and 215-254 (CONV 01-40) follow a rule and are filled in BuildCharTable.
constexpr CharRow kRows[] = {
    {0, u"NULL", u"", u"NUL"},
    {1, u"CONST 01", u"q701", u"?Inv"},
    {2, u"CONST 02", u"q702", u"\u00E0"},
    {3, u"CONST 03", u"q703", u"\u00E1"},
    {4, u"CONST 04", u"q704", u"\u00E9"},
    {5, u"CONST 05", u"q705", u"\u00ED"},
    {6, u"CONST 06", u"q706", u"\u00F3"},
    {7, u"CONST 07", u"q707", u"..o"},
    {8, u"CONST 08", u"q708", u"\u00FC"},
    {9, u"CONST 09", u"q709", u"\u00FA"},
    {10, u"CONST 10", u"q710", u"i(!Inv)"},
    {11, u"CONST 11", u"q711", u"\u00D3"},
    {12, u"CONST 12", u"q712", u"\u00AF"},
    {13, u"CONST 13", u"q713", u"*"},
    {14, u"CONST 14", u"q714", u" "},
    {15, u"CONST 15", u"q715", u"*"},
    {16, u"\u2211x\u00B2", u"", u"*"},
    {17, u"\u2211x", u"", u"*"},
    {18, u"n", u"", u"*"},
    {19, u"\u2211y\u00B2", u"", u"*"},
    {20, u"\u2211y", u"", u"*"},
    {21, u"\u2211xy", u"", u"*"},
    {22, u"\u2211x\u00B3", u"", u"*"},
    {23, u"\u2211x\u00B2y", u"", u"*"},
    {24, u"\u2211x^4", u"", u"*"},
    {25, u"minX", u"", u"*"},
    {26, u"maxX", u"", u"*"},
    {27, u"minY", u"", u"*"},
    {28, u"maxY", u"", u"*"},
    {29, u"CONST 16", u"q716", u"*"},
    {30, u"CONST 17", u"q717", u"*"},
    {31, u"CONST 18", u"q718", u"*"},
    {32, u"SPACE", u"", u" "},
    {33, u"\u25A1", u"", u"!"},
    {34, u"CONST 19", u"q719", u"\""},
    {35, u"CONST 20", u"q720", u"#"},
    {36, u"CONST 21", u"q721", u"\u00D7"},
    {37, u"%", u"v", u"%"},
    {38, u"CONST 22", u"q722", u"\u00F7"},
    {39, u"CONST 23", u"q723", u"'"},
    {40, u"(", u"(", u"("},
    {41, u")", u")", u")"},
    {42, u"CONST 24", u"q724", u"\u00B7"},
    {43, u"+", u"+", u"+"},
    {44, u",", u",", u","},
    {45, u"-", u"p", u"-"},
    {46, u".", u".", u"."},
    {47, u"@", u"", u"/"},
    {58, u":", u"QD", u":"},
    {59, u"CONST 25", u"q725", u";"},
    {60, u"<", u"", u"<"},
    {61, u"=", u"=", u"="},
    {62, u">", u"", u">"},
    {63, u"@", u"", u"?"},
    {64, u"CONST 26", u"q726", u"@"},
    {65, u"A", u"Qz", u"A"},
    {66, u"B", u"Qx", u"B"},
    {67, u"C", u"Qc", u"C"},
    {68, u"D", u"Qj", u"D"},
    {69, u"E", u"Qk", u"E"},
    {70, u"F", u"Ql", u"F"},
    {71, u"\u2192A", u"", u"G"},
    {72, u"\u2192B", u"", u"H"},
    {73, u"\u2192C", u"", u"I"},
    {74, u"\u2192D", u"", u"J"},
    {75, u"\u2192M", u"", u"K"},
    {76, u"\u2192X", u"", u"L"},
    {77, u"\u2192Y", u"", u"M"},
    {78, u"\u00D7", u"O", u"N"},
    {79, u"\u00F7", u"P", u"O"},
    {80, u"h", u"", u"P"},
    {81, u"d", u"", u"Q"},
    {82, u"o", u"", u"R"},
    {83, u"b", u"", u"S"},
    {84, u"M", u"", u"T"},
    {85, u">a+bi", u"", u"U"},
    {86, u">r\u2220\u03B8", u"", u"V"},
    {87, u"!", u"%", u"W"},
    {88, u"X", u"Q)", u"X"},
    {89, u"Y", u"Qn", u"Y"},
    {90, u"@", u"", u"Z"},
    {91, u"[", u"", u"["},
    {92, u"\u00B0", u"x", u"\u00B0"},
    {93, u"]", u"", u"]"},
    {94, u"^(", u"^", u"^"},
    {95, u"\u00F7R", u"", u"_"},
    {96, u"(-)", u"z", u"\u00AD"},
    {97, u"Not(", u"", u"a"},
    {98, u"Neg(", u"", u"b"},
    {99, u"Abs(", u"e", u"c"},
    {100, u"^x1", u"", u"d"},
    {101, u"^x", u"", u"e"},
    {102, u"^y", u"", u"f"},
    {103, u"^x2", u"", u"g"},
    {104, u"log(", u"g", u"h"},
    {105, u"\u2211(", u"I", u"i"},
    {106, u"long S(", u"y", u"j"},
    {107, u"d/dx(", u"Y", u"k"},
    {108, u"Pol(", u"q+", u"l"},
    {109, u"Rec(", u"qp", u"m"},
    {110, u"and", u"", u"n"},
    {111, u"or", u"", u"o"},
    {112, u"sinh(", u"c1", u"p"},
    {113, u"cosh(", u"c2", u"q"},
    {114, u"tanh(", u"c3", u"r"},
    {115, u"e^(", u"H", u"s"},
    {116, u"x10", u"K", u"t"},
    {117, u"\u00B2", u"d", u"u"},
    {118, u"\u00B3", u"D", u"v"},
    {119, u"x^-1", u"u", u"w"},
    {120, u"CONST 27", u"q727", u"x"},
    {121, u"CONST 28", u"q728", u"y"},
    {122, u"CONST 29", u"q729", u"z"},
    {123, u"{", u"", u"{"},
    {124, u"@", u"", u"|(Cur)"},
    {125, u"}", u"", u"}"},
    {126, u"xor", u"", u"~"},
    {127, u"xnor", u"", u" "},
    {128, u"i", u"", u"i"},
    {129, u"e", u"QK", u"e"},
    {130, u"\u03C0", u"qk", u"\u00D7(x10)"},
    {131, u"\u2192E", u"", u"10(x10)"},
    {132, u"\u2192F", u"", u"\u221E"},
    {133, u"\u00B0(Deg)", u"B1", u"\u00B0(Deg)"},
    {134, u"r(Rad)", u"B2", u"r(Rad)"},
    {135, u"g(Gra)", u"B3", u"g(Gra)"},
    {136, u"Conjg(", u"", u"\u2220"},
    {137, u"avg.x", u"", u"avg.x"},
    {138, u"avg.y", u"", u"avg.y"},
    {139, u"Ans", u"M", u"^x"},
    {140, u"Ran#", u"q.", u"^y"},
    {141, u"@", u"", u"\u2192"},
    {142, u"@", u"", u"<\u2518"},
    {143, u"@", u"", u"=>"},
    {144, u"sinh-1(", u"c4", u"x1(x10)"},
    {145, u"cosh-1(", u"c5", u"0(x10)"},
    {146, u"tanh-1(", u"c6", u"0\u00AF(x10-)"},
    {147, u"10^(", u"G", u"\u2518"},
    {148, u"\u2264", u"", u"\u2264"},
    {149, u"\u2260", u"", u"\u2260"},
    {150, u"\u2265", u"", u"\u2265"},
    {151, u"@", u"", u"\u25E2"},
    {152, u"\u221A(", u"s", u"\u221A"},
    {153, u"M+", u"m", u"longS"},
    {154, u"smallA", u"", u"smallA"},
    {155, u"smallB", u"", u"smallB"},
    {156, u"smallC", u"", u"smallC"},
    {157, u"r", u"", u"n"},
    {158, u"\u00B7", u"", u">(Black)"},
    {159, u"x\u221A(", u"F", u"<(Black)"},
    {160, u"sin(", u"j", u"0(sup)"},
    {161, u"cos(", u"k", u"1(sup)"},
    {162, u"tan(", u"l", u"2(sup)"},
    {163, u"ln(", u"h", u"3(sup)"},
    {164, u"@", u"", u"4(sup)"},
    {165, u">Conv", u"", u"5(sup)"},
    {166, u"@", u"", u"6(sup)"},
    {167, u"@", u"", u"7(sup)"},
    {168, u"\u00B3\u221A(", u"S", u"8(sup)"},
    {169, u"M-", u"", u"9(sup)"},
    {170, u"\u03C3x", u"", u"-1(sup)"},
    {171, u"sx", u"", u"x(sup)"},
    {172, u"\u03C3y", u"", u"10(sup)"},
    {173, u"sy", u"", u"( (sub)"},
    {174, u"\u2518[\u25A1/\u25A1]", u"a", u") (sub)"},
    {175, u"\u2220", u"", u"\u00B1"},
    {176, u"sin-1(", u"<", u"0(sub)"},
    {177, u"cos-1(", u">", u"1(sub)"},
    {178, u"tan-1(", u"?", u"2(sub)"},
    {179, u"Rnd(", u"q0", u"-1(sub)"},
    {180, u"CONST 30", u"q730", u"F(sub)"},
    {181, u"CONST 31", u"q731", u"N(sub)"},
    {182, u"CONST 32", u"q732", u"P(sub)"},
    {183, u"CONST 33", u"q733", u"\u00B5(sub)"},
    {184, u"HexA", u"", u"BoldA"},
    {185, u"HexB", u"", u"BoldB"},
    {186, u"HexC", u"", u"BoldC"},
    {187, u"HexD", u"", u"BoldD"},
    {188, u"HexE", u"", u"BoldE"},
    {189, u"HexF", u"", u"BoldF"},
    {190, u"nPr", u"qO", u"BoldP"},
    {191, u"nCr", u"qP", u">(White)"},
    {192, u"det(", u"", u"\u03A3"},
    {193, u"Trn(", u"", u"\u03B1"},
    {194, u"RanInt#(", u"Q.", u"\u03B3"},
    {195, u"arg(", u"", u"\u03B5"},
    {196, u"CONST 34", u"q734", u"\u03B8"},
    {197, u"CONST 35", u"q735", u"\u03BB"},
    {198, u"CONST 36", u"q736", u"\u03BC"},
    {199, u"CONST 37", u"q737", u"\u03C0"},
    {200, u"MatA", u"", u"\u03C3"},
    {201, u"MatB", u"", u"\u03C6"},
    {202, u"Mat", u"", u"l(CONV)"},
    {203, u"MatAns", u"", u"/h(CONV)"},
    {204, u"VctA", u"", u"\u25A0"},
    {205, u"VctB", u"", u"\u25A1"},
    {206, u"VctC", u"", u"3(sub)"},
    {207, u"VctAns", u"", u"_(Cur)"},
    {208, u"P(", u"", u"*"},
    {209, u"Q(", u"", u"*"},
    {210, u"R(", u"", u"*"},
    {211, u">t", u"", u"*"},
    {212, u"CONST 38", u"q738", u"*"},
    {213, u"CONST 39", u"q739", u"*"},
    {214, u"CONST 40", u"q740", u"*"},
    {255, u"@", u"", u"*"},
};

// The digit's value is added to this, so "7" has code 55. The ten codes 48 to 57 have no row in
// kRows.
constexpr int kFirstDigit = 48;  // "0"
// CONV numbers count from 1, so number n has code 215 + n - 1.
constexpr int kFirstConv = 215;  // "CONV 01"
// The run ends at 215 + 40 - 1 = 254, just before code 255, which has its own row. One more would
// overwrite that row, and two more would write past the end of the arrays.
constexpr int kConvCount = 40;

}  // namespace

// Being a friend of CharTable, this can write the private arrays that other code reads through the
// accessors. It works on any CharTable passed in, not only the shared one.
void BuildCharTable(CharTable& table) {
  // Clearing first makes the result independent of what the table held before. A code that no
  // later step covered would then have empty keys and count as not typeable.
  for (int code = 0; code < 256; ++code) {
    table.name_[code].clear();
    table.keys_[code].clear();
    table.glyph_[code].clear();
  }
  for (const CharRow& row : kRows) {
    // No length is passed, so fromUtf16 reads up to the terminating zero of each literal. An empty
    // literal gives an empty string, which is what marks a code without keys.
    table.name_[row.code] = QString::fromUtf16(row.name);
    table.keys_[row.code] = QString::fromUtf16(row.keys);
    table.glyph_[row.code] = QString::fromUtf16(row.glyph);
  }
  // Digits: name, key and glyph are the digit itself.
  for (int digit = 0; digit <= 9; ++digit) {
    // One string serves all three columns, since a digit is named, typed and shown as itself.
    const QString text = QString::number(digit);
    table.name_[kFirstDigit + digit] = text;
    table.keys_[kFirstDigit + digit] = text;
    table.glyph_[kFirstDigit + digit] = text;
  }
  // Conversions: "CONV nn" typed as "q8nn"; only three of them have a glyph of their own.
  for (int number = 1; number <= kConvCount; ++number) {
    // Number 1 gives 215 and number 38 gives 252.
    const int code = kFirstConv + number - 1;
    // The zero padding is part of both the name and the keys: number 7 becomes "CONV 07", typed as
    // "q807", on code 221.
    const QString two_digits = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    table.name_[code] = QStringLiteral("CONV ") + two_digits;
    table.keys_[code] = QStringLiteral("q8") + two_digits;
    // A placeholder for the whole run, replaced below for the codes with a glyph of their own.
    table.glyph_[code] = QStringLiteral("*");
  }
  // These three must come after the loop, which would otherwise put "*" back. The codes are CONV
  // 01, CONV 02 and CONV 38.
  table.glyph_[215] = QStringLiteral(":=");
  table.glyph_[216] = QStringLiteral(".");
  table.glyph_[252] = QStringLiteral("||");
}

const CharTable& TheCharTable() {
  // The lambda fills an ordinary object that then initialises the constant one, so no caller can
  // change the table afterwards. Building on the first call also lets other statics, such as the
  // glyph-name copy, use it whatever their own initialisation order. References returned by Name,
  // Keys and Glyph stay valid as long as this table lives.
  static const CharTable table = [] {
    CharTable built;
    BuildCharTable(built);
    return built;
  }();
  return table;
}
