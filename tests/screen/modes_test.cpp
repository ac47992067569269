// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up state, the mode switch (memory, canvas and controls), the clearing rules and
// the writable-area set-up.
#include "editing/modes.h"

#include <gtest/gtest.h>

#include <functional>

#include "document/canvas_render.h"
#include "document/dots.h"
#include "editing/editing.h"
#include "support/document_fixture.h"
#include "support/mode_controls.h"

namespace {

constexpr int kFrameButton = 0;  // mode 1
constexpr int kBlockButton = 1;  // mode 2
constexpr int kFreeButton = 2;   // mode 0
constexpr int kTextButton = 3;   // mode 4

// The outline has a step because the block starts at (65, 11), in the middle of a row. The top
// line is at y = 39 from x = 256 on and at y = 43 to the left of that, the last pixel lines of dot
// rows 10 and 11. The bottom line, y = 75, is the last one of row 19.
bool OnGrayOutline(int x, int y) {
  return (x == 0 && y >= 43 && y <= 75) || (x == 255 && y >= 39 && y <= 43) ||
         (x == 383 && y >= 39 && y <= 43) || (y == 43 && x <= 255) || (y == 39 && x >= 256) ||
         y == 75;
}
bool OnGreenOutline(int x, int y) {
  return ((x == 255 || x == 383) && y >= 27) || (y == 27 && x >= 256);
}
bool InBlock(int i) { return i >= 128 && i <= 227; }
// The values run from 1 to 255 and are never 0, so a cleared byte cannot be mistaken for a kept
// one. Byte 254 gets 255 and byte 255 starts again at 1.
uint8_t Pattern(int i) { return static_cast<uint8_t>(i % 255 + 1); }

class ModesTest : public DocumentTest {
 protected:
  // Any pixel not on an outline shows `dot_colour(X, Y)` of its dot.
  void ExpectCanvas(const std::function<RgbColor(int, int)>& dot_colour) const {
    for (int y = 0; y < 124; ++y) {
      for (int x = 0; x < 384; ++x) {
        RgbColor expected = dot_colour(x / 4 + 1, y / 4 + 1);
        if (OnGrayOutline(x, y)) expected = kBlockOutlineColor;
        // The green line is applied last because it lies on top where the two outlines meet, for
        // example at (255, 40).
        if (OnGreenOutline(x, y)) expected = kFrameOutlineColor;
        ASSERT_EQ(doc.Screen.Pixel(x, y), expected) << "pixel " << x << "," << y;
      }
    }
  }
  // Selects `button` and fills memory (and the text page) with the pattern.
  void FillInMode(int button) {
    // The button comes first, since a switch rewrites memory and would spoil the pattern. The
    // pattern then covers the control bytes too, so a test can see whether the next switch writes
    // or zeroes them.
    SelectModeButton(doc, button);
    for (int i = 0; i < kMemorySize; ++i) doc.ScreenMemory[i] = Pattern(i);
    for (int r = 0; r < kTextRows; ++r)
      for (int c = 0; c < kTextCols; ++c) doc.TextGrid.At(c, r) = 65;
  }
};

TEST_F(ModesTest, StartUpShowsTheControlCharactersInTheFrame) {
  EXPECT_EQ(settings.Mode, 1);
  EXPECT_EQ(doc.controls.mode_button, kFrameButton);
  MemoryImage expected{};
  expected[180] = 104;
  expected[181] = 152;
  expected[182] = 104;
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
  // Row 7, dots 65 to 88 show the 24 bits of 104, 152, 104 inside the two outlines.
  ExpectCanvas([&](int X, int Y) {
    if (Y != 7 || X < 65 || X > 88) return Back();
    // Eight dots belong to each byte, the highest bit on the left. 104 is 01101000 in binary, so X
    // = 65 is background and X = 66 is ink.
    const int b = 180 + (X - 65) / 8;
    return ((expected[b] >> (7 - (X - 65) % 8)) & 1) ? Ink() : Back();
  });
  const MainControls& c = doc.controls;
  EXPECT_TRUE(c.check2_enabled && c.preview_enabled && c.generate_enabled && c.import_enabled);
  EXPECT_FALSE(c.check2_checked);
  EXPECT_FALSE(doc.AutoCheck);
  EXPECT_FALSE(c.timer_running);
  EXPECT_EQ(doc.Command5Tag(), QStringLiteral("0"));
  EXPECT_EQ(doc.Command5Caption(), QStringLiteral("预览"));
}

struct SwitchCase {
  const char* name;
  int from, to;
  bool third;
  // Expected byte i after the switch, given the pattern value p.
  std::function<int(int i, int p)> expected;
};

// Each case starts from a full pattern in the old mode and checks every byte after the switch. The
// result depends on both modes: the free mode keeps more when it is entered from the frame or the
// lettering than from the block at its own place.
TEST_F(ModesTest, NetEffectOfEverySwitchOnMemory) {
  const auto block_with_ctrl = [](bool third) {
    // The flag is captured by value because the returned function is called after the outer call
    // has ended.
    return [third](int i, int p) {
      if (i == 180) return 104;
      if (i == 181) return 152;
      if (i == 182 && third) return 104;
      return InBlock(i) ? p : 0;
    };
  };
  // Rule A, then the control bytes zeroed.
  const auto rule_a_zero_ctrl = [](bool third) {
    return [third](int i, int p) {
      if (i == 180 || i == 181 || (i == 182 && third)) return 0;
      return InBlock(i) ? p : 0;
    };
  };
  // Rule B keeps the last 4 bytes of byte rows 19 to 30; then the control bytes are zeroed.
  const auto rule_b_zero_ctrl = [](bool third) {
    return [third](int i, int p) {
      if (i == 180 || i == 181 || (i == 182 && third)) return 0;
      if (InBlock(i)) return p;
      // Byte 228 starts row 20, so a remainder of 8 or more means X = 65 to 96. Byte 236 is kept
      // and byte 235 is not.
      return i >= 228 && (i - 228) % 12 >= 8 ? p : 0;
    };
  };
  const auto all_zero = [](int, int) { return 0; };
  const SwitchCase cases[] = {
      {"0 -> 2", kFreeButton, kBlockButton, true, block_with_ctrl(true)},
      {"0 -> 1", kFreeButton, kFrameButton, true, block_with_ctrl(true)},
      {"0 -> 2, two control characters", kFreeButton, kBlockButton, false, block_with_ctrl(false)},
      {"2 -> 1", kBlockButton, kFrameButton, true, block_with_ctrl(true)},
      {"1 -> 2", kFrameButton, kBlockButton, true, block_with_ctrl(true)},
      {"4 -> 1", kTextButton, kFrameButton, true, block_with_ctrl(true)},
      {"2 -> 0", kBlockButton, kFreeButton, true, rule_a_zero_ctrl(true)},
      {"2 -> 0, two control characters", kBlockButton, kFreeButton, false, rule_a_zero_ctrl(false)},
      {"1 -> 0", kFrameButton, kFreeButton, true, rule_b_zero_ctrl(true)},
      {"4 -> 0", kTextButton, kFreeButton, true, rule_b_zero_ctrl(true)},
      {"4 -> 0, two control characters", kTextButton, kFreeButton, false, rule_b_zero_ctrl(false)},
      {"0 -> 4", kFreeButton, kTextButton, true, all_zero},
      {"1 -> 4", kFrameButton, kTextButton, true, all_zero},
      {"2 -> 4", kBlockButton, kTextButton, true, all_zero},
  };
  for (const SwitchCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Has to be set before the pattern is filled in and the switch runs, because it decides
    // whether byte 182 is a control byte or part of the picture.
    settings.UseThirdCtrlChar = c.third;
    FillInMode(c.from);
    SelectModeButton(doc, c.to);
    EXPECT_EQ(settings.Mode, kModeOfButton[c.to]);
    EXPECT_EQ(doc.controls.mode_button, c.to);
    for (int i = 0; i < kMemorySize; ++i) {
      ASSERT_EQ(doc.ScreenMemory[i], c.expected(i, Pattern(i))) << "byte " << i;
    }
    if (c.to == kTextButton) {
      EXPECT_EQ(doc.TextGrid, TextPage{});
    } else {
      EXPECT_EQ(doc.Command5Tag(), QStringLiteral("0"));
      EXPECT_TRUE(doc.controls.canvas_enabled);
    }
  }
}

TEST_F(ModesTest, SwitchingFromTheFreeModeToTheBlockShowsTheBlockAndBothOutlines) {
  SelectModeButton(doc, kFreeButton);
  for (int Y = 1; Y <= kDotsY; ++Y)
    for (int X = 1; X <= kDotsX; ++X) DrawDot(doc, X, Y);
  SelectModeButton(doc, kBlockButton);
  ExpectCanvas([&](int X, int Y) { return Bit(X, Y) ? Ink() : Back(); });
  for (int i = 0; i < kMemorySize; ++i) {
    // These three hold the control characters after the switch and not the dots drawn before it.
    if (i >= 180 && i <= 182) continue;
    ASSERT_EQ(doc.ScreenMemory[i], InBlock(i) ? 0xFF : 0) << i;
  }
}

// Both modes work on the same bytes, so a switch between them changes only where the dots are
// shown. Dot (40, 12) moves to (72, 20) and back, while (70, 11) has the same place in both.
TEST_F(ModesTest, BlockModesShowTheSameBytesInTheFrameAndAtTheirOwnPlace) {
  SelectModeButton(doc, kBlockButton);
  DrawDot(doc, 40, 12);  // frame position (72, 20)
  DrawDot(doc, 70, 11);  // the same in both
  const MemoryImage before = doc.ScreenMemory;
  SelectModeButton(doc, kFrameButton);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
  EXPECT_EQ(DotInside(72, 20), Ink());
  EXPECT_EQ(DotInside(40, 12), Back());
  EXPECT_EQ(DotInside(70, 11), Ink());
  EXPECT_EQ(DotInside(65, 7), Back()) << "byte 180 (104) starts with a clear bit";
  EXPECT_EQ(DotInside(66, 7), Ink());
  SelectModeButton(doc, kBlockButton);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
  EXPECT_EQ(DotInside(40, 12), Ink());
  EXPECT_EQ(DotInside(72, 20), Back());
  EXPECT_EQ(DotInside(2, 16), Ink());
}

TEST_F(ModesTest, EnabledControlsFollowTheMode) {
  for (const ModeControls& c : kModeControls) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    SelectModeButton(doc, c.button);
    EXPECT_EQ(doc.settings.Mode, c.mode);
    const MainControls& ctl = doc.controls;
    EXPECT_EQ(ctl.check2_enabled, c.check2);
    EXPECT_EQ(ctl.preview_enabled, c.preview);
    EXPECT_EQ(ctl.generate_enabled, c.generate);
    EXPECT_EQ(ctl.import_enabled, c.import);
    EXPECT_EQ(ctl.timer_running, c.timer);
  }
}

