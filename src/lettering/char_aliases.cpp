// SPDX-License-Identifier: GPL-3.0-or-later
// The alias table of the special-character window and its search.
#include "lettering/char_aliases.h"

#include <algorithm>

#include "lettering/char_search.h"
#include "lettering/char_table.h"

namespace {

// Finds calculator character codes from plain ASCII spellings. The fixed symbol spellings and the
// names of the typeable codes are joined once into one list; AliasMatches scans that list for a
// query, and CharMapList appends what it finds to the glyph-name search. Spellings and codes
// relate many to many ("mu" stands for 198 and 183, while 152 has both "sqrt" and "root"), so both
// functions drop repeated codes as they merge.
struct Spelling {
  const char* text;
  int code;
};

// Names people type for the symbols of the calculator font.
constexpr Spelling kSymbolSpellings[] = {
    {"pi", 199},       {"sqrt", 152},     {"root", 152},   {"theta", 196},     {"mu", 198},
    {"mu", 183},       {"micro", 198},    {"micro", 183},  {"sigma", 200},     {"sigma", 192},
    {"sum", 192},      {"alpha", 193},    {"gamma", 194},  {"epsilon", 195},   {"lambda", 197},
    {"phi", 201},      {"deg", 92},       {"deg", 133},    {"degree", 92},     {"degree", 133},
    {"rad", 134},      {"grad", 135},     {"->", 141},     {"arrow", 141},     {"=>", 143},
    {"inf", 132},      {"infinity", 132}, {"angle", 136},  {"<=", 148},        {"!=", 149},
    {"<>", 149},       {">=", 150},       {"+-", 175},     {"plusminus", 175}, {"times", 36},
    {"times", 130},    {"div", 38},       {"divide", 38},  {"dot", 42},        {"cdot", 42},
    {"square", 204},   {"square", 205},   {"box", 205},    {"block", 204},     {"mean", 137},
    {"mean", 138},     {"avg", 137},      {"avg", 138},    {"x10", 130},       {"enter", 142},
    {"triangle", 151}, {"cursor", 124},   {"cursor", 207},
};

}  // namespace

const std::vector<std::pair<QString, int>>& CharAliases() {
  static const std::vector<std::pair<QString, int>> aliases = [] {
    std::vector<std::pair<QString, int>> list;
    for (const Spelling& s : kSymbolSpellings)
      list.emplace_back(QString::fromLatin1(s.text), s.code);
    const CharTable& table = TheCharTable();
    for (int c = 1; c < 256; ++c) {
      if (!table.Typeable(c)) continue;
      QString name = table.Name(c).toLower();
      // "sin(" becomes "sin", so the bracket need not be typed for an exact match. The length test
      // keeps the name "(" itself, which would otherwise turn into an empty spelling.
      if (name.size() > 1 && name.endsWith(QLatin1Char('('))) name.chop(1);
      list.emplace_back(name, c);
    }
    return list;
  }();
  return aliases;
}

std::vector<int> AliasMatches(const QString& query) {
  // A single character gets no alias matches, so CharMapList then shows the glyph-name search
  // alone.
  if (query.size() < 2) return {};
  const QString q = query.toLower();
  std::vector<int> exact;
  std::vector<int> prefix;
  for (const auto& [spelling, code] : CharAliases()) {
    if (spelling == q) {
      exact.push_back(code);
    } else if (spelling.startsWith(q)) {
      prefix.push_back(code);
    }
  }
  // List order is not code order: for "x10" the symbol entry 130 is met before the key name of
  // 116, and sorting gives 116, 130.
  std::sort(exact.begin(), exact.end());
  std::sort(prefix.begin(), prefix.end());
  std::vector<int> codes;
  for (const std::vector<int>* group : {&exact, &prefix}) {
    for (const int c : *group) {
      // The exact group goes first, so a code found both ways keeps its better place: "deg" finds
      // 92 and 133 exactly, and their "degree" entries add nothing.
      if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
    }
  }
  return codes;
}

std::vector<int> CharMapList(const QString& query) {
  std::vector<int> codes = BuildCharSearchList(query);
  for (const int c : AliasMatches(query)) {
    if (std::find(codes.begin(), codes.end(), c) == codes.end()) codes.push_back(c);
  }
  return codes;
}
