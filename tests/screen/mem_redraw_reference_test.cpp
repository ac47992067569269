// SPDX-License-Identifier: GPL-3.0-or-later
// The fast full repaint gives exactly the pixels of clearing the canvas and painting each set
// dot on its own.
#include <gtest/gtest.h>

#include <random>

#include "document/canvas_render.h"
#include "document/dots.h"
#include "support/document_fixture.h"

namespace {

class MemRedrawReferenceTest : public DocumentTest {
 protected:
  // Clear, then one PaintDot (or DotRedirect in mode 1 with FillChr 0) per set dot.
  QImage Reference(uint8_t fill) {
    ClearCanvas(doc);
    const bool redirect = fill == 0 && settings.Mode == 1;
    for (int b = 0; b < kMemorySize; ++b) {
      const uint8_t v = doc.ScreenMemory[b] ? doc.ScreenMemory[b] : fill;
      for (int n = 7; n >= 0; --n) {
        if (!((v >> n) & 1)) continue;
        int X = (b % 12) * 8 + 8 - n;
        int Y = b / 12 + 1;
        if (redirect) {
          DotRedirect(doc, X, Y, 0);
        } else {
          PaintDot(doc, X, Y, settings.DotColor);
        }
      }
    }
    return doc.Screen.Image().copy();
  }
};

TEST_F(MemRedrawReferenceTest, MatchesDotByDotPaintingOnRandomScreens) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> byte(0, 255);
  std::bernoulli_distribution zero(0.3);
  for (int mode : {0, 1, 2, 4}) {
    for (uint8_t fill : {0, 48, 255}) {
      settings.Mode = static_cast<DrawingMode>(mode);
      for (uint8_t& v : doc.ScreenMemory) v = zero(rng) ? 0 : static_cast<uint8_t>(byte(rng));
      const QImage expected = Reference(fill);
      MemRedraw(doc, fill);
      EXPECT_EQ(doc.Screen.Image(), expected) << "mode " << mode << " fill " << int(fill);
    }
  }
}

}  // namespace
