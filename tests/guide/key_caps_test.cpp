// SPDX-License-Identifier: GPL-3.0-or-later
// Key cap labels of Keys texts, and the keying of every kind of list entry.
#include "guide/key_caps.h"

#include <gtest/gtest.h>

#include "guide/guide_fixture.h"

namespace {

TEST(KeyCapLabelsTest, PrefixKeysByTheirNamesOtherKeysByTheCharacterTheyTypeAlone) {
  const struct {
    const char* keys;
    const char* labels;  // space-separated
  } cases[] = {
      {"q701", "SHIFT 7 0 1"},  // CONST 01
      {"q840", "SHIFT 8 4 0"},  // CONV 40
      {"q+", "SHIFT +"},        // Pol(
      {"qk", "SHIFT cos("},     // π
      {"Qz", "ALPHA (-)"},      // A
      {"Q)", "ALPHA )"},        // X
      {"QD", "ALPHA ³"},        // :
      {"Qc", "ALPHA hyp"},      // C
      {"c4", "hyp 4"},          // sinh-1(
      {"B3", "DRG 3"},          // g(Gra)
      {"p", "-"},               // the minus key
      {"O", "×"},               // times
      {"%", "!"},               // the factorial key types "!"
      {"v", "%"},               //
      {"j", "sin("},            //
      {"<", "sin-1("},          //
      {"a", "┘[□/□]"},          //
      {"Qn", "ALPHA ?n"},       // Y: no character is typed by that key alone
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Labels(KeyCapsOf(QString::fromUtf8(c.keys))), Words(c.labels)) << c.keys;
  }
}

TEST(KeyCapLabelsTest, OnlyTheKeyBehindYHasNoLabel) {
  EXPECT_EQ(UnlabelledKeys(), QStringLiteral("n"));
}

struct KeyingCase {
  const char* item;
  int code;  // -1: a set-up entry, read from its text
  const char* labels;
  bool bracketed;
  const char* after;
};

TEST(EntryKeyingTest, CharactersOffsetItemsAndTheLetteringSetUpEntries) {
  const KeyingCase cases[] = {
      {"log(", 104, "log(", false, ""},
      {"CONST 14", 14, "SHIFT 7 1 4", false, ""},
      {"K14", 14, "SHIFT 7 1 4", false, ""},  // shortened, same keys
      {"∑x²  = [CONST 15] + 1", 16, "SHIFT 7 1 5", true, "+ 1"},
      {"∑x²  = [K15] + 1", 16, "SHIFT 7 1 5", true, "+ 1"},
      {"→Y  = [F] + 7", 77, "ALPHA tan(", true, "+ 7"},
      {">t  = [CONST 37] + 12", 211, "SHIFT 7 3 7", true, "+ 12"},
      {"@  = [D40] + 1", 255, "SHIFT 8 4 0", true, "+ 1"},
      {"∑x²", 16, "", false, ""},  // an untypeable fill character: the bare name, no keys
      {"123456", -1, "1 2 3 4 5 6", false, ""},
      {"45678981234567899123456", -1, "4 5 6 7 8 9 8 1 2 3 4 5 6 7 8 9 9 1 2 3 4 5 6", false, ""},
      {"3", -1, "3", false, ""},
      {"13", -1, "1 3", false, ""},
      {"sin(", -1, "sin(", false, ""},
      {"√(", -1, "√(", false, ""},
      {"Ran#", -1, "SHIFT .", false, ""},
      {"Ans", -1, "Ans", false, ""},
      {"(-)", -1, "(-)", false, ""},
      {"π", -1, "SHIFT cos(", false, ""},
      {"× 5 × 5", -1, "× 5 × 5", false, ""},
      {"[13]×18", -1, "1 3", true, "×18"},
      {"[13]×4", -1, "1 3", true, "×4"},
      {"what", -1, "", false, ""},
  };
  for (const KeyingCase& c : cases) {
    const QString item = QString::fromUtf8(c.item);
    const EntryKeying keying = c.code >= 0 ? KeyingForCode(c.code, item) : KeyingForText(item);
    EXPECT_EQ(Labels(keying.caps), Words(c.labels)) << c.item;
    EXPECT_EQ(keying.bracketed, c.bracketed) << c.item;
    EXPECT_EQ(keying.after, QString::fromUtf8(c.after)) << c.item;
    EXPECT_EQ(keying.Typeable(), *c.labels != '\0') << c.item;
  }
}

}  // namespace
