// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the typing mistake: the entry behind a screen dot, the screens of skipped,
// doubled, swapped and wrong entries, and the slip proposed for a seen screen or for dots
// marked by hand.
#include "guide/slips.h"

#include <gtest/gtest.h>

#include "editing/modes.h"
#include "guide/dot_entry.h"
#include "guide/guide_fixture.h"
#include "guide/slip_text.h"

namespace {

// The list's bytes in order: entry n types 9 + n, except the control characters of
// entries 53 to 55 (104, 152, 104).
std::vector<uint8_t> FixtureCodes() {
  std::vector<uint8_t> codes;
  for (int n = 1; n <= 100; ++n) codes.push_back(static_cast<uint8_t>(9 + n));
  codes[52] = 104;
  codes[53] = 152;
  codes[54] = 104;
  return codes;
}

// What the calculator shows when it holds `codes` in the block: display byte i shows block
// place (i - 28) mod 100; places past the codes stay 0.
MemoryImage ScreenHolding(const std::vector<uint8_t>& codes) {
  MemoryImage screen{};
  for (int i = 0; i < kMemorySize; ++i) {
    const size_t place = static_cast<size_t>(((i - 28) % 100 + 100) % 100);
    screen[i] = place < codes.size() ? codes[place] : 0;
  }
  return screen;
}

class SlipsTest : public DocumentTest {
 protected:
  SlipsTest() {
    for (int i = 0; i < kInputBlockSize; ++i) {
      doc.ScreenMemory[kInputBlockFirst + i] = static_cast<uint8_t>(10 + i);
    }
  }
  GuideList List() { return GuideListFor(doc); }
};

TEST_F(SlipsTest, EveryScreenDotNamesTheEntryOfItsBlockPlace) {
  const GuideList list = List();
  const struct {
    int X, Y, entry;
  } cases[] = {
      // The frame: its first row is the control characters, then the block's own rows.
      {65, 7, 53},
      {88, 7, 55},
      {89, 7, 56},
      {65, 11, 1},
      {96, 11, 4},
      {65, 20, 9},
      {96, 31, 44},
      // The block at its own place, rows 12 to 19.
      {1, 12, 5},
      {33, 12, 9},
      {1, 16, 53},
      {96, 19, 100},
      // The copies above and below.
      {1, 1, 73},
      {9, 1, 74},
      {33, 3, 1},
      {1, 3, 97},
      {1, 21, 13},
      {96, 30, 32},
      // Off the screen.
      {0, 5, 0},
      {97, 5, 0},
      {5, 32, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EntryOfDot(list, c.X, c.Y), c.entry) << c.X << "," << c.Y;
  }
  EXPECT_EQ(ScreenBytesOfPlace(0), (std::vector<int>{28, 128, 228, 328}));
  EXPECT_EQ(ScreenBytesOfPlace(43), (std::vector<int>{71, 171, 271, 371}));
  EXPECT_EQ(ScreenBytesOfPlace(44), (std::vector<int>{72, 172, 272}));
  EXPECT_EQ(ScreenBytesOfPlace(99), (std::vector<int>{27, 127, 227, 327}));
}

TEST_F(SlipsTest, LetteringDotsNameTheirCellsEntry) {
  SelectModeButton(doc, 3);
  doc.TextGrid.At(0, 0) = 'A';
  doc.TextGrid.At(15, 3) = 'B';
  GuideList list = List();
  // Row 0 (entries 1 to 16), six set-up entries, row 3 (entries 23 to 38); rows 1 and 2 are
  // not typed.
  const struct {
    int X, Y, entry;
  } without_row_1[] = {{1, 1, 1},   {6, 8, 1},    {7, 1, 2}, {96, 8, 16},
                       {1, 25, 23}, {96, 31, 38}, {7, 9, 0}, {1, 17, 0}};
  for (const auto& c : without_row_1) {
    EXPECT_EQ(EntryOfDot(list, c.X, c.Y), c.entry) << c.X << "," << c.Y;
  }
  doc.TextGrid.At(1, 1) = 'C';
  list = List();
  // "123456", row 0 (2 to 17), "3", row 1 (19 to 34), "9", row 2 (36 to 51), "7", row 3.
  const struct {
    int X, Y, entry;
  } with_row_1[] = {{1, 1, 2}, {7, 9, 20}, {1, 17, 36}, {96, 31, 68}};
  for (const auto& c : with_row_1) {
    EXPECT_EQ(EntryOfDot(list, c.X, c.Y), c.entry) << c.X << "," << c.Y;
  }
}

TEST_F(SlipsTest, SlipScreensMoveTheLaterBytes) {
  const GuideList list = List();
  const MemoryImage expected = ExpectedScreen(list, 100);
  EXPECT_EQ(MemoryDiff(expected, ScreenHolding(FixtureCodes())), "");
  // Place 22 (entry 23) is shown at display byte 50, place 23 at 51, place 99 at 127.
  const struct {
    Slip slip;
    int typed;
    uint8_t at_50, at_51, at_127;
  } cases[] = {
      {{SlipKind::kSkipped, 23, 0}, 100, 33, 34, 0},    // the last byte stays empty
      {{SlipKind::kDoubled, 23, 0}, 100, 32, 32, 108},  // entry 100 falls off
      {{SlipKind::kSwapped, 23, 0}, 100, 33, 32, 109},
      {{SlipKind::kWrong, 23, 200}, 100, 200, 33, 109},
      // At the check step after entry 30 the bytes past 30 are still empty.
      {{SlipKind::kSkipped, 23, 0}, 30, 33, 34, 0},
      {{SlipKind::kDoubled, 30, 0}, 30, 32, 33, 0},
      {{SlipKind::kSwapped, 30, 0}, 30, 32, 33, 0},  // no entry 31 typed to swap with
  };
  for (const auto& c : cases) {
    const MemoryImage s = SlipScreen(list, c.typed, c.slip);
    EXPECT_EQ(s[50], c.at_50) << SlipWords(c.slip).toStdString() << " after " << c.typed;
    EXPECT_EQ(s[51], c.at_51) << SlipWords(c.slip).toStdString() << " after " << c.typed;
    EXPECT_EQ(s[127], c.at_127) << SlipWords(c.slip).toStdString() << " after " << c.typed;
  }
  const MemoryImage doubled_30 = SlipScreen(list, 30, {SlipKind::kDoubled, 30, 0});
  EXPECT_EQ(doubled_30[58], 39);  // place 30: entry 30 typed a second time
  EXPECT_EQ(doubled_30[59], 0);
  EXPECT_EQ(DotsDiffering(expected, SlipScreen(list, 100, {SlipKind::kWrong, 1, 11})), 4);
}

TEST_F(SlipsTest, ASeenScreenNamesTheSlipThatMadeIt) {
  const GuideList list = List();
  const struct {
    const char* typed_as;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"skipped 1",
       [] {
         auto c = FixtureCodes();
         c.erase(c.begin());
         return c;
       }()},
      {"skipped 23",
       [] {
         auto c = FixtureCodes();
         c.erase(c.begin() + 22);
         return c;
       }()},
      {"skipped 54",
       [] {
         auto c = FixtureCodes();
         c.erase(c.begin() + 53);
         return c;
       }()},
      {"skipped 100",
       [] {
         auto c = FixtureCodes();
         c.pop_back();
         return c;
       }()},
      {"doubled 1",
       [] {
         auto c = FixtureCodes();
         c.insert(c.begin(), c[0]);
         return c;
       }()},
      {"doubled 23",
       [] {
         auto c = FixtureCodes();
         c.insert(c.begin() + 22, c[22]);
         return c;
       }()},
      {"doubled 53",
       [] {
         auto c = FixtureCodes();
         c.insert(c.begin() + 52, c[52]);
         return c;
       }()},
      // Entry 100 typed again falls off, so entry 99 twice is the only slip that explains it.
      {"doubled 99",
       [] {
         auto c = FixtureCodes();
         c.insert(c.begin() + 98, c[98]);
         return c;
       }()},
      {"swapped 1 2",
       [] {
         auto c = FixtureCodes();
         std::swap(c[0], c[1]);
         return c;
       }()},
      {"swapped 23 24",
       [] {
         auto c = FixtureCodes();
         std::swap(c[22], c[23]);
         return c;
       }()},
      {"swapped 54 55",
       [] {
         auto c = FixtureCodes();
         std::swap(c[53], c[54]);
         return c;
       }()},
      {"swapped 99 100",
       [] {
         auto c = FixtureCodes();
         std::swap(c[98], c[99]);
         return c;
       }()},
      {"wrong 1",
       [] {
         auto c = FixtureCodes();
         c[0] = 0xFF;
         return c;
       }()},
      {"wrong 23",
       [] {
         auto c = FixtureCodes();
         c[22] = 31;
         return c;
       }()},
      {"wrong 77",
       [] {
         auto c = FixtureCodes();
         c[76] = 0;
         return c;
       }()},
  };
  for (const auto& c : cases) {
    const SeenComparison result = CompareSeenScreen(list, ScreenHolding(c.codes), 100);
    ASSERT_TRUE(result.Best().has_value()) << c.typed_as;
    EXPECT_EQ(SlipWords(result.Best()->slip), QString::fromLatin1(c.typed_as));
    EXPECT_TRUE(result.Explained()) << c.typed_as;
  }
}

