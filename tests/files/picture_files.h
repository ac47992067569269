// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files made by the tests: a small GIF encoder (Qt cannot write GIF), PNG files
// written with libpng (interlaced, or very large written row by row), a very large JPEG
// written row by row with libjpeg, and a large run-length encoded BMP.
#pragma once

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

namespace test_pictures {

// A GIF of `image` with a 256-colour table built from its colours; pixels with alpha 0
// become the transparent index. LZW codes stay 9 bits wide: only literals are sent, and
// the table is cleared before it would grow past 511 entries.
// With `interlaced` the rows are stored in the four passes of an interlaced GIF.
inline bool WriteGifRows(const QString& path, const QImage& image, bool interlaced) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<QRgb> palette{qRgba(255, 255, 255, 0)};  // index 0: transparent
  std::vector<int> indices;
  std::vector<int> row_order;
  if (interlaced) {
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
      for (int y = start[pass]; y < argb.height(); y += step[pass]) row_order.push_back(y);
    }
  } else {
    for (int y = 0; y < argb.height(); ++y) row_order.push_back(y);
  }
  for (const int y : row_order) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      if (qAlpha(p) == 0) {
        indices.push_back(0);
        continue;
      }
      const QRgb opaque = qRgb(qRed(p), qGreen(p), qBlue(p));
      int i = 1;
      while (i < static_cast<int>(palette.size()) && palette[i] != opaque) ++i;
      if (i == static_cast<int>(palette.size())) palette.push_back(opaque);
      if (i > 255) return false;
      indices.push_back(i);
    }
  }
  palette.resize(256, qRgb(0, 0, 0));

  QByteArray out("GIF89a");
  auto put16 = [&out](int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
  };
  put16(argb.width());
  put16(argb.height());
  out.append(static_cast<char>(0xF7));  // global table of 256 entries
  out.append('\0');
  out.append('\0');
  for (QRgb c : palette) {
    out.append(static_cast<char>(qRed(c)));
    out.append(static_cast<char>(qGreen(c)));
    out.append(static_cast<char>(qBlue(c)));
  }
  out.append("\x21\xF9\x04\x01\x00\x00\x00\x00", 8);  // transparent index 0
  out.append(static_cast<char>(0x2C));
  put16(0);
  put16(0);
  put16(argb.width());
  put16(argb.height());
  out.append(interlaced ? '\x40' : '\0');
  out.append(static_cast<char>(8));  // minimum code size

  QByteArray codes;
  uint32_t bits = 0;
  int nbits = 0;
  auto put_code = [&](int code) {
    bits |= static_cast<uint32_t>(code) << nbits;
    nbits += 9;
    while (nbits >= 8) {
      codes.append(static_cast<char>(bits & 0xFF));
      bits >>= 8;
      nbits -= 8;
    }
  };
  int since_clear = 0;
  put_code(256);
  for (int index : indices) {
    if (since_clear == 250) {
      put_code(256);
      since_clear = 0;
    }
    put_code(index);
    ++since_clear;
  }
  put_code(257);
  if (nbits > 0) codes.append(static_cast<char>(bits & 0xFF));
  for (qsizetype at = 0; at < codes.size(); at += 255) {
    const qsizetype n = std::min<qsizetype>(255, codes.size() - at);
    out.append(static_cast<char>(n));
    out.append(codes.mid(at, n));
  }
  out.append('\0');
  out.append(static_cast<char>(0x3B));

  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

inline bool WriteGif(const QString& path, const QImage& image) {
  return WriteGifRows(path, image, false);
}

// An 8-bit PNG of `image`, optionally Adam7-interlaced, stored as `type`: RGBA, RGB or gray
// (the red channel).
inline bool WritePng(const QString& path, const QImage& image, bool interlaced,
                     int type = PNG_COLOR_TYPE_RGBA) {
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int channels = type == PNG_COLOR_TYPE_RGBA ? 4 : type == PNG_COLOR_TYPE_RGB ? 3 : 1;
  std::vector<std::vector<png_byte>> rows(argb.height(),
                                          std::vector<png_byte>(channels * argb.width()));
  std::vector<png_bytep> pointers;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb p = argb.pixel(x, y);
      png_byte* q = rows[y].data() + channels * x;
      const png_byte values[4] = {static_cast<png_byte>(qRed(p)), static_cast<png_byte>(qGreen(p)),
                                  static_cast<png_byte>(qBlue(p)),
                                  static_cast<png_byte>(qAlpha(p))};
      for (int c = 0; c < channels; ++c) q[c] = values[c];
    }
    pointers.push_back(rows[y].data());
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, argb.width(), argb.height(), 8, type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

