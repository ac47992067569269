// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas tools against one MemRedraw of a busy screen: a filled rectangle over the whole
// screen, a flood fill of the whole screen, and one move of a shape's rubber band (the
// overlay alone).
#include <benchmark/benchmark.h>

#include "busy_screens.h"
#include "editing/canvas_input.h"
#include "ratio_reporter.h"

namespace {

using Fixture = BusyScreens;

Fixture& TheFixture() { return TheBusyScreens(); }

double Px(int X) { return 4.0 * X - 2.0; }

BENCHMARK(BM_MemRedraw);

// Press, one move and release: the preview shown once, then the drawing. The buttons
// alternate, so every use sets or clears all 2976 dots.
void BM_FilledRectangleDrag(benchmark::State& state) {
  Fixture& f = TheFixture();
  SelectTool(f.doc, DrawingTool::kFilledRectangle);
  int button = kLeftButton;
  for (auto _ : state) {
    ScreenMouseDown(f.doc, button, Px(1), Px(1));
    ScreenMouseMove(f.doc, button, Px(96), Px(31));
    ScreenMouseUp(f.doc, button, Px(96), Px(31));
    button = button == kLeftButton ? kRightButton : kLeftButton;
    benchmark::DoNotOptimize(f.doc.ScreenMemory.data());
  }
}
BENCHMARK(BM_FilledRectangleDrag);

// The drawing alone: press and release on the opposite corners.
void BM_FilledRectangleRelease(benchmark::State& state) {
  Fixture& f = TheFixture();
  SelectTool(f.doc, DrawingTool::kFilledRectangle);
  int button = kLeftButton;
  for (auto _ : state) {
    state.PauseTiming();
    ScreenMouseDown(f.doc, button, Px(1), Px(1));
    state.ResumeTiming();
    ScreenMouseUp(f.doc, button, Px(96), Px(31));
    button = button == kLeftButton ? kRightButton : kLeftButton;
    benchmark::DoNotOptimize(f.doc.ScreenMemory.data());
  }
}
BENCHMARK(BM_FilledRectangleRelease);

// A fill from an empty screen sets every dot; the next, with the right button, clears them.
void BM_FloodFillWholeScreen(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.doc.ScreenMemory.fill(0);
  MemRedraw(f.doc, 0);
  SelectTool(f.doc, DrawingTool::kFill);
  int button = kLeftButton;
  for (auto _ : state) {
    ScreenMouseDown(f.doc, button, Px(40), Px(15));
    ScreenMouseUp(f.doc, button, Px(40), Px(15));
    button = button == kLeftButton ? kRightButton : kLeftButton;
    benchmark::DoNotOptimize(f.doc.ScreenMemory.data());
  }
}
BENCHMARK(BM_FloodFillWholeScreen);

// One move of a shape's rubber band per iteration: the old one withdrawn, the new one shown.
// The far corner wanders over a few dots near (90, y) so that every move changes the shape.
void RubberBandMoves(benchmark::State& state, DrawingTool tool, int from, int y, int y_steps) {
  Fixture& f = TheFixture();
  SelectTool(f.doc, tool);
  ScreenMouseDown(f.doc, kLeftButton, Px(from), Px(from));
  int k = 0;
  for (auto _ : state) {
    ScreenMouseMove(f.doc, kLeftButton, Px(90 + k % 5), Px(y + k % y_steps));
    ++k;
    benchmark::DoNotOptimize(f.doc.overlay.Pieces().data());
  }
  CancelCanvasTool(f.doc);
}

// A large rectangle's outline.
void BM_RubberBandMove(benchmark::State& state) {
  RubberBandMoves(state, DrawingTool::kRectangle, 2, 28, 3);
}
BENCHMARK(BM_RubberBandMove);

// A line across the screen.
void BM_LineRubberBandMove(benchmark::State& state) {
  RubberBandMoves(state, DrawingTool::kLine, 1, 25, 5);
}
BENCHMARK(BM_LineRubberBandMove);

}  // namespace

int main(int argc, char** argv) {
  InitializeRepeated(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (time of one use / one MemRedraw of a busy screen):\n");
  reporter.PrintRatio("full-screen filled rectangle, drag", "BM_FilledRectangleDrag",
                      "BM_MemRedraw");
  reporter.PrintRatio("full-screen filled rectangle, drawing", "BM_FilledRectangleRelease",
                      "BM_MemRedraw");
  reporter.PrintRatio("flood fill of the whole screen", "BM_FloodFillWholeScreen", "BM_MemRedraw");
  reporter.PrintRatio("rectangle rubber band, one move", "BM_RubberBandMove", "BM_MemRedraw");
  reporter.PrintRatio("line rubber band, one move", "BM_LineRubberBandMove", "BM_MemRedraw");
  benchmark::Shutdown();
  return 0;
}
