// SPDX-License-Identifier: GPL-3.0-or-later
// The row readers against Qt's whole decode, the plain import through the pipeline against
// the placement click, reduction while reading, cancelling, and the refusal of pictures too
// large for the memory limit.
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <functional>

#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "files/file_test_support.h"
#include "files/icon_files.h"
#include "files/picture_files.h"
#include "files/picture_import.h"
#include "picture/picture_decoder.h"

namespace {

// A picture of many colours and some transparency, 120 x 40: larger than the screen both ways.
QImage Colourful(bool transparency) {
  QImage image(120, 40, QImage::Format_ARGB32);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const int a = transparency && (x + y) % 7 == 0 ? 0 : 255;
      image.setPixel(x, y, qRgba((x * 13) % 256, (y * 29) % 256, ((x ^ y) * 7) % 256, a));
    }
  }
  return image;
}

// A picture of few colours (a GIF holds 255 at most).
QImage FewColours(bool transparency) {
  QImage image(120, 40, QImage::Format_ARGB32);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const int i = (x / 3 + y * 5) % 12;
      const bool clear = transparency && (x * y) % 11 == 3;
      image.setPixel(x, y, clear ? qRgba(0, 0, 0, 0) : qRgb(i * 20, 255 - i * 21, (i * 67) % 256));
    }
  }
  return image;
}

// An uncompressed BMP of 120 x 40 written by hand, rows bottom-up: `bits` 1, 4 or 8 with a
// palette of `colours` entries (fewer than the bits allow leaves indices past its end), or 24
// or 32 (the fourth byte of a 32-bit pixel is noise, not alpha); under the Windows header of
// 40 bytes or the OS/2 one of 12 (three bytes a palette entry).
QByteArray HandMadeBmp(int bits, int header_size, int colours) {
  const int width = 120, height = 40;
  const int stride = (width * bits + 31) / 32 * 4;
  const int entry = header_size == 12 ? 3 : 4;
  const int palette = bits <= 8 ? colours * entry : 0;
  const int offset = 14 + header_size + palette;
  QByteArray b(offset + stride * height, '\0');
  const auto put = [&b](int at, quint32 v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<quint32>(b.size()), 4);
  put(10, static_cast<quint32>(offset), 4);
  put(14, static_cast<quint32>(header_size), 4);
  if (header_size == 12) {
    put(18, width, 2);
    put(20, height, 2);
    put(22, 1, 2);
    put(24, static_cast<quint32>(bits), 2);
  } else {
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, static_cast<quint32>(bits), 2);
    put(46, bits <= 8 ? static_cast<quint32>(colours) : 0, 4);
  }
  for (int i = 0; i < (bits <= 8 ? colours : 0); ++i) {
    const int at = 14 + header_size + i * entry;
    b[at] = static_cast<char>(i * 50);              // blue
    b[at + 1] = static_cast<char>(255 - i * 30);    // green
    b[at + 2] = static_cast<char>((i * 97) % 256);  // red
  }
  for (int y = 0; y < height; ++y) {
    char* row = b.data() + offset + (height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      if (bits <= 8) {
        const int index = (x / 3 + y * 7) % (1 << bits);
        const int per_byte = 8 / bits;
        const int shift = bits * (per_byte - 1 - x % per_byte);
        row[x / per_byte] = static_cast<char>(row[x / per_byte] | (index << shift));
      } else {
        char* p = row + x * (bits / 8);
        p[0] = static_cast<char>(x * 2);
        p[1] = static_cast<char>(y * 6);
        p[2] = static_cast<char>((x ^ y) * 3);
        if (bits == 32) p[3] = static_cast<char>((x * 31 + y) % 256);
      }
    }
  }
  return b;
}

// A PNG chunk: length, type, data and CRC-32.
QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray body = QByteArray(type, 4) + data;
  quint32 crc = 0xFFFFFFFFu;
  for (const char c : body) {
    crc ^= static_cast<uchar>(c);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  const auto be32 = [](quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    return b;
  };
  return be32(static_cast<quint32>(data.size())) + body + be32(crc);
}

