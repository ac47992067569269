// SPDX-License-Identifier: GPL-3.0-or-later
// The fit of photo-like pictures (DecodeReduced, fitted to the screen) against the bare row
// decode of the same file by its library: libpng's rows with only the expansion to 8 bits,
// giflib's lines, for PNG in RGB and gray, interlaced PNG and GIF. CPU time of the thread.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "editing/modes.h"
#include "photo_files.h"
#include "picture/picture_decoder.h"
#include "ratio_reporter.h"

namespace {

// The PNG and GIF pictures have these 12 million pixels. Only the interlaced PNG is smaller, 2000
// x 1500, a quarter of that.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

struct Picture {
  // Forms the benchmark names "fit " + name and "bare " + name, which main builds again to look up
  // the ratios, so it must be unique.
  std::string name;
  QString path;
  bool gif = false;
};

std::vector<Picture>& Pictures() {
  static std::vector<Picture> pictures;
  return pictures;
}

// Times DecodeReduced into a new GrayPicture each iteration, so no result is carried over. A
// failed decode ends the benchmark with an error instead of entering a time.
void BM_Fit(benchmark::State& state, const Picture& picture) {
  ImportSettings s;
  s.fit = FitMode::kScreen;
  for (auto _ : state) {
    GrayPicture out;
    if (DecodeReduced(picture.path, s, kFreeMode, out).status != DecodeStatus::kOk) {
      state.SkipWithError("decode failed");
      return;
    }
    benchmark::DoNotOptimize(out.level.data());
  }
}

// Every row through libpng with only what any reader needs: 8 bits, interlace handled.
bool BareLibpng(const QString& path) {
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error callbacks given, libpng reports an error in the calls below by jumping back
  // here, where the structs and the file are released.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Palette and low-bit gray pixels are widened to 8 bits, and 16-bit samples are scaled down to
  // 8. These requests must come before png_read_update_info, which works them into the row size
  // used for the buffer.
  png_set_expand(png);
  png_set_scale_16(png);
  // One pass for a plain PNG, seven for an interlaced one. Each pass goes over the full height, so
  // 1500 interlaced rows take 10500 png_read_row calls.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  std::vector<png_byte> row(png_get_rowbytes(png, info));
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, row.data(), nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return true;
}

// Walks the records up to the first image and decodes only that one. True needs every line of it
// read; a file that ends without an image gives false.
bool BareGiflib(const QString& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return false;
  GifRecordType type;
  bool ok = false;
  while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) break;
      // Sized from the image's own descriptor, which may be narrower than the GIF's logical
      // screen.
      std::vector<GifPixelType> line(static_cast<size_t>(gif->Image.Width));
      ok = true;
      for (int y = 0; ok && y < gif->Image.Height; ++y) {
        ok = DGifGetLine(gif, line.data(), gif->Image.Width) == GIF_OK;
      }
      break;
    }
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
      // An extension's sub-blocks have to be read to their end, where ext becomes null, or the
      // next DGifGetRecordType would start in the middle of the data.
      while (ext && DGifGetExtensionNext(gif, &ext) == GIF_OK) {
      }
    }
  }
  DGifCloseFile(gif, &error);
  return ok;
}

void BM_Bare(benchmark::State& state, const Picture& picture) {
  for (auto _ : state) {
    if (!(picture.gif ? BareGiflib(picture.path) : BareLibpng(picture.path))) {
      state.SkipWithError("decode failed");
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  InitializeRepeated(&argc, argv, 7);
  // Deletes the pictures when it is destroyed, so it has to outlive the benchmark run.
  QTemporaryDir dir;
  struct Made {
    const char* name;
    int width, height;
    bool gray, interlaced, gif;
  };
  // The flags are gray, interlaced, gif, in that order. The name also serves as the file name,
  // without a suffix, and the first two flags are not passed on for a GIF.
  const Made made[] = {{"png-rgb", kWidth, kHeight, false, false, false},
                       {"png-gray", kWidth, kHeight, true, false, false},
                       {"png-interlaced", 2000, 1500, false, true, false},
                       {"gif", kWidth, kHeight, false, false, true}};
  for (const Made& m : made) {
    Picture p{m.name, dir.filePath(QString::fromLatin1(m.name)), m.gif};
    const bool ok = m.gif ? WritePhotoGif(p.path, m.width, m.height)
                          : WritePhotoPng(p.path, m.width, m.height, m.gray, m.interlaced);
    if (!ok) {
      std::fprintf(stderr, "cannot write %s\n", m.name);
      return 1;
    }
    Pictures().push_back(p);
  }
  for (const Picture& p : Pictures()) {
    benchmark::RegisterBenchmark(("fit " + p.name).c_str(), BM_Fit, p)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("bare " + p.name).c_str(), BM_Bare, p)
        ->Unit(benchmark::kMillisecond);
  }
  RatioReporter reporter(RatioReporter::Clock::kCpu);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nFit to the screen / bare row decode by the library (CPU time):\n");
  for (const Picture& p : Pictures()) {
    reporter.PrintTime(("fit " + p.name).c_str(), "fit " + p.name);
    // Divides the two benchmarks of the same file, so 3 would mean that the fit takes three times
    // the library's bare decode.
    reporter.PrintRatio(("  / bare " + p.name).c_str(), "fit " + p.name, "bare " + p.name);
  }
  benchmark::Shutdown();
  return 0;
}
