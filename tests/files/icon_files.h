// SPDX-License-Identifier: GPL-3.0-or-later
// Icon files made by the tests: a directory written by hand over entries of PNG bytes or of
// the BMP bytes of Qt's own icon writer.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>
#include <vector>

namespace test_pictures {

struct IconEntry {
  int width;  // 256 and more are written as 0, as icon writers do
  int height;
  QByteArray bytes;
};

// A directory of `entries` (type 1: icon, 2: cursor), their bytes laid out after it in order.
inline QByteArray IconFile(const std::vector<IconEntry>& entries, quint16 type = 1) {
  QByteArray out(6 + 16 * static_cast<int>(entries.size()), '\0');
  char* h = out.data();
  qToLittleEndian<quint16>(type, h + 2);
  qToLittleEndian<quint16>(static_cast<quint16>(entries.size()), h + 4);
  quint32 offset = static_cast<quint32>(out.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    char* e = out.data() + 6 + 16 * i;
    e[0] = static_cast<char>(entries[i].width >= 256 ? 0 : entries[i].width);
    e[1] = static_cast<char>(entries[i].height >= 256 ? 0 : entries[i].height);
    qToLittleEndian<quint16>(1, e + 4);   // planes (a cursor's hot spot x)
    qToLittleEndian<quint16>(32, e + 6);  // bits a pixel (its hot spot y)
    qToLittleEndian<quint32>(static_cast<quint32>(entries[i].bytes.size()), e + 8);
    qToLittleEndian<quint32>(offset, e + 12);
    offset += static_cast<quint32>(entries[i].bytes.size());
  }
  for (const IconEntry& entry : entries) out += entry.bytes;
  return out;
}

// `image` as Qt writes it in a PNG file: its format decides the PNG's colour type.
inline QByteArray PngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// The one entry of the icon Qt writes for `image`: a 32-bit BMP with its mask.
inline QByteArray QtIconEntryBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "ICO") || bytes.size() < 22) return {};
  return bytes.mid(qFromLittleEndian<quint32>(bytes.constData() + 18),
                   qFromLittleEndian<quint32>(bytes.constData() + 14));
}

}  // namespace test_pictures
