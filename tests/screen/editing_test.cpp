// SPDX-License-Identifier: GPL-3.0-or-later
// Painting with the mouse, the guide grid, clear, preview and the one-dot shifts.
#include "editing/editing.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "document/canvas_render.h"
#include "document/dots.h"
#include "document/validation.h"
#include "editing/canvas_input.h"
#include "editing/modes.h"
#include "files/picture_import.h"
#include "support/document_fixture.h"

namespace {

// Mode buttons and the modes they select.
constexpr int kFrame = 0;  // mode 1
constexpr int kBlock = 1;  // mode 2
constexpr int kFree = 2;   // mode 0
constexpr int kText = 3;   // mode 4

// In the tables of expected pixels: the background colour of the settings.
constexpr RgbColor kBackground = 0xFFFFFFFF;

class RecordingObserver : public DocumentObserver {
 public:
  // Keeps each refreshed rectangle in order, so a test can check both how often the canvas was
  // refreshed and where. A test that attaches a local observer must detach it before the observer
  // goes out of scope, because the document holds a plain pointer.
  void CanvasRefreshed(const QRect& dirty) override { refreshed.push_back(dirty); }
  std::vector<QRect> refreshed;
};

class EditingTest : public DocumentTest {
 protected:
  // Pointer position inside dot (X, Y), off its top-left corner by a fraction.
  static double Px(int X) { return 4.0 * X - 4 + 1.75; }

  // Memory after the switch with one more bit set.
  MemoryImage With(int bit) const {
    MemoryImage m = doc.ScreenMemory;
    SetBit(m, bit);
    return m;
  }
  // The control characters of the default settings, 104 152 (104), and nothing else.
  MemoryImage CtrlBytesOnly() const {
    MemoryImage m{};
    m[180] = 104;
    m[181] = 152;
    if (settings.UseThirdCtrlChar) m[182] = 104;
    return m;
  }
  // Every byte at its own position, zero bytes as the fill character.
  void ExpectPreviewCanvas() const {
    for (int b = 0; b < kMemorySize; ++b) {
      const uint8_t v = doc.ScreenMemory[b] ? doc.ScreenMemory[b] : settings.FillChar;
      for (int n = 7; n >= 0; --n) {
        // Bit 7 is the leftmost dot of a byte. For byte 25 and n = 6 this gives X = 8 + 8 - 6 = 10
        // and Y = 3.
        const int X = (b % 12) * 8 + 8 - n, Y = b / 12 + 1;
        ASSERT_EQ(DotColour(X, Y), ((v >> n) & 1) ? Ink() : Back()) << "byte " << b;
      }
    }
  }
  // The background comes from the settings and cannot stand in a constant table, so kBackground is
  // a marker that is replaced here when the pixel is compared.
  RgbColor Expected(RgbColor c) const { return c == kBackground ? Back() : c; }
  void FillBlock() {
    // Since 7 is odd, the 100 values all differ modulo 256, and a byte copied to the wrong place
    // shows up. Byte 219 comes out as 0 (219 * 7 + 3 = 1536), so a filled block also exercises the
    // fill character in the preview.
    for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i)
      doc.ScreenMemory[i] = static_cast<uint8_t>(i * 7 + 3);
    // This has to come after the loop, which runs over the control bytes as well.
    WriteCtrlBytes(doc);
  }
};

// A dot is 4 pixels wide and counting starts at 1: 7.5 / 4 rounds down to 1, giving dot 2.
// Rounding must go down and not towards zero, or -0.01 would land on dot 1 instead of 0, which is
// off the screen. Nothing is clamped at the right edge either, so 384 gives 97.
TEST_F(EditingTest, PointerToDotFloorsFractionalPixels) {
  const struct {
    double p;
    int dot;
  } cases[] = {{0, 1}, {3.99, 1}, {4, 2}, {7.5, 2}, {383.99, 96}, {384, 97}, {-0.01, 0}};
  for (const auto& c : cases) EXPECT_EQ(PointerToDot(c.p), c.dot) << c.p;
}