// The head of an 8-bit gray PNG of `width` x `height` with a token of image data: a decoder
// learns the size and then runs out of data.
QByteArray PngHead(quint32 width, quint32 height) {
  QByteArray ihdr(13, '\0');
  for (int i = 0; i < 4; ++i) {
    ihdr[i] = static_cast<char>((width >> (24 - 8 * i)) & 0xFF);
    ihdr[4 + i] = static_cast<char>((height >> (24 - 8 * i)) & 0xFF);
  }
  ihdr[8] = 8;  // bit depth; colour type 0 (gray), no interlace
  return QByteArrayLiteral("\x89PNG\r\n\x1a\n") + PngChunk("IHDR", ihdr) +
         PngChunk("IDAT", QByteArrayLiteral("\x78\x01\x01\x00\x00\xff\xff")) +
         PngChunk("IEND", QByteArray());
}

// A progressive 4:2:0 colour JPEG of `side` x `side` pixels (a multiple of 16), mid-gray:
// only its DC scan, every difference 0 coded in one bit. Small on disk, but its decoder
// keeps the coefficients of every block (128 bytes each, 1.5 blocks a 64 pixels).
QByteArray FlatProgressiveJpeg(int side) {
  QByteArray out = QByteArrayLiteral("\xFF\xD8");
  const auto segment = [&out](char marker, const QByteArray& body) {
    out += '\xFF';
    out += marker;
    out += static_cast<char>(((body.size() + 2) >> 8) & 0xFF);
    out += static_cast<char>((body.size() + 2) & 0xFF);
    out += body;
  };
  segment('\xDB', QByteArray(1, '\0') + QByteArray(64, '\1'));  // quantisation table 0: all 1
  QByteArray sof;
  sof += '\x08';
  for (int i = 0; i < 2; ++i) {  // height, width
    sof += static_cast<char>((side >> 8) & 0xFF);
    sof += static_cast<char>(side & 0xFF);
  }
  sof += QByteArrayLiteral("\x03\x01\x22\x00\x02\x11\x00\x03\x11\x00");  // Y 2x2, Cb, Cr 1x1
  segment('\xC2', sof);
  QByteArray dht(17, '\0');  // DC table 0: one code of one bit, for category 0
  dht[1] = 1;
  dht += '\0';
  segment('\xC4', dht);
  segment('\xDA', QByteArrayLiteral("\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00"));
  const qint64 blocks = qint64{side / 16} * (side / 16) * 6;  // 4 Y, Cb and Cr an MCU
  out += QByteArray(static_cast<int>((blocks + 7) / 8), '\0');
  out += QByteArrayLiteral("\xFF\xD9");
  return out;
}

class PictureDecodingTest : public FileTest {
 protected:
  // Writes the fixtures; their names say how they are stored.
  QStringList WriteFixtures() {
    QStringList paths;
    auto add = [&](const QString& name, bool ok) {
      EXPECT_TRUE(ok) << name.toStdString();
      paths << Path(name);
    };
    const QImage colourful = Colourful(false);
    add(QStringLiteral("rgb.bmp"), colourful.convertToFormat(QImage::Format_RGB32)
                                       .save(Path(QStringLiteral("rgb.bmp")), "BMP"));
    add(QStringLiteral("indexed.bmp"), colourful.convertToFormat(QImage::Format_Indexed8)
                                           .save(Path(QStringLiteral("indexed.bmp")), "BMP"));
    add(QStringLiteral("mono.bmp"), colourful.convertToFormat(QImage::Format_Mono)
                                        .save(Path(QStringLiteral("mono.bmp")), "BMP"));
    add(QStringLiteral("topdown.bmp"),
        WriteTopDown(Path(QStringLiteral("rgb.bmp")), Path(QStringLiteral("topdown.bmp"))));
    struct HandMade {
      const char* name;
      int bits, header_size, colours;
    };
    const HandMade hand_made[] = {{"hand-1.bmp", 1, 40, 2},       {"hand-4-short.bmp", 4, 40, 5},
                                  {"hand-8-os2.bmp", 8, 12, 256}, {"hand-8-short.bmp", 8, 40, 40},
                                  {"hand-24-os2.bmp", 24, 12, 0}, {"hand-32.bmp", 32, 40, 0}};
    for (const HandMade& h : hand_made) {
      add(QString::fromLatin1(h.name), WriteBytes(Path(QString::fromLatin1(h.name)),
                                                  HandMadeBmp(h.bits, h.header_size, h.colours)));
    }
    add(QStringLiteral("plain.gif"),
        test_pictures::WriteGif(Path(QStringLiteral("plain.gif")), FewColours(true)));
    add(QStringLiteral("interlaced.gif"),
        test_pictures::WriteGifRows(Path(QStringLiteral("interlaced.gif")), FewColours(true),
                                    true));
    add(QStringLiteral("baseline.jpg"),
        colourful.save(Path(QStringLiteral("baseline.jpg")), "JPEG", 90));
    {
      QImageWriter writer(Path(QStringLiteral("progressive.jpg")), "jpeg");
      writer.setProgressiveScanWrite(true);
      add(QStringLiteral("progressive.jpg"), writer.write(colourful));
    }
    add(QStringLiteral("gray.jpg"), colourful.convertToFormat(QImage::Format_Grayscale8)
                                        .save(Path(QStringLiteral("gray.jpg")), "JPEG"));
    add(QStringLiteral("plain.png"),
        test_pictures::WritePngRgba(Path(QStringLiteral("plain.png")), Colourful(true), false));
    add(QStringLiteral("interlaced.png"),
        test_pictures::WritePngRgba(Path(QStringLiteral("interlaced.png")), Colourful(true), true));
    return paths;
  }

