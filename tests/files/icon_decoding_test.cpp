// SPDX-License-Identifier: GPL-3.0-or-later
// Icons and cursors: each entry layout gives the pixels and the fit Qt's own reader gave, the
// first entry is the picture, a PNG entry is bounded by the pixel limit and stops when asked.
#include <QImageReader>

#include "files/file_test_support.h"
#include "files/icon_files.h"
#include "files/picture_files.h"
#include "files/picture_import.h"
#include "picture/picture_decoder.h"

namespace {

using test_pictures::IconEntry;
using test_pictures::IconFile;
using test_pictures::PngBytes;
using test_pictures::QtIconEntryBytes;

// Many colours, a few fully transparent pixels and some half transparent ones.
QImage Colourful(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int a = (x + y) % 7 == 0 ? 0 : (x * y) % 5 == 1 ? 128 : 255;
      image.setPixel(x, y, qRgba((x * 13) % 256, (y * 29) % 256, ((x ^ y) * 7) % 256, a));
    }
  }
  return image;
}

// Another picture, so that a wrongly chosen entry shows.
QImage Stripes(int side) {
  QImage image(side, side, QImage::Format_ARGB32);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x)
      image.setPixel(x, y, x % 4 < 2 ? qRgb(0, 0, 0) : qRgb(250, 0, 0));
  }
  return image;
}

// Keeps every pixel of the picture.
struct WholeSink : RowSink {
  QRect Begin(int width, int height) override {
    image = QImage(width, height, QImage::Format_ARGB32);
    image.fill(0);
    return image.rect();
  }
  void Row(int y, const QRgb* row, int row_x0, int x0, int step) override {
    ++rows;
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = x0; x < image.width(); x += step) line[x] = row[x - row_x0];
  }
  QImage image;
  int rows = 0;
};

// How many pixels differ; fully transparent pixels are equal whatever their colour.
int Differing(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      if (p != q && !(qAlpha(p) == 0 && qAlpha(q) == 0)) ++n;
    }
  }
  return n;
}

class IconDecodingTest : public FileTest {};

TEST_F(IconDecodingTest, IconsGiveThePixelsAndTheFitOfQtsOwnReader) {
  const QImage a = Colourful(120, 40);
  const QImage few = Colourful(120, 40).convertToFormat(QImage::Format_Indexed8);
  ASSERT_EQ(few.format(), QImage::Format_Indexed8);
  QByteArray shared = IconFile({{120, 40, PngBytes(a)}, {120, 40, PngBytes(a)}});
  // Entry 1 names entry 0's bytes; the copy after them is left over.
  for (int i = 0; i < 8; ++i) shared[6 + 16 + 8 + i] = shared[6 + 8 + i];
  struct Case {
    const char* name;
    QByteArray bytes;
    int width, height;
  };
  const Case cases[] = {
      {"a BMP entry", IconFile({{120, 40, QtIconEntryBytes(a)}}), 120, 40},
      {"an RGBA PNG entry", IconFile({{120, 40, PngBytes(a)}}), 120, 40},
      {"an RGB PNG entry", IconFile({{120, 40, PngBytes(a.convertToFormat(QImage::Format_RGB32))}}),
       120, 40},
      {"a palette PNG entry", IconFile({{120, 40, PngBytes(few)}}), 120, 40},
      {"a gray PNG entry",
       IconFile({{120, 40, PngBytes(a.convertToFormat(QImage::Format_Grayscale8))}}), 120, 40},
      {"a 16-bit PNG entry",
       IconFile({{120, 40, PngBytes(a.convertToFormat(QImage::Format_RGBA64))}}), 120, 40},
      {"a PNG entry 256 wide", IconFile({{256, 40, PngBytes(Colourful(256, 40))}}), 256, 40},
      {"a PNG entry before a BMP one",
       IconFile({{120, 40, PngBytes(a)}, {32, 32, QtIconEntryBytes(Stripes(32))}}), 120, 40},
      {"a BMP entry before a PNG one",
       IconFile({{120, 40, QtIconEntryBytes(a)}, {32, 32, PngBytes(Stripes(32))}}), 120, 40},
      {"a cursor holding a PNG", IconFile({{120, 40, PngBytes(a)}}, 2), 120, 40},
      {"two entries sharing their bytes", shared, 120, 40},
  };
  ImportSettings fit;
  fit.fit = FitMode::kScreen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QStringLiteral("icon.ico"));
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    // Qt's reader on its own: what these icons gave before they were read here.
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    ASSERT_EQ(reader.size(), QSize(c.width, c.height));
    const QImage qt = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(qt.size(), QSize(c.width, c.height));

    WholeSink sink;
    const DecodeOutcome outcome = DecodeRows(path, sink);
    ASSERT_EQ(outcome.status, DecodeStatus::kOk);
    EXPECT_EQ(outcome.width, c.width);
    EXPECT_EQ(outcome.height, c.height);
    EXPECT_EQ(Differing(sink.image, qt), 0);

    // The fit of the icon is that of a plain PNG of Qt's pixels.
    const QString plain = Path(QStringLiteral("plain.png"));
    ASSERT_TRUE(test_pictures::WritePngRgba(plain, qt, false));
    GrayPicture from_icon, from_plain;
    ASSERT_EQ(DecodeReduced(path, fit, kFreeMode, from_icon).status, DecodeStatus::kOk);
    ASSERT_EQ(DecodeReduced(plain, fit, kFreeMode, from_plain).status, DecodeStatus::kOk);
    EXPECT_EQ(from_icon.width, from_plain.width);
    EXPECT_EQ(from_icon.height, from_plain.height);
    EXPECT_EQ(from_icon.level, from_plain.level);
    EXPECT_EQ(from_icon.alpha, from_plain.alpha);
  }
}

