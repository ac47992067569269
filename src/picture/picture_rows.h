// SPDX-License-Identifier: GPL-3.0-or-later
// Row-by-row picture decoding: a decoder reads a file's header, asks its sink which source
// pixels it needs, and hands over only the rows that hold them, stopping as early as the
// format allows. Each format reader lives in its own file; this is what they share.
#pragma once

#include <QFile>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

// Receives the rows of one picture.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // The picture's size; returns the source pixels wanted (never empty for a valid size).
  virtual QRect Begin(int width, int height) = 0;
  // The pixels x0, x0 + step, ... of source row y (ARGB, not premultiplied); row[k] is the
  // pixel of column row_x0 + k. Rows come in any order, each pixel once.
  virtual void Row(int y, const QRgb* row, int row_x0, int x0, int step) = 0;
  // The same for opaque pixels as 8-bit gray levels, or as red, green, blue bytes, `count`
  // pixels from column row_x0: a decoder hands these when the picture has no alpha, and a
  // sink that reduces takes them without the expansion to ARGB.
  virtual void GrayRow(int y, const uint8_t* gray, int row_x0, int count, int x0, int step);
  virtual void RgbRow(int y, const uint8_t* rgb, int row_x0, int count, int x0, int step);
  // The same for opaque pixels as indices into a table of 256 gray levels (a palette turned
  // to gray with GrayOf), for a sink that TakesGray().
  virtual void IndexedGrayRow(int y, const uint8_t* index, const uint8_t* gray_of, int row_x0,
                              int count, int x0, int step);
  // Whether the sink uses only the gray level of opaque pixels, so that a decoder may hand
  // GrayRow for colour pixels it has turned to gray with GrayOf.
  virtual bool TakesGray() const { return false; }
  // How many rows of its own size the decoder may ask for at once when it can reduce while
  // decoding (JPEG): a scale 1, 2, 4 or 8; 1 means full size.
  virtual int ReductionAllowed(int width, int height) {
    (void)width;
    (void)height;
    return 1;
  }
  // The decoder reduces: Row then gets rows of a picture of this size. Returns the pixels
  // wanted of it.
  virtual QRect Reduced(int width, int height) { return QRect(0, 0, width, height); }

 private:
  std::vector<QRgb> expanded_;      // GrayRow's and RgbRow's pixels as ARGB
  std::vector<uint8_t> looked_up_;  // IndexedGrayRow's levels
};

enum class DecodeStatus {
  kOk,
  kUnreadable,  // not a picture of a known format, damaged, or cut short
  kTooLarge,    // decoding it would take more memory than allowed
  kCancelled,
};

struct DecodeLimits {
  // Memory the decoder may take for one picture.
  qint64 memory_bytes = qint64{512} << 20;
  // Pixels a picture may have: the time a decode takes grows with them even where its memory
  // does not (a few megabytes of zeros can declare ten billion pixels).
  qint64 max_pixels = qint64{1} << 32;
  // Called now and then with the fraction done; returning false cancels.
  std::function<bool(double)> progress;
};

struct DecodeOutcome {
  DecodeStatus status = DecodeStatus::kUnreadable;
  int width = 0;  // the picture's size once the header was read
  int height = 0;
};

namespace picture_rows {

// Each reader starts at the beginning of `file`, which it has recognised by its signature.
// The PNG reader takes any device: an icon hands it the bytes of one entry.
DecodeOutcome DecodePngRows(QIODevice& file, RowSink& sink, const DecodeLimits& limits);
DecodeOutcome DecodeBmpRows(QFile& file, RowSink& sink, const DecodeLimits& limits);
DecodeOutcome DecodeGifRows(QFile& file, RowSink& sink, const DecodeLimits& limits);
DecodeOutcome DecodeJpegRows(QFile& file, RowSink& sink, const DecodeLimits& limits);
// An icon or cursor by its first entry, the one Qt's reader shows: a PNG entry row by row,
// any other by Qt. A directory that does not fit the file is damaged.
DecodeOutcome DecodeIconRows(QFile& file, RowSink& sink, const DecodeLimits& limits);
// Any format Qt reads, decoded whole when it cannot be decoded in part.
DecodeOutcome DecodeQtRows(QFile& file, RowSink& sink, const DecodeLimits& limits);

bool IsPng(const QByteArray& head);
bool IsBmp(const QByteArray& head);
bool IsGif(const QByteArray& head);
bool IsJpeg(const QByteArray& head);
// An icon or cursor as Qt's reader recognises one from its first 22 bytes.
bool IsIcon(const QByteArray& head);

// Whether a picture of `width` x `height` pixels has more than the limits allow.
inline bool TooManyPixels(const DecodeLimits& limits, qint64 width, qint64 height) {
  return width > 0 && height > limits.max_pixels / width;
}

// Whether the limits ask to stop; `done` is the fraction read.
inline bool Cancelled(const DecodeLimits& limits, double done) {
  return limits.progress && !limits.progress(done);
}

}  // namespace picture_rows

// Decodes the picture in `path`, whatever its name says, into `sink`.
DecodeOutcome DecodeRows(const QString& path, RowSink& sink, const DecodeLimits& limits = {});
