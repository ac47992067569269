// SPDX-License-Identifier: GPL-3.0-or-later
// The about box's timing test run headless: 1000 random screens each redrawn, shown in a
// real main window and followed by event processing, against 1000 bare MemRedraw calls
// of the same random screens.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <random>

#include "app/main_window.h"
#include "dialogs/speed_test.h"
#include "document/canvas_render.h"
#include "ratio_reporter.h"
#include "widgets/qt_platform.h"

namespace {

// The Qt services, except that the closing message is only counted, not shown modally.
class BenchPlatform : public QtPlatform {
 public:
  void MessageBox(const QString&, MessageIcon, const QString&) override { ++messages; }
  int messages = 0;
};

struct Fixture {
  Settings settings;
  BenchPlatform platform;
  MainWindow window{settings, platform};
  Fixture() {
    platform.SetOwner(&window);
    window.show();
    QApplication::processEvents();
  }
};

Fixture& TheFixture() {
  static Fixture* f = new Fixture;  // lives until exit, like the editor's window
  return *f;
}

void BM_SpeedTest(benchmark::State& state) {
  Fixture& f = TheFixture();
  double reported = 0;
  for (auto _ : state) reported += SpeedTest(f.window.document());
  state.counters["reported_s"] = reported / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SpeedTest)->Unit(benchmark::kMillisecond);

void BM_BareMemRedraw1000(benchmark::State& state) {
  Fixture& f = TheFixture();
  Document& doc = f.window.document();
  std::mt19937 random(7);
  std::uniform_int_distribution<int> byte(0, 255);
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      for (uint8_t& b : doc.ScreenMemory) b = static_cast<uint8_t>(byte(random));
      MemRedraw(doc, 0);
    }
    benchmark::DoNotOptimize(doc.Screen.Image().constBits());
  }
  doc.Screen.TakeDirty();
}
BENCHMARK(BM_BareMemRedraw1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitializeRepeated(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\n1000 screens, median (min-max) of the repetitions:\n");
  reporter.PrintTime("timing test (repaint, show, process events)", "BM_SpeedTest");
  reporter.PrintTime("bare MemRedraw", "BM_BareMemRedraw1000");
  reporter.PrintRatio("timing test / bare MemRedraw", "BM_SpeedTest", "BM_BareMemRedraw1000");
  benchmark::Shutdown();
  return 0;
}