  // The BMP at `from` with its rows stored top-down.
  static bool WriteTopDown(const QString& from, const QString& to) {
    QByteArray bytes = ReadBytes(from);
    if (bytes.size() < 54) return false;
    const auto u32 = [&bytes](int at) {
      quint32 v = 0;
      for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uchar>(bytes[at + i]);
      return v;
    };
    const int offset = static_cast<int>(u32(10));
    const int width = static_cast<int>(u32(18));
    const int height = static_cast<int>(u32(22));
    const int bits = static_cast<int>(bytes[28]);
    const int stride = (width * bits + 31) / 32 * 4;
    QByteArray out = bytes.left(offset);
    for (int y = height - 1; y >= 0; --y) out += bytes.mid(offset + y * stride, stride);
    const quint32 negative = static_cast<quint32>(-height);
    for (int i = 0; i < 4; ++i) out[22 + i] = static_cast<char>((negative >> (8 * i)) & 0xFF);
    return WriteBytes(to, out);
  }

  void PlaceByClick(const QString& path, int X, int Y) {
    platform.open_answers.push_back(path);
    ImportPicture(doc);
    platform.tick = doc.PickTime + 1000;
    ScreenMouseUp(doc, kLeftButton, 4.0 * X - 2.0, 4.0 * Y - 2.0);
  }
};