TEST_F(ModesTest, TheLetteringModeStartsWithABlankCellGrid) {
  doc.CursorCol = 5;
  doc.CursorRow = 2;
  SelectModeButton(doc, kTextButton);
  EXPECT_EQ(doc.CursorCol, 0);
  EXPECT_EQ(doc.CursorRow, 0);
  for (int y = 0; y < 124; ++y) {
    for (int x = 0; x < 384; ++x) {
      // Cells are 24 pixels wide and 32 high. The 15 vertical and 3 horizontal lines make 16
      // columns and 4 rows, the last row being only 28 pixels or 7 dots high.
      const bool line = (x % 24 == 0 && x >= 24 && x <= 360) || y == 31 || y == 63 || y == 95;
      ASSERT_EQ(doc.Screen.Pixel(x, y), line ? kGridColor : Back()) << x << "," << y;
    }
  }
}

TEST_F(ModesTest, SelectingTheSelectedButtonDoesNothing) {
  for (const int button : {kFrameButton, kBlockButton, kFreeButton, kTextButton}) {
    SCOPED_TRACE(testing::Message() << "button " << button);
    SelectModeButton(doc, button);
    doc.ScreenMemory[0] = 0xAA;  // a switch would clear it in every mode
    doc.TextGrid.At(3, 1) = 65;
    const bool preview = doc.controls.preview_enabled;
    // Previewing makes an unwanted switch easy to notice, because a switch ends the preview and
    // sets the tag back to 0.
    if (preview) TogglePreview(doc);
    const MemoryImage memory = doc.ScreenMemory;
    const QImage canvas = doc.Screen.Image().copy();
    SelectModeButton(doc, button);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, memory), "");
    EXPECT_TRUE(doc.Screen.Image() == canvas);
    EXPECT_EQ(doc.TextGrid.At(3, 1), 65);
    EXPECT_EQ(doc.Command5Tag(), preview ? QStringLiteral("1") : QStringLiteral("0"));
    if (preview) TogglePreview(doc);
  }
}

