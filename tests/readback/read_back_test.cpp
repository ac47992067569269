// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the calculator's screen from photos: the synthetic photo table, the grid found
// from a window given a little off, uncertain dots, large photos, and the photos that
// cannot be read.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>
#include <cmath>

#include "files/picture_import.h"
#include "picture/picture_decoder.h"
#include "readback/display_layout.h"
#include "readback/photo_gray.h"
#include "readback/screen_photo.h"
#include "readback/window_finder.h"
#include "support/photo_synth.h"
#include "support/read_back_cases.h"
#include "support/screen_pictures.h"

namespace {

namespace dl = display_layout;
using screen_pictures::DotsDiffering;

// Checks the photo reader by drawing a known memory image into a synthetic photo, saving it,
// reading it back with ReadScreenPhoto and counting the dots that differ. The fixture owns a
// temporary directory through which the photos pass as real files, so decoding is tested along
// with window finding and dot reading. Most tests build a PhotoScene with Plain, and InPhoto turns
// positions counted in dot pitches into photo pixels where a test must aim at one dot. The reduced
// decoder and OrderCorners are also called directly, with results worked out by hand.
constexpr int kDots = kDotsX * kDotsY;

class ReadBackTest : public ::testing::Test {
 protected:
  // The directory and its files go when the fixture is destroyed, and gtest builds a new fixture
  // for each test, so names such as p.jpg can be reused between tests.
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QString Save(const SynthPhoto& photo, const PhotoScene& scene, const QString& name) {
    const QString path = Path(name);
    // EXPECT rather than ASSERT: the ASSERT macros return without a value, which does not compile
    // in a function returning a QString.
    EXPECT_TRUE(SavePhoto(photo, scene, path));
    return path;
  }
  QTemporaryDir dir_;
};

// The easy scene that tests vary. The window spans coverage times the photo's width, here 0.4 x
// 2000 = 800 pixels; divided by kWindowWidth that gives the pitch of the dots in pixels.
PhotoScene Plain(double coverage = 0.4) {
  PhotoScene s;
  s.width = 2000;
  s.height = 1500;
  s.coverage = coverage;
  s.blur_gaps = 0.5;
  s.noise = 2;
  s.jpeg_quality = 90;
  return s;
}

// Where a point given in window pitches lies in the photo.
QPointF InPhoto(const ScreenCorners& window, double x, double y) {
  QTransform t;
  // Maps the upright rectangle measured in pitches onto the window's four corners, both listed
  // clockwise from the top left. Listing either in another order would mirror or twist every
  // point. The mapping is projective, so it also holds for a window seen turned or at a slant.
  QTransform::quadToQuad(
      QPolygonF({QPointF(0, 0), QPointF(dl::kWindowWidth, 0),
                 QPointF(dl::kWindowWidth, dl::kWindowHeight), QPointF(0, dl::kWindowHeight)}),
      QPolygonF({window[0], window[1], window[2], window[3]}), t);
  return t.map(QPointF(x, y));
}

// WithParamInterface supplies only GetParam; the Test base already comes through ReadBackTest and
// must not be inherited a second time.
class ReadBackTableTest : public ReadBackTest,
                          public ::testing::WithParamInterface<ReadBackCase> {};

// Reads each photo twice, first finding the window itself and then with the true corners. If only
// the first reading fails, the fault lies in finding the window rather than in reading the dots.
TEST_P(ReadBackTableTest, ReadsTheDotsFoundAndWithTheTrueCorners) {
  const ReadBackCase& c = GetParam();
  const MemoryImage busy = screen_pictures::Busy();
  const MemoryImage truth = c.negative ? screen_pictures::Negative(busy) : busy;
  const SynthPhoto photo = SynthesizePhoto(truth, c.scene);
  const QString path = Save(photo, c.scene, QStringLiteral("photo.jpg"));

  const PhotoReadOutcome found = ReadScreenPhoto(path);
  ASSERT_TRUE(found.reading) << found.failure.toStdString();
  const int wrong = DotsDiffering(found.reading->memory, truth);
  // found_goal is the share of dots that must be right. A goal of 0.999 leaves 0.001 x 2976 =
  // 2.976, so 2 dots may be wrong. The 1e-9 keeps a product that should be a whole number from
  // being floored to one less through rounding.
  EXPECT_LE(wrong, static_cast<int>(std::floor((1 - c.found_goal) * kDots + 1e-9)))
      << wrong << " dots wrong";
  for (int k = 0; k < 4; ++k) {
    const QPointF d = found.reading->window[k] - photo.window[k];
    // A quarter of a pitch, as coverage x width / kWindowWidth is one pitch in pixels. The limit
    // therefore grows and shrinks with the size of the display in the photo.
    EXPECT_LT(std::hypot(d.x(), d.y()), 0.25 * c.scene.coverage * c.scene.width / dl::kWindowWidth)
        << "corner " << k;
  }

  const PhotoReadOutcome given = ReadScreenPhoto(path, photo.window);
  ASSERT_TRUE(given.reading);
  EXPECT_LE(DotsDiffering(given.reading->memory, truth), 2);  // 99.9 % of 2976
}

INSTANTIATE_TEST_SUITE_P(Photos, ReadBackTableTest, ::testing::ValuesIn(ReadBackCases()),
                         [](const ::testing::TestParamInfo<ReadBackCase>& info) {
                           // gtest accepts only letters, digits and underscores in these names and
                           // needs them to be unique; the index meets both.
                           return "case" + std::to_string(info.index);
                         });

// The extremes for telling ink from background: no dark dot at all, no light dot at all, and one
// dark dot among 2975 light ones. Each must come back exact, with no dot marked uncertain.
TEST_F(ReadBackTest, BlankFullAndSingleDotScreens) {
  MemoryImage single{};
  SetBit(single, DotBit(40, 20));
  MemoryImage full;
  full.fill(0xFF);
  const struct {
    const char* name;
    MemoryImage memory;
  } screens[] = {{"blank", MemoryImage{}}, {"full", full}, {"single dot", single}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.name);
    const PhotoScene scene = Plain();
    const SynthPhoto photo = SynthesizePhoto(screen.memory, scene);
    const PhotoReadOutcome read = ReadScreenPhoto(Save(photo, scene, QStringLiteral("p.jpg")));
    ASSERT_TRUE(read.reading) << read.failure.toStdString();
    EXPECT_EQ(DotsDiffering(read.reading->memory, screen.memory), 0);
    EXPECT_EQ(read.reading->uncertain_count, 0);
  }
}

