// SPDX-License-Identifier: GPL-3.0-or-later
// The special-character window's alias search: ASCII spellings and key names find codes
// after the glyph-name matches, which keep their order.
#include "lettering/char_aliases.h"

#include <gtest/gtest.h>

#include "lettering/qstring_printer.h"

namespace {

TEST(CharAliases, SpellingsAreAppendedAfterTheGlyphNameMatches) {
  struct Case {
    const char* query;
    std::vector<int> expect;
  };
  const Case cases[] = {
      {"pi", {199}},
      {"PI", {199}},
      {"sqrt", {152}},
      {"theta", {196}},
      {"sigma", {192, 200}},
      {"mu", {183, 198}},
      {"->", {141}},
      // the key name sin( exactly, then sinh(, sinh-1( and sin-1( by code
      {"sin", {160, 112, 144, 176}},
      // the glyph name °(Deg) contains "deg" and comes first; then ° by its spelling
      {"deg", {133, 92}},
      // a code number still ends the glyph-name list and finds no spelling
      {"065", {65}},
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(CharMapList(QString::fromUtf8(c.query)), c.expect);
  }
}

TEST(CharAliases, OneCharacterAddsNothingToTheGlyphNameSearch) {
  for (const char* q : {"a", "x", "1", "("}) {
    SCOPED_TRACE(q);
    EXPECT_TRUE(AliasMatches(QString::fromUtf8(q)).empty());
  }
}

}  // namespace
