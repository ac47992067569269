// SPDX-License-Identifier: GPL-3.0-or-later
// The allowed byte values, the nearest allowed value for hand-made bytes, and making a block
// typeable.
#include "lettering/allowed_bytes.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "keys/make_typeable.h"
#include "settings/settings.h"

namespace {

TEST(AllowedBytes, ZeroOnlyWhileTheFillCharacterHasKeys) {
  const AllowedBytes typeable_fill(48);
  EXPECT_TRUE(typeable_fill.Allows(0));
  EXPECT_EQ(typeable_fill.Shown(0), 48);
  EXPECT_EQ(typeable_fill.Shown(200), 200);
  EXPECT_TRUE(typeable_fill.Allows(1));
  EXPECT_FALSE(typeable_fill.Allows(255));
  EXPECT_FALSE(typeable_fill.Allows(0x55));
  EXPECT_FALSE(typeable_fill.Allows(0xAA));

  const AllowedBytes untypeable_fill(16);
  EXPECT_FALSE(untypeable_fill.Allows(0));
  EXPECT_EQ(untypeable_fill.Values().front(), 1);
}

TEST(AllowedBytes, NearestValueForHandMadeBytes) {
  struct Case {
    uint8_t wanted;
    NearestBy by;
    uint8_t expected;
  };
  // Fewest dots: one dot changes, the equal blurred errors leave the smallest value. The
  // blurred error prefers moving a dot to its neighbour (28) over adding or removing one (70).
  // Blank is nearer to one dot than to the fill character's two.
  const Case cases[] = {
      {0xFF, NearestBy::kFewestDots, 0xBF},   {0x55, NearestBy::kFewestDots, 0x45},
      {0xAA, NearestBy::kFewestDots, 0x2A},   {0x10, NearestBy::kFewestDots, 0x00},
      {0x80, NearestBy::kFewestDots, 0x81},   {0xFF, NearestBy::kBlurredError, 0xBF},
      {0x55, NearestBy::kBlurredError, 0x35}, {0xAA, NearestBy::kBlurredError, 0x6A},
      {0x10, NearestBy::kBlurredError, 0x08}, {0x80, NearestBy::kBlurredError, 0x40},
      {0x35, NearestBy::kBlurredError, 0x35}, {0x00, NearestBy::kFewestDots, 0x01},
  };
  const AllowedBytes allowed(48);
  for (const Case& c : cases) {
    EXPECT_EQ(NearestAllowedByte(allowed, c.wanted, c.by), c.expected)
        << int(c.wanted) << (c.by == NearestBy::kFewestDots ? " fewest" : " blurred");
  }
}

TEST(AllowedBytes, ConstraintsKeepDotsOrFindNothing) {
  const AllowedBytes allowed(48);
  // The right half must stay clear: all four left dots, 0xF0, can be typed.
  EXPECT_EQ(NearestAllowedByte(allowed, 0xFF, NearestBy::kBlurredError, {0x00, 0x0F}), 0xF0);
  // The right half must stay set: 0xFF cannot be typed, 0xBF is the first with one less.
  EXPECT_EQ(NearestAllowedByte(allowed, 0xFF, NearestBy::kFewestDots, {0x0F, 0x00}), 0xBF);
  // Only 0x10 is admitted, and it has no keys.
  EXPECT_EQ(NearestAllowedByte(allowed, 0x10, NearestBy::kFewestDots, {0x10, 0xEF}), std::nullopt);
}

TEST(AllowedBytes, BlurredErrorOfSingleChanges) {
  EXPECT_EQ(BlurredDotError(0x80, 0x80), 0);
  EXPECT_EQ(BlurredDotError(0x80, 0x00), 70);
  EXPECT_EQ(BlurredDotError(0x01, 0x00), 70) << "the edge counts as much as the middle";
  EXPECT_EQ(BlurredDotError(0x80, 0x40), 28);
  EXPECT_EQ(BlurredDotError(0x80, 0x01), 140) << "far apart: two separate changes";
}

TEST(LevelChooser, InkOfWholeDotsPicksTheNearestAllowedPattern) {
  struct Case {
    uint8_t ink;  // 255 where set
    ByteConstraint constraint;
    std::optional<uint8_t> expected;
  };
  // The blurred error as for NearestAllowedByte: allowed patterns stay, 0xFF loses one dot,
  // a lone dot moves to the smaller neighbour on a tie (0x10 to 0x08, not 0x20), blank takes
  // one dot rather than the fill character's two, and the fill character's own dots give 0.
  const Case cases[] = {
      {0x35, {}, 0x35},
      {0xF0, {}, 0xF0},
      {0xFF, {}, 0xBF},
      {0x55, {}, 0x35},
      {0xAA, {}, 0x6A},
      {0x10, {}, 0x08},
      {0x80, {}, 0x40},
      {0x00, {}, 0x01},
      {0x30, {}, 0x00},
      {0xFF, {0x00, 0x0F}, 0xF0},
      {0x10, {0x10, 0xEF}, std::nullopt},
  };
  const AllowedBytes allowed(48);
  const LevelChooser chooser(allowed);
  for (const Case& c : cases) {
    std::array<float, 8> ink{};
    for (int d = 0; d < 8; ++d)
      ink[static_cast<size_t>(d)] = (c.ink >> (7 - d)) & 1 ? 255.0f : 0.0f;
    EXPECT_EQ(chooser.Choose(ink, c.constraint), c.expected) << int(c.ink);
  }
}

TEST(MakeTypeable, FixesEachUntypeableByteWithTheFewestDots) {
  Settings settings;
  MemoryImage memory{};
  memory[130] = 0xFF;
  memory[140] = 0x55;
  memory[200] = 0x80;
  memory[150] = 0x35;  // typeable: stays
  memory[10] = 0xFF;   // outside the block: stays
  memory[180] = 104;
  memory[181] = 152;
  memory[182] = 104;
  const TypeableFix fix = MakeTypeable(memory, settings);
  EXPECT_EQ(fix.bytes, (std::vector<int>{130, 140, 200}));
  EXPECT_EQ(fix.memory[130], 0xBF);
  EXPECT_EQ(fix.memory[140], 0x45);
  EXPECT_EQ(fix.memory[200], 0x81);
  EXPECT_EQ(fix.memory[150], 0x35);
  EXPECT_EQ(fix.memory[10], 0xFF);
  EXPECT_EQ(fix.dots, 3);
  EXPECT_FALSE(fix.ctrl_untypeable);
  EXPECT_TRUE(UntypeableBlockBytes(fix.memory, settings).empty());
  // A typeable block is left as it is.
  const TypeableFix again = MakeTypeable(fix.memory, settings);
  EXPECT_TRUE(again.bytes.empty());
  EXPECT_EQ(again.memory, fix.memory);
}

TEST(MakeTypeable, ControlBytesAreReportedNeverChanged) {
  Settings settings;
  settings.CtrlChars = {255, 152, 104};
  MemoryImage memory{};
  memory[180] = 255;
  memory[181] = 152;
  memory[182] = 104;
  const TypeableFix fix = MakeTypeable(memory, settings);
  EXPECT_TRUE(fix.ctrl_untypeable);
  EXPECT_EQ(fix.memory[180], 255);
  EXPECT_TRUE(fix.bytes.empty());
  // With two control characters byte 182 belongs to the picture.
  settings.UseThirdCtrlChar = false;
  memory[182] = 0xFF;
  EXPECT_EQ(MakeTypeable(memory, settings).bytes, (std::vector<int>{182}));
}

TEST(MakeTypeable, EmptyBytesTakeAValueWhenTheFillCharacterHasNoKeys) {
  Settings settings;
  settings.FillChar = 16;  // shows one dot, has no keys
  MemoryImage memory{};
  memory[180] = 104;
  memory[181] = 152;
  memory[182] = 104;
  const TypeableFix fix = MakeTypeable(memory, settings);
  // 97 empty bytes: each shows 0x10; 0x30 (48) is the first typeable value one dot away.
  ASSERT_EQ(fix.bytes.size(), 97u);
  EXPECT_EQ(fix.memory[128], 0x30);
  EXPECT_EQ(fix.dots, 97);
  EXPECT_TRUE(UntypeableBlockBytes(fix.memory, settings).empty());
}

}  // namespace
