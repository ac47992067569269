// SPDX-License-Identifier: GPL-3.0-or-later
// The import of very large photo-like pictures by lumidot-cli, one pixel a dot and fitted to
// the screen, for every format, against `cat` of the same file (and `djpeg -scale 1/8` for
// the fitted JPEG, a whole QImageReader decode for the interlaced and progressive ones), with
// the peak resident memory of each run from /usr/bin/time -v; a flat white PNG with a black
// block beside them shows how much the content costs. Then one change of threshold or
// dithering in the import panel's model against one MemRedraw.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "document/canvas_render.h"
#include "document/document.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "files/import_preview.h"
#include "files/picture_files.h"
#include "null_platform.h"
#include "photo_files.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 20000;
// Pictures that need most of their data for any row are measured smaller, where a whole
// decode still fits in memory to compare with.
constexpr int kInterlacedSide = 6000;

struct Run {
  double seconds = 0;
  long peak_kb = 0;
  bool ok = false;
};

// Runs `command` under /usr/bin/time -v: wall time and maximum resident size.
Run Measure(const std::string& command) {
  const std::string log = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                          "/lumidot-bench-time.txt";
  const std::string line =
      "/usr/bin/time -v -o '" + log + "' sh -c '" + command + " > /dev/null 2>&1'";
  QElapsedTimer timer;
  timer.start();
  const int status = std::system(line.c_str());
  Run r;
  r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
  r.ok = status == 0;
  if (FILE* f = std::fopen(log.c_str(), "r")) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, f)) {
      long kb = 0;
      if (std::sscanf(buffer, " Maximum resident set size (kbytes): %ld", &kb) == 1) r.peak_kb = kb;
    }
    std::fclose(f);
  }
  return r;
}

// Every repetition's run of each command, in the order they ran.
std::map<std::string, std::vector<Run>>& Results() {
  static std::map<std::string, std::vector<Run>> results;
  return results;
}

// One run of `command` a repetition, `repetitions` times, interleaved with the others.
void Register(const std::string& name, const std::string& command, int repetitions) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [name, command](benchmark::State& state) {
                                 for (auto _ : state) {
                                   const Run r = Measure(command);
                                   state.SetIterationTime(r.seconds);
                                   state.counters["peak_MB"] = r.peak_kb / 1024.0;
                                   state.counters["ok"] = r.ok;
                                   Results()[name].push_back(r);
                                 }
                               })
      ->UseManualTime()
      ->Iterations(1)
      ->Repetitions(repetitions)
      ->Unit(benchmark::kMillisecond);
}

const std::vector<Run>& RunsOf(const std::string& name) {
  static const std::vector<Run> kNone;
  const auto it = Results().find(name);
  return it == Results().end() ? kNone : it->second;
}

std::vector<double> SecondsOf(const std::string& name) {
  std::vector<double> t;
  for (const Run& r : RunsOf(name)) t.push_back(r.seconds);
  return t;
}

double PeakMbOf(const std::string& name) {
  std::vector<double> peaks;
  for (const Run& r : RunsOf(name)) peaks.push_back(r.peak_kb / 1024.0);
  return MedianOf(peaks);
}

bool AllOk(const std::string& name) {
  const std::vector<Run>& runs = RunsOf(name);
  return !runs.empty() && std::all_of(runs.begin(), runs.end(), [](const Run& r) { return r.ok; });
}

// "median (lowest-highest)" of a list, scaled.
std::string Spread(const std::vector<double>& values, double scale, const char* format) {
  if (values.empty()) return "-";
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  char text[128];
  std::snprintf(text, sizeof text, format, MedianOf(values) * scale, *lo * scale, *hi * scale);
  return text;
}

// The paired ratios of two benchmarks' repetitions.
std::vector<double> PairedRatios(const std::string& a, const std::string& b) {
  return ::PairedRatios(SecondsOf(a), SecondsOf(b));
}

// ---- one control change against MemRedraw ----

struct PanelFixture {
  Settings settings;
  NullPlatform platform;
  Document doc{settings, platform};
  bool ok = false;

  explicit PanelFixture(const QString& photo) {
    StartUp(doc);
    SelectModeButton(doc, ButtonOfMode(kFreeMode));
    ImportSettings fitted;
    fitted.fit = FitMode::kScreen;
    ok = !OpenImportPreview(doc, photo) && !ChangeImportSettings(doc, fitted);
  }
};

PanelFixture* g_panel = nullptr;

