// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window as a user drives it, against a bare Qt window given the same events, in
// CPU time of the whole process: the timing test (against 1000 bare MemRedraw calls), one
// mouse move of a pencil drag at 16 pixels a dot and fitted to the window (moves as fast as
// they come, and 125 a second as from a mouse), and one key press on the import panel's
// threshold; the drag and the timing test also with the canvas's paints unpaced (one a
// change, as the bare window paints). Meant for a real display (tools/measure_window runs
// it under Xvfb); it runs offscreen too.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <random>

#include "app/main_window.h"
#include "dialogs/speed_test.h"
#include "document/canvas_render.h"
#include "editing/modes.h"
#include "photo_rows.h"
#include "ratio_reporter.h"
#include "widgets/canvas_view.h"
#include "widgets/import_panel.h"
#include "widgets/qt_platform.h"

namespace {

// The Qt services, except that messages are only counted, not shown modally.
class BenchPlatform : public QtPlatform {
 public:
  void MessageBox(const QString&, MessageIcon, const QString&) override { ++messages; }
  int messages = 0;
};

struct Editor {
  Settings settings;
  BenchPlatform platform;
  MainWindow window{settings, platform};
  Editor() {
    platform.SetOwner(&window);
    window.resize(1200, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) std::fprintf(stderr, "window not exposed\n");
  }
};

Editor& TheEditor() {
  static Editor* e = new Editor;  // lives until exit, like the editor's window
  return *e;
}

// A window that shows the dot under a dragging mouse and nothing else: the least any editor
// does for one mouse move.
class BareCanvas : public QWidget {
 public:
  explicit BareCanvas(int dot) : dot_(dot) { resize(96 * dot, 31 * dot); }

 protected:
  void mouseMoveEvent(QMouseEvent* event) override {
    const QPoint p = event->position().toPoint();
    last_ = QRect(p.x() / dot_ * dot_, p.y() / dot_ * dot_, dot_, dot_);
    update(last_);
  }
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(last_, Qt::black);
  }

 private:
  int dot_;
  QRect last_;
};

void SendMove(QWidget* w, QPoint at, Qt::MouseButton button) {
  QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, button, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  QApplication::processEvents();
}

// Lets the events of the next `ms` milliseconds happen, asleep between them.
void ProcessEventsFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Sweeps along dot row 16, right with the left button down (setting dots), back with the
// right one (clearing them), one mouse move a dot; an iteration is one move, and with
// `interval_ms` the moves come that many milliseconds apart.
void Drag(benchmark::State& state, QWidget* target, double dot, int interval_ms = 0) {
  int X = 1;
  int direction = 1;
  Qt::MouseButton button = Qt::LeftButton;
  auto at = [&] { return QPoint(static_cast<int>((X - 0.5) * dot), static_cast<int>(15.5 * dot)); };
  QTest::mousePress(target, button, Qt::NoModifier, at());
  for (auto _ : state) {
    X += direction;
    if (X < 1 || X > 96) {
      QTest::mouseRelease(target, button, Qt::NoModifier, at());
      direction = -direction;
      X += 2 * direction;
      button = button == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
      QTest::mousePress(target, button, Qt::NoModifier, at());
    }
    SendMove(target, at(), button);
    if (interval_ms > 0) ProcessEventsFor(interval_ms);
  }
  QTest::mouseRelease(target, button, Qt::NoModifier, at());
}

// The editor at 16 pixels a dot (or fitted to the window) in 无限模式, where every dot of the
// screen can be set, so that every move changes a dot as in the bare window (in the start
// mode, moves outside the frame change nothing). The canvas paints at most once a frame;
// unpaced, it paints every change as the bare window does, which shows what the pacing saves.
CanvasView* DragReadyEditor(bool fitted, bool paced) {
  Editor& e = TheEditor();
  SwitchToMode(e.window.document(), kFreeMode);
  if (fitted) {
    e.window.ZoomFit();
  } else {
    e.window.ZoomReset();
    for (int i = 0; i < 3; ++i) e.window.ZoomIn();  // 4 steps of 4 pixels: 16 a dot
  }
  QApplication::processEvents();
  e.window.canvas()->SetFramePacing(paced);
  return e.window.canvas();
}

