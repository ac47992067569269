// SPDX-License-Identifier: GPL-3.0-or-later
// A started-up Document on a fake platform, and helpers to read canvas pixels and dots.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document/document.h"
#include "editing/startup.h"
#include "support/fake_platform.h"

// The bytes in which two memory images differ, as "byte 133: 64, expected 0; ...", or "".
inline std::string MemoryDiff(const MemoryImage& actual, const MemoryImage& expected) {
  std::string out;
  for (int i = 0; i < kMemorySize; ++i) {
    if (actual[i] == expected[i]) continue;
    out += "byte " + std::to_string(i) + ": " + std::to_string(actual[i]) + ", expected " +
           std::to_string(expected[i]) + "; ";
  }
  return out;
}

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : doc(settings, platform) { StartUp(doc); }

  // Starts the same document afresh, controls included, as a new window would.
  void Restart() {
    doc.controls = MainControls();
    doc.previewing = false;
    doc.drag = ToolDrag();
    doc.TextGrid.Clear();
    doc.CursorCol = doc.CursorRow = 0;
    StartUp(doc);
  }

  // Colour of the top-left pixel of dot (X, Y), checking the whole 4 x 4 block is uniform.
  RgbColor DotColour(int X, int Y) const {
    const RgbColor c = doc.Screen.Pixel(4 * X - 4, 4 * Y - 4);
    for (int dy = 0; dy < 4; ++dy)
      for (int dx = 0; dx < 4; ++dx)
        EXPECT_EQ(doc.Screen.Pixel(4 * X - 4 + dx, 4 * Y - 4 + dy), c) << X << "," << Y;
    return c;
  }
  // Colour inside dot (X, Y), clear of the outlines and grid lines that run along dot edges.
  RgbColor DotInside(int X, int Y) const { return doc.Screen.Pixel(4 * X - 3, 4 * Y - 3); }
  void ClearCanvasForTest() {
    doc.Screen.Clear(settings.BackColor);
    doc.Screen.TakeDirty();
  }
  // Canvas pixels in the dark red and pink of untypeable bytes.
  int MarkedPixels() const {
    int n = 0;
    for (int y = 0; y < doc.Screen.Height(); ++y) {
      for (int x = 0; x < doc.Screen.Width(); ++x) {
        const RgbColor p = doc.Screen.Pixel(x, y);
        n += p == kMarkSetColor || p == kMarkClearColor;
      }
    }
    return n;
  }
  bool Bit(int X, int Y) const { return GetBit(doc.ScreenMemory, DotBit(X, Y)); }
  RgbColor Ink() const { return settings.DotColor; }
  RgbColor Back() const { return settings.BackColor; }

  Settings settings;
  FakePlatform platform;
  Document doc;
};