// The bit here is counted from the top left of the screen, not inside a byte. Dot (10, 12) is 11 *
// 96 + 9 = 1065, which is 133 * 8 + 1, the second dot of byte 133.
struct PaintCase {
  int button;
  int X, Y;  // the dot under the pointer
  int bit;   // the memory bit it changes, -1 for none
};

// Each case runs once as a drag and once as a release, since both paths must obey the same limits.
// Where a dot may change, the left button sets it and the right button must bring memory back to
// exactly what it was.
TEST_F(EditingTest, TheMouseChangesOnlyTheDotsTheModeAllows) {
  const PaintCase cases[] = {
      {kBlock, 10, 12, 133 * 8 + 1},  // bit 6 of byte 133
      {kBlock, 65, 11, 128 * 8},      // bit 7 of byte 128
      {kBlock, 10, 5, -1},
      {kBlock, 64, 11, -1},
      {kBlock, 96, 20, -1},
      {kBlock, 24, 16, -1},              // a control byte
      {kBlock, 25, 16, 183 * 8},         // the first dot after them
      {kFrame, 70, 20, DotBit(38, 12)},  // shown at (70, 20), stored at (38, 12)
      {kFrame, 96, 31, 171 * 8 + 7},
      {kFrame, 40, 20, -1},
      {kFrame, 64, 20, -1},
      {kFrame, 70, 6, -1},
      {kFrame, 65, 7, -1},  // a control character
      {kFrame, 89, 7, 183 * 8},
      {kFree, 1, 1, 0},
      {kFree, 96, 31, 371 * 8 + 7},
      {kFree, 1, 16, 180 * 8},
      {kText, 10, 12, -1},
  };
  for (const PaintCase& c : cases) {
    for (const bool drag : {false, true}) {
      SCOPED_TRACE(testing::Message() << "button " << c.button << " (" << c.X << "," << c.Y << ")"
                                      << (drag ? " drag" : " release"));
      // Without a fresh start a dot or a mode left by the previous case would end up in the memory
      // taken as the starting point.
      Restart();
      SelectModeButton(doc, c.button);
      const MemoryImage before = doc.ScreenMemory;
      const QImage canvas = doc.Screen.Image().copy();
      const double x = Px(c.X), y = Px(c.Y);
      drag ? ScreenMouseMove(doc, kLeftButton, x, y) : ScreenMouseUp(doc, kLeftButton, x, y);
      if (c.bit < 0) {
        EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
        // A release in the lettering mode moves the cursor and may change the picture, so only
        // memory is compared there.
        if (c.button != kText) {
          EXPECT_TRUE(doc.Screen.Image() == canvas);
        }
        continue;
      }
      MemoryImage expected = before;
      SetBit(expected, c.bit);
      EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
      // The colour is read at the pointer position. In the frame mode that differs from the place
      // in memory: the dot shown at (70, 20) is stored at (38, 12).
      EXPECT_EQ(DotColour(c.X, c.Y), Ink());
      drag ? ScreenMouseMove(doc, kRightButton, x, y) : ScreenMouseUp(doc, kRightButton, x, y);
      EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
      EXPECT_EQ(DotColour(c.X, c.Y), Back());
    }
  }
}

// Dot (10, 10) is clear and dot (20, 20) is set, so a button wrongly taken for the left or for the
// right one would each change memory.
TEST_F(EditingTest, OnlyTheLeftOrTheRightButtonAloneChangesADot) {
  SelectModeButton(doc, kFree);
  DrawDot(doc, 20, 20);
  const MemoryImage before = doc.ScreenMemory;
  for (const int button : {0, 3, 4}) {
    ScreenMouseMove(doc, button, Px(10), Px(10));
    ScreenMouseMove(doc, button, Px(20), Px(20));
    ScreenMouseUp(doc, button, Px(10), Px(10));
    ScreenMouseUp(doc, button, Px(20), Px(20));
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "") << "button " << button;
  }
}