TEST_F(SlipsTest, DifferingEntriesAndScreensNoSlipExplains) {
  const GuideList list = List();
  // Skipping entry 98 moves 99 and 100 one byte back and leaves the last byte empty.
  std::vector<uint8_t> codes = FixtureCodes();
  codes.erase(codes.begin() + 97);
  SeenComparison result = CompareSeenScreen(list, ScreenHolding(codes), 100);
  EXPECT_EQ(result.differing_entries, (std::vector<int>{98, 99, 100}));

  // One dot wrong in one copy only: the other copies outvote it, no entry explains it.
  MemoryImage seen = ExpectedScreen(list, 100);
  seen[28] ^= 0x01;
  result = CompareSeenScreen(list, seen, 100);
  EXPECT_EQ(result.differing_dots, 1);
  EXPECT_EQ(result.differing_entries, (std::vector<int>{1}));
  EXPECT_FALSE(result.Best().has_value());

  // A wrong entry and one stray dot elsewhere: the entry is still proposed, not exactly.
  codes = FixtureCodes();
  codes[22] = 200;
  seen = ScreenHolding(codes);
  seen[300] ^= 0x80;
  result = CompareSeenScreen(list, seen, 100);
  ASSERT_TRUE(result.Best().has_value());
  EXPECT_EQ(SlipWords(result.Best()->slip), QStringLiteral("wrong 23"));
  EXPECT_EQ(result.Best()->dots, 1);
  EXPECT_FALSE(result.Explained());

  // The expected screen itself.
  result = CompareSeenScreen(list, ExpectedScreen(list, 100), 100);
  EXPECT_TRUE(result.Same());
  EXPECT_TRUE(result.differing_entries.empty());
  EXPECT_FALSE(result.Best().has_value());
}

