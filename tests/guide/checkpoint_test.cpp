// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoints: the memory after entry k on the picture path, its picture, and the marked
// cells of the lettering page.
#include "guide/checkpoint.h"

#include <gtest/gtest.h>

#include "editing/editing.h"
#include "editing/modes.h"
#include "guide/guide_fixture.h"

namespace {

class CheckpointTest : public DocumentTest {
 protected:
  // A picture with different bytes all over the block, some of them empty.
  void DrawPicture() {
    for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
      doc.ScreenMemory[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : (i * 7) % 256);
    }
  }
  int PixelsOf(const PixelCanvas& canvas, RgbColor a, RgbColor b) const {
    int n = 0;
    for (int y = 0; y < canvas.Height(); ++y)
      for (int x = 0; x < canvas.Width(); ++x)
        n += canvas.Pixel(x, y) == a || canvas.Pixel(x, y) == b;
    return n;
  }
};

TEST_F(CheckpointTest, EntryKSetsExactlyItsByte) {
  DrawPicture();
  const GuideList list = GuideListFor(doc);
  for (const int k : {0, 1, 2, 10, 52, 53, 55, 99, 100}) {
    const MemoryImage m = CheckpointMemory(list, k);
    for (int b = 0; b < kMemorySize; ++b) {
      const bool typed = b >= 128 && b < 128 + k;
      uint8_t expected = 0;
      if (typed) expected = doc.ScreenMemory[b] != 0 ? doc.ScreenMemory[b] : 48;
      if (typed && b >= 180 && b <= 182) expected = b == 181 ? 152 : 104;
      ASSERT_EQ(m[b], expected) << "k " << k << " byte " << b;
    }
    if (k > 0) {
      const MemoryImage before = CheckpointMemory(list, k - 1);
      int differing = 0;
      for (int b = 0; b < kMemorySize; ++b) differing += m[b] != before[b];
      EXPECT_EQ(differing, 1) << "k " << k;
      EXPECT_NE(m[127 + k], before[127 + k]) << "k " << k;
    }
  }
}

TEST_F(CheckpointTest, TheLastCheckpointIsThePreviewOfTheWholeList) {
  DrawPicture();
  const GuideList list = GuideListFor(doc);
  PixelCanvas last;
  PaintCheckpoint(last, list, 100, Back(), Ink(), false);
  TogglePreview(doc);  // what F5 shows: an empty byte as the fill character
  MemoryImage shown = doc.ScreenMemory;
  for (uint8_t& b : shown) b = b != 0 ? b : settings.FillChar;
  EXPECT_EQ(MemoryDiff(PreviewLayout(CheckpointMemory(list, 100)), shown), "");
  EXPECT_EQ(last.Image(), doc.Screen.Image());
}

TEST_F(CheckpointTest, EntryKsDotsAreMarkedWhereverTheScreenShowsItsByte) {
  DrawPicture();
  const GuideList list = GuideListFor(doc);
  PixelCanvas canvas;
  PaintCheckpoint(canvas, list, 5, Back(), Ink());
  // Byte 132 is shown at display bytes 32, 132, 232 and 332: 4 x 8 dots of 16 pixels.
  EXPECT_EQ(PixelsOf(canvas, kGuideMarkInk, kGuideMarkBack), 4 * 8 * 16);
  ASSERT_EQ(doc.ScreenMemory[132], 0);
  const uint8_t v = 48;  // entry 5's byte is empty: the fill character
  for (int n = 0; n < 8; ++n) {
    const int X = (132 % 12) * 8 + 1 + n;
    const int Y = 132 / 12 + 1;
    EXPECT_EQ(canvas.Pixel(4 * X - 4, 4 * Y - 4),
              ((v >> (7 - n)) & 1) ? kGuideMarkInk : kGuideMarkBack)
        << n;
  }
  // Entry 2 (byte 129, empty, so the fill character 48 = dots 3 and 4) is typed; entry 18
  // (byte 145, at its own place dots 9 to 16 of row 13) is not, whatever the picture holds.
  ASSERT_EQ(doc.ScreenMemory[129], 0);
  const int Y = 129 / 12 + 1;
  EXPECT_EQ(canvas.Pixel(4 * 73 - 4, 4 * Y - 4), Back());
  EXPECT_EQ(canvas.Pixel(4 * 75 - 4, 4 * Y - 4), Ink());
  EXPECT_EQ(canvas.Pixel(4 * 76 - 4, 4 * Y - 4), Ink());
  ASSERT_NE(doc.ScreenMemory[145], 0);
  for (int X = 9; X <= 16; ++X) EXPECT_EQ(canvas.Pixel(4 * X - 4, 4 * 13 - 4), Back()) << X;
}

TEST_F(CheckpointTest, LetteringMarksTheCellsTypedSoFar) {
  SelectModeButton(doc, 3);
  doc.TextGrid.At(0, 1) = 'A';
  const GuideList list = GuideListFor(doc);
  auto count = [](const CellMarks& m) {
    int n = 0;
    for (const auto& row : m)
      for (bool b : row) n += b;
    return n;
  };
  const struct {
    int k;
    int typed;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {17, 16}, {18, 16}, {19, 17}, {73, 64}};
  for (const auto& c : cases) EXPECT_EQ(count(TypedCells(list, c.k)), c.typed) << c.k;
  EXPECT_TRUE(TypedCells(list, 19)[1][0]);
  EXPECT_FALSE(TypedCells(list, 19)[1][1]);

  PixelCanvas page;
  PaintLetteringPage(page, list, 19, Back(), Ink());
  // Cell (0, 1) is the current one, cell (0, 0) typed, cell (1, 1) not yet.
  const auto cell_colours = [&](int c, int r, RgbColor a, RgbColor b) {
    int n = 0;
    for (int y = 32 * r; y < 32 * r + 32; ++y)
      for (int x = 24 * c; x < 24 * c + 24; ++x)
        n += page.Pixel(x, y) == a || page.Pixel(x, y) == b;
    return n;
  };
  EXPECT_EQ(cell_colours(0, 1, kGuideMarkInk, kGuideMarkBack), 24 * 32);
  EXPECT_GT(cell_colours(0, 1, kGuideMarkInk, kGuideMarkInk), 0) << "the A is drawn";
  EXPECT_EQ(cell_colours(0, 0, kGuideTypedBack, kGuideTypedBack), 24 * 32);  // a blank
  EXPECT_EQ(cell_colours(1, 1, Back(), Back()), 24 * 32);
}

}  // namespace
