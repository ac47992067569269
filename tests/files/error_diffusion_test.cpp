// SPDX-License-Identifier: GPL-3.0-or-later
// The error-diffusion kernels: their taps, and the dots and sums of the unrolled loops against
// a plain loop that adds every tap's share to the cell in memory, on pictures built in code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "picture/import_settings.h"
#include "picture/picture_dots.h"

namespace {

struct Kernel {
  DitherMethod method;
  const char* name;
  std::vector<DiffusionTap> taps;  // dx, dy, weight / divisor, row by row
};

// The kernels as they are usually printed.
const std::vector<Kernel>& Kernels() {
  static const std::vector<Kernel> kernels = {
      {DitherMethod::kFloydSteinberg,
       "floyd-steinberg",
       {{1, 0, 7.0f / 16}, {-1, 1, 3.0f / 16}, {0, 1, 5.0f / 16}, {1, 1, 1.0f / 16}}},
      {DitherMethod::kAtkinson,
       "atkinson",
       {{1, 0, 1.0f / 8},
        {2, 0, 1.0f / 8},
        {-1, 1, 1.0f / 8},
        {0, 1, 1.0f / 8},
        {1, 1, 1.0f / 8},
        {0, 2, 1.0f / 8}}},
      {DitherMethod::kJarvis,
       "jarvis",
       {{1, 0, 7.0f / 48},
        {2, 0, 5.0f / 48},
        {-2, 1, 3.0f / 48},
        {-1, 1, 5.0f / 48},
        {0, 1, 7.0f / 48},
        {1, 1, 5.0f / 48},
        {2, 1, 3.0f / 48},
        {-2, 2, 1.0f / 48},
        {-1, 2, 3.0f / 48},
        {0, 2, 5.0f / 48},
        {1, 2, 3.0f / 48},
        {2, 2, 1.0f / 48}}},
      {DitherMethod::kStucki,
       "stucki",
       {{1, 0, 8.0f / 42},
        {2, 0, 4.0f / 42},
        {-2, 1, 2.0f / 42},
        {-1, 1, 4.0f / 42},
        {0, 1, 8.0f / 42},
        {1, 1, 4.0f / 42},
        {2, 1, 2.0f / 42},
        {-2, 2, 1.0f / 42},
        {-1, 2, 2.0f / 42},
        {0, 2, 4.0f / 42},
        {1, 2, 2.0f / 42},
        {2, 2, 1.0f / 42}}},
      {DitherMethod::kSierra,
       "sierra",
       {{1, 0, 5.0f / 32},
        {2, 0, 3.0f / 32},
        {-2, 1, 2.0f / 32},
        {-1, 1, 4.0f / 32},
        {0, 1, 5.0f / 32},
        {1, 1, 4.0f / 32},
        {2, 1, 2.0f / 32},
        {-1, 2, 2.0f / 32},
        {0, 2, 3.0f / 32},
        {1, 2, 2.0f / 32}}},
  };
  return kernels;
}

// Cell by cell in scan order (odd rows backwards when serpentine), each tap's share added to
// its cell in place; shares falling outside the picture are dropped.
std::vector<uint8_t> PlainDiffusion(std::vector<float> v, int w, int h, float t,
                                    const std::vector<DiffusionTap>& taps, bool serpentine) {
  std::vector<uint8_t> dots(v.size(), 0);
  for (int y = 0; y < h; ++y) {
    const bool back = serpentine && y % 2 == 1;
    for (int k = 0; k < w; ++k) {
      const int x = back ? w - 1 - k : k;
      const float level = v[static_cast<size_t>(y * w + x)];
      const bool dot = level < t;
      dots[static_cast<size_t>(y * w + x)] = dot ? 1 : 0;
      const float error = dot ? level : level - 255.0f;
      for (const DiffusionTap& tap : taps) {
        const int tx = back ? x - tap.dx : x + tap.dx;
        const int ty = y + tap.dy;
        if (tx < 0 || tx >= w || ty >= h) continue;
        v[static_cast<size_t>(ty * w + tx)] += error * tap.part;
      }
    }
  }
  return dots;
}

TEST(ErrorDiffusion, KernelsHaveTheirUsualTaps) {
  for (const Kernel& kernel : Kernels()) {
    const std::vector<DiffusionTap> taps = DiffusionTaps(kernel.method);
    ASSERT_EQ(taps.size(), kernel.taps.size()) << kernel.name;
    for (size_t i = 0; i < taps.size(); ++i) {
      EXPECT_EQ(taps[i].dx, kernel.taps[i].dx) << kernel.name << " tap " << i;
      EXPECT_EQ(taps[i].dy, kernel.taps[i].dy) << kernel.name << " tap " << i;
      EXPECT_EQ(taps[i].part, kernel.taps[i].part) << kernel.name << " tap " << i;
    }
  }
  for (const DitherMethod other : {DitherMethod::kNone, DitherMethod::kBayer4,
                                   DitherMethod::kBlueNoise, DitherMethod::kRiemersma}) {
    EXPECT_TRUE(DiffusionTaps(other).empty());
  }
}

TEST(ErrorDiffusion, SameDotsAsAPlainLoopOverTheTaps) {
  // Sizes narrower and lower than the kernels, and the screen; noise, a ramp, and flat
  // areas of white and black whose errors are zero.
  const int sizes[][2] = {{1, 1}, {1, 6}, {6, 1}, {2, 2}, {3, 5}, {5, 3}, {7, 4}, {96, 31}};
  std::mt19937 rng(24);
  std::uniform_real_distribution<float> noise(0.0f, 255.0f);
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    std::vector<std::vector<float>> pictures(3);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        pictures[0].push_back(std::round(noise(rng)));
        pictures[1].push_back(255.0f * static_cast<float>(x + y) / static_cast<float>(w + h));
        pictures[2].push_back(x < w / 3 ? 0.0f : x < 2 * w / 3 ? 255.0f : 127.0f + y % 3);
      }
    }
    for (const Kernel& kernel : Kernels()) {
      for (size_t p = 0; p < pictures.size(); ++p) {
        for (const float t : {1.0f, 77.5f, 128.0f, 200.0f, 255.0f}) {
          for (const bool serpentine : {false, true}) {
            const DotMask mask = DitherLevels(pictures[p], w, h, t, kernel.method, serpentine);
            EXPECT_EQ(mask.dots, PlainDiffusion(pictures[p], w, h, t, kernel.taps, serpentine))
                << kernel.name << " " << w << " x " << h << " picture " << p << " threshold " << t
                << (serpentine ? " serpentine" : "");
          }
        }
      }
    }
  }
}

