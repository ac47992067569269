// SPDX-License-Identifier: GPL-3.0-or-later
// The start a fitted picture gets from its content, on pictures built in code.
#include "picture/import_start.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "files/gray_cells.h"
#include "picture/dot_scores.h"
#include "picture/picture_dots.h"

namespace {

GrayPicture Cells(int w, int h, const std::function<float(int, int)>& level) {
  return test_pictures::GrayCells(w, h, level);
}

TEST(ContentStart, FewGrayLevelsThresholdAPhotoDithersInLinearLight) {
  std::mt19937 rng(3);
  std::normal_distribution<float> noise(0, 12);
  struct Case {
    std::string name;
    GrayPicture picture;
    bool few;
    bool automatic;  // the automatic threshold rather than 128
    DitherMethod dither;
  };
  const Case cases[] = {
      // Black strokes on white with a gray edge here and there, as shrunk text looks. With
      // the brightness of 10 % the edges are 145.5: the automatic threshold (147) would make
      // them dots, farther from their level than white is, so 128 stays.
      {"two levels",
       Cells(32, 25,
             [](int x, int y) {
               return x % 6 == 2 ? 0.0f : (x % 6 == 3 && y % 4 == 0 ? 120.0f : 255.0f);
             }),
       true, false, DitherMethod::kNone},
      // A logo of three flat colours: the automatic threshold (56 after the brightness) sets
      // the same dots as 128.
      {"three colours",
       Cells(32, 25, [](int x, int y) { return x < 10 ? 30.0f : (y < 12 ? 150.0f : 250.0f); }),
       true, true, DitherMethod::kNone},
      // A shaded photo: a gradient, a soft disc and noise.
      {"photo",
       Cells(32, 25,
             [&](int x, int y) {
               const float disc = std::hypot(x - 16.0f, y - 12.0f) < 7 ? -60.0f : 0.0f;
               return std::clamp(60.0f + 5.5f * x + disc + noise(rng), 0.0f, 255.0f);
             }),
       false, false, DitherMethod::kFloydSteinberg},
      // Speckled dark and light halves: gray levels spread over six bands, but thresholded
      // they are near perfect, while dithering puts dots into the light half.
      {"speckled halves",
       Cells(32, 25,
             [](int x, int y) {
               return x < 16 ? static_cast<float>((x * 7 + y * 13) % 48)
                             : static_cast<float>(208 + (x * 5 + y * 11) % 48);
             }),
       false, false, DitherMethod::kNone},
  };
  ImportSettings fitted;
  fitted.fit = FitMode::kArea;
  fitted.brightness = 10;
  fitted.dither = DitherMethod::kAtkinson;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FewGrayLevels(c.picture), c.few);
    const ImportSettings s = ContentStart(c.picture, fitted);
    EXPECT_EQ(s.fit, FitMode::kArea);
    EXPECT_EQ(s.brightness, 10);
    EXPECT_EQ(s.auto_threshold, c.automatic);
    EXPECT_EQ(s.threshold, 128);
    EXPECT_EQ(s.keep_lines, c.few);
    EXPECT_EQ(s.dither, c.dither);
    EXPECT_EQ(s.linear, c.dither != DitherMethod::kNone);
    // Linear light lightened at most by the last step.
    EXPECT_GE(s.gamma, 1.0);
    EXPECT_LE(s.gamma, c.dither != DitherMethod::kNone ? 1.75 : 1.0);
  }
}

// `image` reduced with `s` for the single-loop mode.
GrayPicture Reduce(const QImage& image, const ImportSettings& s) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  PictureReducer reducer(PlanReduction(argb.width(), argb.height(), s, kSingleLoopMode));
  for (int y = 0; y < argb.height(); ++y) {
    if (reducer.NeedsRow(y))
      reducer.AddRow(y, reinterpret_cast<const QRgb*>(argb.constScanLine(y)));
  }
  return reducer.Finish();
}

