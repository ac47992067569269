// SPDX-License-Identifier: GPL-3.0-or-later
// Uncompressed BMP read by rows: the rows needed are found by seeking. The common layouts
// (1, 4 and 8 bits with a palette, 24 bits, 32 bits without bit fields, under the usual
// header) are read in blocks into one reused buffer and converted here as Qt's reader
// converts them; the others are copied in strips behind the file's own headers and palette
// with the height patched, and each strip is decoded by Qt's reader. Run-length and embedded
// formats have no fixed row positions and go to the whole decode.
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
  qint64 colours = 0;  // of the palette; 0: all that the bits allow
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
    if (head.size() >= 50) l->colours = U32(head, 46);
  } else {
    return false;
  }
  return true;
}

// Whether the palette lies wholly between the header and the pixel rows, where the direct
// reader takes it from.
bool PaletteFits(const BmpLayout& l) {
  if (l.bits > 8) return true;
  const qint64 count = l.colours > 0 ? l.colours : qint64{1} << l.bits;
  return 14 + l.header_size + count * (l.header_size == 12 ? 3 : 4) <= l.offset;
}

// A block of rows read at once by the direct reader.
constexpr qint64 kBlockBytes = qint64{1} << 20;

// Reads the needed rows of a layout this file converts itself; false when the file ends
// early. `prefix` holds the file from its start to the pixel rows.
bool ReadRowsDirect(QFile& file, const BmpLayout& l, const QByteArray& prefix, qint64 stride,
                    const QRect& needed, RowSink& sink, const DecodeLimits& limits,
                    bool* cancelled) {
  const qint64 rows = std::abs(l.height);
  const bool top_down = l.height < 0;
  // The palette, as Qt's reader takes it: blue, green, red (and a fourth byte under the
  // Windows header); an index past its colours gives transparent black.
  std::vector<QRgb> palette(256, 0);
  if (l.bits <= 8) {
    const int entry = l.header_size == 12 ? 3 : 4;
    const qint64 count = l.colours > 0 ? l.colours : qint64{1} << l.bits;
    const qint64 at = 14 + l.header_size;
    for (qint64 i = 0; i < std::min<qint64>(count, 256); ++i) {
      const qint64 p = at + i * entry;
      palette[static_cast<size_t>(i)] =
          qRgb(static_cast<uchar>(prefix[p + 2]), static_cast<uchar>(prefix[p + 1]),
               static_cast<uchar>(prefix[p]));
    }
  }
  const int left = needed.left();
  const int count = needed.width();
  std::vector<uint8_t> rgb(l.bits >= 24 ? 3 * static_cast<size_t>(count) : 0);
  std::vector<QRgb> argb(l.bits <= 8 ? static_cast<size_t>(count) : 0);
  const int block_rows = static_cast<int>(std::clamp<qint64>(kBlockBytes / stride, 1, 4096));
  QByteArray block;
  for (int y0 = needed.top(); y0 <= needed.bottom(); y0 += block_rows) {
    const int y1 = std::min(y0 + block_rows, needed.bottom() + 1);  // rows y0 .. y1 - 1
    const qint64 first_stored = top_down ? y0 : rows - y1;
    const qint64 bytes = (y1 - y0) * stride;
    block.resize(static_cast<qsizetype>(bytes));
    if (!file.seek(l.offset + first_stored * stride) || file.read(block.data(), bytes) != bytes) {
      return false;
    }
    for (int y = y0; y < y1; ++y) {
      const qint64 k = top_down ? y - y0 : y1 - 1 - y;  // the row's place in the block
      const auto* row = reinterpret_cast<const uint8_t*>(block.constData() + k * stride);
      if (l.bits >= 24) {
        const int step = static_cast<int>(l.bits / 8);
        for (int i = 0; i < count; ++i) {
          const uint8_t* p = row + static_cast<size_t>(left + i) * step;
          rgb[3 * static_cast<size_t>(i)] = p[2];
          rgb[3 * static_cast<size_t>(i) + 1] = p[1];
          rgb[3 * static_cast<size_t>(i) + 2] = p[0];
        }
        sink.RgbRow(y, rgb.data(), left, count, left, 1);
      } else {
        const int per_byte = 8 / static_cast<int>(l.bits);
        const int mask = (1 << l.bits) - 1;
        for (int i = 0; i < count; ++i) {
          const int x = left + i;
          const int shift = static_cast<int>(l.bits) * (per_byte - 1 - x % per_byte);
          argb[static_cast<size_t>(i)] = palette[(row[x / per_byte] >> shift) & mask];
        }
        sink.Row(y, argb.data(), left, left, 1);
      }
    }
    if (picture_rows::Cancelled(limits, double(y1 - needed.top()) / needed.height())) {
      *cancelled = true;
      return true;
    }
  }
  return true;
}

}  // namespace

namespace picture_rows {

DecodeOutcome DecodeBmpRows(QFile& file, RowSink& sink, const DecodeLimits& limits) {
  DecodeOutcome outcome;
  const QByteArray head = file.peek(50);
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
  if (TooManyPixels(limits, l.width, rows) || stride * 2 + l.width * 8 > limits.memory_bytes) {
    outcome.status = DecodeStatus::kTooLarge;
    return outcome;
  }

  QByteArray prefix = file.read(l.offset);
  if (prefix.size() != l.offset) return outcome;
  const QRect needed = sink.Begin(outcome.width, outcome.height);
  // The layouts converted here; 16 bits and bit fields take Qt's conversion.
  const bool direct = l.compression == 0 && (l.header_size == 12 || l.header_size == 40) &&
                      (l.bits == 1 || l.bits == 4 || l.bits == 8 || l.bits == 24 || l.bits == 32) &&
                      l.colours <= 256 && PaletteFits(l);
  if (direct) {
    bool cancelled = false;
    if (!ReadRowsDirect(file, l, prefix, stride, needed, sink, limits, &cancelled)) return outcome;
    outcome.status = cancelled ? DecodeStatus::kCancelled : DecodeStatus::kOk;
    return outcome;
  }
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