void BM_ThresholdChange(benchmark::State& state) {
  ImportSettings s = g_panel->doc.import_preview.settings;
  int i = 0;
  for (auto _ : state) {
    s.threshold = 120 + (i++ & 15);
    SetImportSettings(g_panel->doc, s);
  }
}

// The methods a dithering change cycles through: error diffusion and ordered.
const DitherMethod kDitherCycle[] = {DitherMethod::kFloydSteinberg, DitherMethod::kJarvis,
                                     DitherMethod::kAtkinson, DitherMethod::kBayer8};

void BM_DitherChange(benchmark::State& state) {
  ImportSettings s = g_panel->doc.import_preview.settings;
  int i = 0;
  for (auto _ : state) {
    s.dither = kDitherCycle[i++ & 3];
    SetImportSettings(g_panel->doc, s);
  }
}

// The dithering alone, without the overlay and the counts.
void BM_DitherOnly(benchmark::State& state) {
  ImportSettings s = g_panel->doc.import_preview.settings;
  int i = 0;
  for (auto _ : state) {
    s.dither = kDitherCycle[i++ & 3];
    benchmark::DoNotOptimize(ComputeDots(g_panel->doc.import_preview.picture, s));
  }
}

void BM_MemRedraw(benchmark::State& state) {
  for (auto _ : state) MemRedraw(g_panel->doc, 0);
}

// A whole decode by Qt's reader, for the pictures that need most of their data anyway.
std::map<std::string, QString>& WholePaths() {
  static std::map<std::string, QString> paths;
  return paths;
}

void WholeDecode(benchmark::State& state, const std::string& name) {
  for (auto _ : state) {
    QImageReader reader(WholePaths()[name]);
    reader.setAllocationLimit(0);
    const QImage image = reader.read();
    benchmark::DoNotOptimize(image.constBits());
    state.counters["ok"] = !image.isNull();
  }
}

BENCHMARK(BM_ThresholdChange);
BENCHMARK(BM_DitherChange);
BENCHMARK(BM_DitherOnly);
BENCHMARK(BM_MemRedraw);

// A 4000 x 3000 photograph stand-in: smooth gradients, a few shapes and noise.
bool WritePhoto(const QString& path) {
  QImage image(4000, 3000, QImage::Format_RGB32);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> noise(-12, 12);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const int dx = x - 2000;
      const int dy = y - 1500;
      const int base = (dx * dx + dy * dy < 900 * 900) ? 60 : 90 + (x / 25 + y / 40) % 120;
      const int g = std::clamp(base + noise(rng), 0, 255);
      line[x] = qRgb(g, std::clamp(g + 20, 0, 255), std::clamp(255 - g, 0, 255));
    }
  }
  return image.save(path, "JPEG", 90);
}

