// SPDX-License-Identifier: GPL-3.0-or-later
// The row readers against Qt's whole decode, the plain import through the pipeline against
// the placement click, reduction while reading, cancelling, and the refusal of pictures too
// large for the memory limit.
#include <QImageWriter>
#include <algorithm>
#include <functional>

#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "files/file_test_support.h"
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

// The fit of an opaque picture is the same, to the last bit, however its file stores the
// pixels (gray, RGB or a palette without alpha take shorter ways than RGBA).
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
      {"opaque.gif", FewColours(false),
       [](const QString& p, const QImage& i) { return test_pictures::WriteGif(p, i); }},
      {"opaque-interlaced.gif", FewColours(false),
       [](const QString& p, const QImage& i) { return test_pictures::WriteGifRows(p, i, true); }},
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
  EXPECT_EQ(platform.messages[0].text, TooLargeMessage(65500, 65500));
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
