// SPDX-License-Identifier: GPL-3.0-or-later
// The import's dithers on a photo-like gray picture the size of the screen (96 x 31) and of
// the frame (32 x 25): the slow direct binary search ("best") against Floyd-Steinberg in the
// same run, and every method, in sRGB and in linear light, on the screen and typeable-only on
// the frame, against one MemRedraw; error diffusion in linear light in the frame, where it
// weighs the fill character of empty bytes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "busy_screens.h"
#include "files/typeable_dither.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "ratio_reporter.h"

namespace {

// Smooth shading, a dark disc, fine stripes and a thin line: what a fitted photo looks like.
GrayPicture PhotoLike(int w, int h) {
  GrayPicture p;
  p.width = p.result_width = w;
  p.height = p.result_height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double r = std::hypot(x - 0.6 * w, y - 0.5 * h);
      double v = 40 + 200.0 * x / w + 10 * std::sin(y * 0.9);
      if (r < 0.3 * h) v = 35 + 2 * r;
      if (x % 7 == 3 && y > h / 2) v *= 0.6;
      if (y == h / 3) v = 20;
      p.level.push_back(static_cast<float>(std::clamp(v, 0.0, 255.0)));
    }
  }
  p.own = p.level;
  p.alpha.assign(p.level.size(), 1.0f);
  return p;
}

const GrayPicture& Screen() {
  static const GrayPicture p = PhotoLike(96, 31);
  return p;
}
const GrayPicture& Frame() {
  static const GrayPicture p = PhotoLike(32, 25);
  return p;
}

void Dither(benchmark::State& state, const GrayPicture* picture, DitherMethod method, bool linear) {
  ImportSettings s;
  s.dither = method;
  s.linear = linear;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeDots(*picture, s).dots.data());
}

// Over the frame of the start mode, with a few bytes already set below it: typeable-only,
// or without it in linear light, where error diffusion weighs what the empty bytes show.
void DitherInTheFrame(benchmark::State& state, DitherMethod method, bool linear, bool typeable) {
  const Settings settings;
  ImportSettings s;
  s.dither = method;
  s.linear = linear;
  s.typeable_only = typeable;
  MemoryImage memory{};
  memory[180] = 104;
  memory[181] = 152;
  memory[182] = 104;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DotsForPlacement(Frame(), s, memory, settings, kFrameMode, 65, 7).dots.data());
  }
}

void DitherTypeableOnly(benchmark::State& state, DitherMethod method, bool linear) {
  DitherInTheFrame(state, method, linear, true);
}
void DitherAsShown(benchmark::State& state, DitherMethod method) {
  DitherInTheFrame(state, method, true, false);
}

const DitherMethod kDiffusion[] = {DitherMethod::kFloydSteinberg, DitherMethod::kAtkinson,
                                   DitherMethod::kJarvis, DitherMethod::kStucki,
                                   DitherMethod::kSierra};

const DitherMethod kMethods[] = {
    DitherMethod::kNone,      DitherMethod::kFloydSteinberg, DitherMethod::kAtkinson,
    DitherMethod::kJarvis,    DitherMethod::kStucki,         DitherMethod::kSierra,
    DitherMethod::kBayer2,    DitherMethod::kBayer4,         DitherMethod::kBayer8,
    DitherMethod::kBlueNoise, DitherMethod::kRiemersma,      DitherMethod::kBest};

std::string Name(const char* size, DitherMethod method, bool linear) {
  return std::string("dither ") + size + " " + DitherName(method).toStdString() +
         (linear ? " linear" : "");
}

}  // namespace

BENCHMARK(BM_MemRedraw);

int main(int argc, char** argv) {
  for (const DitherMethod m : kMethods) {
    for (const bool linear : {false, true}) {
      benchmark::RegisterBenchmark(Name("screen", m, linear).c_str(), Dither, &Screen(), m, linear);
    }
  }
  for (const DitherMethod m : {DitherMethod::kFloydSteinberg, DitherMethod::kBest}) {
    benchmark::RegisterBenchmark(Name("frame", m, false).c_str(), Dither, &Frame(), m, false);
  }
  for (const DitherMethod m : kMethods) {
    for (const bool linear : {false, true}) {
      if (m == DitherMethod::kBest && linear) continue;  // measured against its start only
      benchmark::RegisterBenchmark(Name("typeable", m, linear).c_str(), DitherTypeableOnly, m,
                                   linear);
    }
  }
  for (const DitherMethod m : kDiffusion) {
    benchmark::RegisterBenchmark(Name("frame as shown", m, true).c_str(), DitherAsShown, m);
    benchmark::RegisterBenchmark(Name("frame", m, true).c_str(), Dither, &Frame(), m, true);
  }
  InitializeRepeated(&argc, argv, 5);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nThe slow method against its start (goal: at most 200 times):\n");
  reporter.PrintRatio("best / floyd-steinberg, 96 x 31", Name("screen", DitherMethod::kBest, false),
                      Name("screen", DitherMethod::kFloydSteinberg, false));
  reporter.PrintRatio("best / floyd-steinberg, 32 x 25", Name("frame", DitherMethod::kBest, false),
                      Name("frame", DitherMethod::kFloydSteinberg, false));
  reporter.PrintRatio("best / floyd-steinberg, typeable-only, 32 x 25",
                      Name("typeable", DitherMethod::kBest, false),
                      Name("typeable", DitherMethod::kFloydSteinberg, false));
  std::printf("\nEach method on the whole screen against one MemRedraw (goal: at most 5 times):\n");
  for (const DitherMethod m : kMethods) {
    for (const bool linear : {false, true}) {
      const std::string name = Name("screen", m, linear);
      reporter.PrintRatio((name + " / MemRedraw").c_str(), name, "BM_MemRedraw");
    }
  }
  std::printf(
      "\nTypeable-only on the 32 x 25 frame against one MemRedraw (goal: at most 5 times):\n");
  for (const DitherMethod m : kMethods) {
    if (m == DitherMethod::kBest) continue;
    for (const bool linear : {false, true}) {
      const std::string name = Name("typeable", m, linear);
      reporter.PrintRatio((name + " / MemRedraw").c_str(), name, "BM_MemRedraw");
    }
  }
  std::printf(
      "\nError diffusion in linear light on the 32 x 25 frame weighing the empty bytes, against "
      "one MemRedraw (goal: at most 5 times) and against the same without the frame:\n");
  for (const DitherMethod m : kDiffusion) {
    const std::string name = Name("frame as shown", m, true);
    reporter.PrintRatio((name + " / MemRedraw").c_str(), name, "BM_MemRedraw");
    reporter.PrintRatio((name + " / without the frame").c_str(), name, Name("frame", m, true));
  }
  benchmark::Shutdown();
  return 0;
}
