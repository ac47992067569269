// SPDX-License-Identifier: GPL-3.0-or-later
// MemRedraw of random busy screens against the floor (one fill of the pixel buffer) and
// against painting the same screen one pixel at a time with QImage::setPixel.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>

#include "busy_screens.h"
#include "document/canvas_render.h"
#include "ratio_reporter.h"

namespace {

using Fixture = BusyScreens;

Fixture& TheFixture() { return TheBusyScreens(); }

BENCHMARK(BM_MemRedraw);

void BM_FillBuffer(benchmark::State& state) {
  QImage image(384, 124, QImage::Format_RGB32);
  uint32_t value = 0xFF102030;
  for (auto _ : state) {
    auto* bits = reinterpret_cast<uint32_t*>(image.bits());
    std::fill(bits, bits + 384 * 124, value++);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_FillBuffer);

// One call per pixel, as a naive canvas would paint.
void BM_SetPixelRedraw(benchmark::State& state) {
  Fixture& f = TheFixture();
  QImage image(384, 124, QImage::Format_RGB32);
  const QRgb back = qRgb(180, 205, 163);
  const QRgb ink = qRgb(75, 50, 92);
  size_t i = 0;
  for (auto _ : state) {
    const MemoryImage& m = f.screens[i++ % f.screens.size()];
    for (int y = 0; y < 124; ++y)
      for (int x = 0; x < 384; ++x) image.setPixel(x, y, back);
    for (int b = 0; b < kMemorySize; ++b) {
      for (int n = 7; n >= 0; --n) {
        if (!((m[b] >> n) & 1)) continue;
        const int X = (b % 12) * 8 + 8 - n;
        const int Y = b / 12 + 1;
        for (int py = 4 * Y - 4; py < 4 * Y; ++py)
          for (int px = 4 * X - 4; px < 4 * X; ++px) image.setPixel(px, py, ink);
      }
    }
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_SetPixelRedraw);

}  // namespace

int main(int argc, char** argv) {
  InitializeRepeated(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (time per repaint):\n");
  reporter.PrintRatio("MemRedraw / one fill of the buffer", "BM_MemRedraw", "BM_FillBuffer");
  reporter.PrintRatio("MemRedraw / per-pixel setPixel", "BM_MemRedraw", "BM_SetPixelRedraw");
  benchmark::Shutdown();
  return 0;
}