TEST_F(ModesTest, SwitchModeRunsAgainForTheSelectedButton) {
  // The timing test selects the free mode and runs the switch even when it was selected.
  SelectModeButton(doc, kFreeButton);
  DrawDot(doc, 1, 1);
  TogglePreview(doc);
  // SelectModeButton would ignore the button that is already selected, so the switch is called
  // directly here. It must also end the running preview.
  SwitchMode(doc);
  EXPECT_EQ(doc.Command5Tag(), QStringLiteral("0"));
  EXPECT_TRUE(doc.controls.canvas_enabled);
  EXPECT_FALSE(Bit(1, 1)) << "the preview's return cleared by rule B";
}

TEST_F(ModesTest, AvaiAreaWritesByte182OnlyWithThreeControlCharacters) {
  for (const bool third : {true, false}) {
    SCOPED_TRACE(testing::Message() << "third " << third);
    settings.UseThirdCtrlChar = third;
    settings.CtrlChars = {11, 22, 33};
    // 77 is none of the three characters, so a byte that was written can be told from one left
    // alone. With two control characters byte 182 must still hold it.
    doc.ScreenMemory[180] = doc.ScreenMemory[181] = doc.ScreenMemory[182] = 77;
    AvaiArea(doc, false);
    EXPECT_EQ(doc.ScreenMemory[180], 11);
    EXPECT_EQ(doc.ScreenMemory[181], 22);
    EXPECT_EQ(doc.ScreenMemory[182], third ? 33 : 77);
    EXPECT_FALSE(doc.Screen.HasDirty()) << "AvaiArea refreshes the canvas";
  }
}