TEST_F(ReadBackTest, CornersALittleOffStillPlaceTheGrid) {
  // The period and position of the dots are measured inside the window, so corners given
  // up to about half a pitch off, or a window a few percent too large, read the same.
  const PhotoScene scene = Plain(0.5);
  const MemoryImage truth = screen_pictures::Busy();
  const SynthPhoto photo = SynthesizePhoto(truth, scene);
  const QString path = Save(photo, scene, QStringLiteral("p.jpg"));
  const double pitch = scene.coverage * scene.width / dl::kWindowWidth;
  const struct {
    const char* name;
    double dx, dy, grow;
  } offsets[] = {
      {"moved right 0.4 pitch", 0.4, 0, 0},
      {"moved up 0.4 pitch", 0, -0.4, 0},
      {"3 % too large", 0, 0, 0.03},
      {"3 % too small", 0, 0, -0.03},
      {"moved and too large", -0.3, 0.3, 0.02},
  };
  for (const auto& o : offsets) {
    SCOPED_TRACE(o.name);
    ScreenCorners corners = photo.window;
    QPointF centre;
    // A default QPointF is (0, 0), so adding a quarter of each corner gives their mean, the point
    // about which the window is grown below.
    for (const QPointF& p : corners) centre += p / 4;
    // Scales about the centre first and shifts afterwards, so grow changes the size without moving
    // the window. The window is 0.5 x 2000 = 1000 pixels wide, so 3 % puts the left and right
    // edges about 15 pixels out.
    for (QPointF& p : corners)
      p = centre + (p - centre) * (1 + o.grow) + QPointF(o.dx, o.dy) * pitch;
    const PhotoReadOutcome read = ReadScreenPhoto(path, corners);
    ASSERT_TRUE(read.reading);
    EXPECT_EQ(DotsDiffering(read.reading->memory, truth), 0);
    // The grid found is where the dots are, whatever the corners said.
    const QPointF grid_top_left = InPhoto(photo.window, dl::kGridLeft, dl::kGridTop);
    const QPointF d = read.reading->grid[0] - grid_top_left;
    // Tighter than the moves of 0.4 pitch above: a grid simply carried along with the given
    // corners would miss this limit even if all the dots read right.
    EXPECT_LT(std::hypot(d.x(), d.y()), 0.2 * pitch);
  }
}

