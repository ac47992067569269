// SPDX-License-Identifier: GPL-3.0-or-later
// Validation marks, the automatic check box and the occasions that run validation.
#include "document/validation.h"

#include <gtest/gtest.h>

#include "document/canvas_render.h"
#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "support/document_fixture.h"

namespace {

constexpr uint8_t kUntypeable = 16;  // has a name but no keys
constexpr uint8_t kTypeable = 144;   // 16 with its first bit set

class ValidationTest : public DocumentTest {
 protected:
  // Puts a value into byte 150 (dots 49 to 56 of row 13) and shows the picture unmarked.
  void PutByte150(uint8_t value) {
    doc.ScreenMemory[150] = value;
    AvaiArea(doc, true);
  }
  // Left release on dot (X, Y).
  void ClickDot(int X, int Y) { ScreenMouseUp(doc, kLeftButton, 4 * X - 2, 4 * Y - 2); }
};

TEST_F(ValidationTest, TheDefaultControlCharactersAreTypeable) {
  for (const int button : {0, 1}) {
    SelectModeButton(doc, button);
    EXPECT_TRUE(Valid(doc, false));
    EXPECT_EQ(MarkedPixels(), 0);
  }
}

TEST_F(ValidationTest, AnUntypeableByteIsMarkedWhereTheModeShowsIt) {
  const struct {
    int button;
    int first_x, y;  // where the eight dots of byte 150 are shown
    int other_x;     // where they are not
  } cases[] = {{1, 49, 13, 81}, {0, 81, 21, 49}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    SelectModeButton(doc, c.button);
    PutByte150(kUntypeable);
    EXPECT_FALSE(Valid(doc, false));
    for (int i = 0; i < 8; ++i) {
      // 16 sets the fourth dot of the byte: (52, 13), in the frame (84, 21).
      EXPECT_EQ(DotColour(c.first_x + i, c.y), i == 3 ? kMarkSetColor : kMarkClearColor) << i;
    }
    EXPECT_EQ(MarkedPixels(), 8 * 16);
    const int other_y = c.y == 13 ? 21 : 13;
    for (int i = 0; i < 8; ++i) EXPECT_EQ(DotColour(c.other_x + i, other_y), Back());
    EXPECT_EQ(doc.ScreenMemory[150], kUntypeable) << "marks are paint only";
  }
}

TEST_F(ValidationTest, AnUntypeableControlCharacterIsMarkedToo) {
  SelectModeButton(doc, 1);
  settings.CtrlChars[1] = kUntypeable;
  AvaiArea(doc, false);
  EXPECT_FALSE(Valid(doc, false));
  EXPECT_EQ(DotColour(9 + 3, 16), kMarkSetColor);
  EXPECT_EQ(DotColour(9, 16), kMarkClearColor);
  // With Avai the control bytes are painted again afterwards, which hides their mark.
  EXPECT_FALSE(Valid(doc, true));
  EXPECT_EQ(DotColour(9 + 3, 16), Ink());
}

TEST_F(ValidationTest, BytesOutsideTheBlockAreNeverTested) {
  SelectModeButton(doc, 1);
  doc.ScreenMemory[0] = kUntypeable;
  doc.ScreenMemory[127] = kUntypeable;
  doc.ScreenMemory[228] = kUntypeable;
  doc.ScreenMemory[371] = kUntypeable;
  EXPECT_TRUE(Valid(doc, false));
  EXPECT_EQ(MarkedPixels(), 0);
}

TEST_F(ValidationTest, ValidWithAvaiRedrawsTheOutlines) {
  SelectModeButton(doc, 1);
  ClearCanvasForTest();
  Valid(doc, false);
  EXPECT_EQ(doc.Screen.Pixel(0, 43), Back());
  Valid(doc, true);
  EXPECT_EQ(doc.Screen.Pixel(0, 43), kBlockOutlineColor);
  EXPECT_EQ(doc.Screen.Pixel(255, 100), kFrameOutlineColor);
  EXPECT_FALSE(doc.Screen.HasDirty());
}

TEST_F(ValidationTest, CheckingTheBoxValidatesAndUncheckingLeavesTheMarks) {
  SelectModeButton(doc, 1);
  PutByte150(kUntypeable);
  Check2Clicked(doc, true);
  EXPECT_TRUE(doc.AutoCheck);
  EXPECT_TRUE(doc.controls.check2_checked);
  EXPECT_EQ(DotColour(52, 13), kMarkSetColor);
  Check2Clicked(doc, false);
  EXPECT_FALSE(doc.AutoCheck);
  EXPECT_FALSE(doc.controls.check2_checked);
  EXPECT_EQ(DotColour(52, 13), kMarkSetColor);
}

TEST_F(ValidationTest, TheCheckMarkFollowsAutoCheckAcrossModeSwitches) {
  const struct {
    int button;
    bool enabled, auto_check;
  } steps[] = {
      {1, true, true},    // 1 -> 2 keeps it on
      {0, true, true},    // back to the frame
      {2, false, false},  // mode 0 turns it off
      {1, true, false},   // and the box comes back unchecked
      {0, true, false},
  };
  Check2Clicked(doc, true);
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << "button " << s.button);
    SelectModeButton(doc, s.button);
    EXPECT_EQ(doc.controls.check2_enabled, s.enabled);
    EXPECT_EQ(doc.AutoCheck, s.auto_check);
    EXPECT_EQ(doc.controls.check2_checked, s.auto_check);
  }
  Check2Clicked(doc, true);
  SelectModeButton(doc, 3);
  EXPECT_FALSE(doc.AutoCheck);
  EXPECT_FALSE(doc.controls.check2_checked);
}

TEST_F(ValidationTest, AutoCheckRunsOnReleaseShiftAndSwitchButNotOnDragOrGrid) {
  const struct {
    const char* name;
    void (*action)(Document&);
    bool validates;
  } cases[] = {
      {"release", [](Document& d) { ScreenMouseUp(d, kLeftButton, 4 * 90 - 2, 4 * 30 - 2); }, true},
      {"drag", [](Document& d) { ScreenMouseMove(d, kLeftButton, 4 * 90 - 2, 4 * 30 - 2); }, false},
      {"shift", [](Document& d) { ShiftPicture(d, -1, 0); }, true},
      {"switch into the block", [](Document& d) { SelectModeButton(d, 1); }, true},
      {"grid", [](Document& d) { DrawGuideGrid(d); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    Check2Clicked(doc, true);
    PutByte150(kUntypeable);  // shown without its mark; shifted left it becomes 32, also marked
    ASSERT_EQ(MarkedPixels(), 0);
    c.action(doc);
    EXPECT_EQ(MarkedPixels() > 0, c.validates);
  }
}

TEST_F(ValidationTest, MakingTheByteTypeableRemovesItsMark) {
  SelectModeButton(doc, 1);
  PutByte150(kUntypeable);
  Check2Clicked(doc, true);
  ASSERT_EQ(DotColour(52, 13), kMarkSetColor);
  ClickDot(49, 13);
  EXPECT_EQ(doc.ScreenMemory[150], kTypeable);
  EXPECT_EQ(MarkedPixels(), 0);
  EXPECT_EQ(DotColour(49, 13), Ink());
  EXPECT_EQ(DotColour(52, 13), Ink());
  EXPECT_EQ(DotColour(50, 13), Back());
}

}  // namespace