TEST_F(PictureDecodingTest, RowReadersGiveQtsPixels) {
  for (const QString& path : WriteFixtures()) {
    const QImage whole = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(whole.isNull()) << path.toStdString();
    DecodedPicture picture;
    ASSERT_EQ(DecodeTopLeft(path, picture).status, DecodeStatus::kOk) << path.toStdString();
    EXPECT_EQ(picture.width, 120);
    EXPECT_EQ(picture.height, 40);
    const QImage corner = whole.copy(0, 0, 96, 31);
    ASSERT_EQ(picture.top_left.size(), corner.size());
    int differing = 0;
    for (int y = 0; y < 31; ++y) {
      for (int x = 0; x < 96; ++x) {
        const QRgb a = picture.top_left.pixel(x, y);
        const QRgb b = corner.pixel(x, y);
        // Fully transparent pixels count as white whatever their colour.
        if (a != b && !(qAlpha(a) == 0 && qAlpha(b) == 0)) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << path.toStdString();
  }
}

TEST_F(PictureDecodingTest, ThePlainImportGivesTheBytesOfTheClick) {
  const QStringList paths = WriteFixtures();
  struct Case {
    DrawingMode mode;
    int X, Y;
  };
  const Case cases[] = {{kFreeMode, 1, 1},         {kFreeMode, 90, 1},    {kFreeMode, 50, 20},
                        {kFrameMode, 60, 5},       {kFrameMode, 70, 9},   {kSingleLoopMode, 1, 1},
                        {kSingleLoopMode, 33, 12}, {kLetteringMode, 5, 5}};
  for (const QString& path : paths) {
    for (const Case& c : cases) {
      SelectModeButton(doc, ButtonOfMode(c.mode));
      doc.ScreenMemory.fill(0);
      AvaiArea(doc, true);
      PlaceByClick(path, c.X, c.Y);
      const MemoryImage by_click = doc.ScreenMemory;
      const QImage canvas = doc.Screen.Image();
      doc.ScreenMemory.fill(0);
      AvaiArea(doc, true);
      ImportChoice choice;
      choice.at = QPoint(c.X, c.Y);
      ASSERT_EQ(ImportPictureWith(doc, path, choice), std::nullopt);
      EXPECT_EQ(MemoryDiff(doc.ScreenMemory, by_click), "")
          << path.toStdString() << " mode " << c.mode << " at " << c.X << "," << c.Y;
      EXPECT_EQ(doc.Screen.Image(), canvas);
      EXPECT_EQ(doc.Text2.text, QStringLiteral("图片已插入。"));
    }
  }
  // Both ways, on bytes worked out by hand: 16 x 2 at dot (1, 1) in the free mode, a row of
  // 96 dots being 12 bytes; the area keeps the control characters 104, 152, 104.
  QImage stripes(16, 2, QImage::Format_RGB32);
  for (int x = 0; x < 16; ++x) {
    stripes.setPixel(x, 0, x < 8 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    stripes.setPixel(x, 1, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  }
  const QString path = Path(QStringLiteral("stripes.bmp"));
  ASSERT_TRUE(stripes.save(path, "BMP"));
  MemoryImage expected{};
  expected[0] = 0xFF;
  expected[12] = 0xAA;
  expected[13] = 0xAA;
  expected[180] = 104;
  expected[181] = 152;
  expected[182] = 104;
  SelectModeButton(doc, ButtonOfMode(kFreeMode));
  doc.ScreenMemory.fill(0);
  AvaiArea(doc, true);
  PlaceByClick(path, 1, 1);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
  doc.ScreenMemory.fill(0);
  AvaiArea(doc, true);
  ImportChoice choice;
  choice.at = QPoint(1, 1);
  ASSERT_EQ(ImportPictureWith(doc, path, choice), std::nullopt);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
}

TEST_F(PictureDecodingTest, FitModesReduceWhileReading) {
  // 4000 x 4000, the left half black: fitted into the screen it is 31 x 31, left half dots.
  const QRect dark(0, 0, 2000, 4000);
  const QString jpg = Path(QStringLiteral("big.jpg"));
  const QString png = Path(QStringLiteral("big.png"));
  ASSERT_TRUE(test_pictures::WriteLargeJpeg(jpg, 4000, 4000, dark));
  ASSERT_TRUE(test_pictures::WriteLargePng(png, 4000, 4000, dark));
  ImportSettings s;
  s.fit = FitMode::kScreen;
  for (const QString& path : {jpg, png}) {
    GrayPicture p;
    ASSERT_EQ(DecodeReduced(path, s, kFreeMode, p).status, DecodeStatus::kOk);
    ASSERT_EQ(p.width, 31);
    ASSERT_EQ(p.height, 31);
    for (int y = 0; y < 31; ++y) {
      for (int x = 0; x < 31; ++x) {
        const float level = p.level[static_cast<size_t>(y * 31 + x)];
        const float expected = x < 15 ? 0.0f : x > 15 ? 255.0f : 127.5f;
        EXPECT_NEAR(level, expected, 3.0f) << path.toStdString() << " " << x << "," << y;
      }
    }
  }
}

// The fit of a picture is the same, to the last bit, however its file stores the pixels
// (gray, RGB or a palette without alpha take shorter ways than RGBA, and so do the lines of
// a GIF without its transparent colour; BMP rows are converted by the reader itself).
TEST_F(PictureDecodingTest, AFitIsTheSameWhateverLayoutTheFileStoresItsPixelsIn) {
  QImage gray(120, 40, QImage::Format_Grayscale8);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) gray.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, 0, 0));
  }
  gray = gray.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 120; ++x) {
      const int v = qRed(gray.pixel(x, y));
      gray.setPixel(x, y, qRgb(v, v, v));
    }
  }
  struct Source {
    const char* name;
    QImage image;  // the pixels, written once as RGBA and once as `name` says
    std::function<bool(const QString&, const QImage&)> write;
  };
  const Source sources[] = {
      {"rgb.png", Colourful(false),
       [](const QString& p, const QImage& i) {
         return test_pictures::WritePng(p, i, false, PNG_COLOR_TYPE_RGB);
       }},
      {"rgb-interlaced.png", Colourful(false),
       [](const QString& p, const QImage& i) {
         return test_pictures::WritePng(p, i, true, PNG_COLOR_TYPE_RGB);
       }},
      {"gray.png", gray,
       [](const QString& p, const QImage& i) {
         return test_pictures::WritePng(p, i, false, PNG_COLOR_TYPE_GRAY);
       }},
      {"gray-interlaced.png", gray,
       [](const QString& p, const QImage& i) {
         return test_pictures::WritePng(p, i, true, PNG_COLOR_TYPE_GRAY);
       }},
      {"palette.png", FewColours(false).convertToFormat(QImage::Format_Indexed8),
       [](const QString& p, const QImage& i) { return i.save(p, "PNG"); }},
      {"rgb.bmp", Colourful(false),
       [](const QString& p, const QImage& i) {
         return i.convertToFormat(QImage::Format_RGB32).save(p, "BMP");
       }},
      {"indexed.bmp", FewColours(false).convertToFormat(QImage::Format_Indexed8),
       [](const QString& p, const QImage& i) { return i.save(p, "BMP"); }},
      {"opaque.gif", FewColours(false),
       [](const QString& p, const QImage& i) { return test_pictures::WriteGif(p, i); }},
      {"opaque-interlaced.gif", FewColours(false),
       [](const QString& p, const QImage& i) { return test_pictures::WriteGifRows(p, i, true); }},
      {"transparent.gif", FewColours(true),
       [](const QString& p, const QImage& i) { return test_pictures::WriteGif(p, i); }},
  };
  ImportSettings screen;
  screen.fit = FitMode::kScreen;
  ImportSettings scaled;
  scaled.fit = FitMode::kScale;
  scaled.scale_percent = 37;
  scaled.rotate = 90;
  for (const Source& source : sources) {
    const QString path = Path(QString::fromLatin1(source.name));
    const QString reference = Path(QStringLiteral("reference.png"));
    ASSERT_TRUE(source.write(path, source.image)) << source.name;
    ASSERT_TRUE(test_pictures::WritePngRgba(reference, source.image, false));
    for (const ImportSettings& s : {screen, scaled}) {
      GrayPicture got, want;
      ASSERT_EQ(DecodeReduced(path, s, kFreeMode, got).status, DecodeStatus::kOk) << source.name;
      ASSERT_EQ(DecodeReduced(reference, s, kFreeMode, want).status, DecodeStatus::kOk);
      ASSERT_FALSE(want.Empty());
      EXPECT_EQ(got.width, want.width) << source.name;
      EXPECT_EQ(got.height, want.height) << source.name;
      EXPECT_EQ(got.level, want.level) << source.name;
      EXPECT_EQ(got.alpha, want.alpha) << source.name;
      EXPECT_EQ(got.own, want.own) << source.name;
    }
  }
}

