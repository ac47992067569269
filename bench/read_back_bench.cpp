// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the screen from a 12-megapixel phone photo (JPEG), against decoding the same JPEG
// alone: with Qt's reader, and with the import's row decoder into a sink that keeps nothing.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>

#include "picture/picture_rows.h"
#include "ratio_reporter.h"
#include "readback/photo_gray.h"
#include "readback/screen_photo.h"
#include "support/photo_synth.h"
#include "support/screen_pictures.h"

namespace {

// The photo is synthesized and saved on the first call only; later calls return the same path. The
// benchmarks call this ahead of their loops, so making the picture is not timed. The directory is
// static because QTemporaryDir deletes its contents when destroyed, and the file has to outlast
// each benchmark.
QString PhotoPath() {
  static QTemporaryDir dir;
  static const QString path = [] {
    PhotoScene scene;
    scene.width = 4000;
    // 4000 x 3000 gives the 12 million pixels named in the printed heading.
    scene.height = 3000;
    scene.coverage = 0.4;
    scene.rotation = 5;
    scene.tilt_x = 10;
    scene.blur_gaps = 0.7;
    scene.noise = 3;
    scene.jpeg_quality = 90;
    const QString p = dir.filePath(QStringLiteral("photo.jpg"));
    SavePhoto(SynthesizePhoto(screen_pictures::Busy(), scene), scene, p);
    return p;
  }();
  return path;
}

class NullSink : public RowSink {
 public:
  QRect Begin(int width, int height) override { return QRect(0, 0, width, height); }
  // Touches one pixel per row, so the sink's own cost stays tiny beside the decoding; the unsigned
  // sum may wrap without harm.
  void Row(int y, const QRgb* row, int, int, int) override { sum_ += row[0] + unsigned(y); }
  unsigned sum_ = 0;
};

void BM_DecodeQt(benchmark::State& state) {
  const QString path = PhotoPath();
  for (auto _ : state) {
    QImage image = QImageReader(path).read();
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_DecodeRows(benchmark::State& state) {
  const QString path = PhotoPath();
  for (auto _ : state) {
    NullSink sink;
    DecodeRows(path, sink);
    benchmark::DoNotOptimize(sink.sum_);
  }
}

void BM_DecodeGray(benchmark::State& state) {
  const QString path = PhotoPath();
  for (auto _ : state) {
    PhotoGray gray;
    DecodePhotoGray(path, gray);
    benchmark::DoNotOptimize(gray.gray.constBits());
  }
}

// Starts from the file in each iteration, so the decoding is part of the measured time and the
// ratios below include it.
void BM_ReadScreen(benchmark::State& state) {
  const QString path = PhotoPath();
  for (auto _ : state) {
    const PhotoReadOutcome read = ReadScreenPhoto(path);
    if (!read.reading) state.SkipWithError("no screen found");
    benchmark::DoNotOptimize(read.reading->memory.data());
  }
}

BENCHMARK(BM_DecodeQt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Plain Initialize adds no repetitions: by default each benchmark reports once, so 300 ms
  // against 100 ms prints 3.00 (3.00-3.00, n=1).
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (12-megapixel JPEG):\n");
  // The names must match the registered functions; when a filter leaves one out, its ratio line is
  // not printed.
  reporter.PrintRatio("reading the screen / Qt decoding the JPEG", "BM_ReadScreen", "BM_DecodeQt");
  reporter.PrintRatio("reading the screen / row decoding alone", "BM_ReadScreen", "BM_DecodeRows");
  reporter.PrintRatio("decoding to gray / row decoding alone", "BM_DecodeGray", "BM_DecodeRows");
  benchmark::Shutdown();
  return 0;
}
