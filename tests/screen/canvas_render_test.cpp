// SPDX-License-Identifier: GPL-3.0-or-later
// Canvas pixels of FillRect, the full and partial repaints and the two guide grids.
#include "document/canvas_render.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/document_fixture.h"

namespace {

// Checks what the drawing functions leave on the canvas, pixel by pixel or dot by dot. Tests that
// must know what was painted first clear the canvas to a sentinel colour, so whatever no longer
// shows it was painted. The fixture starts each test with empty memory; a test then sets a few
// bytes, picks a drawing mode in the settings, calls a redraw and compares dot colours with Ink
// and Back. The guide grid test instead fills the memory with ink and looks for white lines.
constexpr RgbColor kSentinel = Rgb(1, 2, 3);

class CanvasRenderTest : public DocumentTest {
 protected:
  void SetUp() override {
    doc.ScreenMemory.fill(0);
    ClearCanvasForTest();
  }

  // Dots whose 4 x 4 block no longer shows the sentinel colour.
  std::vector<std::pair<int, int>> RepaintedDots() const {
    // Collected row by row and left to right, an order RedrawAreaRepaintsOnlyItsBytes relies on
    // when it matches the dots by index.
    std::vector<std::pair<int, int>> dots;
    for (int Y = 1; Y <= kDotsY; ++Y) {
      for (int X = 1; X <= kDotsX; ++X) {
        if (DotColour(X, Y) != kSentinel) dots.emplace_back(X, Y);
      }
    }
    return dots;
  }
};

TEST_F(CanvasRenderTest, FillRectIncludesBothCornersAndSkipsInvertedRectangles) {
  const struct {
    int x1, y1, x2, y2;
    int painted;
  } cases[] = {
      {7, 9, 7, 9, 1}, {2, 3, 4, 6, 12},         {5, 0, 4, 0, 0},
      {0, 5, 0, 4, 0}, {380, 120, 390, 130, 16},  // clipped at the canvas edge
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    doc.Screen.Clear(kSentinel);
    doc.Screen.FillRect(kGridColor, c.x1, c.y1, c.x2, c.y2);
    int painted = 0;
    for (int y = 0; y < doc.Screen.Height(); ++y) {
      for (int x = 0; x < doc.Screen.Width(); ++x) {
        const bool inside = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        const RgbColor p = doc.Screen.Pixel(x, y);
        EXPECT_EQ(p, inside ? kGridColor : kSentinel) << x << "," << y;
        painted += p == kGridColor;
      }
    }
    EXPECT_EQ(painted, c.painted);
  }
}

TEST_F(CanvasRenderTest, MemRedrawOfAnEmptyMemory) {
  for (const uint8_t mode : {0, 1, 2}) {
    settings.Mode = static_cast<DrawingMode>(mode);
    doc.Screen.Clear(kSentinel);
    MemRedraw(doc, 0);
    for (int Y = 1; Y <= kDotsY; ++Y)
      for (int X = 1; X <= kDotsX; ++X) ASSERT_EQ(DotColour(X, Y), Back()) << X << "," << Y;

    // Fill character 48 (bits 5 and 4): dots 3 and 4 of every group of eight, on all rows.
    MemRedraw(doc, 48);
    for (int Y = 1; Y <= kDotsY; ++Y) {
      for (int X = 1; X <= kDotsX; ++X) {
        // The highest bit of a byte is the leftmost dot, so a bit b shows at k = 7 - b: bits 5 and
        // 4 at k 2 and 3.
        const int k = (X - 1) % 8;
        ASSERT_EQ(DotColour(X, Y), k == 2 || k == 3 ? Ink() : Back())
            << "mode " << int(mode) << " " << X << "," << Y;
      }
    }
  }
}

TEST_F(CanvasRenderTest, MemRedrawShowsTheBlockThroughTheFrameInMode1Only) {
  // With 12 bytes to a row, 180 = 15 x 12 is the first byte of row 16, and its top bit is that
  // row's dot 1.
  doc.ScreenMemory[180] = 0x80;  // dot (1, 16), frame position (65, 7)
  doc.ScreenMemory[0] = 0x01;    // dot (8, 1), outside the block
  const struct {
    uint8_t mode;
    uint8_t fill;
    std::pair<int, int> ink, back;
  } cases[] = {
      {1, 0, {65, 7}, {1, 16}},
      {2, 0, {1, 16}, {65, 7}},
      {0, 0, {1, 16}, {65, 7}},
      // With a fill character every byte is shown at its own position, also in mode 1.
      {1, 48, {1, 16}, {65, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " fill " << int(c.fill));
    settings.Mode = static_cast<DrawingMode>(c.mode);
    MemRedraw(doc, c.fill);
    EXPECT_EQ(DotColour(c.ink.first, c.ink.second), Ink());
    // The place not used must show background: the block is moved into the frame, not shown in
    // both places.
    EXPECT_EQ(DotColour(c.back.first, c.back.second), Back());
    EXPECT_EQ(DotColour(8, 1), Ink());
  }
}

TEST_F(CanvasRenderTest, RedrawAreaRepaintsOnlyItsBytes) {
  // Three different patterns with an empty byte 181 between them, so bytes swapped, shifted or
  // drawn with their bits reversed would show.
  doc.ScreenMemory[180] = 0xF0;
  doc.ScreenMemory[182] = 0x0F;
  doc.ScreenMemory[200] = 0x81;
  const struct {
    uint8_t mode;
    int pos1, pos2;
    int first_byte, bytes;  // the repainted bytes
    int first_x, y;         // their dots: a run in one row
  } cases[] = {
      {2, 180, 182, 180, 3, 1, 16}, {0, 180, 182, 180, 3, 1, 16},  {1, 180, 182, 180, 3, 65, 7},
      {2, 200, 0, 200, 1, 65, 17},  {2, 182, 180, 182, 1, 17, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << " " << c.pos1 << "," << c.pos2);
    settings.Mode = static_cast<DrawingMode>(c.mode);
    doc.Screen.Clear(kSentinel);
    RedrawArea(doc, c.pos1, c.pos2);
    const auto dots = RepaintedDots();
    // Stops here on a wrong count, because the loop below indexes dots up to 8 x bytes - 1.
    ASSERT_EQ(static_cast<int>(dots.size()), 8 * c.bytes);
    for (int i = 0; i < 8 * c.bytes; ++i) {
      const int X = c.first_x + i;
      EXPECT_EQ(dots[i], std::make_pair(X, c.y));
      // Dot i lies in byte i / 8, highest bit first. For byte 182 = 0x0F, i = 16 to 19 give
      // background and 20 to 23 ink.
      const bool set = (doc.ScreenMemory[c.first_byte + i / 8] >> (7 - i % 8)) & 1;
      EXPECT_EQ(DotColour(X, c.y), set ? Ink() : Back()) << X;
    }
  }
}

// One grid function with the canvas columns and rows, in pixels, that it must paint white from
// edge to edge.
struct GridCase {
  const char* name;
  void (*draw)(Document&);
  std::vector<int> columns;
  std::vector<int> rows;
};

TEST_F(CanvasRenderTest, GuideGridsPaintWhiteLinesOverTheDots) {
  std::vector<int> cols5, colsC;
  // Dots are 4 pixels wide, so 32 pixels are 8 dots and x 31 is the last pixel of dot 8. The other
  // grid steps by 6 dots, its lines on the first pixel of dots 7, 13 and so on.
  for (int x = 31; x <= 383; x += 32) cols5.push_back(x);
  for (int x = 24; x <= 360; x += 24) colsC.push_back(x);
  const GridCase cases[] = {
      {"DrawScreen5", &DrawScreen5, cols5, {19, 39, 59, 79, 99, 119}},
      {"DrawScreenC", &DrawScreenC, colsC, {31, 63, 95}},
  };
  ASSERT_EQ(cols5.size(), 12u);
  ASSERT_EQ(cols5.back(), 383);
  ASSERT_EQ(colsC.size(), 15u);
  ASSERT_EQ(colsC.back(), 360);
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.Mode = kFreeMode;
    // With every dot in ink no background shows, so the white pixels counted below come from the
    // grid alone.
    doc.ScreenMemory.fill(0xFF);
    MemRedraw(doc, 0);
    // Takes away the dirty area left by the redraw, so the check after the grid is drawn concerns
    // the grid's own painting.
    doc.Screen.TakeDirty();
    c.draw(doc);
    EXPECT_FALSE(doc.Screen.HasDirty()) << "the grid refreshes the canvas";
    std::vector<int> white_cols, white_rows;
    for (int x = 0; x < 384; ++x) {
      int white = 0;
      for (int y = 0; y < 124; ++y) white += doc.Screen.Pixel(x, y) == kGridColor;
      // Only a column white over all 124 pixels counts as a line; other columns have white just
      // where the horizontal lines cross them.
      if (white == 124) white_cols.push_back(x);
    }
    for (int y = 0; y < 124; ++y) {
      int white = 0;
      for (int x = 0; x < 384; ++x) white += doc.Screen.Pixel(x, y) == kGridColor;
      if (white == 384) white_rows.push_back(y);
    }
    EXPECT_EQ(white_cols, c.columns);
    EXPECT_EQ(white_rows, c.rows);
    // Everything else still shows the dots beneath, and memory is untouched.
    EXPECT_EQ(doc.Screen.Pixel(0, 0), Ink());
    // For DrawScreen5 this pixel touches the first crossing, at x 31 and y 19, from the inside, so
    // a line two pixels thick would be caught.
    EXPECT_EQ(doc.Screen.Pixel(30, 18), Ink());
    for (uint8_t v : doc.ScreenMemory) ASSERT_EQ(v, 0xFF);
  }
}

}  // namespace
