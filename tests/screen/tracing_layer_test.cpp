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

TEST(TracingLayer, ScaledByAPercentageOfOnePixelADot) {
  QImage wide(10, 4, QImage::Format_RGB32);
  wide.fill(Qt::black);
  QImage one(1, 1, QImage::Format_RGB32);
  one.fill(Qt::black);
  struct Case {
    const QImage* picture;
    int percent;
    int left, right, top, bottom;  // the opaque canvas pixels
  };
  const Case cases[] = {
      {&wide, 50, 182, 201, 58, 65},   // 5 x 2 dots: 20 x 8 pixels
      {&wide, 250, 142, 241, 42, 81},  // 25 x 10 dots: 100 x 40 pixels
      {&one, 1000, 172, 211, 42, 81},  // 10 x 10 dots
      {&one, 5000, 172, 211, 42, 81},  // at most 1000 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    const QImage layer = TracingLayer(*c.picture, TracingFit::kScale, QPoint(), c.percent);
    EXPECT_TRUE(Opaque(layer, c.left, c.top));
    EXPECT_TRUE(Opaque(layer, c.right, c.bottom));
    EXPECT_TRUE(Clear(layer, c.left - 1, c.top));
    EXPECT_TRUE(Clear(layer, c.right + 1, c.bottom));
    EXPECT_TRUE(Clear(layer, c.left, c.top - 1));
    EXPECT_TRUE(Clear(layer, c.right, c.bottom + 1));
  }
  // Moved by dots as the other sizes are: 3 dots left, 2 down.
  const QImage moved = TracingLayer(wide, TracingFit::kScale, QPoint(-3, 2), 50);
  EXPECT_TRUE(Opaque(moved, 170, 66));
  EXPECT_TRUE(Clear(moved, 169, 66));
}

TEST(TracingLayer, ADragMovesByTheNearestWholeDots) {
  struct Case {
    QPointF from, to;
    QPoint expected;  // from a grab at offset (2, -1)
  };
  const Case cases[] = {
      {{100, 40}, {100, 40}, {2, -1}},      // not moved
      {{100, 40}, {101.9, 41.9}, {2, -1}},  // under half a dot
      {{100, 40}, {102, 38}, {3, -2}},      // half a dot rounds away from zero
      {{100, 40}, {60, 52.5}, {-8, 2}},     // ten dots left, three down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DraggedOffset(QPoint(2, -1), c.from, c.to), c.expected)
        << c.to.x() << "," << c.to.y();
  }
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