TEST_F(EditingTest, ADragRepaintsOnlyTheDotItChanges) {
  SelectModeButton(doc, kFree);
  RecordingObserver observer;
  doc.observer = &observer;
  for (int X = 10; X <= 14; ++X) ScreenMouseMove(doc, kLeftButton, Px(X), Px(8));
  doc.observer = nullptr;
  ASSERT_EQ(observer.refreshed.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // One rectangle of 4 x 4 pixels is expected for each move. Dot (10, 8) starts at pixel 4 * 10
    // - 4 = 36 across and 4 * 8 - 4 = 28 down.
    EXPECT_EQ(observer.refreshed[i], QRect(4 * (10 + i) - 4, 28, 4, 4));
    EXPECT_TRUE(Bit(10 + i, 8));
  }
}

// Cells are 6 dots wide and 8 high and are counted from zero. Dot (20, 12) gives column 19 / 6 = 3
// and row 11 / 8 = 1.
TEST_F(EditingTest, AReleaseInTheLetteringModeMovesTheCursor) {
  SelectModeButton(doc, kText);
  ScreenMouseUp(doc, kLeftButton, Px(20), Px(12));
  EXPECT_EQ(doc.CursorCol, 3);
  EXPECT_EQ(doc.CursorRow, 1);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, MemoryImage{}), "");
}

TEST_F(EditingTest, APendingPictureTakesTheMouse) {
  SelectModeButton(doc, kFree);
  // The picture is stamped with the current tick and the clock is not moved on, so the release
  // below comes 0 ms after the choice.
  SetPendingPicture(doc, QImage(2, 2, QImage::Format_RGB32), 2, 2, platform.tick);
  const MemoryImage before = doc.ScreenMemory;
  ScreenMouseMove(doc, kLeftButton, Px(5), Px(5));
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "") << "moving does nothing";
  // A release within 500 ms of choosing the picture neither places it nor paints.
  ScreenMouseUp(doc, kLeftButton, Px(5), Px(5));
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
  EXPECT_TRUE(doc.PlacingPicture);
}

struct ShiftCase {
  int button;
  bool third;
  int X, Y;  // the dot before the shift (a frame position in mode 1)
  int dx, dy;
  int to_x, to_y;  // 0, 0: the dot is lost
};