TEST_F(ReadBackTest, AHalfDarkDotIsUncertain) {
  const PhotoScene scene = Plain(0.5);
  const MemoryImage truth = screen_pictures::Busy();
  SynthPhoto photo = SynthesizePhoto(truth, scene);
  // Dot (60, 16) lies in a blank row; paint it half as dark as ink.
  {
    // The painter lives in its own block so that it has finished with the image before the photo
    // is saved.
    QPainter p(&photo.image);
    // Dots count from 1, so dot (60, 16) fills pitches 59 to 60 across and 15 to 16 down from the
    // grid's corner. The patch stops 0.1 pitch short on each side to keep off the neighbouring
    // dots.
    const QPointF a = InPhoto(photo.window, dl::kGridLeft + 59.1, dl::kGridTop + 15.1);
    const QPointF b = InPhoto(photo.window, dl::kGridLeft + 59.9, dl::kGridTop + 15.9);
    p.fillRect(QRectF(a, b), QColor(112, 121, 105));
  }
  const PhotoReadOutcome read = ReadScreenPhoto(Save(photo, scene, QStringLiteral("p.png")));
  ASSERT_TRUE(read.reading);
  EXPECT_EQ(read.reading->uncertain_count, 1);
  EXPECT_EQ(read.reading->uncertain[DotBit(60, 16)], 1);
  MemoryImage others = read.reading->memory;
  // The uncertain dot may have been read either way, so it is cleared, as it is in truth, before
  // the other dots are compared.
  ClearBit(others, DotBit(60, 16));
  EXPECT_EQ(DotsDiffering(others, truth), 0);
}

TEST_F(ReadBackTest, ALargePhotoIsReadReducedWithCornersInItsOwnPixels) {
  PhotoScene scene = Plain(0.25);
  scene.width = 9000;
  scene.height = 1400;
  scene.jpeg_quality = 0;  // PNG: reduced while read, not by the JPEG decoder
  const MemoryImage truth = screen_pictures::Busy();
  const SynthPhoto photo = SynthesizePhoto(truth, scene);
  const QString path = Save(photo, scene, QStringLiteral("wide.png"));
  PhotoGray gray;
  ASSERT_EQ(DecodePhotoGray(path, gray).status, DecodeStatus::kOk);
  EXPECT_EQ(gray.gray.width(), 3000);  // 9000 / 3
  // 1400 / 3 leaves a remainder of 2, so the last row of boxes covers only two photo rows and the
  // height is rounded up rather than cut to 466.
  EXPECT_EQ(gray.gray.height(), 467);
  EXPECT_EQ(gray.scale, 3);
  const PhotoReadOutcome read = ReadScreenPhoto(path);
  ASSERT_TRUE(read.reading) << read.failure.toStdString();
  EXPECT_EQ(DotsDiffering(read.reading->memory, truth), 0);
  for (int k = 0; k < 4; ++k) {
    const QPointF d = read.reading->window[k] - photo.window[k];
    // Both sets of corners are in pixels of the full photo. At scale 3 the limit of 6 is two
    // pixels of the reduced image; corners left in reduced pixels would be off by far more.
    EXPECT_LT(std::hypot(d.x(), d.y()), 6.0) << "corner " << k;
  }
}

