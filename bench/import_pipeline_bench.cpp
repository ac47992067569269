// SPDX-License-Identifier: GPL-3.0-or-later
// The import of very large pictures by lumidot-cli, one pixel a dot and fitted to the screen,
// for every format, against `cat` of the same file (and `djpeg -scale 1/8` for the fitted
// JPEG, a whole QImageReader decode for the interlaced and progressive ones), with the peak
// resident memory of each run from /usr/bin/time -v. Then one change of threshold or
// dithering in the import panel's model against one MemRedraw.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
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

std::map<std::string, Run>& Results() {
  static std::map<std::string, Run> results;
  return results;
}

void Register(const std::string& name, const std::string& command, int iterations) {
  benchmark::RegisterBenchmark(name.c_str(),
                               [name, command](benchmark::State& state) {
                                 for (auto _ : state) {
                                   const Run r = Measure(command);
                                   state.SetIterationTime(r.seconds);
                                   state.counters["peak_MB"] = r.peak_kb / 1024.0;
                                   state.counters["ok"] = r.ok;
                                   Results()[name] = r;
                                 }
                               })
      ->UseManualTime()
      ->Iterations(iterations)
      ->Unit(benchmark::kMillisecond);
}

// A white 8-bit palette BMP with a black block, written row by row.
bool WriteLargeBmp(const QString& path, int width, int height, QRect dark) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const qint64 stride = (width + 3) / 4 * 4;
  QByteArray head(54 + 1024, '\0');
  auto put32 = [&head](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  head[0] = 'B';
  head[1] = 'M';
  put32(2, static_cast<quint32>(54 + 1024 + stride * height));
  put32(10, 54 + 1024);
  put32(14, 40);
  put32(18, static_cast<quint32>(width));
  put32(22, static_cast<quint32>(height));
  head[26] = 1;
  head[28] = 8;
  put32(46, 256);
  for (int i = 0; i < 256; ++i) {
    head[54 + 4 * i] = head[54 + 4 * i + 1] = head[54 + 4 * i + 2] = static_cast<char>(i);
  }
  f.write(head);
  QByteArray row(static_cast<int>(stride), '\0');
  for (int y = height - 1; y >= 0; --y) {
    test_pictures::DarkRow(reinterpret_cast<unsigned char*>(row.data()), width, y, dark);
    if (f.write(row) != row.size()) return false;
  }
  return true;
}