TEST(ErrorDiffusion, OneCellSpreadsOverEveryTap) {
  // The cell in the middle of a field of 5 x 3: each tap's share lands dx cells on, mirrored
  // on a backwards row.
  constexpr int kStride = 5;
  for (const Kernel& kernel : Kernels()) {
    for (const bool backwards : {false, true}) {
      std::vector<float> field(3 * kStride, 100.0f);
      std::vector<float> expected = field;
      for (const DiffusionTap& tap : kernel.taps) {
        const int x = 2 + (backwards ? -tap.dx : tap.dx);
        expected[static_cast<size_t>(tap.dy * kStride + x)] += -40.5f * tap.part;
      }
      ASSERT_TRUE(SpreadFromCell(kernel.method, backwards, field.data() + 2, kStride, -40.5f));
      EXPECT_EQ(field, expected) << kernel.name << (backwards ? " backwards" : "");
    }
  }
  float untouched = 3.0f;
  EXPECT_FALSE(SpreadFromCell(DitherMethod::kRiemersma, false, &untouched, 1, 1.0f));
  EXPECT_EQ(untouched, 3.0f);
}

TEST(ErrorDiffusion, EightCellsSpreadOnlyAroundThemselves) {
  // A row of eight cells whose values are chosen together, in a field of 12 x 3 with two
  // cells each side: their shares go to every tap outside the eight, the leftmost source
  // first.
  constexpr int kStride = 12;
  const std::array<float, 8> spread = {12.5f, -200.0f, 0.0f, 77.25f, -3.0f, 254.0f, -128.0f, 1.0f};
  for (const Kernel& kernel : Kernels()) {
    for (const bool backwards : {false, true}) {
      std::vector<float> field(3 * kStride);
      for (size_t i = 0; i < field.size(); ++i) field[i] = static_cast<float>(i % 7) * 31.0f;
      std::vector<float> expected = field;
      for (int d = 0; d < 8; ++d) {
        for (const DiffusionTap& tap : kernel.taps) {
          const int x = backwards ? d - tap.dx : d + tap.dx;
          if (tap.dy == 0 && x >= 0 && x < 8) continue;
          expected[static_cast<size_t>(tap.dy * kStride + 2 + x)] +=
              spread[static_cast<size_t>(d)] * tap.part;
        }
      }
      ASSERT_TRUE(SpreadAroundEight(kernel.method, backwards, field.data() + 2, kStride, spread));
      EXPECT_EQ(field, expected) << kernel.name << (backwards ? " backwards" : "");
    }
  }
  std::array<float, 8> none{};
  EXPECT_FALSE(SpreadAroundEight(DitherMethod::kBayer8, false, none.data(), 8, spread));
  EXPECT_EQ(none, (std::array<float, 8>{}));
}

}  // namespace
