// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the editor to its first shown window, against a bare QWidget window and a bare
// window in Chinese, in the same run. Each start is a fresh child process (forked, so
// the shared libraries are already loaded): the application object, the window and its
// first exposure are measured.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>
#include <QWindow>
#include <chrono>

#include "app/main_window.h"
#include "child_run.h"
#include "ratio_reporter.h"
#include "widgets/qt_platform.h"

namespace {

// Lets events run until `widget`'s window is exposed, as a user would first see it.
bool WaitExposed(QWidget& widget) {
  for (int i = 0; i < 10000; ++i) {
    if (widget.windowHandle() && widget.windowHandle()->isExposed()) {
      QApplication::processEvents();  // the first paint
      return true;
    }
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return false;
}

template <typename Show>
void StartUpInChild(benchmark::State& state, Show show) {
  for (auto _ : state) {
    const ChildResult r = RunInChild([&](ChildResult& result) {
      const auto t0 = std::chrono::steady_clock::now();
      int argc = 1;
      char name[] = "startup_bench";
      char* argv[] = {name, nullptr};
      QApplication app(argc, argv);
      result.ok = show();
      result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    });
    if (!r.ran || !r.ok) {
      state.SkipWithError("the window was not shown");
      return;
    }
    state.SetIterationTime(r.seconds);
  }
}

void BM_EditorFirstWindow(benchmark::State& state) {
  StartUpInChild(state, [] {
    static Settings settings;
    QtPlatform platform;
    MainWindow window(settings, platform);
    platform.SetOwner(&window);
    window.show();
    return WaitExposed(window);
  });
}
BENCHMARK(BM_EditorFirstWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_BareWindow(benchmark::State& state) {
  StartUpInChild(state, [] {
    QWidget window;
    window.resize(640, 480);
    window.show();
    return WaitExposed(window);
  });
}
BENCHMARK(BM_BareWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// A bare window with the editor's menu captions and a button in Chinese: the font lookup and
// fallback any Chinese window pays.
void BM_BareChineseWindow(benchmark::State& state) {
  StartUpInChild(state, [] {
    QMainWindow window;
    for (const char* menu : {"文件(&F)", "编辑(&E)", "视图(&V)", "工具(&T)"}) {
      window.menuBar()->addMenu(QString::fromUtf8(menu));
    }
    window.setCentralWidget(new QPushButton(QStringLiteral("导入图片")));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("不可输入：0 字节")));
    window.resize(640, 480);
    window.show();
    return WaitExposed(window);
  });
}
BENCHMARK(BM_BareChineseWindow)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  InitializeRepeated(&argc, argv, 5);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nStart-up to the first shown window:\n");
  reporter.PrintRatio("editor / bare QWidget window",
                      "BM_EditorFirstWindow/iterations:20/manual_time",
                      "BM_BareWindow/iterations:20/manual_time");
  reporter.PrintRatio("editor / bare Chinese window",
                      "BM_EditorFirstWindow/iterations:20/manual_time",
                      "BM_BareChineseWindow/iterations:20/manual_time");
  benchmark::Shutdown();
  return 0;
}