// Each case starts from a single dot and names the one place where it may turn up. A shift by one
// in memory order would carry a dot at X = 96 to the start of the next row, and the edge cases
// rule that out. In the block modes the control bytes must come through unchanged, and a dot
// pushed onto them is lost.
TEST_F(EditingTest, ShiftsMoveOneDotWithoutWrapping) {
  const ShiftCase cases[] = {
      // The free mode: the screen's edges.
      {kFree, true, 96, 10, 1, 0, 0, 0},
      {kFree, true, 1, 16, 1, 0, 2, 16},  // control bytes are picture data here
      {kFree, true, 1, 5, -1, 0, 0, 0},
      {kFree, true, 13, 1, 0, -1, 0, 0},
      {kFree, true, 13, 31, 0, 1, 0, 0},
      {kFree, true, 50, 10, 0, -1, 50, 9},
      {kFree, true, 50, 10, 0, 1, 50, 11},
      {kFree, true, 50, 10, -1, 0, 49, 10},
      // The block at its own place.
      {kBlock, true, 65, 12, 0, -1, 65, 11},
      {kBlock, true, 65, 11, 0, -1, 0, 0},
      {kBlock, true, 64, 12, 0, -1, 0, 0},
      {kBlock, true, 1, 19, 0, 1, 0, 0},
      {kBlock, true, 96, 19, 0, 1, 0, 0},
      {kBlock, true, 1, 13, -1, 0, 0, 0},  // not onto the row above
      {kBlock, true, 96, 13, 1, 0, 0, 0},  // not onto the row below
      {kBlock, true, 65, 11, -1, 0, 0, 0},
      {kBlock, true, 24, 17, 0, -1, 0, 0},  // onto a control byte
      {kBlock, false, 24, 17, 0, -1, 24, 16},
      {kBlock, true, 25, 17, 0, -1, 25, 16},
      {kBlock, true, 30, 15, 0, 1, 30, 16},
      // The frame.
      {kFrame, true, 89, 7, -1, 0, 0, 0},  // onto a control character
      {kFrame, false, 81, 7, -1, 0, 0, 0},
      {kFrame, false, 82, 7, -1, 0, 81, 7},
      {kFrame, true, 89, 8, 0, -1, 89, 7},
      {kFrame, true, 88, 8, 0, -1, 0, 0},
      {kFrame, true, 65, 31, 0, 1, 0, 0},
      {kFrame, true, 65, 31, 0, -1, 65, 30},
      {kFrame, true, 65, 20, -1, 0, 0, 0},
      {kFrame, true, 96, 20, 1, 0, 0, 0},
      {kFrame, true, 95, 20, 1, 0, 96, 20},
      {kFrame, true, 70, 10, 0, 1, 70, 11},  // across the seams of the mapping
      {kFrame, true, 70, 19, 0, 1, 70, 20},
      {kFrame, true, 70, 27, 0, 1, 70, 28},
  };
  for (const ShiftCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button << (c.third ? "" : " two ctrl") << " ("
                                    << c.X << "," << c.Y << ") by " << c.dx << "," << c.dy);
    Restart();
    // This is set before the mode is chosen, because the switch writes two or three control bytes
    // depending on it.
    settings.UseThirdCtrlChar = c.third;
    SelectModeButton(doc, c.button);
    if (!c.third) doc.ScreenMemory[182] = 0;  // left from start-up, now picture data
    const bool frame = c.button == kFrame;
    // In the frame, neighbouring rows need not be neighbours in memory. Moving (70, 10) down to
    // (70, 11) goes from bit 1733 to bit 1029, so the expected bit is worked out from the frame
    // position.
    const auto bit_of = [frame](int X, int Y) { return frame ? FrameBit(X, Y) : DotBit(X, Y); };
    frame ? DrawDotR(doc, c.X, c.Y) : DrawDot(doc, c.X, c.Y);
    // If the starting dot had been refused, every case that expects a lost dot would pass without
    // testing anything.
    ASSERT_TRUE(GetBit(doc.ScreenMemory, bit_of(c.X, c.Y)));
    ShiftPicture(doc, c.dx, c.dy);
    MemoryImage expected = c.button == kFree ? MemoryImage{} : CtrlBytesOnly();
    if (c.to_x) SetBit(expected, bit_of(c.to_x, c.to_y));
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
    if (c.to_x) {
      EXPECT_EQ(DotInside(c.to_x, c.to_y), Ink());
    }
    EXPECT_EQ(DotInside(c.X, c.Y), Back());
    EXPECT_FALSE(doc.Screen.HasDirty());
  }
}

// The steps build on each other, starting from cell (0, 0). The cursor stops at the edges of the
// 16 x 4 page instead of wrapping, so the last step down leaves it in row 3.
TEST_F(EditingTest, ShiftsInTheLetteringModeMoveTheCursorWithinThePage) {
  SelectModeButton(doc, kText);
  const struct {
    int dx, dy, col, row;
  } steps[] = {{-1, 0, 0, 0}, {0, -1, 0, 0}, {1, 0, 1, 0}, {0, 1, 1, 1},
               {0, 1, 1, 2},  {0, 1, 1, 3},  {0, 1, 1, 3}};
  for (const auto& s : steps) {
    ShiftPicture(doc, s.dx, s.dy);
    EXPECT_EQ(doc.CursorCol, s.col);
    EXPECT_EQ(doc.CursorRow, s.row);
  }
  doc.CursorCol = 15;
  ShiftPicture(doc, 1, 0);
  EXPECT_EQ(doc.CursorCol, 15);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, MemoryImage{}), "");
}