// Time grows with the pixels even where memory does not: a few bytes of PNG may declare
// billions. Above 2^32 pixels a picture is too large, whatever its memory, unless the
// limits allow more; the same PNG inside an icon is bounded alike.
TEST_F(PictureDecodingTest, APictureOfMoreThan2To32PixelsIsTooLargeWithItsSize) {
  struct Case {
    quint32 width, height;
    qint64 max_pixels;
    bool too_large;
  };
  const Case cases[] = {
      {641, 6700417, qint64{1} << 32, true},    // 2^32 + 1 pixels
      {65536, 65536, qint64{1} << 32, false},   // exactly 2^32: read, then cut short
      {100000, 100000, qint64{1} << 32, true},  // ten billion
      {641, 6700417, qint64{1} << 33, false},   // allowed by a raised limit
      {1500000, 2, qint64{1} << 32, false},     // a side past libpng's own default
      {200, 200, 39999, true},                  // a lowered limit
  };
  for (const Case& c : cases) {
    for (const bool in_icon : {false, true}) {
      SCOPED_TRACE(in_icon ? "in an icon" : "a PNG file");
      const QString path = Path(in_icon ? QStringLiteral("head.ico") : QStringLiteral("head.png"));
      const QByteArray png = PngHead(c.width, c.height);
      ASSERT_TRUE(WriteBytes(path, in_icon ? test_pictures::IconFile({{0, 0, png}}) : png));
      DecodeLimits limits;
      limits.max_pixels = c.max_pixels;
      ImportSettings fit;
      fit.fit = FitMode::kScreen;
      GrayPicture reduced;
      DecodedPicture corner;
      for (const DecodeOutcome& outcome : {DecodeReduced(path, fit, kFreeMode, reduced, limits),
                                           DecodeTopLeft(path, corner, limits)}) {
        EXPECT_EQ(outcome.status == DecodeStatus::kTooLarge, c.too_large)
            << c.width << " x " << c.height << " status " << static_cast<int>(outcome.status);
        EXPECT_EQ(outcome.width, static_cast<int>(c.width));
        EXPECT_EQ(outcome.height, static_cast<int>(c.height));
        if (c.too_large) {
          EXPECT_TRUE(DecodeFailureMessage(outcome).contains(
              QStringLiteral("%1 × %2").arg(c.width).arg(c.height)));
        } else {
          EXPECT_EQ(outcome.status, DecodeStatus::kUnreadable) << "no pixel data";
        }
      }
    }
  }
}

