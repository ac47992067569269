// SPDX-License-Identifier: GPL-3.0-or-later
// Icons and cursors. The directory is read here and checked against the file; the picture is
// the first entry, as Qt's reader shows it. A PNG entry may declare any size, so it is read
// row by row within the limits like a PNG file; the other entries (at most 256 x 256 pixels)
// go to Qt's reader.
#include <QtEndian>
#include <algorithm>
#include <vector>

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

// Reads the directory: false when it declares no entry, does not fit the file, or an
// entry's bytes lie past the end, inside the directory, or partly over another entry's.
// Entries may share the very same bytes.
bool ReadDirectory(QFile& file, std::vector<Entry>* entries) {
  const QByteArray header = file.read(kHeaderSize);
  if (header.size() != kHeaderSize) return false;
  const int count = U16(header.constData() + 4);
  if (count == 0) return false;
  const qint64 file_size = file.size();
  const qint64 directory_end = kHeaderSize + qint64{kEntrySize} * count;
  if (directory_end > file_size) return false;
  const QByteArray table = file.read(qint64{kEntrySize} * count);
  if (table.size() != kEntrySize * count) return false;
  entries->resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const char* e = table.constData() + kEntrySize * i;
    Entry& entry = (*entries)[static_cast<size_t>(i)];
    entry.size = U32(e + 8);
    entry.offset = U32(e + 12);
    if (entry.size == 0 || entry.offset < directory_end || entry.offset + entry.size > file_size) {
      return false;
    }
  }
  std::vector<Entry> by_offset = *entries;
  std::sort(by_offset.begin(), by_offset.end(), [](const Entry& a, const Entry& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.size < b.size;
  });
  for (size_t i = 1; i < by_offset.size(); ++i) {
    const Entry& before = by_offset[i - 1];
    const Entry& entry = by_offset[i];
    const bool same = entry.offset == before.offset && entry.size == before.size;
    if (!same && entry.offset < before.offset + before.size) return false;
  }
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
  std::vector<Entry> entries;
  if (!ReadDirectory(file, &entries)) return {};
  const Entry& first = entries.front();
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
