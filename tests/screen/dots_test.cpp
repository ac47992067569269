// SPDX-License-Identifier: GPL-3.0-or-later
// Dot addressing, the frame mapping and the refusals of the dot procedures.
#include "document/dots.h"

#include <gtest/gtest.h>

#include "support/document_fixture.h"

namespace {

class DotsTest : public DocumentTest {
 protected:
  // Start-up leaves the control characters in bytes 180 to 182. Memory is emptied here so that a
  // test can compare the whole image with the one bit it expects.
  void SetUp() override {
    doc.ScreenMemory.fill(0);
    settings.Mode = kFreeMode;
  }
};

// The bit is numbered inside its byte, with 7 for the leftmost dot. Dot (96, 31) is number 30 * 96
// + 95 = 2975 counted from zero, which gives byte 371, bit 0.
struct DotCase {
  int mode;
  bool third;
  int X, Y;
  int byte;  // -1: refused
  int bit;
};

// Refusal depends on the mode as well as the edges. With three control characters (24, 16) lies in
// byte 182 and mode 2 refuses it; with two it is drawn. Modes 0 and 1 accept even byte 180 here.
// CleanDot must then leave memory empty again.
TEST_F(DotsTest, DrawDotSetsTheAddressedBitOrNothing) {
  const DotCase cases[] = {
      {0, true, 1, 1, 0, 7},      {0, true, 9, 1, 1, 7},    {0, true, 96, 31, 371, 0},
      {0, true, 0, 5, -1, 0},     {0, true, 97, 5, -1, 0},  {0, true, 5, 32, -1, 0},
      {0, true, 1, 16, 180, 7},   {2, true, 24, 16, -1, 0}, {2, true, 25, 16, 183, 7},
      {2, false, 24, 16, 182, 0}, {1, true, 1, 16, 180, 7},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " (" << c.X << "," << c.Y << ")");
    doc.ScreenMemory.fill(0);
    settings.Mode = static_cast<DrawingMode>(c.mode);
    settings.UseThirdCtrlChar = c.third;
    ClearCanvasForTest();
    DrawDot(doc, c.X, c.Y);
    MemoryImage expected{};
    if (c.byte >= 0) expected[c.byte] = static_cast<uint8_t>(1 << c.bit);
    EXPECT_EQ(doc.ScreenMemory, expected);
    if (c.byte >= 0) {
      EXPECT_EQ(DotColour(c.X, c.Y), Ink());
      CleanDot(doc, c.X, c.Y);
      EXPECT_EQ(doc.ScreenMemory, MemoryImage{});
      EXPECT_EQ(DotColour(c.X, c.Y), Back());
    } else {
      EXPECT_FALSE(doc.Screen.HasDirty()) << "a refused dot paints nothing";
    }
  }
}

// The positions are those of the frame, not of memory: (65, 20) is stored at dot (33, 12), so byte
// 11 * 12 + 4 = 136, bit 7. Control characters are refused in mode 0 too, unlike with DrawDot.
TEST_F(DotsTest, DrawDotRSetsTheBitBehindTheFrameDot) {
  const DotCase cases[] = {
      {0, true, 65, 7, -1, 0},   {2, true, 65, 7, -1, 0},   {0, true, 65, 11, 128, 7},
      {0, true, 65, 20, 136, 7}, {0, true, 96, 31, 171, 0}, {0, false, 81, 7, 182, 7},
      {0, true, 81, 7, -1, 0},
  };
  for (const DotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.X << "," << c.Y << ")");
    doc.ScreenMemory.fill(0);
    settings.Mode = static_cast<DrawingMode>(c.mode);
    settings.UseThirdCtrlChar = c.third;
    DrawDotR(doc, c.X, c.Y);
    MemoryImage expected{};
    if (c.byte >= 0) expected[c.byte] = static_cast<uint8_t>(1 << c.bit);
    EXPECT_EQ(doc.ScreenMemory, expected);
    if (c.byte >= 0) {
      EXPECT_EQ(DotColour(c.X, c.Y), Ink()) << "painted at the frame position";
      CleanDotR(doc, c.X, c.Y);
      EXPECT_EQ(doc.ScreenMemory, MemoryImage{});
    }
  }
}

