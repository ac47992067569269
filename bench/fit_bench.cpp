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
#include "photo_rows.h"
#include "picture/picture_decoder.h"
#include "ratio_reporter.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// A PNG of the photo-like picture, RGB or gray, optionally interlaced.
bool WritePhotoPng(const QString& path, int width, int height, bool gray, bool interlaced) {
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, width, height, 8, gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const PhotoRows photo(width, height);
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width));
  if (interlaced) {
    // Adam7 needs the whole picture at once.
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height));
    std::vector<png_bytep> pointers;
    for (int y = 0; y < height; ++y) {
      photo.Rgb(y, rgb.data());
      rows[static_cast<size_t>(y)] = rgb;
      if (gray) rows[static_cast<size_t>(y)].resize(static_cast<size_t>(width));
      if (gray) {
        for (int x = 0; x < width; ++x) rows[static_cast<size_t>(y)][x] = rgb[3 * x + 1];
      }
      pointers.push_back(rows[static_cast<size_t>(y)].data());
    }
    png_write_image(png, pointers.data());
  } else {
    std::vector<uint8_t> g(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
      photo.Rgb(y, rgb.data());
      if (gray) {
        for (int x = 0; x < width; ++x) g[static_cast<size_t>(x)] = rgb[3 * x + 1];
      }
      png_write_row(png, gray ? g.data() : rgb.data());
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// A GIF of the photo-like picture in a 6 x 6 x 6 colour cube.
bool WritePhotoGif(const QString& path, int width, int height) {
  int error = 0;
  GifFileType* gif = EGifOpenFileName(QFile::encodeName(path).constData(), false, &error);
  if (!gif) return false;
  std::vector<GifColorType> colours(256, GifColorType{0, 0, 0});
  for (int i = 0; i < 216; ++i) {
    colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(i / 36 * 51),
                                       static_cast<GifByteType>(i / 6 % 6 * 51),
                                       static_cast<GifByteType>(i % 6 * 51)};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  const PhotoRows photo(width, height);
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width));
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (int y = 0; ok && y < height; ++y) {
    photo.Rgb(y, rgb.data());
    for (int x = 0; x < width; ++x) {
      const auto q = [](int v) { return (v + 25) / 51; };
      line[static_cast<size_t>(x)] =
          static_cast<GifPixelType>(q(rgb[3 * x]) * 36 + q(rgb[3 * x + 1]) * 6 + q(rgb[3 * x + 2]));
    }
    ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

struct Picture {
  std::string name;
  QString path;
  bool gif = false;
};

std::vector<Picture>& Pictures() {
  static std::vector<Picture> pictures;
  return pictures;
}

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
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  png_set_expand(png);
  png_set_scale_16(png);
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

bool BareGiflib(const QString& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
  if (!gif) return false;
  GifRecordType type;
  bool ok = false;
  while (DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK) break;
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
  QTemporaryDir dir;
  struct Made {
    const char* name;
    int width, height;
    bool gray, interlaced, gif;
  };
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
    reporter.PrintRatio(("  / bare " + p.name).c_str(), "fit " + p.name, "bare " + p.name);
  }
  benchmark::Shutdown();
  return 0;
}
