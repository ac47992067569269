// SPDX-License-Identifier: GPL-3.0-or-later
// The tracing picture's layer: its size and place on the 384 x 124 canvas, and its mixing
// under the dots, which leaves every dot, outline and mark as it is.
#include "screen/tracing_layer.h"

#include <gtest/gtest.h>

#include "settings/settings.h"

namespace {

bool Opaque(const QImage& layer, int x, int y) { return qAlpha(layer.pixel(x, y)) == 255; }
bool Clear(const QImage& layer, int x, int y) { return qAlpha(layer.pixel(x, y)) == 0; }

TEST(TracingLayer, SizedCentredAndMovedByDots) {
  QImage picture(2, 1, QImage::Format_RGB32);  // twice as wide as high
  picture.fill(Qt::black);
  // Fitted: 248 x 124, from x 68 to 315.
  QImage layer = TracingLayer(picture, TracingFit::kScreen, QPoint());
  ASSERT_EQ(layer.size(), QSize(384, 124));
  EXPECT_TRUE(Clear(layer, 66, 60));
  EXPECT_TRUE(Opaque(layer, 69, 0));
  EXPECT_TRUE(Opaque(layer, 314, 123));
  EXPECT_TRUE(Clear(layer, 317, 60));
  // One pixel a dot: 8 x 4 canvas pixels at (188, 60); moved 1 dot right and 2 up.
  layer = TracingLayer(picture, TracingFit::kOriginal, QPoint(1, -2));
  EXPECT_TRUE(Opaque(layer, 192, 52));
  EXPECT_TRUE(Opaque(layer, 199, 55));
  EXPECT_TRUE(Clear(layer, 191, 52));
  EXPECT_TRUE(Clear(layer, 192, 56));
  // Filling covers the whole screen.
  layer = TracingLayer(picture, TracingFit::kFill, QPoint());
  EXPECT_TRUE(Opaque(layer, 0, 0));
  EXPECT_TRUE(Opaque(layer, 383, 123));
  EXPECT_TRUE(TracingLayer(QImage(), TracingFit::kScreen, QPoint()).isNull());
}

TEST(TracingLayer, MixesUnderTheBackgroundOnly) {
  const QRgb back = qRgb(180, 205, 163);
  QImage canvas(384, 124, QImage::Format_RGB32);
  canvas.fill(back);
  canvas.setPixel(10, 10, qRgb(75, 50, 92));  // a dot
  QImage layer(384, 124, QImage::Format_ARGB32);
  layer.fill(Qt::black);
  layer.setPixel(20, 20, qRgba(0, 0, 0, 0));  // no picture here
  struct Case {
    int opacity;
    QRgb expected;
  };
  // (b * (100 - o) + l * o) / 100, rounded half up
  const Case cases[] = {{50, qRgb(90, 103, 82)}, {95, qRgb(18, 21, 16)}};  // 95 % is 90 %
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opacity);
    QImage shown = canvas;
    BlendUnderDots(shown, layer, back, c.opacity);
    EXPECT_EQ(shown.pixel(0, 0), c.expected);
    EXPECT_EQ(shown.pixel(10, 10), qRgb(75, 50, 92)) << "the dot stays";
    EXPECT_EQ(shown.pixel(20, 20), back) << "where the picture is not";
  }
}

}  // namespace