inline bool WritePngRgba(const QString& path, const QImage& image, bool interlaced) {
  return WritePng(path, image, interlaced, PNG_COLOR_TYPE_RGBA);
}

// Row y of a white picture with the black rectangle `dark`, one byte a pixel.
inline void DarkRow(unsigned char* row, int width, int y, QRect dark) {
  std::memset(row, 255, static_cast<size_t>(width));
  if (y >= dark.top() && y <= dark.bottom()) {
    std::memset(row + dark.left(), 0, static_cast<size_t>(dark.width()));
  }
}

// A `width` x `height` 8-bit gray PNG, white with the black rectangle `dark`, written one
// row at a time so that its size costs no memory.
inline bool WriteLargePng(const QString& path, int width, int height, QRect dark) {
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(width);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    DarkRow(row.data(), width, y, dark);
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0;
}

// A JPEG of `components` (1: gray, 3: RGB) samples a pixel, baseline or progressive, its rows
// filled one at a time by `fill(y, row)` so that its size costs no memory.
template <typename Fill>
bool WriteJpegRows(const QString& path, int width, int height, int components, int quality,
                   bool progressive, Fill fill) {
  FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!f) return false;
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(components) * static_cast<size_t>(width));
  while (c.next_scanline < c.image_height) {
    fill(static_cast<int>(c.next_scanline), row.data());
    JSAMPROW pointer = row.data();
    jpeg_write_scanlines(&c, &pointer, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  return std::fclose(f) == 0;
}

// The same as a baseline gray JPEG. Edges of `dark` on multiples of 8 keep every 8 x 8
// block uniform, so the decoded pixels are exactly black and white.
inline bool WriteGrayJpeg(const QString& path, int width, int height, QRect dark,
                          bool progressive) {
  return WriteJpegRows(path, width, height, 1, 95, progressive,
                       [&](int y, JSAMPLE* row) { DarkRow(row, width, y, dark); });
}

inline bool WriteLargeJpeg(const QString& path, int width, int height, QRect dark) {
  return WriteGrayJpeg(path, width, height, dark, false);
}

// The same as a progressive JPEG, which a decoder must read whole for any row.
inline bool WriteLargeProgressiveJpeg(const QString& path, int width, int height, QRect dark) {
  return WriteGrayJpeg(path, width, height, dark, true);
}

// A `width` x `height` run-length encoded 8-bit BMP, white with the black rectangle `dark`:
// a small file that decodes to one byte a pixel.
inline bool WriteLargeRle8Bmp(const QString& path, int width, int height, QRect dark) {
  QByteArray data;
  auto run = [&data](int count, int index) {
    while (count > 0) {
      const int n = std::min(count, 255);
      data.append(static_cast<char>(n));
      data.append(static_cast<char>(index));
      count -= n;
    }
  };
  for (int row = height - 1; row >= 0; --row) {  // bottom-up
    if (row >= dark.top() && row <= dark.bottom()) {
      run(dark.width(), 0);
      run(width - dark.width(), 1);
    } else {
      run(width, 1);
    }
    data.append("\0\0", 2);  // end of line
  }
  data.append("\0\1", 2);  // end of bitmap
  const int offset = 14 + 40 + 2 * 4;
  QByteArray out(offset, '\0');
  auto put32 = [&out](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, static_cast<uint32_t>(offset + data.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  out[26] = 1;   // planes
  out[28] = 8;   // bits per pixel
  put32(30, 1);  // BI_RLE8
  put32(34, static_cast<uint32_t>(data.size()));
  put32(46, 2);           // colours used
  put32(58, 0x00FFFFFF);  // palette: black, white
  out.append(data);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

}  // namespace test_pictures
