// SPDX-License-Identifier: GPL-3.0-or-later
// The start a fitted picture gets from its content, on pictures built in code.
#include "picture/import_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "picture/dot_scores.h"

namespace {

GrayPicture Cells(int w, int h, const std::function<float(int, int)>& level) {
  GrayPicture p;
  p.width = p.result_width = w;
  p.height = p.result_height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.level.push_back(level(x, y));
  }
  p.own = p.level;
  p.alpha.assign(p.level.size(), 1.0f);
  return p;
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
