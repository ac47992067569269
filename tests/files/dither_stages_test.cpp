// SPDX-License-Identifier: GPL-3.0-or-later
// The dithering's kept stages, on pictures built in code: Floyd-Steinberg's shares cell by
// cell, and the same dots from kept levels as from a fresh computation through any sequence
// of setting changes.
#include "picture/dither_stages.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"

namespace {

TEST(FloydSteinberg, EachShareGoesToItsOwnCell) {
  // Row 0: 60 is a dot (error 60), then 255 + 60 * 7/16 = 281.25 is not (error 26.25).
  // Below: cell 0 gets 60 * 5/16 + 26.25 * 3/16 = 23.671875, cell 1 60/16 + 26.25 * 5/16 =
  // 11.953125. Row 1 forwards: 105 + 23.67 = 128.67 is not a dot (error -126.33), then
  // 120 + 11.95 - 126.33 * 7/16 = 76.68 is. Backwards: 131.95 is not (error -123.05), then
  // 128.67 - 123.05 * 7/16 = 74.84 is. With the 3/16 and 1/16 shares swapped, row 1's first
  // cell would be 125.39, a dot.
  const std::vector<float> levels = {60, 255, 105, 120};
  struct Case {
    bool serpentine;
    std::vector<uint8_t> dots;
  };
  const Case cases[] = {{false, {1, 0, 0, 1}}, {true, {1, 0, 1, 0}}};
  for (const Case& c : cases) {
    EXPECT_EQ(DitherLevels(levels, 2, 2, 128, DitherMethod::kFloydSteinberg, c.serpentine).dots,
              c.dots)
        << "serpentine " << c.serpentine;
  }
  // One row and one column: no row below, no cell ahead.
  EXPECT_EQ(DitherLevels({100, 100, 100}, 3, 1, 128, DitherMethod::kFloydSteinberg, false).dots,
            (std::vector<uint8_t>{1, 0, 1}))
      << "100, 143.75, 51.33";
  EXPECT_EQ(DitherLevels({100, 100, 100}, 1, 3, 128, DitherMethod::kFloydSteinberg, false).dots,
            (std::vector<uint8_t>{1, 0, 1}))
      << "100, 131.25, 61.33";
}

// A 40 x 24 photo-like picture: shading, a dark disc, a transparent strip on the left and a
// half-transparent one at the bottom; `flip` mirrors the shading.
GrayPicture Photo(bool flip = false) {
  QImage image(40, 24, QImage::Format_ARGB32);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      const int u = flip ? 39 - x : x;
      int g = (u * 6 + y * 3 + (u * 7 + y * 13) % 17) % 256;
      if ((x - 25) * (x - 25) + (y - 10) * (y - 10) < 36) g = 30;
      const int a = x < 3 ? 0 : y > 20 ? 128 : 255;
      image.setPixel(x, y, qRgba(g, g, g, a));
    }
  }
  return GrayFromImage(image);
}

TEST(DitherStages, KeptLevelsGiveTheDotsOfAFreshComputation) {
  // Each step changes the settings of the one before, as the panel's controls do.
  struct Step {
    const char* what;
    void (*change)(ImportSettings&);
  };
  const Step steps[] = {
      {"Floyd-Steinberg", [](ImportSettings& s) { s.dither = DitherMethod::kFloydSteinberg; }},
      {"threshold", [](ImportSettings& s) { s.threshold = 90; }},
      {"linear light", [](ImportSettings& s) { s.linear = true; }},
      {"gamma", [](ImportSettings& s) { s.gamma = 1.5; }},
      {"threshold again", [](ImportSettings& s) { s.threshold = 170; }},
      {"serpentine", [](ImportSettings& s) { s.serpentine = true; }},
      {"sharpened", [](ImportSettings& s) { s.sharpen = 80; }},
      {"sharpened more", [](ImportSettings& s) { s.sharpen = 150; }},
      {"Jarvis", [](ImportSettings& s) { s.dither = DitherMethod::kJarvis; }},
      {"not sharpened", [](ImportSettings& s) { s.sharpen = 0; }},
      {"automatic threshold", [](ImportSettings& s) { s.auto_threshold = true; }},
      {"Bayer", [](ImportSettings& s) { s.dither = DitherMethod::kBayer4; }},
      {"brightness", [](ImportSettings& s) { s.brightness = 20; }},
      {"sRGB levels", [](ImportSettings& s) { s.linear = false; }},
      {"inverted", [](ImportSettings& s) { s.invert = true; }},
      {"Floyd-Steinberg again",
       [](ImportSettings& s) { s.dither = DitherMethod::kFloydSteinberg; }},
      {"sharpened again", [](ImportSettings& s) { s.sharpen = 80; }},
      {"contrast", [](ImportSettings& s) { s.contrast = -40; }},
      {"linear again", [](ImportSettings& s) { s.linear = true; }},
      {"plain tone",
       [](ImportSettings& s) {
         s.brightness = s.contrast = 0;
         s.gamma = 1.0;
         s.invert = false;
       }},
  };
  const GrayPicture picture = Photo();
  DitherStages stages;
  ImportSettings s;
  DotMask dots;
  for (const Step& step : steps) {
    step.change(s);
    stages.Dots(picture, s, dots);
    const DotMask fresh = ComputeDots(picture, s);
    EXPECT_EQ(dots.width, 40) << step.what;
    EXPECT_EQ(dots.height, 24) << step.what;
    EXPECT_EQ(dots.dots, fresh.dots) << step.what;
    EXPECT_EQ(stages.Tone(picture, s), ToneLevels(picture, s)) << step.what;
    EXPECT_EQ(stages.Levels(picture, s), DitherInputLevels(picture, s)) << step.what;
  }
  // Another picture of the same size, once the stages are told.
  const GrayPicture other = Photo(true);
  stages.Reset();
  stages.Dots(other, s, dots);
  EXPECT_EQ(dots.dots, ComputeDots(other, s).dots);
  EXPECT_NE(dots.dots, ComputeDots(picture, s).dots) << "the pictures differ";
}

TEST(DitherStages, AThresholdOrMethodChangeKeepsTheLevels) {
  const GrayPicture picture = Photo();
  ImportSettings s;
  s.dither = DitherMethod::kFloydSteinberg;
  s.linear = true;
  s.gamma = 1.3;
  s.sharpen = 60;
  DitherStages stages;
  DotMask dots;
  stages.Dots(picture, s, dots);
  const float* tone = stages.Tone(picture, s).data();
  const float* levels = stages.Levels(picture, s).data();
  const float* linear = stages.Linear(picture, s).data();
  for (const int threshold : {100, 101, 200}) {
    s.threshold = threshold;
    stages.Dots(picture, s, dots);
  }
  s.dither = DitherMethod::kAtkinson;
  s.serpentine = true;
  stages.Dots(picture, s, dots);
  EXPECT_EQ(stages.Tone(picture, s).data(), tone);
  EXPECT_EQ(stages.Levels(picture, s).data(), levels);
  EXPECT_EQ(stages.Linear(picture, s).data(), linear);
}

}  // namespace
