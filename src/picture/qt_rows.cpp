// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures that no row reader takes (icons, run-length BMP, other formats Qt knows): decoded
// whole by Qt's readers, within the memory limit, then handed over row by row.
#include <QImageReader>
#include <algorithm>
#include <climits>
#include <vector>

#include "picture/picture_rows.h"

namespace {

// Reads through to a file and notes when a reader asks for bytes at its end. Qt's readers
// fill in what is missing from a file cut short and report success; a request at the end
// during decoding shows the picture is incomplete. It also asks the limits now and then
// whether to stop, and then fails the reader's next read: a reader decodes as it reads, so a
// stop ends even a picture decoded whole (a small run-length BMP may hold a huge one) soon.
class EndGuard : public QIODevice {
 public:
  EndGuard(QFile& file, const DecodeLimits& limits) : file_(file), limits_(limits) {
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }

  bool isSequential() const override { return false; }
  qint64 size() const override { return file_.size(); }
  bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_.seek(pos); }
  bool ReadAtEnd() const { return read_at_end_; }
  void Forget() { read_at_end_ = false; }
  bool Stopped() const { return stopped_; }

 protected:
  qint64 readData(char* data, qint64 maxlen) override {
    if (stopped_) return -1;
    // Some readers take a byte at a time: ask every 4096 reads or 64 KiB, whichever is first.
    if (++reads_ >= 4096 || read_bytes_ >= 65536) {
      reads_ = 0;
      read_bytes_ = 0;
      const qint64 total = std::max<qint64>(file_.size(), 1);
      if (picture_rows::Cancelled(limits_, double(file_.pos()) / double(total))) {
        stopped_ = true;
        return -1;
      }
    }
    const qint64 n = file_.read(data, maxlen);
    if (n > 0) read_bytes_ += n;
    if (maxlen > 0 && n == 0 && file_.atEnd()) read_at_end_ = true;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile& file_;
  const DecodeLimits& limits_;
  bool read_at_end_ = false;
  bool stopped_ = false;
  int reads_ = 0;
  qint64 read_bytes_ = 0;
};

}  // namespace

namespace picture_rows {

DecodeOutcome DecodeQtRows(QFile& file, RowSink& sink, const DecodeLimits& limits) {
  DecodeOutcome outcome;
  EndGuard guard(file, limits);
  QImageReader reader(&guard);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(false);
  const QSize size = reader.size();
  if (size.isValid()) {
    outcome.width = size.width();
    outcome.height = size.height();
    if (size.isEmpty()) return outcome;
    // The whole picture is decoded first, in the reader's own pixel format. Counted in
    // pixels, so that no header can overflow it.
    const qint64 pixels = qint64{size.width()} * size.height();
    const QImage::Format format = reader.imageFormat();
    const int bits = format == QImage::Format_Invalid
                         ? 32
                         : std::max<int>(1, QImage::toPixelFormat(format).bitsPerPixel());
    if (TooManyPixels(limits, size.width(), size.height()) ||
        pixels > limits.memory_bytes * 8 / bits) {
      outcome.status = DecodeStatus::kTooLarge;
      return outcome;
    }
    const qint64 megabytes = std::min<qint64>(pixels / (256 * 1024) + 1, INT_MAX);
    reader.setAllocationLimit(
        static_cast<int>(std::max<qint64>(megabytes, reader.allocationLimit())));
  }
  // Finding the size may scan the whole file; only the decoding itself must not run out of
  // data.
  guard.Forget();
  if (Cancelled(limits, 0)) {
    outcome.status = DecodeStatus::kCancelled;
    return outcome;
  }
  QImage image = reader.read();
  if (guard.Stopped()) {
    outcome.status = DecodeStatus::kCancelled;
    return outcome;
  }
  if (image.isNull() || guard.ReadAtEnd()) return outcome;
  if (!size.isValid()) {
    outcome.width = image.width();
    outcome.height = image.height();
  }
  // The header's size is the picture's; a reader may decode fewer pixels than it says, and
  // what it leaves out is transparent.
  const QRect needed = sink.Begin(outcome.width, outcome.height);
  std::vector<QRgb> row(static_cast<size_t>(needed.right() + 1), 0);
  for (int y = needed.top(); y <= needed.bottom(); ++y) {
    if ((y & 63) == 63 && Cancelled(limits, 1.0)) {
      outcome.status = DecodeStatus::kCancelled;
      return outcome;
    }
    std::fill(row.begin(), row.end(), 0);
    if (y < image.height()) {
      // One row at a time, so that a picture of one byte a pixel is not copied whole at four.
      QImage line(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
      line.setColorTable(image.colorTable());
      line = line.convertToFormat(QImage::Format_ARGB32);
      const auto* pixels = reinterpret_cast<const QRgb*>(line.constScanLine(0));
      std::copy_n(pixels, std::min<qsizetype>(line.width(), static_cast<qsizetype>(row.size())),
                  row.begin());
    }
    sink.Row(y, row.data(), 0, 0, 1);
  }
  outcome.status = DecodeStatus::kOk;
  return outcome;
}

}  // namespace picture_rows
