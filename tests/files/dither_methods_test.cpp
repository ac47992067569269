// SPDX-License-Identifier: GPL-3.0-or-later
// The dithers beyond the classic kernels and matrices, on pictures built in code: blue noise,
// Riemersma along its Hilbert curve, direct binary search, and linear light for all of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <set>
#include <vector>

#include "picture/blue_noise.h"
#include "picture/direct_binary_search.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"
#include "picture/riemersma.h"

namespace {

GrayPicture Flat(int w, int h, float level, float alpha = 1.0f) {
  GrayPicture p;
  p.width = p.result_width = w;
  p.height = p.result_height = h;
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  p.alpha.assign(n, alpha);
  p.own.assign(n, level);
  p.level.assign(n, alpha * level + (1 - alpha) * 255.0f);
  return p;
}

double DotShare(const DotMask& m) {
  return static_cast<double>(std::count(m.dots.begin(), m.dots.end(), 1)) /
         static_cast<double>(m.dots.size());
}

ImportSettings With(DitherMethod method, bool linear = false) {
  ImportSettings s;
  s.dither = method;
  s.linear = linear;
  return s;
}

const DitherMethod kNewMethods[] = {DitherMethod::kBlueNoise, DitherMethod::kRiemersma,
                                    DitherMethod::kBest};

TEST(DitherMethods, FlatGraysGiveTheirDensity) {
  // Share of dots for a flat gray: 1 - level / 255 on sRGB numbers, and with linear light
  // 1 - the linear value (worked out from the sRGB curve by hand: 25 % gray, level 191.25,
  // is 52.1 % of white's light; 50 %, 127.5, is 21.4 %; 75 %, 63.75, is 5.1 %).
  struct Case {
    float level;
    double srgb_share;
    double linear_share;
  };
  const Case cases[] = {{229.5f, 0.10, 1 - 0.7913},
                        {191.25f, 0.25, 1 - 0.5210},
                        {127.5f, 0.50, 1 - 0.2140},
                        {63.75f, 0.75, 1 - 0.0513},
                        {25.5f, 0.90, 1 - 0.0100}};
  const DitherMethod methods[] = {DitherMethod::kFloydSteinberg, DitherMethod::kBlueNoise,
                                  DitherMethod::kRiemersma, DitherMethod::kBest};
  for (const DitherMethod method : methods) {
    for (const Case& c : cases) {
      const GrayPicture p = Flat(64, 64, c.level);
      SCOPED_TRACE(DitherName(method).toStdString() + " at " + std::to_string(c.level));
      EXPECT_NEAR(DotShare(ComputeDots(p, With(method))), c.srgb_share, 0.02);
      EXPECT_NEAR(DotShare(ComputeDots(p, With(method, true))), c.linear_share, 0.02);
    }
  }
}

TEST(DitherMethods, WhiteAndTransparentGiveNoDots) {
  const DitherMethod methods[] = {DitherMethod::kNone,      DitherMethod::kFloydSteinberg,
                                  DitherMethod::kAtkinson,  DitherMethod::kSierra,
                                  DitherMethod::kBlueNoise, DitherMethod::kRiemersma,
                                  DitherMethod::kBest};
  const GrayPicture pictures[] = {Flat(40, 20, 255.0f), Flat(40, 20, 0.0f, 0.0f)};
  for (const DitherMethod method : methods) {
    for (const bool linear : {false, true}) {
      for (const int threshold : {0, 128, 200, 255, -1}) {
        ImportSettings s = With(method, linear);
        s.threshold = std::max(threshold, 0);
        s.auto_threshold = threshold < 0;
        for (const GrayPicture& p : pictures) {
          SCOPED_TRACE(DitherName(method).toStdString() + " threshold " +
                       std::to_string(threshold) + (linear ? " linear" : ""));
          EXPECT_EQ(DotShare(ComputeDots(p, s)), 0.0);
        }
      }
    }
  }
}

TEST(BlueNoise, MapHoldsEveryRankOnce) {
  const auto& ranks = BlueNoiseRanks();
  std::set<int> seen(ranks.begin(), ranks.end());
  EXPECT_EQ(seen.size(), 4096u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 4095);
}

TEST(BlueNoise, TilesWithNoShorterPeriod) {
  for (const float level : {63.75f, 127.5f, 223.0f}) {
    const DotMask m = ComputeDots(Flat(128, 128, level), With(DitherMethod::kBlueNoise));
    const auto dot = [&m](int x, int y) { return m.At(x % 128, y % 128); };
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(dot(x, y), dot(x + 64, y));
        ASSERT_EQ(dot(x, y), dot(x, y + 64));
      }
    }
    // Any shift shorter than the tile, across or down, changes the pattern.
    for (int shift = 1; shift < 64; ++shift) {
      bool across = false, down = false;
      for (int y = 0; y < 64 && !(across && down); ++y) {
        for (int x = 0; x < 64; ++x) {
          across |= dot(x, y) != dot(x + shift, y);
          down |= dot(x, y) != dot(x, y + shift);
        }
      }
      EXPECT_TRUE(across && down) << "level " << level << " shift " << shift;
    }
  }
}

