// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's picture and lettering paths, the lookup, and the special-character list
// rebuilt on every keystroke in its search box, each against the time of one frame at
// 60 Hz (what a command may take before the user notices).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <random>

#include "document/document.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "keys/key_generator.h"
#include "lettering/char_search.h"
#include "lettering/char_table.h"
#include "lettering/lookup.h"
#include "null_platform.h"
#include "ratio_reporter.h"
#include "widgets/char_input_window.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// A started document whose InputBlock holds random codes, many of them untypeable (the
// offset form is the dearer item). The benchmarks share it, in any order (random
// interleaving included), so each one first sets the mode it measures.
struct Fixture {
  Settings settings;
  NullPlatform platform;
  Document doc{settings, platform};
  TextPage full_page;
  DrawingMode picture_mode = kFrameMode;  // the mode of the start

  // The picture path: the mode of the start, whatever an earlier benchmark chose.
  void UsePictureMode() { settings.Mode = picture_mode; }
  // The lettering mode.
  void UseLetteringMode() { settings.Mode = kLetteringMode; }

  Fixture() {
    StartUp(doc);
    picture_mode = settings.Mode;
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
      doc.ScreenMemory[i] = static_cast<uint8_t>(byte(rng));
    }
    for (int r = 0; r < kTextRows; ++r) {
      for (int c = 0; c < kTextCols; ++c) full_page.At(c, r) = static_cast<uint8_t>(byte(rng));
    }
  }
};

Fixture& TheFixture() {
  static Fixture* f = new Fixture;
  return *f;
}

// The list alone, from memory that already holds the control characters.
void BM_PictureKeyList(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.UsePictureMode();
  const MemoryImage memory = WithCtrlChars(f.doc.ScreenMemory, f.settings);
  for (auto _ : state) benchmark::DoNotOptimize(PictureKeyList(memory, f.settings, false));
}
BENCHMARK(BM_PictureKeyList)->Unit(benchmark::kMicrosecond);

// F6 as the user presses it: enter the preview, validate, write the list; and F6 again to
// return to editing, so that every iteration starts from the same state.
void BM_GenerateKeysPictureTwice(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.UsePictureMode();
  for (auto _ : state) {
    GenerateKeys(f.doc);
    GenerateKeys(f.doc);
    f.doc.Screen.TakeDirty();
  }
}
BENCHMARK(BM_GenerateKeysPictureTwice)->Unit(benchmark::kMicrosecond);

void BM_LetteringKeyList(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.UseLetteringMode();
  for (auto _ : state) benchmark::DoNotOptimize(LetteringKeyList(f.full_page, f.settings));
}
BENCHMARK(BM_LetteringKeyList)->Unit(benchmark::kMicrosecond);

void BM_LookupChrSin(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.UsePictureMode();
  for (auto _ : state) {
    benchmark::DoNotOptimize(LookupChr(f.platform, QStringLiteral("sin"), true));
  }
}
BENCHMARK(BM_LookupChrSin)->Unit(benchmark::kMicrosecond);

// An empty query lists every code in both sections: the longest result.
void BM_LookupChrAll(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.UsePictureMode();
  for (auto _ : state) benchmark::DoNotOptimize(LookupChr(f.platform, QString(), true));
}
BENCHMARK(BM_LookupChrAll)->Unit(benchmark::kMicrosecond);

// The search texts after each keystroke of typing "sin(" and deleting it again.
const QString kKeystrokes[] = {
    QStringLiteral("s"),   QStringLiteral("si"), QStringLiteral("sin"), QStringLiteral("sin("),
    QStringLiteral("sin"), QStringLiteral("si"), QStringLiteral("s"),   QString()};

// The model's part of a keystroke: the list and its lines.
void BM_CharSearchListModel(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const std::vector<int> codes = BuildCharSearchList(kKeystrokes[i++ % 8]);
    QStringList lines;
    for (int code : codes) lines.append(ListLine(code));
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_CharSearchListModel)->Unit(benchmark::kMicrosecond);

// The whole keystroke in the real window: the search box's change refills the list widget.
void BM_CharSearchKeystrokeWindow(benchmark::State& state) {
  Fixture& f = TheFixture();
  f.UseLetteringMode();
  static CharInputWindow* window = [&f] {
    auto* w = new CharInputWindow(f.doc, nullptr);
    w->show();
    QApplication::processEvents();
    return w;
  }();
  auto* text1 = window->findChild<QLineEdit*>(QStringLiteral("Text1"));
  if (!text1) {
    state.SkipWithError("no Text1");
    return;
  }
  size_t i = 0;
  for (auto _ : state) text1->setText(kKeystrokes[i++ % 8]);
  QApplication::processEvents();
}
BENCHMARK(BM_CharSearchKeystrokeWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  InitializeRepeated(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nShare of one 60 Hz frame (16.7 ms):\n");
  const struct {
    const char* label;
    const char* name;
  } rows[] = {
      {"picture list (names, 100 bytes)", "BM_PictureKeyList"},
      {"F6 twice (preview, validation, list, back)", "BM_GenerateKeysPictureTwice"},
      {"lettering list (full page)", "BM_LetteringKeyList"},
      {"LookupChr \"sin\" with glyphs", "BM_LookupChrSin"},
      {"LookupChr everything with glyphs", "BM_LookupChrAll"},
      {"special-character list per keystroke (model)", "BM_CharSearchListModel"},
      {"special-character keystroke (window)", "BM_CharSearchKeystrokeWindow"},
  };
  for (const auto& row : rows) {
    const double s = reporter.Seconds(row.name);
    if (s > 0) std::printf("%-48s %10.5f\n", row.label, s / kFrameSeconds);
  }
  reporter.PrintRatio("F6 twice / picture list alone", "BM_GenerateKeysPictureTwice",
                      "BM_PictureKeyList");
  reporter.PrintRatio("keystroke in the window / its model part", "BM_CharSearchKeystrokeWindow",
                      "BM_CharSearchListModel");
  benchmark::Shutdown();
  return 0;
}