// A horse-like silhouette, black on white with smooth edges: a body, four legs `leg` pixels
// wide, a neck, a head and a tail.
QImage Silhouette(int width, int leg, int body) {
  QImage image(width, 330, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRectF(90, 110, 200, body));
  for (const int x : {110, 145, 235, 265}) painter.drawRect(QRectF(x, 170, leg, 140));
  QPainterPath neck;
  neck.moveTo(240, 130);
  neck.lineTo(280, 120);
  neck.lineTo(330, 40);
  neck.lineTo(300, 30);
  painter.drawPath(neck);
  painter.drawEllipse(QRectF(290, 20, 90, 40));
  QPainterPath tail;
  tail.moveTo(95, 140);
  tail.lineTo(100, 150);
  tail.lineTo(40, 260);
  tail.lineTo(30, 255);
  painter.drawPath(tail);
  return image;
}

TEST(ContentStart, NeverScoresBelowThePlainThresholdOnItsOwnReduction) {
  // Shrunk to 9 rows the silhouettes have too many gray edge cells to count as few levels.
  // Averaged in linear light their edges come out lighter: weighed on the plain average,
  // Floyd-Steinberg in linear light looked better than threshold 128, but on the reduction
  // it really gets it scored worse by every measure.
  struct Case {
    std::string name;
    QImage image;
  };
  const Case cases[] = {
      {"narrow, thin legs, slim body", Silhouette(300, 6, 60)},
      {"wide, thin legs, deep body", Silhouette(400, 6, 120)},
      {"narrow, thick legs", Silhouette(300, 14, 90)},
  };
  ImportSettings fitted;
  fitted.fit = FitMode::kArea;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto reduce = [&c](const ImportSettings& s) { return Reduce(c.image, s); };
    const GrayPicture plain = reduce(fitted);
    ImportSettings in_linear_light = fitted;
    in_linear_light.linear = true;
    const std::vector<float> wanted = DitherInputLevels(plain, fitted);
    const std::vector<float> wanted_linear = DitherInputLevels(reduce(in_linear_light), fitted);
    const auto score = [&](const ImportSettings& s) {
      return ScoreDots(ComputeDots(reduce(s), s).dots, wanted, wanted_linear, plain.width,
                       plain.height);
    };
    EXPECT_FALSE(FewGrayLevels(plain));
    const DotScores threshold = score(fitted);
    const DotScores start = score(ContentStart(plain, fitted, reduce));
    EXPECT_LE(start.mse_srgb, threshold.mse_srgb);
    EXPECT_LE(start.mse_linear, threshold.mse_linear);
    EXPECT_GE(start.ssim, threshold.ssim);
  }
}

TEST(ScoreDots, BlurredErrorAndSimilarity) {
  // 9 x 9 white cells. All white: no error. One dot in the middle: its error of 255 (1 in
  // linear light) blurred by a Gaussian of sigma 1 keeps 255² times (sum of the kernel's
  // squares)², about (1 / (2 sqrt(pi)))² = 0.0796, spread over 81 cells: 63.9.
  const std::vector<float> white(81, 255.0f);
  std::vector<uint8_t> dots(81, 0);
  DotScores s = ScoreDots(dots, white, 9, 9);
  EXPECT_DOUBLE_EQ(s.mse_srgb, 0);
  EXPECT_DOUBLE_EQ(s.mse_linear, 0);
  EXPECT_NEAR(s.ssim, 1.0, 1e-12);
  dots[40] = 1;
  s = ScoreDots(dots, white, 9, 9);
  EXPECT_NEAR(s.mse_srgb, 63.9, 0.1);
  EXPECT_NEAR(s.mse_linear, 63.9 / 65025, 0.1 / 65025);
  EXPECT_LT(s.ssim, 1.0);
  // A flat 50 % gray in a checkerboard against the same in solid dots: the checkerboard's
  // blurred error is far smaller.
  const std::vector<float> gray(81, 127.5f);
  std::vector<uint8_t> board(81), solid(81, 1);
  for (int i = 0; i < 81; ++i) board[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 2);
  EXPECT_LT(ScoreDots(board, gray, 9, 9).mse_srgb, ScoreDots(solid, gray, 9, 9).mse_srgb / 4);
}

}  // namespace