TEST(BlueNoise, SparseDotsStayApart) {
  // At one dot in eight, a void-and-cluster map puts no two dots side by side; a white-noise
  // pattern of that density would have about 500 such pairs in 64 x 64.
  const DotMask m = ComputeDots(Flat(64, 64, 223.0f), With(DitherMethod::kBlueNoise));
  int touching = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if (!m.At(x, y)) continue;
      touching += m.At((x + 1) % 64, y) + m.At(x, (y + 1) % 64);
    }
  }
  EXPECT_EQ(touching, 0);
}

TEST(Riemersma, CurveVisitsEveryCellOnce) {
  const std::pair<int, int> sizes[] = {{1, 1}, {5, 3}, {32, 25}, {96, 31}, {64, 64}, {3, 70}};
  for (const auto& [w, h] : sizes) {
    const std::vector<int> order = HilbertOrder(w, h);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(static_cast<size_t>(w * h));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    EXPECT_EQ(sorted, all) << w << " x " << h;
  }
  // On a power-of-two square every step goes to a neighbouring cell.
  const std::vector<int> square = HilbertOrder(16, 16);
  for (size_t i = 1; i < square.size(); ++i) {
    const int dx = std::abs(square[i] % 16 - square[i - 1] % 16);
    const int dy = std::abs(square[i] / 16 - square[i - 1] / 16);
    ASSERT_EQ(dx + dy, 1) << "step " << i;
  }
}