// The offsets are added to each position, so the dot at (10, 10) lands on (11, 11). With false the
// canvas shows a dot that memory does not hold; only the second call stores it.
TEST_F(EditingTest, DrawMemOWithoutWriteOverOnlyPaints) {
  SelectModeButton(doc, kFree);
  MemoryImage data{};
  SetBit(data, DotBit(10, 10));
  DrawMemO(doc, data, 1, 1, false);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, MemoryImage{}), "");
  EXPECT_EQ(DotColour(11, 11), Ink());
  EXPECT_EQ(DotColour(10, 10), Back());
  DrawMemO(doc, data, 1, 1, true);
  EXPECT_TRUE(Bit(11, 11));
}

TEST_F(EditingTest, ThePreviewRepeatsTheBlockOverTheWholeScreen) {
  SelectModeButton(doc, kBlock);
  FillBlock();
  const MemoryImage block = doc.ScreenMemory;
  TogglePreview(doc);
  const MemoryImage& m = doc.ScreenMemory;
  EXPECT_EQ(m[0], m[200]);
  EXPECT_EQ(m[371], m[171]);
  for (int i = 0; i < kMemorySize; ++i) {
    // The offset 28 makes bytes 128 to 227 show themselves. Adding 100 before the second remainder
    // is needed because % gives a negative result for i below 28: byte 0 gives -28, then 72, so
    // block byte 200.
    ASSERT_EQ(m[i], block[128 + ((i - 28) % 100 + 100) % 100]) << i;
  }
  ExpectPreviewCanvas();
  EXPECT_EQ(doc.Command5Tag(), QStringLiteral("1"));
  EXPECT_EQ(doc.Command5Caption(), QStringLiteral("返回"));
  EXPECT_FALSE(doc.controls.canvas_enabled);
  EXPECT_FALSE(doc.Screen.HasDirty());
}

// The fill character appears on the canvas only. In memory the empty bytes stay 0, and just the
// control bytes are repeated, 100 bytes apart.
TEST_F(EditingTest, ThePreviewOfAnEmptyBlockShowsTheFillCharacter) {
  const struct {
    int button;
    bool third;
    std::set<int> written;  // the only non-zero bytes
  } cases[] = {
      {kFrame, true, {80, 81, 82, 180, 181, 182, 280, 281, 282}},
      {kBlock, true, {80, 81, 82, 180, 181, 182, 280, 281, 282}},
      {kFrame, false, {80, 81, 180, 181, 280, 281}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button << " third " << c.third);
    Restart();
    settings.UseThirdCtrlChar = c.third;
    settings.CtrlChars = {104, 152, 104};
    SelectModeButton(doc, c.button);
    // Start-up put a control character here, which would count as picture data when only two are
    // in use. In the cases with three, the byte is expected to be set again, so TogglePreview has
    // to write the control bytes itself.
    doc.ScreenMemory[182] = 0;
    TogglePreview(doc);
    std::set<int> written;
    for (int i = 0; i < kMemorySize; ++i)
      if (doc.ScreenMemory[i]) written.insert(i);
    EXPECT_EQ(written, c.written);
    ExpectPreviewCanvas();
  }
}

TEST_F(EditingTest, ReturningFromThePreviewInTheBlockModeRestoresEverything) {
  SelectModeButton(doc, kBlock);
  FillBlock();
  // FillBlock changes memory without painting. The redraw brings the canvas in line with it, so
  // that the copy below is a fair picture to return to.
  AvaiArea(doc, true);
  const MemoryImage memory = doc.ScreenMemory;
  const QImage canvas = doc.Screen.Image().copy();
  TogglePreview(doc);
  TogglePreview(doc);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, memory), "");
  EXPECT_TRUE(doc.Screen.Image() == canvas);
  EXPECT_EQ(doc.Command5Tag(), QStringLiteral("0"));
  EXPECT_EQ(doc.Command5Caption(), QStringLiteral("预览"));
  EXPECT_TRUE(doc.controls.canvas_enabled);
}

