// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay painted over a canvas: every piece where it lies, a later piece over an earlier
// one, nothing outside the clip, whether its pieces are filled one by one or laid into one
// image first.
#include "screen/canvas_overlay.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

// `overlay` painted over a white canvas within `clip`.
QImage PaintedOver(const CanvasOverlay& overlay, const QRect& clip) {
  QImage canvas(384, 124, QImage::Format_RGB32);
  canvas.fill(kWhite);
  QPainter painter(&canvas);
  overlay.Paint(painter, clip);
  return canvas;
}

TEST(CanvasOverlay, PaintsEachPieceWhereItLiesAndOnlyInTheClip) {
  // Dots 1, 3, ..., 2n-1 of row 3 (canvas x 0-3, 8-11, ..., y 8-11) in black, then a red line
  // across y 9 from x 2 to 13. With 10 dots there are enough pieces to lay them into one
  // image; with 2, each is filled.
  struct Case {
    int dots;
    QRect clip;
    QPoint at;
    QRgb expected;
  };
  const QRect all(0, 0, 384, 124);
  const QRect left(0, 0, 10, 12);
  const Case cases[] = {
      {10, all, {1, 9}, kBlack},                                 // dot 1 left of the line
      {10, all, {2, 9}, kRed},                                   // the line over dot 1
      {10, all, {5, 9}, kRed},                                   // the line between dots
      {10, all, {13, 9}, kRed},                                  // its last pixel
      {10, all, {14, 9}, kWhite},                                // past it, no dot 4
      {10, all, {9, 10}, kBlack},                                // dot 3 below the line
      {10, all, {5, 10}, kWhite},                                // between dots
      {10, all, {75, 11}, kBlack},                               // dot 19's last pixel
      {10, all, {76, 11}, kWhite},                               // past it
      {10, all, {1, 7}, kWhite},                                 // above row 3
      {10, left, {9, 10}, kBlack}, {10, left, {13, 9}, kWhite},  // outside the clip
      {10, left, {16, 8}, kWhite}, {2, all, {2, 9}, kRed},      {2, all, {5, 10}, kWhite},
      {2, all, {9, 11}, kBlack},   {2, left, {13, 9}, kWhite},
  };
  for (const Case& c : cases) {
    CanvasOverlay overlay;
    for (int k = 0; k < c.dots; ++k) overlay.PaintDot(2 * k + 1, 3, kBlack);
    overlay.FillRect(kRed, 2, 9, 13, 9);
    EXPECT_EQ(PaintedOver(overlay, c.clip).pixel(c.at), c.expected)
        << c.dots << " dots, x " << c.at.x() << " y " << c.at.y() << " clip width "
        << c.clip.width();
  }
}

TEST(CanvasOverlay, ASeeThroughPieceLetsTheCanvasShow) {
  CanvasOverlay overlay;
  for (int k = 0; k < 10; ++k) overlay.PaintDot(2 * k + 1, 3, kBlack);
  overlay.FillRect(qRgba(255, 0, 0, 128), 0, 8, 3, 11);  // over dot 1
  overlay.FillRect(qRgba(255, 0, 0, 128), 4, 8, 7, 11);  // over white
  const QImage painted = PaintedOver(overlay, QRect(0, 0, 384, 124));
  // Red half over black, red half over white: both reds, neither pure, the second lighter.
  const QRgb over_black = painted.pixel(1, 9);
  const QRgb over_white = painted.pixel(5, 9);
  EXPECT_GT(qRed(over_black), 100);
  EXPECT_LT(qRed(over_black), 160);
  EXPECT_EQ(qGreen(over_black), 0);
  EXPECT_EQ(qRed(over_white), 255);
  EXPECT_GT(qGreen(over_white), 100);
  EXPECT_LT(qGreen(over_white), 160);
}

}  // namespace