TEST_F(ReadBackTest, ReducedDecodingAveragesWholeBoxes) {
  // 8200 x 3 pixels, black on the left 4100 columns: reduced by 3 (8200 > 2 x 4096) with
  // the column of boxes 1366 (pixels 4098 to 4100) two-thirds black.
  QImage image(8200, 3, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The temporary painter ends with the statement, so the image is complete when it is saved.
  QPainter(&image).fillRect(0, 0, 4100, 3, Qt::black);
  ASSERT_TRUE(image.save(Path(QStringLiteral("strip.png"))));
  PhotoGray gray;
  ASSERT_EQ(DecodePhotoGray(Path(QStringLiteral("strip.png")), gray).status, DecodeStatus::kOk);
  ASSERT_EQ(gray.gray.width(), 2734);
  ASSERT_EQ(gray.gray.height(), 1);
  EXPECT_EQ(gray.gray.constScanLine(0)[0], 0);
  EXPECT_EQ(gray.gray.constScanLine(0)[1365], 0);
  // Two black columns and one white average to 255 / 3 = 85. Picking one pixel of the box instead
  // of averaging would give 0 or 255.
  EXPECT_EQ(gray.gray.constScanLine(0)[1366], 85);
  EXPECT_EQ(gray.gray.constScanLine(0)[1367], 255);
  // The average is taken over the columns present: dividing the single white column by 3 would
  // give 85 here. Box 2733 starts at pixel 8199, the last of the strip.
  EXPECT_EQ(gray.gray.constScanLine(0)[2733], 255);  // the last box holds 1 column of 3
}

TEST_F(ReadBackTest, PhotosWithoutAScreen) {
  const struct {
    const char* name;
    QImage image;
  } photos[] = {
      {"flat gray",
       [] {
         QImage i(1200, 900, QImage::Format_RGB32);
         i.fill(QColor(128, 128, 128));
         return i;
       }()},
      {"white sheet reaching the edges",
       [] {
         QImage i(1200, 900, QImage::Format_RGB32);
         i.fill(QColor(40, 40, 40));
         // The sheet runs the full width, so only its top and bottom edges show and it has no
         // corner inside the photo.
         QPainter(&i).fillRect(0, 200, 1200, 400, QColor(230, 230, 230));
         return i;
       }()},
      {"a window too small to read",
       [] {
         QImage i(220, 110, QImage::Format_RGB32);
         i.fill(QColor(30, 30, 30));
         // 40 pixels across for 96 dots is less than half a pixel a dot, though the colours
         // contrast as clearly as a display would.
         QPainter(&i).fillRect(90, 45, 40, 15, QColor(178, 190, 160));
         return i;
       }()},
      {"a bright disc",
       [] {
         QImage i(1200, 900, QImage::Format_RGB32);
         i.fill(QColor(30, 30, 30));
         QPainter p(&i);
         p.setBrush(Qt::white);
         // Bright on dark and large enough, but round: size and contrast alone must not pass for a
         // window.
         p.drawEllipse(QPoint(600, 450), 300, 300);
         return i;
       }()},
  };
  for (const auto& photo : photos) {
    SCOPED_TRACE(photo.name);
    const QString path = Path(QStringLiteral("none.png"));
    ASSERT_TRUE(photo.image.save(path));
    const PhotoReadOutcome read = ReadScreenPhoto(path);
    EXPECT_FALSE(read.reading);
    EXPECT_EQ(read.failure, kNoScreenFound);
    // Corners given read whatever lies inside them.
    const double w = photo.image.width(), h = photo.image.height();
    const ScreenCorners corners = {QPointF(0.1 * w, 0.1 * h), QPointF(0.9 * w, 0.1 * h),
                                   QPointF(0.9 * w, 0.5 * h), QPointF(0.1 * w, 0.5 * h)};
    // Given corners replace the search, so the same photo that just failed now gives a reading.
    // The rectangle runs from 10 to 90 % of the width and 10 to 50 % of the height.
    EXPECT_TRUE(ReadScreenPhoto(path, corners).reading);
  }
}

TEST_F(ReadBackTest, UnreadableAndHugeFilesGetTheImportsMessages) {
  QFile text(Path(QStringLiteral("notes.jpg")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not a picture at all");
  text.close();
  // A JPEG cut short after its header.
  const PhotoScene scene = Plain();
  ASSERT_TRUE(
      SavePhoto(SynthesizePhoto(MemoryImage{}, scene), scene, Path(QStringLiteral("whole.jpg"))));
  QFile whole(Path(QStringLiteral("whole.jpg")));
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QFile cut(Path(QStringLiteral("cut.jpg")));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // The first 600 bytes still start as a JPEG does, so the file fails while being decoded rather
  // than for being an unknown format.
  cut.write(whole.read(600));
  cut.close();
  // A progressive JPEG whose header claims 65500 x 65500 pixels.
  QImageWriter writer(Path(QStringLiteral("small.jpg")), "jpeg");
  // Progressive files carry their size in a frame header marked FF C2, which the search below
  // relies on; a baseline file uses FF C0.
  writer.setProgressiveScanWrite(true);
  QImage small(64, 48, QImage::Format_RGB32);
  small.fill(Qt::gray);
  ASSERT_TRUE(writer.write(small));
  QFile small_file(Path(QStringLiteral("small.jpg")));
  ASSERT_TRUE(small_file.open(QIODevice::ReadOnly));
  QByteArray bytes = small_file.readAll();
  const int sof = static_cast<int>(bytes.indexOf("\xFF\xC2"));
  // indexOf gives -1 when the marker is absent, and 0 is impossible because a JPEG starts with FF
  // D8. Stopping here keeps the writes below inside the array.
  ASSERT_GT(sof, 0);
  // After the marker come two bytes of segment length and one of precision, so the height stands
  // at offset 5 and the width at 7, high byte first: 0xFFDC = 65500.
  for (const int at : {sof + 5, sof + 7}) {
    bytes[at] = static_cast<char>(0xFF);
    bytes[at + 1] = static_cast<char>(0xDC);
  }
  QFile forged(Path(QStringLiteral("forged.jpg")));
  ASSERT_TRUE(forged.open(QIODevice::WriteOnly));
  forged.write(bytes);
  forged.close();

  const struct {
    const char* name;
    QString path;
    QString message;
  } files[] = {
      {"missing", Path(QStringLiteral("missing.jpg")), QStringLiteral("图片载入错误")},
      {"not a picture", Path(QStringLiteral("notes.jpg")), QStringLiteral("图片载入错误")},
      {"cut short", Path(QStringLiteral("cut.jpg")), QStringLiteral("图片载入错误")},
      {"huge", Path(QStringLiteral("forged.jpg")),
       QStringLiteral("图片太大（65500 × 65500 像素），无法载入")},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const PhotoReadOutcome read = ReadScreenPhoto(f.path);
    EXPECT_FALSE(read.reading);
    // The message for the huge file quotes the forged 65500 x 65500, so the size must come from
    // the header; the picture data behind it is still that of 64 x 48 pixels.
    EXPECT_EQ(read.failure, f.message);
  }
}

TEST(OrderCornersTest, TopLeftFirstClockwiseWhateverTheOrderGiven) {
  // A window 200 x 80 turned 12 degrees clockwise about (300, 200).
  const double a = 12 * 3.14159265358979 / 180;
  // Turns a point given from the window's centre and moves it to (300, 200). As y grows downward,
  // a positive angle turns clockwise: (-100, -40) lands near (210.5, 140.1).
  auto at = [&](double x, double y) {
    return cv::Point2d(300 + x * std::cos(a) - y * std::sin(a),
                       200 + x * std::sin(a) + y * std::cos(a));
  };
  const Quad expected = {at(-100, -40), at(100, -40), at(100, 40), at(-100, 40)};
  // As given, reversed, and two shuffles: with {2, 0, 3, 1} the bottom-right corner comes first.
  // At this tilt the bottom-left corner, x near 193.9, lies further left than the top-left one.
  const int orders[][4] = {{0, 1, 2, 3}, {2, 0, 3, 1}, {3, 2, 1, 0}, {1, 3, 0, 2}};
  for (const auto& order : orders) {
    std::array<cv::Point2d, 4> given;
    for (int k = 0; k < 4; ++k) given[k] = expected[order[k]];
    const Quad q = OrderCorners(given);
    // Exact equality on doubles holds only if the corners are passed through reordered, not
    // recomputed.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(q[k], expected[k]) << "corner " << k;
  }
}

}  // namespace
