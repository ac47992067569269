// SPDX-License-Identifier: GPL-3.0-or-later
// Photo-like pictures (PhotoRows) written as PNG, GIF, baseline or progressive JPEG and
// 24-bit BMP, row by row where the format allows it, for the benchmarks that decode files.
#pragma once

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/picture_files.h"
#include "photo_rows.h"

// A PNG of the photo-like picture, RGB or gray, optionally interlaced.
inline bool WritePhotoPng(const QString& path, int width, int height, bool gray, bool interlaced) {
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

// A GIF of the photo-like picture in a 6 x 6 x 6 colour cube, optionally interlaced.
inline bool WritePhotoGif(const QString& path, int width, int height, bool interlaced = false) {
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
            EGifPutImageDesc(gif, 0, 0, width, height, interlaced, nullptr) == GIF_OK;
  std::vector<int> order;  // the rows in the order the file stores them
  if (interlaced) {
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
    }
  } else {
    for (int y = 0; y < height; ++y) order.push_back(y);
  }
  const PhotoRows photo(width, height);
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width));
  std::vector<GifPixelType> line(static_cast<size_t>(width));
  for (const int y : order) {
    if (!ok) break;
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

// A baseline or progressive JPEG of the photo-like picture in colour (quality 90, the usual
// 4:2:0 chroma subsampling).
inline bool WritePhotoJpeg(const QString& path, int width, int height, bool progressive) {
  const PhotoRows photo(width, height);
  return test_pictures::WriteJpegRows(path, width, height, 3, 90, progressive,
                                      [&](int y, JSAMPLE* row) { photo.Rgb(y, row); });
}

// A 24-bit BMP of the photo-like picture, bottom row first as BMP stores it.
inline bool WritePhotoBmp(const QString& path, int width, int height) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const qint64 stride = (3 * static_cast<qint64>(width) + 3) / 4 * 4;
  QByteArray head(54, '\0');
  auto put32 = [&head](int at, quint32 v) {
    for (int i = 0; i < 4; ++i) head[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  head[0] = 'B';
  head[1] = 'M';
  put32(2, static_cast<quint32>(54 + stride * height));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<quint32>(width));
  put32(22, static_cast<quint32>(height));
  head[26] = 1;
  head[28] = 24;
  f.write(head);
  const PhotoRows photo(width, height);
  std::vector<uint8_t> rgb(3 * static_cast<size_t>(width));
  QByteArray row(static_cast<int>(stride), '\0');
  for (int y = height - 1; y >= 0; --y) {
    photo.Rgb(y, rgb.data());
    for (int x = 0; x < width; ++x) {  // BMP keeps blue, green, red
      row[3 * x] = static_cast<char>(rgb[3 * x + 2]);
      row[3 * x + 1] = static_cast<char>(rgb[3 * x + 1]);
      row[3 * x + 2] = static_cast<char>(rgb[3 * x]);
    }
    if (f.write(row) != row.size()) return false;
  }
  return true;
}
