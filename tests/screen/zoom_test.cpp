// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom steps, zoomed sizes and the fitted zoom.
#include "screen/zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomTest, StepsGoFromFourToThirtyTwoPixelsADot) {
  const struct {
    int zoom, direction, expected;
  } cases[] = {
      {1, 1, 2},   {2, 1, 3},   {3, 1, 4},  {4, 1, 6},  {6, 1, 8},  {8, 1, 8},  // in, to 32
      {8, -1, 6},  {6, -1, 4},  {4, -1, 3}, {2, -1, 1}, {1, -1, 1},             // out, to 4
      {5, 1, 6},   {5, -1, 4},  {7, 1, 8},  {7, -1, 6},  // from a fitted zoom between steps
      {12, 1, 12}, {12, -1, 8},                          // from a larger fitted zoom
      {3, 0, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StepZoom(c.zoom, c.direction), c.expected) << c.zoom << " " << c.direction;
  }
}

TEST(ZoomTest, EveryDotIsAWholeNumberOfDevicePixels) {
  const struct {
    int zoom;
    double ratio;
    int pixels;  // device pixels a dot
    int w, h;    // widget size in device-independent pixels
  } cases[] = {
      {1, 1.0, 4, 384, 124},   {2, 1.0, 8, 768, 248},  {3, 1.0, 12, 1152, 372},
      {4, 1.0, 16, 1536, 496}, {1, 2.0, 8, 384, 124},  {2, 2.0, 16, 768, 248},
      {1, 1.5, 6, 384, 124},   {1, 1.25, 5, 384, 124}, {2, 1.25, 10, 768, 248},
      {1, 1.75, 7, 384, 124},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.ratio);
    EXPECT_EQ(DevicePixelsPerDot(c.zoom, c.ratio), c.pixels);
    EXPECT_EQ(ZoomedCanvasSize(c.zoom, c.ratio), QSize(c.w, c.h));
  }
}

TEST(ZoomTest, FitTakesTheLargestWholeZoomThatFits) {
  const struct {
    int w, h;
    int expected;
  } cases[] = {
      {384, 124, 1},
      {767, 1000, 1},
      {768, 248, 2},
      {768, 247, 1},
      {1200, 400, 3},
      {100, 50, 1},  // never below 1
      {20000, 20000, kZoomFitMax},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitZoom(QSize(c.w, c.h), 1.0), c.expected) << c.w << "x" << c.h;
  }
  EXPECT_EQ(FitZoom(QSize(768, 248), 2.0), 2) << "16 device pixels a dot at ratio 2";
}

}  // namespace