TEST_F(SlipsTest, EqualNeighboursGiveTheEarliestEntry) {
  doc.ScreenMemory[kInputBlockFirst + 9] = doc.ScreenMemory[kInputBlockFirst + 10];
  const GuideList list = List();
  // Entries 10 and 11 both type 20: skipping either gives the same screen.
  std::vector<uint8_t> codes = FixtureCodes();
  codes[9] = 20;
  codes.erase(codes.begin() + 10);
  const SeenComparison result = CompareSeenScreen(list, ScreenHolding(codes), 100);
  ASSERT_TRUE(result.Best().has_value());
  EXPECT_EQ(SlipWords(result.Best()->slip), QStringLiteral("skipped 10"));
}

TEST_F(SlipsTest, AtACheckStepTheSeenScreenHoldsOnlyTheEntriesTyped) {
  const GuideList list = List();
  std::vector<uint8_t> codes = FixtureCodes();
  codes.resize(30);
  codes.erase(codes.begin() + 22);  // 29 bytes typed, entry 23 missing
  const SeenComparison result = CompareSeenScreen(list, ScreenHolding(codes), 30);
  ASSERT_TRUE(result.Explained());
  EXPECT_EQ(SlipWords(result.Best()->slip), QStringLiteral("skipped 23"));
  EXPECT_EQ(result.differing_entries.front(), 23);
  EXPECT_EQ(result.differing_entries.back(), 30);
}

// Dot (X, Y) of the display byte `byte`, `n` dots from its left.
DotMarks Marked(std::initializer_list<std::pair<int, int>> byte_and_dot) {
  DotMarks marks;
  for (const auto& [byte, n] : byte_and_dot) marks.set(static_cast<size_t>(8 * byte + n));
  return marks;
}