TEST_F(EditingTest, ReturningInTheFrameModeKeepsThePreviewInTheFrameRows) {
  FillBlock();
  TogglePreview(doc);
  const MemoryImage previewed = doc.ScreenMemory;
  TogglePreview(doc);
  for (int i = 0; i < kMemorySize; ++i) {
    // Besides the block, the last four bytes of rows 20 to 31 survive, which are the dots at X =
    // 65 to 96. Byte 236 is the first of them and keeps the copy of block byte 136 that the
    // preview put there.
    const bool kept = (i >= 128 && i <= 227) || (i >= 228 && (i - 228) % 12 >= 8);
    ASSERT_EQ(doc.ScreenMemory[i], kept ? previewed[i] : 0) << i;
  }
}

TEST_F(EditingTest, ClearOrASwitchEndsThePreview) {
  const struct {
    const char* name;
    void (*action)(Document&);
  } cases[] = {
      {"clear", [](Document& d) { ClearPicture(d); }},
      {"switch", [](Document& d) { SelectModeButton(d, kFrame); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, kBlock);
    // This dot is in block byte 128, so the preview repeats it in bytes 28, 228 and 328. Those
    // copies are what clearing or switching has to remove.
    DrawDot(doc, 70, 11);
    TogglePreview(doc);
    c.action(doc);
    EXPECT_EQ(doc.Command5Tag(), QStringLiteral("0"));
    EXPECT_EQ(doc.Command5Caption(), QStringLiteral("预览"));
    EXPECT_TRUE(doc.controls.canvas_enabled);
    for (int i = 0; i < kMemorySize; ++i) {
      if (i < 128 || i > 227) {
        ASSERT_EQ(doc.ScreenMemory[i], 0) << i;
      }
    }
  }
}

TEST_F(EditingTest, ClearEmptiesMemoryAndTextAndRedrawsTheModesMarks) {
  const struct {
    int button;
    RgbColor outline_pixel;  // (0, 43) on the block outline
    RgbColor cell_line;      // (24, 10) on a lettering cell line
  } cases[] = {
      {kFrame, kBlockOutlineColor, kBackground},
      {kBlock, kBlockOutlineColor, kBackground},
      {kFree, kBackground, kBackground},
      {kText, kBackground, kGridColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    Restart();
    SelectModeButton(doc, c.button);
    // Dirties every byte, also those outside the block and the control bytes, so that whatever the
    // clear skips remains visible.
    doc.ScreenMemory.fill(0x55);
    doc.TextGrid.At(1, 1) = 65;
    doc.CursorCol = 4;
    ClearPicture(doc);
    const bool block = c.button == kFrame || c.button == kBlock;
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, block ? CtrlBytesOnly() : MemoryImage{}), "");
    EXPECT_EQ(doc.TextGrid, TextPage{});
    EXPECT_EQ(doc.Screen.Pixel(0, 43), Expected(c.outline_pixel));
    EXPECT_EQ(doc.Screen.Pixel(24, 10), Expected(c.cell_line));
    if (c.button == kText) {
      EXPECT_EQ(doc.CursorCol, 0);
    }
  }
}

// Where the grid and the frame outline share a pixel, the outline must win in the block modes. The
// lettering mode has cell lines instead, and pixel (255, 50) is on none of them: 255 is no
// multiple of 24 and 50 is not 31, 63 or 95.
TEST_F(EditingTest, TheGuideGridFitsTheMode) {
  const struct {
    int button;
    RgbColor at_255_50;  // on a grid line and on the frame outline
    RgbColor at_24_0;    // on a lettering cell line only
  } cases[] = {
      {kFrame, kFrameOutlineColor, kBackground},
      {kBlock, kFrameOutlineColor, kBackground},
      {kFree, kGridColor, kBackground},
      {kText, kBackground, kGridColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "button " << c.button);
    Restart();
    SelectModeButton(doc, c.button);
    DrawGuideGrid(doc);
    EXPECT_EQ(doc.Screen.Pixel(255, 50), Expected(c.at_255_50));
    EXPECT_EQ(doc.Screen.Pixel(24, 0), Expected(c.at_24_0));
    EXPECT_FALSE(doc.Screen.HasDirty());
  }
}

