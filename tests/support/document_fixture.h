// A started-up Document on a fake platform, and helpers to read canvas pixels and dots.
#pragma once

#include <gtest/gtest.h>

#include "app/document.h"
#include "app/startup.h"
#include "support/fake_platform.h"

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : doc(settings, platform) { StartUp(doc); }

  // Colour of the top-left pixel of dot (X, Y), checking the whole 4 x 4 block is uniform.
  RgbColor DotColour(int X, int Y) const {
    const RgbColor c = doc.Screen.Pixel(4 * X - 4, 4 * Y - 4);
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 4; ++dx)
        EXPECT_EQ(doc.Screen.Pixel(4 * X - 4 + dx, 4 * Y - 4 + dy), c) << X << "," << Y;
    return c;
  }
  void ClearCanvasForTest() {
    doc.Screen.Clear(settings.BackColor);
    doc.Screen.TakeDirty();
  }
  bool Bit(int X, int Y) const { return GetBit(doc.ScreenMemory, DotBit(X, Y)); }
  RgbColor Ink() const { return settings.DotColor; }
  RgbColor Back() const { return settings.BackColor; }

  Settings settings;
  FakePlatform platform;
  Document doc;
};
