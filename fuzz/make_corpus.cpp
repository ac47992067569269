// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpus of the fuzz targets: a few small screen-memory files and one small
// picture of each format the import reads. Usage: make_fuzz_corpus FOLDER
#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>

#include "files/icon_files.h"
#include "files/picture_files.h"
#include "screen/screen_memory.h"

namespace {

// True only when every byte went out: a failed open or a short write gives false, while an empty
// array still creates the file and succeeds, since 0 == 0. WriteOnly truncates, so a second run
// replaces the earlier seeds.
bool Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QImage Sample() {
  QImage image(12, 7, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // The three channels vary differently across the picture. At (11, 6), 407 + 546 = 953 gives
      // v = 185, so red is 185, green 70 and blue 1320 % 256 = 40. Columns 0 and 1 are fully
      // transparent, which gives the formats that keep alpha both kinds of pixel.
      const int v = (x * 37 + y * 91) % 256;
      image.setPixel(x, y, qRgba(v, 255 - v, (x * y * 20) % 256, x < 2 ? 0 : 255));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_corpus FOLDER\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  const QString memory = root.filePath(QStringLiteral("memory_file"));
  const QString pictures = root.filePath(QStringLiteral("picture_import"));
  // The results of mkpath go unchecked; a folder that could not be made shows up as a failed Write
  // below.
  QDir().mkpath(memory);
  QDir().mkpath(pictures);

  QByteArray pattern(1000, '\0');
  // Values stay within 0 to 250 and repeat every 251 bytes: index 35 gives 248, index 36 gives 255
  // % 251 = 4.
  for (int i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>((i * 7 + 3) % 251);
  bool ok = Write(memory + QStringLiteral("/zeros.ldm"), QByteArray(kMemorySize, '\0')) &&
            Write(memory + QStringLiteral("/ones.ldm"), QByteArray(kMemorySize, '\xFF')) &&
            Write(memory + QStringLiteral("/dump.dmp"), pattern) &&
            Write(memory + QStringLiteral("/short.ldm"), pattern.left(kMemorySize - 1));

  const QImage sample = Sample();
  // The && chain stops at the first failure, so later seeds are not written, and those already on
  // disk stay there.
  ok = ok && sample.save(pictures + QStringLiteral("/sample.bmp"), "BMP") &&
       sample.save(pictures + QStringLiteral("/sample.png"), "PNG") &&
       sample.save(pictures + QStringLiteral("/sample.jpg"), "JPG", 50) &&
       sample.save(pictures + QStringLiteral("/sample.ico"), "ICO") &&
       Write(pictures + QStringLiteral("/png.ico"),
             test_pictures::IconFile({{12, 7, test_pictures::PngBytes(sample)},
                                      {12, 7, test_pictures::QtIconEntryBytes(sample)}})) &&
       test_pictures::WriteGif(pictures + QStringLiteral("/sample.gif"), sample) &&
       test_pictures::WritePngRgba(pictures + QStringLiteral("/interlaced.png"), sample, true) &&
       test_pictures::WriteLargeRle8Bmp(pictures + QStringLiteral("/rle.bmp"), 40, 20,
                                        QRect(3, 2, 8, 5));
  if (!ok) {
    std::fprintf(stderr, "make_fuzz_corpus: cannot write the corpus\n");
    return 1;
  }
  return 0;
}