// 打格子 pressed again takes the grid away and shows the picture as before; the lettering
// cell lines stay.
TEST_F(EditingTest, TheGuideGridGoesAwayWhenPressedAgain) {
  const struct {
    const char* name;
    int button;
    bool preview;
    RgbColor at_31_0_second;  // on a grid column, after the second press
    RgbColor at_255_50;       // on the frame outline and a grid line, after the second press
  } cases[] = {
      {"frame", kFrame, false, kBackground, kFrameOutlineColor},
      {"single loop", kBlock, false, kBackground, kFrameOutlineColor},
      {"free", kFree, false, kBackground, kBackground},
      {"lettering", kText, false, kBackground, kBackground},
      {"preview", kFrame, true, kBackground, kBackground},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, c.button);
    // Gives the repaint that removes the grid something to restore. In the frame mode (70, 20)
    // belongs to byte 236, outside the block, so it is shown at its own position.
    if (c.button != kText) DrawDot(doc, 70, 20);
    if (c.preview) TogglePreview(doc);
    const QImage before = doc.Screen.Image();
    DrawGuideGrid(doc);
    EXPECT_EQ(doc.Screen.Pixel(31, 0), c.button == kText ? Back() : kGridColor);
    DrawGuideGrid(doc);
    EXPECT_EQ(doc.Screen.Pixel(31, 0), Expected(c.at_31_0_second));
    EXPECT_EQ(doc.Screen.Pixel(255, 50), Expected(c.at_255_50));
    if (c.button == kText) {
      EXPECT_EQ(doc.Screen.Pixel(24, 0), kGridColor) << "the cell lines stay";
    } else {
      // Comparing the whole image also catches outlines or dots that were lost together with the
      // grid.
      EXPECT_EQ(doc.Screen.Image(), before) << "the picture as shown before the grid";
      DrawGuideGrid(doc);
      EXPECT_EQ(doc.Screen.Pixel(31, 0), kGridColor) << "a third press shows it again";
    }
  }
}

// Clearing must reset the record of the grid being shown, not just its pixels. Otherwise the next
// press would try to remove a grid that is no longer there.
TEST_F(EditingTest, AfterAFullRepaintTheGridIsDrawnAgainAndMarksSurviveItsRemoval) {
  DrawGuideGrid(doc);
  ClearPicture(doc);
  ASSERT_EQ(doc.Screen.Pixel(31, 0), Back());
  DrawGuideGrid(doc);
  EXPECT_EQ(doc.Screen.Pixel(31, 0), kGridColor) << "the clear took the grid away";

  // An untypeable byte marked by 自动检验 keeps its mark when the grid goes.
  doc.AutoCheck = true;
  // The three dots are bits 7, 6 and 3 of byte 192, and 128 + 64 + 8 = 200.
  for (int X : {65, 66, 69}) DrawDotR(doc, X, 8);  // byte 192 = 200, MatA
  ASSERT_EQ(doc.ScreenMemory[192], 200);
  Valid(doc, true);
  const int marked = MarkedPixels();
  // With no marks at all the comparison at the end would hold trivially.
  ASSERT_GT(marked, 0);
  // The grid is still showing from the second press, so this press takes it away.
  DrawGuideGrid(doc);
  EXPECT_EQ(doc.Screen.Pixel(31, 0), Back());
  EXPECT_EQ(MarkedPixels(), marked);
}

}  // namespace