TEST_F(ModesTest, AvaiAreaWithRedrawRepaintsTheWholePicture) {
  doc.ScreenMemory[128] = 0x80;  // frame (65, 11)
  // Memory was changed without painting and the canvas gets a foreign colour, so each pixel the
  // redraw misses fails the check.
  doc.Screen.Clear(Rgb(1, 2, 3));
  AvaiArea(doc, true);
  ExpectCanvas([&](int X, int Y) {
    if (X == 65 && Y == 11) return Ink();
    if (Y == 7 && X >= 65 && X <= 88) {
      const int b = 180 + (X - 65) / 8;
      return ((doc.ScreenMemory[b] >> (7 - (X - 65) % 8)) & 1) ? Ink() : Back();
    }
    return Back();
  });
}

TEST_F(ModesTest, ClearingRules) {
  MemoryImage a, b;
  for (int i = 0; i < kMemorySize; ++i) a[i] = b[i] = Pattern(i);
  ClearRuleA(a);
  ClearRuleB(b);
  for (int i = 0; i < kMemorySize; ++i) {
    EXPECT_EQ(a[i], InBlock(i) ? Pattern(i) : 0) << i;
    // Rule B keeps all that rule A keeps and adds four bytes in each of the rows 20 to 31, so 148
    // bytes against 100.
    const bool kept_b = InBlock(i) || (i >= 228 && (i - 228) % 12 >= 8);
    EXPECT_EQ(b[i], kept_b ? Pattern(i) : 0) << i;
  }
}