// The same as a GIF, through giflib's encoder; optionally interlaced.
bool WriteLargeGif(const QString& path, int width, int height, QRect dark, bool interlaced) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
  if (!gif) return false;
  std::vector<GifColorType> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(i), static_cast<GifByteType>(i),
                                       static_cast<GifByteType>(i)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr) == GIF_OK;
  std::vector<GifPixelType> row(static_cast<size_t>(width));
  std::vector<int> order;
  if (interlaced) {
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
    }
  } else {
    for (int y = 0; y < height; ++y) order.push_back(y);
  }
  for (const int y : order) {
    if (!ok) break;
    test_pictures::DarkRow(row.data(), width, y, dark);
    ok = EGifPutLine(gif, row.data(), width) == GIF_OK;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

// An interlaced gray PNG, written pass by pass without holding the picture.
bool WriteInterlacedPng(const QString& path, int width, int height, QRect dark) {
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<size_t>(width));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      test_pictures::DarkRow(row.data(), width, y, dark);
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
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

void PrintRow(const char* label, const std::string& key, const std::string& cat_key) {
  const auto it = Results().find(key);
  if (it == Results().end()) return;
  const Run& r = it->second;
  const auto cat = Results().find(cat_key);
  std::printf("%-44s %9.1f ms %8.1f MB", label, r.seconds * 1000, r.peak_kb / 1024.0);
  if (cat != Results().end() && cat->second.seconds > 0) {
    std::printf("   %7.2f x", r.seconds / cat->second.seconds);
  }
  std::printf("%s\n", r.ok ? "" : "   FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QRect dark(0, 0, 40, 24);
  const std::string cli = LUMIDOT_CLI_PATH;
  struct Picture {
    const char* name;
    QString path;
    int side;
  };
  std::vector<Picture> pictures = {
      {"bmp", dir.filePath(QStringLiteral("huge.bmp")), kSide},
      {"jpg", dir.filePath(QStringLiteral("huge.jpg")), kSide},
      {"png", dir.filePath(QStringLiteral("huge.png")), kSide},
      {"gif", dir.filePath(QStringLiteral("huge.gif")), kSide},
      {"interlaced-png", dir.filePath(QStringLiteral("interlaced.png")), kInterlacedSide},
      {"interlaced-gif", dir.filePath(QStringLiteral("interlaced.gif")), kInterlacedSide},
      {"progressive-jpg", dir.filePath(QStringLiteral("progressive.jpg")), kInterlacedSide},
  };
  std::printf("Writing the pictures...\n");
  const QString photo = dir.filePath(QStringLiteral("photo.jpg"));
  const bool written =
      WriteLargeBmp(pictures[0].path, kSide, kSide, dark) &&
      test_pictures::WriteLargeJpeg(pictures[1].path, kSide, kSide, dark) &&
      test_pictures::WriteLargePng(pictures[2].path, kSide, kSide, dark) &&
      WriteLargeGif(pictures[3].path, kSide, kSide, dark, false) &&
      WriteInterlacedPng(pictures[4].path, kInterlacedSide, kInterlacedSide, dark) &&
      WriteLargeGif(pictures[5].path, kInterlacedSide, kInterlacedSide, dark, true) &&
      test_pictures::WriteLargeProgressiveJpeg(pictures[6].path, kInterlacedSide, kInterlacedSide,
                                               dark) &&
      WritePhoto(photo);
  if (!written) {
    std::fprintf(stderr, "cannot write the pictures\n");
    return 1;
  }
  for (const Picture& p : pictures) {
    const std::string file = "\"" + QFile::encodeName(p.path).toStdString() + "\"";
    const std::string n = p.name;
    Register("cat " + n, "cat " + file, 3);
    Register("one-to-one " + n, cli + " keys " + file + " --at 1,1", 3);
    Register("fit " + n, cli + " keys " + file + " --fit screen", 1);
  }
  for (const Picture& p : pictures) {
    if (p.side != kInterlacedSide) continue;
    WholePaths()[p.name] = p.path;
    const std::string name = p.name;
    benchmark::RegisterBenchmark(("whole " + name).c_str(),
                                 [name](benchmark::State& st) { WholeDecode(st, name); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  Register("djpeg -scale 1/8 jpg",
           "djpeg -scale 1/8 \"" + QFile::encodeName(pictures[1].path).toStdString() + "\"", 1);

  PanelFixture panel(photo);
  if (!panel.ok) {
    std::fprintf(stderr, "cannot open the photo\n");
    return 1;
  }
  g_panel = &panel;

  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);

  std::printf("\nlumidot-cli keys (time, peak resident memory, time against cat):\n");
  for (const Picture& p : pictures) {
    const std::string n = p.name;
    std::printf("%s, %d x %d:\n", p.name, p.side, p.side);
    PrintRow("  cat", "cat " + n, "cat " + n);
    PrintRow("  --at 1,1 (one pixel a dot)", "one-to-one " + n, "cat " + n);
    PrintRow("  --fit screen", "fit " + n, "cat " + n);
  }
  const auto fit = Results().find("fit jpg");
  const auto djpeg = Results().find("djpeg -scale 1/8 jpg");
  if (fit != Results().end() && djpeg != Results().end() && djpeg->second.seconds > 0) {
    std::printf("JPEG --fit screen / djpeg -scale 1/8: time %.2f, memory %.2f\n",
                fit->second.seconds / djpeg->second.seconds,
                static_cast<double>(fit->second.peak_kb) / std::max(1L, djpeg->second.peak_kb));
  }
  std::printf("\nAgainst a whole decode with QImageReader (in process):\n");
  for (const Picture& p : pictures) {
    if (p.side != kInterlacedSide) continue;
    const std::string n = p.name;
    const double whole = reporter.Seconds("whole " + n + "/iterations:1");
    const auto one = Results().find("one-to-one " + n);
    const auto fitted = Results().find("fit " + n);
    if (whole > 0 && one != Results().end() && fitted != Results().end()) {
      std::printf("%-18s --at 1,1 %.2f, --fit screen %.2f times the whole decode\n", p.name,
                  one->second.seconds / whole, fitted->second.seconds / whole);
    }
  }
  std::printf("\nOne control change of the import panel (4000 x 3000 photo, fitted):\n");
  reporter.PrintRatio("threshold change / MemRedraw", "BM_ThresholdChange", "BM_MemRedraw");
  reporter.PrintRatio("dithering change / MemRedraw", "BM_DitherChange", "BM_MemRedraw");
  benchmark::Shutdown();
  return 0;
}
