// SPDX-License-Identifier: GPL-3.0-or-later
// Picture import of a 20000 x 20000 JPEG and PNG (decoding only the corner that reaches the
// screen), against decoding the whole picture with QImageReader, once with Qt's default
// allocation limit and once without it. Wall time and peak resident memory, each run in a
// fresh child process.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <chrono>
#include <map>

#include "child_run.h"
#include "document/document.h"
#include "editing/startup.h"
#include "files/picture_files.h"
#include "files/picture_import.h"
#include "null_platform.h"

namespace {

// 400 million pixels: at 4 bytes each, a whole decode needs 1,600,000,000 bytes, about 1525 MB.
constexpr int kSide = 20000;

// Returns a reference that main assigns through before the benchmarks run. An unknown format would
// silently add an empty path.
QString& PicturePath(const char* format) {
  static std::map<std::string, QString> paths;
  return paths[format];
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// The last child's result of each benchmark, for the summary.
std::map<std::string, ChildResult>& Results() {
  // Filled in the parent from what each child sent back; an entry made inside a child would vanish
  // with its process.
  static std::map<std::string, ChildResult> results;
  return results;
}

// Hands one child's figures to the benchmark library. A child that did not report is an error and
// leaves no entry, while one whose decode failed is still stored, so that the summary can show it
// as FAILED with its note.
void Report(benchmark::State& state, const std::string& key, const ChildResult& r) {
  if (!r.ran) {
    state.SkipWithError("the child did not report");
    return;
  }
  state.SetIterationTime(r.seconds);
  state.counters["ok"] = r.ok ? 1 : 0;
  // Growth over the start size, in units of 1024 KB: a start of 30720 and a peak of 40960 give 10
  // MB.
  state.counters["peak_MB"] = static_cast<double>(r.peak_kb - r.start_kb) / 1024.0;
  Results()[key] = r;
}

void ImportCorner(benchmark::State& state, const char* format) {
  const QString path = PicturePath(format);
  for (auto _ : state) {
    Report(state, std::string("import ") + format, RunInChild([&](ChildResult& r) {
             int argc = 1;
             char name[] = "import_bench";
             char* argv[] = {name, nullptr};
             // Made inside the child, as main has no application object; argc and argv are locals
             // that must outlive it.
             QCoreApplication app(argc, argv);
             Settings settings;
             NullPlatform platform;
             Document doc(settings, platform);
             StartUp(doc);
             // RunInChild has already taken a start size, but before the application and the
             // document existed. Taking it again here keeps their cost out of the result. peak_kb
             // stays 0, so RunInChild reads the peak after this function returns.
             ResetPeakMemory();
             r.start_kb = StatusKb("VmRSS");
             const auto t0 = std::chrono::steady_clock::now();
             // Success also needs the document to hold the picture's full width of 20000, although
             // only a corner is decoded.
             r.ok = ImportPictureFile(doc, path) && doc.PicWidth == kSide;
             r.seconds = Seconds(t0);
           }));
  }
}

void DecodeWhole(benchmark::State& state, const char* format, bool default_limit) {
  const QString path = PicturePath(format);
  // Gives keys such as "whole jpg default" and "whole png unlimited"; PrintSummary and PrintRatios
  // spell them out again, so they must change together.
  const std::string key =
      std::string("whole ") + format + (default_limit ? " default" : " unlimited");
  for (auto _ : state) {
    Report(state, key, RunInChild([&](ChildResult& r) {
             int argc = 1;
             char name[] = "import_bench";
             char* argv[] = {name, nullptr};
             QCoreApplication app(argc, argv);
             ResetPeakMemory();
             r.start_kb = StatusKb("VmRSS");
             const auto t0 = std::chrono::steady_clock::now();
             QImageReader reader(path);
             // Zero switches the reader's allocation limit off.
             if (!default_limit) reader.setAllocationLimit(0);
             const QImage image = reader.read();
             // Read before the note is built, so only the reader's work is timed.
             r.seconds = Seconds(t0);
             r.ok = !image.isNull();
             // The shift by 20 turns bytes into whole MB: 1,600,000,000 becomes 1525. On failure
             // the note carries the reader's error text, cut to fit its fixed buffer.
             SetNote(r, r.ok ? "decoded, " + std::to_string(image.sizeInBytes() >> 20) + " MB image"
                             : reader.errorString().toStdString());
           }));
  }
}

void BM_ImportJpeg(benchmark::State& s) { ImportCorner(s, "jpg"); }
void BM_ImportPng(benchmark::State& s) { ImportCorner(s, "png"); }
void BM_WholeJpegDefaultLimit(benchmark::State& s) { DecodeWhole(s, "jpg", true); }
void BM_WholePngDefaultLimit(benchmark::State& s) { DecodeWhole(s, "png", true); }
void BM_WholeJpegNoLimit(benchmark::State& s) { DecodeWhole(s, "jpg", false); }
void BM_WholePngNoLimit(benchmark::State& s) { DecodeWhole(s, "png", false); }

// Manual time takes the seconds passed to SetIterationTime, leaving out the fork and the set-up in
// the child. The iteration counts are fixed, so the library does not choose its own for runs this
// heavy.
BENCHMARK(BM_ImportJpeg)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPng)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJpegDefaultLimit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePngDefaultLimit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJpegNoLimit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholePngNoLimit)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void PrintRow(const char* label, const std::string& key) {
  const auto it = Results().find(key);
  // A benchmark left out by a filter, or whose child never reported, gets no row.
  if (it == Results().end()) return;
  const ChildResult& r = it->second;
  std::printf("%-34s %9.1f ms %9.1f MB  %s%s\n", label, r.seconds * 1000,
              (r.peak_kb - r.start_kb) / 1024.0, r.ok ? "" : "FAILED: ", r.note);
}