// The frame has 25 rows of 32 dots, as many as the 100 bytes of the block have bits. Getting each
// position back from its bit also proves that no two frame dots share a bit.
TEST_F(DotsTest, FrameMappingRoundTripsOverAllFrameDots) {
  int count = 0;
  for (int Y = 7; Y <= 31; ++Y) {
    for (int X = 65; X <= 96; ++X) {
      const int bit = FrameBit(X, Y);
      ASSERT_GE(bit, 1024);
      ASSERT_LE(bit, 1823);
      int ox = bit % 96 + 1;
      int oy = bit / 96 + 1;
      ASSERT_TRUE(BlockDotToFrame(ox, oy));
      EXPECT_EQ(ox, X);
      EXPECT_EQ(oy, Y);
      ++count;
    }
  }
  EXPECT_EQ(count, 800);
}

// Dot (70, 11) is in the block but already at its frame place, so it stays. Dot (64, 11) is bit
// 1023, one before the block, and is left alone.
TEST_F(DotsTest, DotRedirectType4MapsBlockDotsOnly) {
  const struct {
    int x, y, fx, fy;
  } cases[] = {{1, 16, 65, 7}, {40, 12, 72, 20}, {32, 15, 96, 31},
               {10, 5, 10, 5}, {70, 11, 70, 11}, {64, 11, 64, 11}};
  ClearCanvasForTest();
  for (const auto& c : cases) {
    int X = c.x, Y = c.y;
    DotRedirect(doc, X, Y, 4);
    EXPECT_EQ(X, c.fx) << c.x << "," << c.y;
    EXPECT_EQ(Y, c.fy) << c.x << "," << c.y;
  }
  EXPECT_FALSE(doc.Screen.HasDirty()) << "type 4 paints nothing";
}

TEST_F(DotsTest, DotRedirectPaintsInTheColourOfItsType) {
  const RgbColor colours[] = {Ink(), Back(), kMarkSetColor, kMarkClearColor};
  for (uint8_t type = 0; type < 4; ++type) {
    // The canvas starts in a colour of its own, so a dot left unpainted can be told from one
    // painted in the background colour.
    doc.Screen.Clear(Rgb(1, 2, 3));
    int X = 1, Y = 16;
    DotRedirect(doc, X, Y, type);
    EXPECT_EQ(X, 1);
    EXPECT_EQ(Y, 16);
    EXPECT_EQ(DotColour(65, 7), colours[type]);
    EXPECT_EQ(DotColour(1, 16), Rgb(1, 2, 3));
  }
  // Outside the block a dot is painted in ink at its own position.
  doc.Screen.Clear(Rgb(1, 2, 3));
  int X = 10, Y = 5;
  DotRedirect(doc, X, Y, 0);
  EXPECT_EQ(DotColour(10, 5), Ink());
  EXPECT_EQ(doc.ScreenMemory, MemoryImage{}) << "memory is never changed";
}

TEST_F(DotsTest, DotRedirectTypesAbove4MapInsideTheBlockAndPaintOutsideIt) {
  doc.Screen.Clear(Rgb(1, 2, 3));
  int X = 40, Y = 12;
  DotRedirect(doc, X, Y, 5);
  EXPECT_EQ(X, 72);
  EXPECT_EQ(Y, 20);
  EXPECT_EQ(DotColour(72, 20), Rgb(1, 2, 3));
  X = 10, Y = 5;
  DotRedirect(doc, X, Y, 5);
  EXPECT_EQ(X, 10);
  EXPECT_EQ(DotColour(10, 5), Ink());
}

}  // namespace
