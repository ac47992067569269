// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's text for the dot under the mouse in each mode, and the untypeable count.
#include "editing/dot_status.h"

#include <gtest/gtest.h>

#include "editing/editing.h"
#include "editing/modes.h"
#include "support/document_fixture.h"

namespace {

class DotStatusTest : public DocumentTest {};

TEST_F(DotStatusTest, NamesTheByteBitCodeAndCharacterInEachMode) {
  struct Case {
    int button;  // Option1 index
    int X, Y;
    const char* text;
  };
  const Case cases[] = {
      // the frame: row 7 shows the control bytes 180 (104) and 181 (152)
      {0, 65, 7, "(65, 7)  字节 180 第 7 位（第 53 条）  代码 104 h  可输入（log(）"},
      {0, 72, 7, "(72, 7)  字节 180 第 0 位（第 53 条）  代码 104 h  可输入（log(）"},
      {0, 73, 7, "(73, 7)  字节 181 第 7 位（第 54 条）  代码 152 √  可输入（√(）"},
      {0, 65, 8, "(65, 8)  字节 192 第 7 位（第 65 条）  代码 000（空）"},
      {0, 64, 7, "(64, 7)"},  // left of the frame
      {0, 96, 6, "(96, 6)"},  // above it
      // the block at its own place: dots 1025 to 1824 of the screen
      {1, 65, 11, "(65, 11)  字节 128 第 7 位（第 1 条）  代码 200 σ  不可输入"},
      {1, 64, 11, "(64, 11)"},
      {1, 96, 19, "(96, 19)  字节 227 第 0 位（第 100 条）  代码 000（空）"},
      {1, 1, 20, "(1, 20)"},
      // the whole screen, no list: no entry; codes without keys by their glyph names
      {2, 1, 1, "(1, 1)  字节 0 第 7 位  代码 065 A  可输入（A）"},
      {2, 9, 1, "(9, 1)  字节 1 第 7 位  代码 167 7(sup)  不可输入"},
      {2, 17, 1, "(17, 1)  字节 2 第 7 位  代码 255 *  不可输入"},
      {2, 96, 31, "(96, 31)  字节 371 第 0 位  代码 000（空）"},
      // the text page: cells of 6 x 8 dots
      {3, 7, 9, "(7, 9)  第 2 行第 2 列  代码 065 A  可输入（A）"},
      {3, 96, 31, "(96, 31)  第 4 行第 16 列  代码 000（空）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SelectModeButton(doc, c.button);
    doc.ScreenMemory[128] = 200;
    doc.ScreenMemory[0] = 65;
    doc.ScreenMemory[1] = 167;
    doc.ScreenMemory[2] = 255;
    doc.TextGrid.At(1, 1) = 65;
    EXPECT_EQ(DotStatusText(doc, c.X, c.Y), QString::fromUtf8(c.text));
  }
}

// Every byte of the preview shows block byte (byte - 28) mod 100, typed by that entry.
TEST_F(DotStatusTest, ThePreviewShowsEveryDotAtItsOwnByte) {
  TogglePreview(doc);
  ASSERT_TRUE(doc.Previewing());
  EXPECT_TRUE(
      DotStatusText(doc, 1, 1).startsWith(QStringLiteral("(1, 1)  字节 0 第 7 位（第 73 条）")));
  EXPECT_TRUE(
      DotStatusText(doc, 10, 3).startsWith(QStringLiteral("(10, 3)  字节 25 第 6 位（第 98 条）")));
}

TEST_F(DotStatusTest, CountsTheUntypeableBytesOfTheBlockOnly) {
  MemoryImage m{};
  EXPECT_EQ(CountUntypeable(m), 0);
  m[10] = 200;   // outside the block
  m[128] = 200;  // MatA
  m[129] = 65;   // A
  m[227] = 200;
  m[228] = 200;  // outside
  EXPECT_EQ(CountUntypeable(m), 2);
}

}  // namespace