class StatusSpy : public DocumentObserver {
 public:
  void StatusMessage(const QString& text) override { texts.append(text); }
  QStringList texts;
};

// A switch that clears dots of the picture tells how many; the control characters that the
// block modes write and the free mode drops are no dots of the picture.
TEST_F(ModesTest, ASwitchThatClearsDotsSaysHowMany) {
  struct Case {
    const char* name;
    int from, to;
    std::function<void(Document&)> draw;
    const char* says;  // nothing when empty
  };
  const Case cases[] = {
      {"free to frame: two dots outside the block", kFreeButton, kFrameButton,
       [](Document& d) {
         DrawDot(d, 1, 1);
         DrawDot(d, 2, 1);
         DrawDot(d, 70, 12);  // in the block: kept
       },
       "已清除 2 个点，Ctrl+Z 可恢复"},
      {"frame to free: only the control characters go", kFrameButton, kFreeButton,
       [](Document& d) { DrawDotR(d, 70, 20); }, ""},
      {"frame to single loop: nothing goes", kFrameButton, kBlockButton,
       [](Document& d) { DrawDotR(d, 70, 20); }, ""},
      {"single loop to lettering: the block's dots go", kBlockButton, kTextButton,
       [](Document& d) {
         DrawDot(d, 70, 12);
         DrawDot(d, 71, 12);
         DrawDot(d, 72, 12);
       },
       "已清除 3 个点，Ctrl+Z 可恢复"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, c.from);
    c.draw(doc);
    StatusSpy spy;
    // The observer is attached only for the switch being tested, so messages from the set-up are
    // not recorded, and it is detached before the local object ends.
    doc.observer = &spy;
    SelectModeButton(doc, c.to);
    doc.observer = nullptr;
    // An empty text stands for no message at all, not for a message without words.
    if (std::string(c.says).empty()) {
      EXPECT_TRUE(spy.texts.isEmpty()) << spy.texts.join(QLatin1Char('|')).toStdString();
    } else {
      EXPECT_EQ(spy.texts, QStringList{QString::fromUtf8(c.says)});
    }
  }
}

// A dot counts as cleared when its bit is set before and not after. The mode is the one being
// left: the frame mode skips the control bytes, so only the two dots of byte 0 remain, while the
// free mode counts them as picture, 2 + 3 + 1 = 6.
TEST(ClearedDots, LeavesOutTheControlCharactersOfTheBlockModesOnly) {
  MemoryImage before{};
  before[0] = 0x81;    // two dots
  before[180] = 104;   // three
  before[182] = 0x01;  // one
  const MemoryImage after{};
  EXPECT_EQ(ClearedDots(before, after, kFrameMode, true), 2);
  EXPECT_EQ(ClearedDots(before, after, kFrameMode, false), 3) << "byte 182 is a picture byte";
  EXPECT_EQ(ClearedDots(before, after, kFreeMode, true), 6);
  MemoryImage kept = before;
  // From 0x81 only the lowest bit is gone, so one dot is counted although the byte is not empty.
  kept[0] = 0x80;
  EXPECT_EQ(ClearedDots(before, kept, kFreeMode, true), 1);
}

}  // namespace