// One command's median time with its range, its median peak memory and, when given, its
// time against another command's (paired repetitions).
void PrintRow(const char* label, const std::string& key, const std::string& against) {
  if (RunsOf(key).empty()) return;
  std::printf("%-32s %-28s %8.1f MB", label,
              Spread(SecondsOf(key), 1e3, "%.1f ms (%.1f-%.1f)").c_str(), PeakMbOf(key));
  if (!against.empty()) {
    std::printf("   %s x", Spread(PairedRatios(key, against), 1, "%.2f (%.2f-%.2f)").c_str());
  }
  std::printf("%s\n", AllOk(key) ? "" : "   FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitializeRepeated(&argc, argv);
  QTemporaryDir dir;  // removed with everything written into it when the program ends
  const std::string cli = LUMIDOT_CLI_PATH;
  struct Picture {
    const char* name;
    const char* label;
    QString path;
    int side;
  };
  const auto in_dir = [&dir](const char* file) { return dir.filePath(QString::fromLatin1(file)); };
  std::vector<Picture> pictures = {
      {"bmp", "BMP 24-bit", in_dir("photo.bmp"), kSide},
      {"jpg", "JPEG colour, quality 90", in_dir("photo.jpg"), kSide},
      {"png", "PNG RGB", in_dir("photo.png"), kSide},
      {"gif", "GIF 216 colours", in_dir("photo.gif"), kSide},
      {"flat-png", "flat gray PNG, for comparison", in_dir("flat.png"), kSide},
      {"interlaced-png", "interlaced PNG RGB", in_dir("interlaced.png"), kInterlacedSide},
      {"interlaced-gif", "interlaced GIF", in_dir("interlaced.gif"), kInterlacedSide},
      {"progressive-jpg", "progressive JPEG colour", in_dir("progressive.jpg"), kInterlacedSide},
  };
  std::printf("Writing the pictures...\n");
  const QString photo = dir.filePath(QStringLiteral("panel.jpg"));
  const bool written =
      WritePhotoBmp(pictures[0].path, kSide, kSide) &&
      WritePhotoJpeg(pictures[1].path, kSide, kSide, false) &&
      WritePhotoPng(pictures[2].path, kSide, kSide, false, false) &&
      WritePhotoGif(pictures[3].path, kSide, kSide) &&
      test_pictures::WriteLargePng(pictures[4].path, kSide, kSide, QRect(0, 0, 40, 24)) &&
      WritePhotoPng(pictures[5].path, kInterlacedSide, kInterlacedSide, false, true) &&
      WritePhotoGif(pictures[6].path, kInterlacedSide, kInterlacedSide, true) &&
      WritePhotoJpeg(pictures[7].path, kInterlacedSide, kInterlacedSide, true) && WritePhoto(photo);
  if (!written) {
    std::fprintf(stderr, "cannot write the pictures\n");
    return 1;
  }
  for (const Picture& p : pictures) {
    std::printf("  %-16s %d x %d, %.1f MB\n", p.name, p.side, p.side,
                QFileInfo(p.path).size() / 1048576.0);
  }
  for (const Picture& p : pictures) {
    const std::string file = "\"" + QFile::encodeName(p.path).toStdString() + "\"";
    const std::string n = p.name;
    Register("cat " + n, "cat " + file, 5);
    Register("one-to-one " + n, cli + " keys " + file + " --at 1,1", 5);
    Register("fit " + n, cli + " keys " + file + " --fit screen", 3);
  }
  for (const Picture& p : pictures) {
    if (p.side != kInterlacedSide) continue;
    WholePaths()[p.name] = p.path;
    const std::string name = p.name;
    benchmark::RegisterBenchmark(("whole " + name).c_str(),
                                 [name](benchmark::State& st) { WholeDecode(st, name); })
        ->Iterations(1)
        ->Repetitions(3)
        ->Unit(benchmark::kMillisecond);
  }
  Register("djpeg -scale 1/8 jpg",
           "djpeg -scale 1/8 \"" + QFile::encodeName(pictures[1].path).toStdString() + "\"", 3);

  PanelFixture panel(photo);
  if (!panel.ok) {
    std::fprintf(stderr, "cannot open the photo\n");
    return 1;
  }
  g_panel = &panel;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf(
      "\nlumidot-cli keys: median time (range), median peak resident memory, time against "
      "cat (paired runs):\n");
  for (const Picture& p : pictures) {
    const std::string n = p.name;
    std::printf("%s, %d x %d:\n", p.label, p.side, p.side);
    PrintRow("  cat", "cat " + n, "");
    PrintRow("  --at 1,1 (one pixel a dot)", "one-to-one " + n, "cat " + n);
    PrintRow("  --fit screen", "fit " + n, "");
  }
  PrintRow("djpeg -scale 1/8 of the JPEG", "djpeg -scale 1/8 jpg", "");
  if (!RunsOf("fit jpg").empty() && !RunsOf("djpeg -scale 1/8 jpg").empty()) {
    std::printf(
        "JPEG --fit screen / djpeg -scale 1/8: time %s, memory %.2f\n",
        Spread(PairedRatios("fit jpg", "djpeg -scale 1/8 jpg"), 1, "%.2f (%.2f-%.2f)").c_str(),
        PeakMbOf("fit jpg") / std::max(0.001, PeakMbOf("djpeg -scale 1/8 jpg")));
  }
  std::printf("\nAgainst a whole decode with QImageReader (in process, median of 3):\n");
  for (const Picture& p : pictures) {
    if (p.side != kInterlacedSide) continue;
    const std::string n = p.name;
    const double whole = reporter.Seconds("whole " + n + "/iterations:1");
    const std::vector<double> one = SecondsOf("one-to-one " + n);
    const std::vector<double> fitted = SecondsOf("fit " + n);
    if (whole > 0 && !one.empty() && !fitted.empty()) {
      std::printf("%-18s whole %.0f ms; --at 1,1 %.2f, --fit screen %.2f times the whole decode\n",
                  p.name, whole * 1e3, MedianOf(one) / whole, MedianOf(fitted) / whole);
    }
  }
  std::printf("\nOne control change of the import panel (4000 x 3000 photo, fitted):\n");
  reporter.PrintRatio("threshold change / MemRedraw", "BM_ThresholdChange", "BM_MemRedraw");
  reporter.PrintRatio("dithering change / MemRedraw", "BM_DitherChange", "BM_MemRedraw");
  benchmark::Shutdown();
  return 0;
}
