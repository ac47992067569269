// SPDX-License-Identifier: GPL-3.0-or-later
// Uncompressed BMP read in strips: the rows needed are found by seeking, copied behind the
// file's own headers and palette with the height patched, and that small picture is
// decoded by Qt's reader, so every pixel format converts exactly as a whole decode would.
// Run-length and embedded formats have no fixed row positions and go to the whole decode.
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "picture/picture_rows.h"

namespace {

// The strip a Qt decode covers: at most this many bytes of pixel rows.
constexpr qint64 kStripBytes = qint64{8} << 20;
// Headers and palette copied in front of each strip; a file that puts its rows farther
// from its start than this goes to the whole decode.
constexpr qint64 kMaxPrefix = qint64{1} << 20;

quint32 U16(const QByteArray& b, int at) {
  return static_cast<quint32>(static_cast<uchar>(b[at])) |
         static_cast<quint32>(static_cast<uchar>(b[at + 1])) << 8;
}
quint32 U32(const QByteArray& b, int at) { return U16(b, at) | U16(b, at + 2) << 16; }
void Put32(QByteArray& b, int at, quint32 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(QByteArray& b, int at, quint32 v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

struct BmpLayout {
  qint64 offset = 0;  // of the pixel rows
  quint32 header_size = 0;
  qint64 width = 0;
  qint64 height = 0;  // negative: rows stored top-down
  quint32 bits = 0;
  quint32 compression = 0;
};

bool ReadLayout(const QByteArray& head, BmpLayout* l) {
  if (head.size() < 26) return false;
  l->offset = U32(head, 10);
  l->header_size = U32(head, 14);
  if (l->header_size == 12) {
    l->width = U16(head, 18);
    l->height = U16(head, 20);
    l->bits = U16(head, 24);
  } else if (l->header_size >= 40 && head.size() >= 34) {
    l->width = static_cast<qint32>(U32(head, 18));
    l->height = static_cast<qint32>(U32(head, 22));
    l->bits = U16(head, 28);
    l->compression = U32(head, 30);
  } else {
    return false;
  }
  return true;
}

}  // namespace

namespace picture_rows {

DecodeOutcome DecodeBmpRows(QFile& file, RowSink& sink, const DecodeLimits& limits) {
  DecodeOutcome outcome;
  const QByteArray head = file.peek(34);
  BmpLayout l;
  if (!ReadLayout(head, &l)) return DecodeQtRows(file, sink, limits);
  const bool fixed_rows = l.compression == 0 || l.compression == 3;
  if (!fixed_rows) return DecodeQtRows(file, sink, limits);
  if (l.width <= 0 || l.height == 0 || l.bits == 0 || l.bits > 32) return outcome;
  const qint64 stride = (l.width * l.bits + 31) / 32 * 4;
  const qint64 available = file.size() - l.offset;
  const qint64 rows = std::abs(l.height);
  // Rows past the end of the file: Qt's reader would keep what it had and say nothing.
  // Compared by division: a forged header's rows times its stride overflows 64 bits.
  if (available < 0 || rows > available / stride) return outcome;
  if (l.offset > kMaxPrefix || l.offset < 14 + l.header_size) {
    return DecodeQtRows(file, sink, limits);
  }
  if (l.width > INT_MAX || rows > INT_MAX) return outcome;
  outcome.width = static_cast<int>(l.width);
  outcome.height = static_cast<int>(rows);
  // One strip's rows and its decoded copy.
  if (stride * 2 + l.width * 8 > limits.memory_bytes) {
    outcome.status = DecodeStatus::kTooLarge;
    return outcome;
  }

  QByteArray prefix = file.read(l.offset);
  if (prefix.size() != l.offset) return outcome;
  const QRect needed = sink.Begin(outcome.width, outcome.height);
  const bool top_down = l.height < 0;
  const int strip_rows = static_cast<int>(
      std::clamp<qint64>(kStripBytes / std::max<qint64>(stride, 4 * l.width), 1, 4096));
  for (int y0 = needed.top(); y0 <= needed.bottom(); y0 += strip_rows) {
    const int y1 = std::min(y0 + strip_rows, needed.bottom() + 1);  // rows y0 .. y1 - 1
    const int count = y1 - y0;
    // In the file the strip is one block: from row y0 down in a top-down file, from row
    // y1 - 1 up otherwise.
    const qint64 first_stored = top_down ? y0 : rows - y1;
    if (!file.seek(l.offset + first_stored * stride)) return outcome;
    QByteArray strip = prefix;
    const QByteArray pixels = file.read(count * stride);
    if (pixels.size() != count * stride) return outcome;
    strip += pixels;
    Put32(strip, 2, static_cast<quint32>(strip.size()));
    if (l.header_size == 12) {
      Put16(strip, 20, static_cast<quint32>(count));
    } else {
      Put32(strip, 22, static_cast<quint32>(top_down ? -count : count));
      Put32(strip, 34, static_cast<quint32>(pixels.size()));
    }
    QBuffer buffer(&strip);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image = reader.read();
    if (image.isNull() || image.height() != count || image.width() != outcome.width) return outcome;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int k = 0; k < count; ++k) {
      sink.Row(y0 + k, reinterpret_cast<const QRgb*>(image.constScanLine(k)), 0, 0, 1);
    }
    if (Cancelled(limits, double(y1 - needed.top()) / needed.height())) {
      outcome.status = DecodeStatus::kCancelled;
      return outcome;
    }
  }
  outcome.status = DecodeStatus::kOk;
  return outcome;
}

}  // namespace picture_rows
