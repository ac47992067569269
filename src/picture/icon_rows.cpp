// SPDX-License-Identifier: GPL-3.0-or-later
// Icons and cursors. The directory is read here and its first entry, the picture as Qt's
// reader shows it, checked against the file. A PNG entry may declare any size, so it is read
// row by row within the limits like a PNG file; the other entries (at most 256 x 256 pixels)
// go to Qt's reader.
#include <QtEndian>
#include <algorithm>

#include "picture/picture_rows.h"

namespace {

constexpr int kHeaderSize = 6;
constexpr int kEntrySize = 16;

quint16 U16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 U32(const char* p) { return qFromLittleEndian<quint32>(p); }

struct Entry {
  qint64 offset = 0;
  qint64 size = 0;
};

// Reads the directory and the first entry, the one shown: false when the directory declares
// no entry or does not fit the file, or the first entry is empty, starts inside the directory
// or past the end. The other entries are never read, so their damage does not matter. A size
// running past the end is cut to the file; the picture's own reader then finds whether it is
// whole.
bool ReadFirstEntry(QFile& file, Entry* first) {
  const QByteArray header = file.read(kHeaderSize);
  if (header.size() != kHeaderSize) return false;
  const int count = U16(header.constData() + 4);
  if (count == 0) return false;
  const qint64 file_size = file.size();
  const qint64 directory_end = kHeaderSize + qint64{kEntrySize} * count;
  if (directory_end > file_size) return false;
  const QByteArray e = file.read(kEntrySize);
  if (e.size() != kEntrySize) return false;
  first->size = U32(e.constData() + 8);
  first->offset = U32(e.constData() + 12);
  if (first->size == 0 || first->offset < directory_end || first->offset >= file_size) {
    return false;
  }
  first->size = std::min(first->size, file_size - first->offset);
  return true;
}

// The bytes of one entry as a device of their own, so that its reader cannot run into the
// next entry.
class EntryDevice : public QIODevice {
 public:
  EntryDevice(QFile& file, const Entry& entry) : file_(file), end_(entry.offset + entry.size) {
    if (file_.seek(entry.offset)) open(QIODevice::ReadOnly | QIODevice::Unbuffered);
  }
  bool isSequential() const override { return true; }

 protected:
  qint64 readData(char* data, qint64 maxlen) override {
    const qint64 left = end_ - file_.pos();
    if (left <= 0) return 0;
    return file_.read(data, std::min(maxlen, left));
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile& file_;
  qint64 end_;
};

}  // namespace

namespace picture_rows {

bool IsIcon(const QByteArray& head) {
  if (head.size() < kHeaderSize + kEntrySize) return false;
  const char* h = head.constData();
  const quint16 type = U16(h + 2);
  const bool cursor = type == 2;
  // No signature: the six fields Qt's reader checks.
  return U16(h) == 0 && (type == 1 || cursor) && h[9] == 0 && (U16(h + 10) <= 1 || cursor) &&
         (U16(h + 12) <= 32 || cursor) && U32(h + 14) >= 40;
}

DecodeOutcome DecodeIconRows(QFile& file, RowSink& sink, const DecodeLimits& limits) {
  Entry first;
  if (!ReadFirstEntry(file, &first)) return {};
  if (!file.seek(first.offset)) return {};
  if (IsPng(file.read(8))) {
    EntryDevice entry(file, first);
    if (!entry.isOpen()) return {};
    return DecodePngRows(entry, sink, limits);
  }
  if (!file.seek(0)) return {};
  return DecodeQtRows(file, sink, limits);
}

}  // namespace picture_rows