// A progressive colour JPEG of 16000 x 16000 needs 768 MB of coefficients: refused as too
// large under the default 512 MB, fitted when the limit allows it.
TEST_F(PictureDecodingTest, AProgressive16000SquareJpegFitsWithARaisedMemoryLimit) {
  const QString path = Path(QStringLiteral("flat.jpg"));
  ASSERT_TRUE(WriteBytes(path, FlatProgressiveJpeg(16000)));
  ASSERT_LT(QFileInfo(path).size(), 800 * 1024);
  ImportSettings fit;
  fit.fit = FitMode::kScreen;
  GrayPicture p;
  const DecodeOutcome refused = DecodeReduced(path, fit, kFreeMode, p);
  EXPECT_EQ(refused.status, DecodeStatus::kTooLarge);
  EXPECT_EQ(refused.width, 16000);

  DecodeLimits limits;
  limits.memory_bytes = qint64{1024} << 20;
  ASSERT_EQ(DecodeReduced(path, fit, kFreeMode, p, limits).status, DecodeStatus::kOk);
  ASSERT_EQ(p.width, 31);
  ASSERT_EQ(p.height, 31);
  for (const float level : p.level) ASSERT_NEAR(level, 128.0f, 1.0f);

  // A stop asked for while the scans are read in ends the decode there, before any row.
  struct CountingSink : RowSink {
    QRect Begin(int width, int height) override { return QRect(0, 0, width, height); }
    void Row(int, const QRgb*, int, int, int) override { ++rows; }
    int rows = 0;
  } sink;
  int asked = 0;
  limits.progress = [&asked](double) { return ++asked < 3; };
  EXPECT_EQ(DecodeRows(path, sink, limits).status, DecodeStatus::kCancelled);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(sink.rows, 0);
}

