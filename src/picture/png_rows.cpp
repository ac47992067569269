// SPDX-License-Identifier: GPL-3.0-or-later
// PNG read row by row with libpng. A picture stored in order is read up to its last needed
// row; an interlaced one needs its first six passes whole, but reading stops in the last pass
// once the needed rows are complete.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

#include "picture/picture_rows.h"

namespace {

constexpr int kSignatureSize = 8;

// libpng reports errors by longjmp. The functions that call it (ReadHeader, ReadRows) hold
// no objects with destructors, and everything they fill is owned by the caller.

void PngRead(png_structp png, png_bytep data, size_t length) {
  auto* file = static_cast<QIODevice*>(png_get_io_ptr(png));
  if (file->read(reinterpret_cast<char*>(data), static_cast<qint64>(length)) !=
      static_cast<qint64>(length)) {
    png_error(png, "unexpected end of file");
  }
}

[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void PngWarning(png_structp, png_const_charp) {}

struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int passes = 1;
  size_t row_bytes = 0;
  int channels = 4;  // 1: gray, 3: RGB (no alpha in the picture), 4: RGBA
};

// Reads the chunks before the image data and sets the transforms that turn every pixel
// into 8-bit gray or RGB when the picture has no alpha (no alpha channel, no tRNS), into
// 8-bit RGBA otherwise.
bool ReadHeader(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_sig_bytes(png, kSignatureSize);
  // The sides are bounded by the pixel count, not by libpng's default of a million each.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  const bool alpha =
      (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  png_set_expand(png);
  png_set_scale_16(png);
  if (alpha) {
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    header->channels = 4;
  } else {
    header->channels = type == PNG_COLOR_TYPE_GRAY ? 1 : 3;
  }
  header->passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  header->width = png_get_image_width(png, info);
  header->height = png_get_image_height(png, info);
  header->row_bytes = png_get_rowbytes(png, info);
  return true;
}

struct RowJob {
  const Header* header;
  QRect needed;
  RowSink* sink;
  const DecodeLimits* limits;
  png_bytep scratch;
  QRgb* pixels;  // the needed columns
  bool cancelled = false;
};

void HandRow(RowJob* job, int y, int pass, bool interlaced) {
  const int left = job->needed.left();
  int x0 = left;
  int step = 1;
  if (interlaced) {
    x0 = PNG_PASS_START_COL(pass);
    step = 1 << PNG_PASS_COL_SHIFT(pass);
  }
  const int width = static_cast<int>(job->header->width);
  if (job->header->channels == 1) {
    job->sink->GrayRow(y, job->scratch, 0, width, x0, step);
    return;
  }
  if (job->header->channels == 3) {
    job->sink->RgbRow(y, job->scratch, 0, width, x0, step);
    return;
  }
  int first = x0;
  if (first < left) first += (left - first + step - 1) / step * step;
  for (int x = first; x <= job->needed.right(); x += step) {
    const png_byte* p = job->scratch + 4 * static_cast<size_t>(x);
    job->pixels[x - left] = qRgba(p[0], p[1], p[2], p[3]);
  }
  job->sink->Row(y, job->pixels, left, x0, step);
}

bool ReadRows(png_structp png, RowJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  const Header& h = *job->header;
  const int top = job->needed.top();
  const int bottom = job->needed.bottom();
  if (h.passes == 1) {
    for (int y = 0; y <= bottom; ++y) {
      png_read_row(png, job->scratch, nullptr);
      if (y >= top) HandRow(job, y, 0, false);
      if ((y & 63) == 63 && picture_rows::Cancelled(*job->limits, double(y) / (bottom + 1))) {
        job->cancelled = true;
        return true;
      }
    }
    return true;
  }
  const double total = 7.0 * h.height;
  for (int pass = 0; pass < h.passes; ++pass) {
    for (png_uint_32 y = 0; y < h.height; ++y) {
      const int row = static_cast<int>(y);
      // In the last pass nothing after the needed rows is wanted.
      if (pass == h.passes - 1 && row > bottom) return true;
      png_read_row(png, job->scratch, nullptr);
      if (row >= top && row <= bottom && PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
        HandRow(job, row, pass, true);
      }
      if ((y & 255) == 255 &&
          picture_rows::Cancelled(*job->limits, (pass * double(h.height) + y) / total)) {
        job->cancelled = true;
        return true;
      }
    }
  }
  return true;
}

struct ReadStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

}  // namespace

namespace picture_rows {

DecodeOutcome DecodePngRows(QIODevice& file, RowSink& sink, const DecodeLimits& limits) {
  DecodeOutcome outcome;
  if (file.read(kSignatureSize).size() != kSignatureSize) return outcome;
  ReadStruct s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!s.png) return outcome;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return outcome;
  png_set_read_fn(s.png, &file, PngRead);

  Header header;
  if (!ReadHeader(s.png, s.info, &header)) return outcome;
  if (header.width == 0 || header.height == 0 ||
      header.row_bytes < size_t(header.channels) * header.width) {
    return outcome;
  }
  outcome.width = static_cast<int>(header.width);
  outcome.height = static_cast<int>(header.height);
  if (TooManyPixels(limits, outcome.width, outcome.height) ||
      static_cast<qint64>(header.row_bytes) * 2 > limits.memory_bytes) {
    outcome.status = DecodeStatus::kTooLarge;
    return outcome;
  }
  const QRect needed = sink.Begin(outcome.width, outcome.height);
  std::vector<png_byte> scratch(header.row_bytes);
  std::vector<QRgb> pixels(static_cast<size_t>(std::max(needed.width(), 1)));
  RowJob job{&header, needed, &sink, &limits, scratch.data(), pixels.data()};
  if (!ReadRows(s.png, &job)) return outcome;
  outcome.status = job.cancelled ? DecodeStatus::kCancelled : DecodeStatus::kOk;
  return outcome;
}

}  // namespace picture_rows