// Compares the import with the unlimited whole decode. Both must have succeeded, and the decode's
// time and memory growth must be above zero because they are the divisors. An import of 0.05 s
// against a decode of 5 s prints 0.0100.
void PrintRatios(const char* format) {
  const auto corner = Results().find(std::string("import ") + format);
  const auto whole = Results().find(std::string("whole ") + format + " unlimited");
  if (corner == Results().end() || whole == Results().end()) return;
  const ChildResult& a = corner->second;
  const ChildResult& b = whole->second;
  if (!a.ok || !b.ok || b.seconds <= 0 || b.peak_kb <= b.start_kb) return;
  std::printf("%-6s import / whole decode: time %8.4f, memory %8.4f\n", format,
              a.seconds / b.seconds,
              static_cast<double>(a.peak_kb - a.start_kb) / (b.peak_kb - b.start_kb));
}

void PrintSummary() {
  std::printf("\n%d x %d pictures (time, peak resident memory above the start; last run):\n", kSide,
              kSide);
  PrintRow("import JPEG (corner only)", "import jpg");
  PrintRow("import PNG (corner only)", "import png");
  PrintRow("whole JPEG, default limit", "whole jpg default");
  PrintRow("whole PNG, default limit", "whole png default");
  PrintRow("whole JPEG, no limit", "whole jpg unlimited");
  PrintRow("whole PNG, no limit", "whole png unlimited");
  std::printf("\nRatios:\n");
  PrintRatios("jpg");
  PrintRatios("png");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  QTemporaryDir dir;
  const QRect dark(0, 0, 40, 24);
  // Both paths must be set before the run: the forked children inherit them with the parent's
  // memory.
  PicturePath("jpg") = dir.filePath(QStringLiteral("huge.jpg"));
  PicturePath("png") = dir.filePath(QStringLiteral("huge.png"));
  std::printf("Writing the %d x %d pictures...\n", kSide, kSide);
  if (!test_pictures::WriteLargeJpeg(PicturePath("jpg"), kSide, kSide, dark) ||
      !test_pictures::WriteLargePng(PicturePath("png"), kSide, kSide, dark)) {
    std::fprintf(stderr, "cannot write the pictures\n");
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  PrintSummary();
  benchmark::Shutdown();
  return 0;
}