// A run-length 8-bit BMP of `side` x `side` pixels, all of palette colour 1 (pure gray 90),
// in runs of 250: small on disk, decoded whole by Qt's reader.
QByteArray RunLengthBmp(int side) {
  QByteArray runs;
  for (int y = 0; y < side; ++y) {
    for (int left = side; left > 0; left -= 250) {
      runs.append(static_cast<char>(std::min(left, 250)));
      runs.append('\1');
    }
    runs.append(2, '\0');  // end of the row
  }
  runs.append('\0');
  runs.append('\1');  // end of the picture
  const int offset = 14 + 40 + 256 * 4;
  QByteArray b(offset, '\0');
  const auto put = [&b](int at, quint32 v, int n) {
    for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  b[0] = 'B';
  b[1] = 'M';
  put(2, static_cast<quint32>(offset + runs.size()), 4);
  put(10, offset, 4);
  put(14, 40, 4);
  put(18, static_cast<quint32>(side), 4);
  put(22, static_cast<quint32>(side), 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(30, 1, 4);  // BI_RLE8
  put(34, static_cast<quint32>(runs.size()), 4);
  put(46, 256, 4);
  for (int i = 0; i < 3; ++i) b[14 + 40 + 4 + i] = 90;
  return b + runs;
}

// A picture Qt's reader decodes whole stops as soon as the decode is asked to, not once it
// has decoded everything.
TEST_F(PictureDecodingTest, AStopEndsAPictureDecodedWholeWhileItIsRead) {
  const QString path = Path(QStringLiteral("runs.bmp"));
  ASSERT_TRUE(WriteBytes(path, RunLengthBmp(2000)));
  ASSERT_LT(QFileInfo(path).size(), 64 * 1024);
  struct CountingSink : RowSink {
    QRect Begin(int width, int height) override { return QRect(0, 0, width, height); }
    void Row(int, const QRgb* row, int, int, int) override {
      ++rows;
      last = row[1999];
    }
    int rows = 0;
    QRgb last = 0;
  };
  CountingSink whole;
  const DecodeOutcome read = DecodeRows(path, whole, {});
  ASSERT_EQ(read.status, DecodeStatus::kOk);
  EXPECT_EQ(read.width, 2000);
  EXPECT_EQ(whole.rows, 2000);
  EXPECT_EQ(whole.last, qRgb(90, 90, 90));

  // Going on once, then stopping: the reader is still taking in its runs.
  CountingSink stopped;
  DecodeLimits limits;
  int asked = 0;
  limits.progress = [&asked](double) { return ++asked < 2; };
  EXPECT_EQ(DecodeRows(path, stopped, limits).status, DecodeStatus::kCancelled);
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(stopped.rows, 0);
}

TEST_F(PictureDecodingTest, ACancelledDecodeGivesNothing) {
  const QString path = Path(QStringLiteral("tall.png"));
  ASSERT_TRUE(test_pictures::WriteLargePng(path, 200, 3000, QRect(0, 0, 10, 10)));
  DecodeLimits limits;
  limits.progress = [](double) { return false; };
  ImportSettings s;
  s.fit = FitMode::kScreen;
  GrayPicture p;
  EXPECT_EQ(DecodeReduced(path, s, kFreeMode, p, limits).status, DecodeStatus::kCancelled);
  EXPECT_TRUE(p.Empty());
}

TEST_F(PictureDecodingTest, APictureTooLargeForTheLimitIsRefusedAsTooLarge) {
  // A small progressive JPEG whose frame header claims 65500 x 65500: its coefficients
  // alone would take gigabytes, so it is refused before anything is decoded.
  QImageWriter writer(Path(QStringLiteral("small.jpg")), "jpeg");
  writer.setProgressiveScanWrite(true);
  ASSERT_TRUE(writer.write(Colourful(false)));
  QByteArray bytes = ReadBytes(Path(QStringLiteral("small.jpg")));
  const int sof = static_cast<int>(bytes.indexOf("\xFF\xC2"));
  ASSERT_GT(sof, 0);
  for (const int at : {sof + 5, sof + 7}) {  // height, then width, big-endian
    bytes[at] = static_cast<char>(0xFF);
    bytes[at + 1] = static_cast<char>(0xDC);
  }
  const QString forged = Path(QStringLiteral("forged.jpg"));
  ASSERT_TRUE(WriteBytes(forged, bytes));

  DecodedPicture picture;
  const DecodeOutcome outcome = DecodeTopLeft(forged, picture);
  EXPECT_EQ(outcome.status, DecodeStatus::kTooLarge);
  EXPECT_EQ(outcome.width, 65500);
  EXPECT_EQ(outcome.height, 65500);

  doc.ScreenMemory[150] = 0x5A;
  const MemoryImage before = doc.ScreenMemory;
  platform.open_answers.push_back(forged);
  ImportPicture(doc);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("图片太大（65500 × 65500 像素），无法载入"));
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("65500 × 65500")));
  EXPECT_FALSE(platform.messages[0].text.contains(QStringLiteral("错误")));
  EXPECT_FALSE(doc.PlacingPicture);
  EXPECT_EQ(doc.ScreenMemory, before);

  // The limit decides: the real picture is refused under a tiny one and read under the
  // default, and a baseline picture of the same size needs no such memory.
  DecodeLimits tiny;
  tiny.memory_bytes = 4096;
  EXPECT_EQ(DecodeTopLeft(Path(QStringLiteral("small.jpg")), picture, tiny).status,
            DecodeStatus::kTooLarge);
  EXPECT_EQ(DecodeTopLeft(Path(QStringLiteral("small.jpg")), picture).status, DecodeStatus::kOk);
  ASSERT_TRUE(Colourful(false).save(Path(QStringLiteral("baseline.jpg")), "JPEG"));
  EXPECT_EQ(DecodeTopLeft(Path(QStringLiteral("baseline.jpg")), picture, tiny).status,
            DecodeStatus::kOk);
}

}  // namespace