void EditorDrag(benchmark::State& state, bool fitted, bool paced) {
  CanvasView* canvas = DragReadyEditor(fitted, paced);
  Drag(state, canvas, canvas->width() / 96.0);
  canvas->SetFramePacing(true);
}

void BM_EditorDrag16(benchmark::State& state) { EditorDrag(state, false, true); }
BENCHMARK(BM_EditorDrag16)->MeasureProcessCPUTime();
void BM_EditorDrag16Unpaced(benchmark::State& state) { EditorDrag(state, false, false); }
BENCHMARK(BM_EditorDrag16Unpaced)->MeasureProcessCPUTime();
void BM_EditorDragFit(benchmark::State& state) { EditorDrag(state, true, true); }
BENCHMARK(BM_EditorDragFit)->MeasureProcessCPUTime();
void BM_EditorDragFitUnpaced(benchmark::State& state) { EditorDrag(state, true, false); }
BENCHMARK(BM_EditorDragFitUnpaced)->MeasureProcessCPUTime();

void BareDrag16(benchmark::State& state, int interval_ms) {
  BareCanvas bare(16);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::fprintf(stderr, "window not exposed\n");
  Drag(state, &bare, 16, interval_ms);
}

void BM_BareDrag16(benchmark::State& state) { BareDrag16(state, 0); }
BENCHMARK(BM_BareDrag16)->MeasureProcessCPUTime();

// A mouse's 125 moves a second: the editor paints every other move, the bare window every
// move. A fixed count of moves (2 s each run), as the CPU time of so slow a loop would take
// minutes to reach the usual minimum.
constexpr int kMouseIntervalMs = 8;
constexpr int kMouseMoves = 250;

void BM_EditorDrag16Mouse(benchmark::State& state) {
  CanvasView* canvas = DragReadyEditor(false, true);
  Drag(state, canvas, canvas->width() / 96.0, kMouseIntervalMs);
}
BENCHMARK(BM_EditorDrag16Mouse)->MeasureProcessCPUTime()->Iterations(kMouseMoves);
void BM_BareDrag16Mouse(benchmark::State& state) { BareDrag16(state, kMouseIntervalMs); }
BENCHMARK(BM_BareDrag16Mouse)->MeasureProcessCPUTime()->Iterations(kMouseMoves);

// The fitted editor's dot size, so both windows paint as much.
void BM_BareDragFit(benchmark::State& state) {
  Editor& e = TheEditor();
  e.window.ZoomFit();
  QApplication::processEvents();
  const int dot = e.window.canvas()->width() / 96;
  BareCanvas bare(dot);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::fprintf(stderr, "window not exposed\n");
  Drag(state, &bare, dot);
}
BENCHMARK(BM_BareDragFit)->MeasureProcessCPUTime();

void TimingTest(benchmark::State& state, bool paced) {
  Editor& e = TheEditor();
  e.window.ZoomReset();
  e.window.canvas()->SetFramePacing(paced);
  for (auto _ : state) SpeedTest(e.window.document());
  e.window.canvas()->SetFramePacing(true);
}