// On 2 x 2 the curve runs (0,0), (0,1), (1,1), (1,0). The first two cells form a group: the
// first passes no error on, the group is decided once at the second, and what the decision
// returns is what goes on to the last two cells.
TEST(Riemersma, AGroupIsDecidedOnceAtItsLastCell) {
  const std::vector<float> levels = {200, 80, 200, 80};
  RiemersmaGroups groups;
  groups.place = {0, -1, 1, -1};
  groups.count = 1;
  int calls = 0;
  const RiemersmaDecide decide = [&](int group, const std::array<float, 8>& values, float own,
                                     std::vector<uint8_t>& dots) {
    ++calls;
    EXPECT_EQ(group, 0);
    // Nothing is carried to the group's cells: the first passed no error on.
    EXPECT_EQ(values, (std::array<float, 8>{200, 200, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(own, -55.0f);  // 200 left white
    dots[0] = dots[2] = 1;
    return 455.0f;  // both cells dark: 400 passed on in all
  };
  // 400 carried lifts (1,1) to about 151, no dot; its error of about -104 and the 400 leave
  // (1,0) at about 121, a dot. Passing on -55 instead would have made (1,1) a dot.
  EXPECT_EQ(RiemersmaDots(levels, 2, 2, 128, groups, decide), (std::vector<uint8_t>{1, 1, 1, 0}));
  EXPECT_EQ(calls, 1);
}

// A soft disc on a gradient, 40 x 24: something for the search to improve.
std::vector<float> DiscOnGradient() {
  std::vector<float> levels(40 * 24);
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 40; ++x) {
      const double r = std::hypot(x - 22.0, y - 11.0);
      const double disc = std::clamp((r - 6.0) / 3.0, 0.0, 1.0);
      levels[static_cast<size_t>(y * 40 + x)] =
          static_cast<float>((40 + 5 * x) * disc + 30 * (1 - disc));
    }
  }
  return levels;
}

DbsProblem ProblemFor(const std::vector<float>& levels, int w, int h) {
  DbsProblem p;
  p.width = w;
  p.height = h;
  for (const float v : levels) p.target.push_back(v / 255.0f);
  p.free.assign(levels.size(), 1);
  p.scored.assign(levels.size(), 1);
  return p;
}

TEST(DirectBinarySearch, NeverRaisesTheBlurredError) {
  const std::vector<float> levels = DiscOnGradient();
  struct Start {
    DitherMethod method;
    int byte_phase;
    uint8_t fill;
  };
  const Start starts[] = {{DitherMethod::kFloydSteinberg, -1, 0},
                          {DitherMethod::kNone, -1, 0},
                          {DitherMethod::kBayer4, 3, 0},
                          {DitherMethod::kFloydSteinberg, 0, 48},
                          {DitherMethod::kAtkinson, 5, 48}};
  for (const Start& start : starts) {
    DbsProblem problem = ProblemFor(levels, 40, 24);
    problem.byte_phase = start.byte_phase;
    problem.fill = start.fill;
    std::vector<uint8_t> dots = DitherLevels(levels, 40, 24, 128, start.method, false).dots;
    const double before = DbsError(problem, dots);
    DirectBinarySearch(problem, dots);
    const double after = DbsError(problem, dots);
    EXPECT_LT(after, before) << DitherName(start.method).toStdString();
    // Nothing is left to gain from one more toggle or swap.
    std::vector<uint8_t> again = dots;
    EXPECT_EQ(DirectBinarySearch(problem, again), 1);
    EXPECT_EQ(again, dots);
  }
}

TEST(DirectBinarySearch, KeepsCellsItMayNotChange) {
  const std::vector<float> levels = DiscOnGradient();
  DbsProblem problem = ProblemFor(levels, 40, 24);
  std::vector<uint8_t> dots = DitherLevels(levels, 40, 24, 128, DitherMethod::kNone, false).dots;
  for (int x = 0; x < 40; ++x) problem.free[static_cast<size_t>(10 * 40 + x)] = 0;
  const std::vector<uint8_t> start = dots;
  DirectBinarySearch(problem, dots);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(dots[static_cast<size_t>(10 * 40 + x)], start[static_cast<size_t>(10 * 40 + x)]);
  }
}

TEST(DirectBinarySearch, LeavesUnscoredCellsAlone) {
  // White wanted, a dot on every cell, column 2 free but not scored: the scored dots all go
  // (each one lowers the error), the unscored ones cost nothing and stay, and no swap moves one
  // of them onto a scored cell.
  const std::vector<float> white(8 * 4, 255.0f);
  for (const int phase : {-1, 0}) {
    DbsProblem problem = ProblemFor(white, 8, 4);
    problem.byte_phase = phase;
    for (int y = 0; y < 4; ++y) problem.scored[static_cast<size_t>(y * 8 + 2)] = 0;
    std::vector<uint8_t> dots(white.size(), 1);
    DirectBinarySearch(problem, dots);
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(dots[static_cast<size_t>(y * 8 + x)], x == 2 ? 1 : 0)
            << "phase " << phase << " at " << x << "," << y;
      }
    }
  }
}

int ByteAt(const std::vector<uint8_t>& dots, int w, int y, int first) {
  int v = 0;
  for (int k = 0; k < 8; ++k) {
    const int x = first + k;
    if (x >= 0 && x < w && dots[static_cast<size_t>(y * w + x)]) v |= 128 >> k;
  }
  return v;
}

