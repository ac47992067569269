// SPDX-License-Identifier: GPL-3.0-or-later
// The start a fitted picture gets from its content, on pictures built in code.
#include "picture/import_start.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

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
  };
  const Case cases[] = {
      // Black strokes on white with a gray edge here and there, as shrunk text looks.
      {"two levels",
       Cells(32, 25,
             [](int x, int y) {
               return x % 6 == 2 ? 0.0f : (x % 6 == 3 && y % 4 == 0 ? 120.0f : 255.0f);
             }),
       true},
      // A logo of three flat colours.
      {"three colours",
       Cells(32, 25, [](int x, int y) { return x < 10 ? 30.0f : (y < 12 ? 150.0f : 250.0f); }),
       true},
      // A shaded photo: a gradient, a soft disc and noise.
      {"photo",
       Cells(32, 25,
             [&](int x, int y) {
               const float disc = std::hypot(x - 16.0f, y - 12.0f) < 7 ? -60.0f : 0.0f;
               return std::clamp(60.0f + 5.5f * x + disc + noise(rng), 0.0f, 255.0f);
             }),
       false},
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
    EXPECT_EQ(s.auto_threshold, c.few);
    EXPECT_EQ(s.keep_lines, c.few);
    EXPECT_EQ(s.linear, !c.few);
    EXPECT_EQ(s.dither, c.few ? DitherMethod::kNone : DitherMethod::kFloydSteinberg);
  }
}

}  // namespace
