// SPDX-License-Identifier: GPL-3.0-or-later
// The one way edits write a dot: the mode's writable area, the frame mapping and the wall of
// control characters, decided in one place.
#include <gtest/gtest.h>

#include "document/writable_area.h"
#include "editing/modes.h"
#include "support/document_fixture.h"

namespace {

class DotWritingTest : public DocumentTest {};

TEST_F(DotWritingTest, WriteDotChangesOnlyTheBitTheModeGivesTheDot) {
  struct Case {
    const char* name;
    int button;  // 0 frame, 1 single loop, 2 free, 3 lettering
    int X, Y;
    int byte;       // the byte that changes, -1 for none
    uint8_t value;  // its value after the write
  };
  const Case cases[] = {
      // Frame dot (70, 10): screen bit 933, frame bit 1733 = byte 216, fourth bit from the right.
      {"a frame dot writes the InputBlock bit behind it", 0, 70, 10, 216, 0x04},
      {"outside the frame nothing", 0, 10, 10, -1, 0},
      // Frame dot (65, 7) stands for bit 1440, the first control character's top bit.
      {"a control character's frame dot is a wall", 0, 65, 7, -1, 0},
      {"a control character's own dot is a wall", 1, 1, 16, -1, 0},
      {"outside the InputBlock nothing", 1, 1, 11, -1, 0},
      {"the InputBlock's first dot", 1, 65, 11, 128, 0x80},
      {"anywhere in free drawing", 2, 1, 1, 0, 0x80},
      {"nothing in the lettering mode", 3, 1, 1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, c.button);
    const MemoryImage before = doc.ScreenMemory;
    WriteDot(doc, c.X, c.Y, true);
    MemoryImage expected = before;
    if (c.byte >= 0) expected[static_cast<size_t>(c.byte)] = c.value;
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
    EXPECT_EQ(ReadDot(doc, c.X, c.Y), c.byte >= 0);
  }
}

TEST_F(DotWritingTest, TheWallFollowsTheNumberOfControlCharacters) {
  SelectModeButton(doc, 1);
  // Bits 1456 to 1463 are byte 182: a wall only with the third control character.
  settings.UseThirdCtrlChar = false;
  doc.ScreenMemory[182] = 0;
  WriteDot(doc, 17, 16, true);  // bit 96 * 15 + 16 = 1456
  EXPECT_EQ(doc.ScreenMemory[182], 0x80);
  settings.UseThirdCtrlChar = true;
  WriteDot(doc, 17, 16, false);
  EXPECT_EQ(doc.ScreenMemory[182], 0x80);
}

TEST_F(DotWritingTest, ThePlacementWritesTheWholeScreenInTheLetteringMode) {
  SelectModeButton(doc, 3);
  WriteDotAs(doc, kFreeMode, 1, 1, true);
  EXPECT_EQ(doc.ScreenMemory[0], 0x80);
}

}  // namespace
