// SPDX-License-Identifier: GPL-3.0-or-later
// Typeable-only dithering of a picture that covers the whole frame, and making a block of
// 100 untypeable bytes typeable, each against one MemRedraw of a busy screen.
#include <benchmark/benchmark.h>

#include <random>

#include "busy_screens.h"
#include "files/typeable_dither.h"
#include "keys/make_typeable.h"
#include "ratio_reporter.h"

namespace {

// Each operation is timed in its own loop and then divided by the time of BM_MemRedraw, registered
// here so that the unit comes from the same run. Inputs are built before the timed loops from
// constants or a fixed seed, so building them is not counted and runs stay comparable. The
// reporter receives the results as the benchmarks run, and main then asks it for ratios by
// benchmark name.
BENCHMARK(BM_MemRedraw);

// A photo-like 32 x 25 gray picture: a gradient with noise.
GrayPicture FramePicture() {
  GrayPicture p;
  p.width = p.result_width = 32;
  p.height = p.result_height = 25;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-40, 40);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Levels go in row by row, so x has to stay the inner loop. The gradient alone reaches 31 *
      // 8 + 24 * 2 = 296 in the last corner, and noise can take the first corner below 0, hence
      // the clamp.
      p.level.push_back(std::clamp(x * 8.0f + y * 2.0f + noise(rng), 0.0f, 255.0f));
    }
  }
  // Copied only once all 800 levels are in; alpha takes its length from them too.
  p.own = p.level;
  p.alpha.assign(p.level.size(), 1.0f);
  return p;
}

void TypeableOnly(benchmark::State& state, DitherMethod method) {
  const GrayPicture picture = FramePicture();
  const Settings settings;
  ImportSettings s;
  s.dither = method;
  s.typeable_only = true;
  MemoryImage memory{};
  memory[180] = 104;
  memory[181] = 152;
  memory[182] = 104;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DotsForPlacement(picture, s, memory, settings, kFrameMode, 65, 7).dots.data());
  }
}

void BM_TypeableOnlyFloydSteinberg(benchmark::State& state) {
  TypeableOnly(state, DitherMethod::kFloydSteinberg);
}
BENCHMARK(BM_TypeableOnlyFloydSteinberg);

void BM_TypeableOnlyBayer4(benchmark::State& state) { TypeableOnly(state, DitherMethod::kBayer4); }
BENCHMARK(BM_TypeableOnlyBayer4);

void BM_MakeTypeable100(benchmark::State& state) {
  const Settings settings;
  MemoryImage memory{};
  const uint8_t untypeable[] = {0xFF, 0x55, 0xAA, 0x80, 0x10};
  for (int i = 128; i < 228; ++i) memory[static_cast<size_t>(i)] = untypeable[i % 5];
  // Written after the loop so that they replace three of its 100 bytes (128 to 227), leaving the
  // 97 that the printed label counts.
  memory[180] = 104;
  memory[181] = 152;
  memory[182] = 104;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MakeTypeable(memory, settings).memory.data());
  }
}
BENCHMARK(BM_MakeTypeable100);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (time per call):\n");
  // These names must match the registered functions' names exactly, so renaming a benchmark means
  // changing its string here.
  reporter.PrintRatio("typeable-only Floyd-Steinberg, full frame / MemRedraw",
                      "BM_TypeableOnlyFloydSteinberg", "BM_MemRedraw");
  reporter.PrintRatio("typeable-only Bayer 4 x 4, full frame / MemRedraw", "BM_TypeableOnlyBayer4",
                      "BM_MemRedraw");
  reporter.PrintRatio("make-typeable, 97 untypeable bytes / MemRedraw", "BM_MakeTypeable100",
                      "BM_MemRedraw");
  benchmark::Shutdown();
  return 0;
}