void BM_TimingTest(benchmark::State& state) { TimingTest(state, true); }
BENCHMARK(BM_TimingTest)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
void BM_TimingTestUnpaced(benchmark::State& state) { TimingTest(state, false); }
BENCHMARK(BM_TimingTestUnpaced)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_BareMemRedraw1000(benchmark::State& state) {
  Document& doc = TheEditor().window.document();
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
BENCHMARK(BM_BareMemRedraw1000)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// Up and Down in turn on a spin box: the value changes every press.
void PressUpDown(benchmark::State& state, QSpinBox* box) {
  bool up = true;
  for (auto _ : state) {
    QTest::keyClick(box, up ? Qt::Key_Up : Qt::Key_Down);
    QApplication::processEvents();
    up = !up;
  }
}

// The import panel open on a 640 x 480 photo-like picture fitted to the screen.
void BM_PanelThresholdKey(benchmark::State& state) {
  Editor& e = TheEditor();
  e.window.ZoomReset();
  static QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("photo.png"));
  if (!PhotoRows(640, 480).Image().save(path)) {
    state.SkipWithError("cannot write the picture");
    return;
  }
  e.window.OpenFileNamed(path);
  ImportPanel* panel = e.window.importPanel();
  if (!panel) {
    state.SkipWithError("no import panel");
    return;
  }
  panel->Finish();
  panel->findChild<QComboBox*>(QStringLiteral("ImportSize"))->setCurrentIndex(1);  // 适合屏幕
  panel->Finish();
  auto* threshold = panel->findChild<QSpinBox*>(QStringLiteral("ImportThreshold"));
  threshold->setFocus();
  QApplication::processEvents();
  PressUpDown(state, threshold);
  panel->Cancel();
  QApplication::processEvents();
}
BENCHMARK(BM_PanelThresholdKey)->MeasureProcessCPUTime();

void BM_BareSpinBoxKey(benchmark::State& state) {
  QWidget bare;
  auto* layout = new QVBoxLayout(&bare);
  auto* box = new QSpinBox(&bare);
  box->setRange(0, 255);
  box->setValue(128);
  layout->addWidget(box);
  bare.show();
  if (!QTest::qWaitForWindowExposed(&bare)) std::fprintf(stderr, "window not exposed\n");
  box->setFocus();
  PressUpDown(state, box);
}
BENCHMARK(BM_BareSpinBoxKey)->MeasureProcessCPUTime();

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  InitializeRepeated(&argc, argv);
  RatioReporter reporter(RatioReporter::Clock::kCpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nProcess CPU time, median (min-max) of paired repetitions:\n");
  reporter.PrintTime("drag, one mouse move, 16 px a dot", "BM_EditorDrag16/process_time", 1e3);
  reporter.PrintTime("drag, one mouse move, fitted", "BM_EditorDragFit/process_time", 1e3);
  reporter.PrintRatio("drag at 16 px a dot / bare window", "BM_EditorDrag16/process_time",
                      "BM_BareDrag16/process_time");
  reporter.PrintRatio("drag fitted to the window / bare window", "BM_EditorDragFit/process_time",
                      "BM_BareDragFit/process_time");
  reporter.PrintTime("drag, one mouse move, 125 moves a second",
                     "BM_EditorDrag16Mouse/iterations:250/process_time", 1e3);
  reporter.PrintRatio("drag at 125 moves a second / bare window",
                      "BM_EditorDrag16Mouse/iterations:250/process_time",
                      "BM_BareDrag16Mouse/iterations:250/process_time");
  reporter.PrintRatio("drag at 16 px a dot, unpaced / bare window",
                      "BM_EditorDrag16Unpaced/process_time", "BM_BareDrag16/process_time");
  reporter.PrintRatio("drag fitted, unpaced / bare window", "BM_EditorDragFitUnpaced/process_time",
                      "BM_BareDragFit/process_time");
  reporter.PrintRatio("timing test / 1000 bare MemRedraw", "BM_TimingTest/process_time",
                      "BM_BareMemRedraw1000/process_time");
  reporter.PrintRatio("timing test unpaced / 1000 bare MemRedraw",
                      "BM_TimingTestUnpaced/process_time", "BM_BareMemRedraw1000/process_time");
  reporter.PrintRatio("threshold key in the panel / key in a bare window",
                      "BM_PanelThresholdKey/process_time", "BM_BareSpinBoxKey/process_time");
  benchmark::Shutdown();
  return 0;
}