TEST(DirectBinarySearch, StaysWithinTheAllowedBytes) {
  // Allowed: 0 and the bytes of at most three dots except 0x11; so solid black (0xFF) and
  // the checkerboards 0x55 / 0xAA that dithering makes are not.
  std::array<bool, 256> allowed{};
  for (int v = 0; v < 256; ++v) allowed[static_cast<size_t>(v)] = std::bitset<8>(v).count() <= 3;
  allowed[0x11] = false;
  const std::vector<float> levels = DiscOnGradient();
  for (const int phase : {0, 3}) {
    DbsProblem problem = ProblemFor(levels, 40, 24);
    problem.byte_phase = phase;
    problem.fill = 48;
    problem.allowed = &allowed;
    std::vector<uint8_t> dots =
        DitherLevels(levels, 40, 24, 128, DitherMethod::kFloydSteinberg, false).dots;
    int disallowed_before = 0;
    for (int y = 0; y < 24; ++y) {
      for (int first = -phase; first < 40; first += 8) {
        disallowed_before += !allowed[static_cast<size_t>(ByteAt(dots, 40, y, first))];
      }
    }
    ASSERT_GT(disallowed_before, 0);
    DirectBinarySearch(problem, dots);
    for (int y = 0; y < 24; ++y) {
      for (int first = -phase; first < 40; first += 8) {
        EXPECT_TRUE(allowed[static_cast<size_t>(ByteAt(dots, 40, y, first))])
            << "phase " << phase << " row " << y << " byte at " << first;
      }
    }
  }
}

TEST(DirectBinarySearch, ScoresTheFillOfEmptyBytes) {
  // White everywhere: an empty byte shows the fill's two dots (48 = 0x30), so one dot of its
  // own is lighter. Without a fill the empty bytes stay empty.
  const std::vector<float> white(16 * 4, 255.0f);
  for (const uint8_t fill : {uint8_t{0}, uint8_t{48}}) {
    DbsProblem problem = ProblemFor(white, 16, 4);
    problem.byte_phase = 0;
    problem.fill = fill;
    std::vector<uint8_t> dots(white.size(), 0);
    DirectBinarySearch(problem, dots);
    for (int y = 0; y < 4; ++y) {
      for (const int first : {0, 8}) {
        const int v = ByteAt(dots, 16, y, first);
        EXPECT_EQ(std::bitset<8>(v).count(), fill ? 1u : 0u) << "fill " << int{fill};
      }
    }
  }
}

TEST(DirectBinarySearch, BestBeatsItsFloydSteinbergStart) {
  const std::vector<float> levels = DiscOnGradient();
  const DbsProblem problem = ProblemFor(levels, 40, 24);
  const double floyd = DbsError(
      problem, DitherLevels(levels, 40, 24, 128, DitherMethod::kFloydSteinberg, false).dots);
  const double best =
      DbsError(problem, DitherLevels(levels, 40, 24, 128, DitherMethod::kBest, false).dots);
  EXPECT_LT(best, 0.8 * floyd);
}

TEST(DirectBinarySearch, StopsWhenAsked) {
  const std::vector<float> levels = DiscOnGradient();
  const DbsProblem problem = ProblemFor(levels, 40, 24);
  std::vector<uint8_t> dots = DitherLevels(levels, 40, 24, 128, DitherMethod::kNone, false).dots;
  const std::vector<uint8_t> start = dots;
  std::atomic<bool> stop{true};
  DbsControl control;
  control.stop = &stop;
  EXPECT_EQ(DirectBinarySearch(problem, dots, control), 0);
  EXPECT_EQ(dots, start);
  // Stopped after the first pass: progress heard once, fewer passes than a full run.
  stop = false;
  int heard = 0;
  control.progress = [&](int) {
    ++heard;
    stop = true;
  };
  EXPECT_EQ(DirectBinarySearch(problem, dots, control), 1);
  EXPECT_EQ(heard, 1);
  EXPECT_NE(dots, start);
}

}  // namespace
