// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a picture opens with in the import panel: a picture larger than the writable
// area opens fitted, thresholded or dithered by what it shows; a picture that fits opens at
// the plain settings, where a click places it as the plain import does.
#include <QBuffer>
#include <algorithm>
#include <cmath>

#include "editing/modes.h"
#include "files/file_test_support.h"
#include "files/import_preview.h"
#include "files/picture_import.h"

namespace {

// A black disc and a bar on white, as a logo: two gray levels, a few cells between them.
QImage TwoLevel(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  const int r = std::min(width, height) / 3;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int dx = x - width / 3, dy = y - height / 2;
      if (dx * dx + dy * dy < r * r || (x > width * 2 / 3 && y > height / 4 && y < height / 2))
        image.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return image;
}

// Smooth light and shade with a fine grain, as a photo: every gray level.
QImage Photographic(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const double shade = 128 + 100 * std::sin(x / 13.0) * std::cos(y / 9.0);
      const int grain = static_cast<int>((x * 7919u + y * 104729u) % 41u) - 20;
      const int g = std::clamp(static_cast<int>(shade) + grain, 0, 255);
      image.setPixel(x, y, qRgb(g, g, g));
    }
  }
  return image;
}

class ImportOpeningTest : public FileTest {
 protected:
  void SetUp() override { SelectModeButton(doc, ButtonOfMode(kFreeMode)); }
  QString Save(const char* name, const QImage& image) {
    const QString path = Path(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }
};

TEST_F(ImportOpeningTest, ALargePictureStartsByItsContentAndOneThatFitsAtThePlainSettings) {
  struct Case {
    const char* name;
    QImage image;
    FitMode fit;
    DitherMethod dither;
    bool auto_threshold;
    bool keep_lines;
    bool linear;
  };
  const Case cases[] = {
      // Shrunk, the disc's rim is gray; the automatic threshold (137) would make dots of the rim
      // cells from 128 to 136, which scores worse blurred on sRGB levels and by SSIM: 128 stays.
      {"two-level, 400 x 120", TwoLevel(400, 120), FitMode::kArea, DitherMethod::kNone, false, true,
       false},
      {"photographic, 400 x 120", Photographic(400, 120), FitMode::kArea,
       DitherMethod::kFloydSteinberg, false, false, true},
      // Wider than the 96 dots but not taller: still larger than the area.
      {"photographic, 200 x 20", Photographic(200, 20), FitMode::kArea,
       DitherMethod::kFloydSteinberg, false, false, true},
      {"two-level that fits, 40 x 20", TwoLevel(40, 20), FitMode::kNone, DitherMethod::kNone, false,
       false, false},
      {"photographic that fits, 96 x 31", Photographic(96, 31), FitMode::kNone, DitherMethod::kNone,
       false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(OpenImportPreview(doc, Save("picture.png", c.image)), std::nullopt);
    const ImportSettings& s = doc.import_preview.settings;
    EXPECT_EQ(s.fit, c.fit);
    EXPECT_EQ(s.dither, c.dither);
    EXPECT_EQ(s.auto_threshold, c.auto_threshold);
    EXPECT_EQ(s.keep_lines, c.keep_lines);
    EXPECT_EQ(s.linear, c.linear);
    EXPECT_EQ(s.threshold, 128);
    if (c.fit == FitMode::kNone) {
      EXPECT_EQ(s, ImportSettings());
      EXPECT_EQ(doc.import_preview.at, QPoint(1, 1));
    } else {
      // Fitted to the 96 x 31 area and decoded for the proposal.
      EXPECT_TRUE(doc.import_preview.decoded_for.SameGeometry(s));
      EXPECT_LE(doc.import_preview.picture.width, 96);
      EXPECT_LE(doc.import_preview.picture.height, 31);
    }
    CancelImportPreview(doc);
  }
}

TEST_F(ImportOpeningTest, TheProposedStartPlacesTheBytesOfTheCommandLinesSuggestion) {
  const MemoryImage blank = doc.ScreenMemory;
  for (const QImage& image : {TwoLevel(400, 120), Photographic(300, 200)}) {
    doc.ScreenMemory = blank;
    const QString path = Save("picture.png", image);
    ASSERT_EQ(OpenImportPreview(doc, path), std::nullopt);
    CommitImportPreview(doc);
    const MemoryImage panel = doc.ScreenMemory;

    doc.ScreenMemory = blank;
    ImportChoice choice;  // lumidot-cli --fit area --suggest
    choice.settings.fit = FitMode::kArea;
    choice.content_start = true;
    ASSERT_EQ(ImportPictureWith(doc, path, choice), std::nullopt);
    EXPECT_EQ(doc.ScreenMemory, panel);
    EXPECT_NE(panel, blank);
  }
}

TEST_F(ImportOpeningTest, ALargePictureCutOffBelowItsTopRowsOpensNothing) {
  // The first rows decode (and show at the plain settings); the fitted decode needs them all.
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(Photographic(400, 400).save(&buffer, "PNG"));
  }
  const QString path = Path(QStringLiteral("cut.png"));
  ASSERT_TRUE(WriteBytes(path, bytes.left(bytes.size() / 2)));
  const MemoryImage before = doc.ScreenMemory;
  const std::optional<QString> failure = OpenImportPreview(doc, path);
  ASSERT_TRUE(failure.has_value());
  EXPECT_FALSE(failure->isEmpty());
  EXPECT_FALSE(doc.import_preview.active);
  EXPECT_EQ(doc.ScreenMemory, before);
}

}  // namespace