// Damage in the directory or in the first entry gives the damaged-file outcome, never a
// picture and never "too large"; damage in entries that are never shown does not stop the
// first from importing whole.
TEST_F(IconDecodingTest, OnlyDamageToTheDirectoryOrTheShownEntryRefusesTheIcon) {
  const QImage picture = Colourful(20, 12);
  const QByteArray png = PngBytes(picture);
  const QByteArray two = IconFile({{20, 12, png}, {20, 12, png}});
  const QByteArray one = IconFile({{20, 12, png}});
  // `bytes` with the little-endian `value` of `n` bytes written at `at`.
  const auto patched = [](QByteArray bytes, int at, quint32 value, int n = 4) {
    for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  };
  const int first = 6, second = 6 + 16;  // the two directory entries
  const quint32 data = 6 + 2 * 16;       // where the first entry's bytes start
  struct Case {
    const char* name;
    QByteArray bytes;
    bool imports;
  };
  const Case cases[] = {
      {"no entries", patched(two, 4, 0, 2), false},
      {"more entries than the file holds", patched(two, 4, 0xFFFF, 2), false},
      {"the directory cut short", two.left(30), false},
      {"the first entry's bytes past the end", patched(two, first + 12, 1 << 20), false},
      {"the first entry inside the directory", patched(two, first + 12, 20), false},
      {"the first entry of no bytes", patched(two, first + 8, 0), false},
      {"the first entry's PNG cut short", two.left(static_cast<int>(data) + png.size() - 20),
       false},
      {"a PNG entry with a broken checksum",
       [&] {
         QByteArray b = two;
         b[data + 29] = static_cast<char>(~b[data + 29]);
         return b;
       }(),
       false},
      {"the second entry's bytes past the end", patched(two, second + 12, 1 << 20), true},
      {"the second entry's size past the end", patched(two, second + 8, 1 << 20), true},
      {"the last entry cut short", two.left(two.size() - 10), true},
      {"the second entry inside the directory", patched(two, second + 12, 20), true},
      {"the second entry of no bytes", patched(two, second + 8, 0), true},
      {"entries that overlap", patched(two, second + 12, data + 10), true},
      {"the only entry's size a little past the end",
       patched(one, first + 8, static_cast<quint32>(png.size()) + 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = Path(QStringLiteral("damaged.ico"));
    ASSERT_TRUE(WriteBytes(path, c.bytes));
    WholeSink sink;
    const DecodeOutcome outcome = DecodeRows(path, sink);
    if (c.imports) {
      ASSERT_EQ(outcome.status, DecodeStatus::kOk);
      EXPECT_EQ(Differing(sink.image, picture), 0);
    } else {
      EXPECT_EQ(outcome.status, DecodeStatus::kUnreadable);
      EXPECT_EQ(sink.rows, 0);
      EXPECT_EQ(DecodeFailureMessage(outcome), PictureLoadFailedText());
    }
  }
}

// The pixel bound counts the PNG's own size, whatever the directory says, and a raised
// bound lets the picture through.
TEST_F(IconDecodingTest, APngEntryIsBoundedByItsOwnSize) {
  const QString path = Path(QStringLiteral("big.ico"));
  ASSERT_TRUE(WriteBytes(path, IconFile({{255, 200, PngBytes(Colourful(300, 200))}})));
  DecodeLimits limits;
  limits.max_pixels = 59999;
  WholeSink sink;
  const DecodeOutcome refused = DecodeRows(path, sink, limits);
  EXPECT_EQ(refused.status, DecodeStatus::kTooLarge);
  EXPECT_EQ(DecodeFailureMessage(refused), QStringLiteral("图片太大（300 × 200 像素），无法载入"));
  EXPECT_EQ(sink.rows, 0);

  limits.max_pixels = 60000;
  const DecodeOutcome read = DecodeRows(path, sink, limits);
  ASSERT_EQ(read.status, DecodeStatus::kOk);
  EXPECT_EQ(read.width, 300);
  EXPECT_EQ(read.height, 200);
  EXPECT_EQ(Differing(sink.image, Colourful(300, 200)), 0);

  DecodeLimits tiny;
  tiny.memory_bytes = 1000;  // less than two rows of 300 RGBA pixels
  EXPECT_EQ(DecodeRows(path, sink, tiny).status, DecodeStatus::kTooLarge);
}

TEST_F(IconDecodingTest, AStopEndsAPngEntryWhileItIsRead) {
  const QString png = Path(QStringLiteral("tall.png"));
  ASSERT_TRUE(test_pictures::WriteLargePng(png, 200, 3000, QRect(0, 0, 10, 10)));
  const QString path = Path(QStringLiteral("tall.ico"));
  ASSERT_TRUE(WriteBytes(path, IconFile({{200, 0, ReadBytes(png)}})));
  DecodeLimits limits;
  int asked = 0;
  limits.progress = [&asked](double) { return ++asked < 2; };
  WholeSink sink;
  EXPECT_EQ(DecodeRows(path, sink, limits).status, DecodeStatus::kCancelled);
  EXPECT_EQ(asked, 2);
  EXPECT_GT(sink.rows, 0);
  EXPECT_LT(sink.rows, 3000);
}

}  // namespace