TEST_F(SlipsTest, MarkedDotsRankTheSlipsSinceTheConfirmedCheckStep) {
  const GuideList list = List();
  // Entry 23 skipped, the user at the check step after 30, checkpoint 20 confirmed. Marked:
  // the last dot of place 22 (32 shown as 33), of place 25 (35 as 36) and the third of
  // place 29 (39 as 0): display bytes 50, 53 and 57.
  const DotMarks marks = Marked({{50, 7}, {53, 7}, {57, 2}});
  EXPECT_EQ(EarliestMarkedEntry(list, marks), 23);
  const std::vector<SlipCandidate> candidates = RankSlipsForMarks(list, 30, 20, marks);
  ASSERT_GE(candidates.size(), 3u);
  EXPECT_EQ(SlipCaption(candidates[0].slip), QStringLiteral("第 23 条漏输"));
  EXPECT_EQ(candidates[0].marked, 3);
  for (const SlipCandidate& c : candidates) {
    EXPECT_GE(c.slip.entry, 21) << SlipWords(c.slip).toStdString();
    EXPECT_LE(c.slip.entry, 23) << SlipWords(c.slip).toStdString();
    EXPECT_GT(c.marked, 0);
  }
  // Skipping 21 or 22 changes the same marks and more dots besides.
  for (size_t i = 1; i < candidates.size(); ++i) {
    const SlipCandidate& a = candidates[i - 1];
    const SlipCandidate& b = candidates[i];
    EXPECT_TRUE(a.marked > b.marked || (a.marked == b.marked && a.other <= b.other));
  }

  // One marked dot: the wrong entry that writes it changes it and nothing else of its own
  // copy, and comes first.
  const std::vector<SlipCandidate> single = RankSlipsForMarks(list, 30, 20, Marked({{53, 7}}));
  ASSERT_FALSE(single.empty());
  EXPECT_EQ(SlipWords(single[0].slip), QStringLiteral("wrong 26"));
  EXPECT_EQ(single[0].slip.code, 34);  // 35 with its last dot cleared
  EXPECT_EQ(single[0].marked, 1);
  EXPECT_EQ(single[0].other, 3);  // the same dot in the three other copies

  // A mark before the confirmed check step starts the range at its own check step.
  const std::vector<SlipCandidate> early = RankSlipsForMarks(list, 30, 20, Marked({{28 + 4, 0}}));
  ASSERT_FALSE(early.empty());
  for (const SlipCandidate& c : early) EXPECT_LE(c.slip.entry, 5);
  EXPECT_TRUE(RankSlipsForMarks(list, 30, 20, DotMarks()).empty());
}

TEST_F(SlipsTest, SlipNamesInBothLanguages) {
  const struct {
    Slip slip;
    const char* words;
    const char* caption;
  } cases[] = {
      {{SlipKind::kSkipped, 23, 0}, "skipped 23", "第 23 条漏输"},
      {{SlipKind::kDoubled, 5, 0}, "doubled 5", "第 5 条输了两次"},
      {{SlipKind::kSwapped, 9, 0}, "swapped 9 10", "第 9、10 条颠倒"},
      {{SlipKind::kWrong, 100, 7}, "wrong 100", "第 100 条输错"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlipWords(c.slip), QString::fromUtf8(c.words));
    EXPECT_EQ(SlipCaption(c.slip), QString::fromUtf8(c.caption));
  }
}

TEST_F(SlipsTest, LetteringScreensNameTheCellsThatDiffer) {
  SelectModeButton(doc, 3);
  doc.TextGrid.At(0, 0) = 'A';
  doc.TextGrid.At(1, 0) = 'B';
  const GuideList list = List();
  MemoryImage seen{};
  // Nothing shown: the dots of A (entry 1) and B (entry 2) are missing.
  SeenComparison result = CompareSeenScreen(list, seen, list.Count());
  EXPECT_EQ(result.differing_entries, (std::vector<int>{1, 2}));
  EXPECT_FALSE(result.Best().has_value());
  EXPECT_TRUE(RankSlipsForMarks(list, list.Count(), 0, Marked({{0, 0}})).empty());
}

}  // namespace
