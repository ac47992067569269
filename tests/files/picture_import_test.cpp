// SPDX-License-Identifier: GPL-3.0-or-later
// Picture import: every listed format, transparency over white, the gray threshold, the
// placement limits per mode, the 500 ms guard, damaged files, and pictures far larger
// than the screen decoded within a memory bound.
#include "files/picture_import.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <functional>
#include <iostream>
#include <map>
#include <vector>

#include "document/dots.h"
#include "document/validation.h"
#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "files/file_test_support.h"
#include "files/picture_files.h"
#include "lettering/char_table.h"

namespace {

using test_pictures::WriteGif;
using test_pictures::WritePngRgba;

// Runs picture import from the file choice to the dots in memory, through the calls the editor
// itself uses. Import queues a path as the answer to the open dialog and leaves a pending picture
// in the document. PlaceAt then simulates the mouse release that turns it into dots, timed from
// doc.PickTime, so it has to follow an import. Tests compare the whole of ScreenMemory with an
// image built by Dots or DotsOf, which also catches stray dots. Placement only adds dots, so loops
// over several pictures clear the memory before each one.
class PictureImportTest : public FileTest {
 protected:
  void SetUp() override {
    // The mode is chosen before the memory is cleared, so each test starts with no dots whatever
    // the selection did.
    SelectModeButton(doc, ButtonOfMode(0));
    doc.ScreenMemory.fill(0);
  }
  void SelectMode(int mode) { SelectModeButton(doc, ButtonOfMode(mode)); }
  void Import(const QString& path) {
    // The answer has to be queued before ImportPicture runs, because the path is asked for during
    // that call.
    platform.open_answers.push_back(path);
    ImportPicture(doc);
  }
  // A release over dot (X, Y) long enough after the file was chosen.
  void PlaceAt(int X, int Y) {
    // Counting from PickTime rather than from the current tick puts the release past the 500 ms
    // guard wherever a test has set the clock.
    platform.tick = doc.PickTime + 1000;
    // Dots are 4 pixels wide and counted from 1, so 4X - 2 is the middle of dot X: dot 1 gives 2,
    // and dot 96 gives 382 on a canvas 384 wide.
    ScreenMouseUp(doc, kLeftButton, 4.0 * X - 2.0, 4.0 * Y - 2.0);
  }
  void ImportAndPlace(const QString& path, int X = 1, int Y = 1) {
    Import(path);
    // A fatal assertion leaves only this helper, not the test that called it. The placement is
    // skipped, and the caller's own comparisons still run.
    ASSERT_TRUE(doc.PlacingPicture) << path.toStdString();
    PlaceAt(X, Y);
  }
  // The memory with exactly the dots `set` of the screen.
  static MemoryImage Dots(const std::function<bool(int, int)>& set) {
    // Starts from all zero bytes and calls `set` with screen coordinates from 1. Predicates that
    // work on picture pixels, which count from 0, have to subtract 1 themselves.
    MemoryImage m{};
    for (int Y = 1; Y <= kDotsY; ++Y) {
      for (int X = 1; X <= kDotsX; ++X) {
        if (set(X, Y)) SetBit(m, DotBit(X, Y));
      }
    }
    return m;
  }
  // The memory with a dot wherever `rows` (from the top left, one string a row) holds '#'.
  static MemoryImage DotsOf(std::initializer_list<const char*> rows) {
    // As byte arrays the rows know their lengths, so the art may be smaller than the screen and
    // everything beyond it counts as empty.
    const std::vector<QByteArray> art(rows.begin(), rows.end());
    return Dots([&](int X, int Y) {
      // The bounds are tested before the indexing and the order matters: with three rows, Y = 4
      // stops at the first test and never reaches art[3].
      return Y <= static_cast<int>(art.size()) && X <= art[Y - 1].size() &&
             art[Y - 1][X - 1] == '#';
    });
  }
  // A 10 x 5 black-and-white picture with an irregular pattern (black where x² + 3y is 0 or 1
  // modulo 5), and the dots it gives.
  static QImage Pattern10x5() {
    QImage image(10, 5, QImage::Format_RGB32);
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 10; ++x) {
        // Squares modulo 5 are 0, 1 or 4. Row 0 is therefore black at x = 0, 1, 4, 5, 6 and 9,
        // while row 1 adds 3, giving 3, 4 or 2, and has no black pixel.
        image.setPixel(x, y, (x * x + 3 * y) % 5 < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    }
    return image;
  }
  // Written out rather than computed from the formula, so it has to be changed by hand together
  // with Pattern10x5.
  static MemoryImage Pattern10x5Dots() {
    return DotsOf({"##..###..#", "..........", "#.##.#.##.", ".#..#.#..#", "..##...##."});
  }
  // The colour is stored with its alpha: qRgba(0, 0, 0, 0) gives a fully transparent picture and a
  // qRgb colour an opaque one.
  static QImage Filled(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
  }
  // Pixels of every kind of transparency: opaque black and white, fully transparent black,
  // black at alpha 128 (blends to 127: a dot) and at 127 (blends to 128: none), red.
  static QImage AlphaSamples() {
    const QRgb row[] = {qRgba(0, 0, 0, 255),    qRgba(255, 255, 255, 255), qRgba(0, 0, 0, 0),
                        qRgba(0, 0, 0, 128),    qRgba(0, 0, 0, 127),       qRgba(255, 0, 0, 255),
                        qRgba(90, 90, 90, 200), qRgba(40, 200, 10, 60)};
    QImage image(8, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 8; ++x) {
      image.setPixel(x, 0, row[x]);
      // The second row is the first one mirrored, so each sample is met in two different columns
      // and its expected dots are the first row's read backwards.
      image.setPixel(x, 1, row[7 - x]);
    }
    return image;
  }
  static QImage PixelsOf(const QString& path) { return QImage(path); }
};

TEST_F(PictureImportTest, GrayLevels) {
  struct GrayCase {
    RgbColor colour;
    int gray;
  };
  // The weights are fractions of 32768. Pure red gives 9798 * 255 / 32768 = 76.2, hence 76, and
  // pure blue 3735 * 255 / 32768 = 29.07, hence 29.
  const GrayCase cases[] = {
      {Rgb(0, 0, 0), 0},
      {Rgb(127, 127, 127), 127},
      {Rgb(128, 128, 128), 128},
      {Rgb(255, 0, 0), 76},
      {Rgb(0, 255, 0), 150},
      {Rgb(0, 0, 255), 29},
      {Rgb(255, 255, 255), 255},
      // 9798 * 2 + 3735 * 12 = 64416 = 1.9658 * 32768: rounds up; 0.5 exactly goes to even.
      {Rgb(2, 0, 12), 2},
  };
  // The second argument is the key colour. White comes out as 255 here, so 0xFFFFFFFF is distinct
  // from opaque white and leaves the listed colours alone.
  for (const GrayCase& c : cases) EXPECT_EQ(GetGray(c.colour, 0xFFFFFFFFu), c.gray) << c.colour;
  // A colour equal to the key gets level 0, the same as black. The next check shows it with white
  // as the key, which gives 0 instead of 255.
  EXPECT_EQ(GetGray(0xFFFFFFFFu, 0xFFFFFFFFu), 0) << "the key colour";
  EXPECT_EQ(GetGray(Rgb(255, 255, 255), Rgb(255, 255, 255)), 0);
  // Exact halves go to the even neighbour: 9798 * 12 + 3735 * 8 = 4.5 * 32768, and
  // 9798 * 36 + 3735 * 24 = 13.5 * 32768.
  EXPECT_EQ(GetGray(Rgb(12, 0, 8), 0xFFFFFFFFu), 4);
  // Both halves are needed: rounding up would turn 4.5 into 5, and cutting off would turn 13.5
  // into 13. Only rounding to even gives 4 and 14.
  EXPECT_EQ(GetGray(Rgb(36, 0, 24), 0xFFFFFFFFu), 14);
}

// Two files carry an extension that contradicts their content, so the format must be found from
// the data. The name with @2x follows Qt's convention for high-density images, yet the picture
// must still count as 10 x 5.
TEST_F(PictureImportTest, EveryListedFormatImports) {
  struct FormatCase {
    const char* file;
    const char* writer;  // nullptr: GIF through the test's own encoder
  };
  const FormatCase cases[] = {
      {"p.bmp", "BMP"},          {"p.dib", "BMP"},
      {"p.png", "PNG"},          {"p.gif", nullptr},
      {"p.jpg", "JPEG"},         {"p.jpe", "JPEG"},
      {"p.jpeg", "JPEG"},        {"p.ico", "ICO"},
      {"PNG inside.bmp", "PNG"}, {"JPEG inside.png", "JPEG"},
      {"icon@2x.bmp", "BMP"},
  };
  const QImage picture = Pattern10x5();
  for (const FormatCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = Path(QString::fromUtf8(c.file));
    // Quality 100 keeps the loss of JPEG small enough for black and white to stay on their own
    // sides of the threshold.
    ASSERT_TRUE(c.writer ? picture.save(path, c.writer, 100) : WriteGif(path, picture));
    doc.ScreenMemory.fill(0);
    // Messages pile up over the loop, so they are cleared to make the check below speak for this
    // file alone.
    platform.messages.clear();
    ImportAndPlace(path);
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(doc.PicWidth, 10);
    EXPECT_EQ(doc.PicHeight, 5);
    EXPECT_EQ(doc.ScreenMemory, Pattern10x5Dots());
  }
}

// Each case has its own writer, so the same blending over white is checked for alpha in the
// pixels, in a palette and in an on-or-off mask.
TEST_F(PictureImportTest, TransparencyCountsAsWhite) {
  struct AlphaCase {
    const char* file;
    std::function<bool(const QString&, const QImage&)> write;
    QImage picture;
    MemoryImage dots;
  };
  // Worked out by blending each pixel over white and taking its gray: opaque black 0 (a dot),
  // white 255, transparent black 255, black at alpha 128 127 (a dot) and at 127 128, red 76
  // (a dot), 90 gray at alpha 200 126 (a dot), green-yellow at alpha 60 about 225.
  const QImage samples = AlphaSamples();
  const MemoryImage sample_dots = DotsOf({"#..#.##.", ".##.#..#"});
  QImage indexed(4, 1, QImage::Format_Indexed8);
  // The alpha sits in the palette entries here. Over white they give 0, 255, 127 and 128, so only
  // indices 0 and 2 become dots.
  indexed.setColorTable(
      {qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 0), qRgba(0, 0, 0, 128), qRgba(0, 0, 0, 127)});
  for (int x = 0; x < 4; ++x) indexed.setPixel(x, 0, static_cast<uint>(x));
  QImage on_off = Filled(6, 3, qRgba(0, 0, 0, 0));
  // GIF has no partial transparency, so pixels are either opaque or clear. The black ones fall on
  // (0, 0), (2, 2) and (4, 1), a different row for each column, which would reveal swapped or
  // shifted rows.
  for (int x = 0; x < 6; x += 2) on_off.setPixel(x, x % 3, qRgba(0, 0, 0, 255));
  // Returns a writer bound to one format name. The lambda keeps just the pointer, which is fine
  // for the string literals used here as they live as long as the program.
  auto qt_save = [](const char* format) {
    return [format](const QString& p, const QImage& i) { return i.save(p, format); };
  };
  const AlphaCase cases[] = {
      {"argb.png", qt_save("PNG"), samples, sample_dots},
      {"rgba64.png", qt_save("PNG"), samples.convertToFormat(QImage::Format_RGBA64), sample_dots},
      {"palette.png", qt_save("PNG"), indexed, DotsOf({"#.#."})},
      {"interlaced.png", [](const QString& p, const QImage& i) { return WritePngRgba(p, i, true); },
       samples, sample_dots},
      {"argb.ico", qt_save("ICO"), samples, sample_dots},
      {"transparent.gif", WriteGif, on_off, DotsOf({"#.....", "....#.", "..#..."})},
  };
  for (const AlphaCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = Path(QString::fromUtf8(c.file));
    ASSERT_TRUE(c.write(path, c.picture));
    doc.ScreenMemory.fill(0);
    ImportAndPlace(path);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, c.dots), "");
  }
}

TEST_F(PictureImportTest, PngOfEveryPixelLayoutImports) {
  // Through libpng: palette, gray of 1, 8 and 16 bits, RGB, RGBA of 16 bits, interlaced. The
  // colours are far from mid-gray by any weighting, so every layout keeps the same dots:
  // black, dark red and dark blue are dots; white, pale green and pale blue are none.
  const char* const art[] = {"#R..B#gw#..p", ".#bR.g#Bp.w#", "RR##..gpBw.."};
  const std::map<char, QRgb> colour = {{'#', qRgb(0, 0, 0)},       {'R', qRgb(120, 0, 0)},
                                       {'B', qRgb(0, 0, 120)},     {'b', qRgb(0, 0, 200)},
                                       {'.', qRgb(255, 255, 255)}, {'g', qRgb(190, 255, 190)},
                                       {'p', qRgb(200, 220, 255)}, {'w', qRgb(240, 240, 240)}};
  // Each letter of the art becomes one pixel. Dark red has a level of about 36 and pale blue one
  // of about 218, both well away from 128.
  QImage colours(12, 3, QImage::Format_RGB32);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 12; ++x) colours.setPixel(x, y, colour.at(art[y][x]));
  }
  const MemoryImage expected = DotsOf({"##..##..#...", ".###..##...#", "####....#..."});
  const QImage::Format formats[] = {QImage::Format_RGB32,      QImage::Format_Indexed8,
                                    QImage::Format_Grayscale8, QImage::Format_Grayscale16,
                                    QImage::Format_Mono,       QImage::Format_RGBX64,
                                    QImage::Format_ARGB32};
  for (QImage::Format f : formats) {
    SCOPED_TRACE(static_cast<int>(f));
    // Black and white by threshold, not by dithering, for the one-bit layout.
    const QImage picture = colours.convertToFormat(f, Qt::ThresholdDither);
    // The format number goes into the name, so each layout is read from a file of its own.
    const QString path = Path(QStringLiteral("layout-%1.png").arg(static_cast<int>(f)));
    ASSERT_TRUE(picture.save(path, "PNG"));
    doc.ScreenMemory.fill(0);
    ImportAndPlace(path);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");
  }
  // Interlaced black and white: a dot wherever 7x + 3y is not a multiple of 4, within the
  // screen.
  struct Interlaced {
    QSize size;
    MemoryImage dots;
  };
  // The small sizes leave some of the seven interlace passes without pixels. The large one exceeds
  // the 96 x 31 screen on both sides, so its right columns and lower rows must be dropped.
  const Interlaced interlaced[] = {
      {QSize(1, 1), DotsOf({"."})},
      {QSize(3, 2), DotsOf({".##", "###"})},
      {QSize(100, 40), Dots([](int X, int Y) { return (7 * (X - 1) + 3 * (Y - 1)) % 4 != 0; })},
  };
  for (const Interlaced& c : interlaced) {
    SCOPED_TRACE(testing::Message() << "interlaced " << c.size.width() << "x" << c.size.height());
    QImage picture(c.size, QImage::Format_ARGB32);
    for (int y = 0; y < c.size.height(); ++y) {
      for (int x = 0; x < c.size.width(); ++x) {
        // Pixel (0, 0) gives 0 and is white, so the 1 x 1 picture has no dot. In the 3 x 2 picture
        // the first row gives 0, 3, 2 modulo 4, hence ".##".
        picture.setPixel(x, y, (x * 7 + y * 3) % 4 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    }
    const QString path = Path(QStringLiteral("adam7-%1.png").arg(c.size.width()));
    ASSERT_TRUE(WritePngRgba(path, picture, true));
    doc.ScreenMemory.fill(0);
    ImportAndPlace(path);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, c.dots), "");
  }
}

// The six levels are 0, 127, 128, 76, 150 and 29, so 127 and 128 lie on either side of the
// threshold.
TEST_F(PictureImportTest, OnlyPixelsDarkerThanMidGrayBecomeDots) {
  const QRgb row[] = {qRgb(0, 0, 0),   qRgb(127, 127, 127), qRgb(128, 128, 128),
                      qRgb(255, 0, 0), qRgb(0, 255, 0),     qRgb(0, 0, 255)};
  QImage picture(6, 1, QImage::Format_RGB32);
  for (int x = 0; x < 6; ++x) picture.setPixel(x, 0, row[x]);
  const QString path = Path(QStringLiteral("grays.png"));
  ASSERT_TRUE(picture.save(path, "PNG"));
  DrawDot(doc, 3, 1);  // a set dot stays set under a light pixel
  ImportAndPlace(path);
  // The third pixel has level 128 and sets no dot. It is expected as true because of the dot drawn
  // beforehand, which leaves green as the only empty place.
  const bool expected[] = {true, true, true, true, false, true};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(Bit(x + 1, 1), expected[x]) << x;
  EXPECT_EQ(doc.ScreenMemory, Dots([](int X, int Y) { return Y == 1 && X <= 6 && X != 5; }));
}

// Every picture is solid black, so the dots that appear are exactly the places the mode lets a
// picture reach. At X = 90 a picture 10 wide keeps 7 columns, 90 to 96.
TEST_F(PictureImportTest, PlacementStopsAtTheLimitsOfTheMode) {
  struct PlaceCase {
    int mode;
    QSize picture;
    int X, Y;
    std::function<bool(int, int)> dots;  // for modes 0 and 4
  };
  const PlaceCase cases[] = {
      {0, {10, 5}, 90, 1, [](int X, int Y) { return X >= 90 && Y <= 5; }},
      {0, {10, 5}, 1, 1, [](int X, int Y) { return X <= 10 && Y <= 5; }},
      {0, {100, 40}, 1, 1, [](int, int) { return true; }},
      {0, {100, 40}, 96, 31, [](int X, int Y) { return X == 96 && Y == 31; }},
      {4, {10, 5}, 50, 20, [](int X, int Y) { return X >= 50 && X < 60 && Y >= 20 && Y < 25; }},
      {1, {100, 40}, 1, 1, nullptr},
      {2, {100, 40}, 1, 1, nullptr},
  };
  const QString path = Path(QStringLiteral("black.png"));
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.X << "," << c.Y);
    ASSERT_TRUE(Filled(c.picture.width(), c.picture.height(), qRgb(0, 0, 0)).save(path));
    // For mode 4 the import takes place in mode 0 and the mode changes before the placement, so
    // both the waiting and the drawing are covered.
    SelectMode(c.mode == 4 ? 0 : c.mode);
    doc.ScreenMemory.fill(0);
    Import(path);
    if (c.mode == 4) SelectMode(4);  // a picture pending when the mode changes waits
    PlaceAt(c.X, c.Y);
    EXPECT_FALSE(doc.PlacingPicture);
    MemoryImage expected{};
    if (c.dots) {
      expected = Dots(c.dots);
    } else {
      // Frame and block modes: every InputBlock bit but the refused control characters.
      for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) expected[b] = 0xFF;
      // Runs after the block has been filled, since these three bytes lie inside it and must end
      // up empty.
      for (int b = 180; b <= 182; ++b) expected[b] = 0;
    }
    EXPECT_EQ(doc.ScreenMemory, expected);
    if (c.mode == 0) {
      // Checks the painted screen as well as the memory: the dot at the picture's corner must show
      // in the ink colour.
      EXPECT_EQ(DotColour(c.X, c.Y), Ink());
    }
  }
}

TEST_F(PictureImportTest, TheReleaseRightAfterChoosingTheFileIsIgnored) {
  struct GuardCase {
    uint32_t pick;
    uint32_t release;
    bool places;
  };
  // The limit itself places: 499 ms is ignored and 500 ms is not. From 0xFFFFFF00 to 0xF3 is 256 +
  // 243 = 499, which comes out right only if the difference is taken in unsigned 32-bit
  // arithmetic.
  const GuardCase cases[] = {
      {100000, 100000, false},           {100000, 100499, false}, {100000, 100500, true},
      {0xFFFFFF00u, 0x000000F3u, false},  // 499 ms across the wrap of the counter
      {0xFFFFFF00u, 0x000000F4u, true},
  };
  const QString path = Path(QStringLiteral("dot.png"));
  ASSERT_TRUE(Filled(1, 1, qRgb(0, 0, 0)).save(path));
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pick << " -> " << c.release);
    doc.ScreenMemory.fill(0);
    platform.tick = c.pick;
    Import(path);
    EXPECT_EQ(doc.PickTime, c.pick);
    // Brings the screen up to date before the copy is taken, so a later difference can come only
    // from the release.
    doc.Refresh();
    const QImage canvas = doc.Screen.Image();
    platform.tick = c.release;
    // The right button places as well. Pixel 10 lies in the third dot, which covers pixels 8 to
    // 11, hence Bit(3, 3).
    ScreenMouseUp(doc, kRightButton, 10, 10);
    EXPECT_EQ(doc.PlacingPicture, !c.places);
    EXPECT_EQ(Bit(3, 3), c.places);
    if (!c.places) {
      EXPECT_EQ(doc.Screen.Image(), canvas) << "nothing painted either";
      EXPECT_EQ(doc.Text2.text, QStringLiteral("请点击屏幕设置图片的左上角..."));
      // An ignored release must not use up the picture: it stays pending, and one more release
      // after the guard has passed places it.
      platform.tick = c.release + 1000;
      ScreenMouseUp(doc, kLeftButton, 10, 10);
      EXPECT_TRUE(Bit(3, 3)) << "the next release places";
    }
  }
}

TEST_F(PictureImportTest, AReleaseOutsideTheCanvasKeepsThePicturePending) {
  const QString path = Path(QStringLiteral("dot.png"));
  ASSERT_TRUE(Filled(1, 1, qRgb(0, 0, 0)).save(path));
  Import(path);
  platform.tick = doc.PickTime + 1000;
  // The canvas is 96 * 4 = 384 by 31 * 4 = 124 pixels and its far edges are exclusive. The value
  // -0.5 matters because cutting it to a whole number before the range check would make it 0,
  // which is inside.
  const QPointF outside[] = {{-1, 10}, {384, 10}, {10, -0.5}, {10, 124}};
  for (QPointF p : outside) {
    ScreenMouseUp(doc, kLeftButton, p.x(), p.y());
    EXPECT_TRUE(doc.PlacingPicture) << p.x() << "," << p.y();
  }
  EXPECT_EQ(doc.ScreenMemory, MemoryImage{});
  // The last position inside on both axes still belongs to dot (96, 31).
  ScreenMouseUp(doc, kLeftButton, 383.9, 123.9);
  EXPECT_FALSE(doc.PlacingPicture);
  EXPECT_TRUE(Bit(96, 31));
}

TEST_F(PictureImportTest, TheOutputBoxGuidesAndNothingIsValidated) {
  platform.pictures_folder = dir.path();
  // A byte that cannot be typed, as a row of eight pixels placed on byte 130 (mode 2).
  int untypeable = 1;
  while (!TheCharTable().Keys(untypeable).isEmpty()) ++untypeable;
  // The value must fit in one byte, because it is drawn below as eight pixels.
  ASSERT_LT(untypeable, 256);
  QImage picture = Filled(8, 1, qRgb(255, 255, 255));
  for (int bit = 0; bit < 8; ++bit) {
    // The leftmost pixel stands for the highest bit, so the row of pixels reads as the byte in
    // binary.
    if (untypeable & (0x80 >> bit)) picture.setPixel(bit, 0, qRgb(0, 0, 0));
  }
  const QString path = Path(QStringLiteral("byte.png"));
  ASSERT_TRUE(picture.save(path));
  SelectMode(2);
  // Automatic checking is switched on so that the missing marks after placement mean something;
  // with it off they would be missing anyway.
  Check2Clicked(doc, true);
  ASSERT_TRUE(doc.AutoCheck);
  Import(path);
  ASSERT_EQ(platform.open_requests.size(), 1u);
  EXPECT_EQ(platform.open_requests[0].title, QStringLiteral("打开图片文件"));
  EXPECT_EQ(platform.open_requests[0].filters,
            QStringList{
                QStringLiteral("所有图片文件 (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)")});
  EXPECT_EQ(platform.open_requests[0].folder, dir.path());
  EXPECT_EQ(doc.Text2.text, QStringLiteral("请点击屏幕设置图片的左上角..."));
  // A row of 96 dots takes 12 bytes. Dot (81, 11) therefore starts byte 10 * 12 + 80 / 8 = 130,
  // and the eight pixels fill that byte exactly.
  PlaceAt(81, 11);  // byte 130
  EXPECT_EQ(doc.ScreenMemory[130], untypeable);
  EXPECT_EQ(doc.Text2.text, QStringLiteral("图片已插入。"));
  EXPECT_EQ(MarkedPixels(), 0) << "no validation after placement";
  // With no picture pending any more, a release draws a dot again. This also proves that the byte
  // placed above is one the check marks.
  ScreenMouseUp(doc, kLeftButton, 4 * 30 - 2, 4 * 15 - 2);  // the next release paints
  EXPECT_TRUE(Bit(30, 15));
  EXPECT_GT(MarkedPixels(), 0) << "and validates, so the byte above would have shown red";
}

TEST_F(PictureImportTest, FilesThatAreNoPicturesAreReportedAndChangeNothing) {
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    Pattern10x5().save(&buffer, "PNG");
  }
  const int idat = static_cast<int>(png.indexOf("IDAT"));
  ASSERT_GT(idat, 0);
  QByteArray bad_crc = png;
  // The index points at the four letters of the chunk type, so 6 further on is the third byte of
  // the chunk's data. Changing it without its checksum makes the two disagree.
  bad_crc[idat + 6] = static_cast<char>(bad_crc[idat + 6] ^ 0x5A);
  QByteArray bad_header = png;
  bad_header[20] = '\x7F';  // width over two billion
  struct BadCase {
    const char* file;
    QByteArray bytes;  // empty: made otherwise
  };
  const BadCase cases[] = {
      {"damaged.png", bad_crc},
      {"bad-header.png", bad_header},
      {"truncated.png", png.left(idat + 10)},
      {"signature-only.png", png.left(8)},
      {"text.png", "This is plain text, renamed.\n"},
      {"text.jpg", "Neither is this a JPEG.\n"},
      {"empty.gif", {}},
      {"folder.bmp", {}},
      {"missing.ico", {}},
  };
  // A folder with a picture's extension exists but cannot be read as a file, while missing.ico is
  // never created, so the two fail in different ways.
  QDir(dir.path()).mkdir(QStringLiteral("folder.bmp"));
  WriteBytes(Path(QStringLiteral("empty.gif")), {});

  // An earlier picture is pending; a failed import leaves it so.
  const QString earlier = Path(QStringLiteral("earlier.png"));
  ASSERT_TRUE(Filled(2, 2, qRgb(0, 0, 0)).save(earlier));
  platform.tick = 5000;
  Import(earlier);
  ASSERT_TRUE(doc.PlacingPicture);
  // QImage shares its pixels until one copy is changed, so this copy keeps the old content even if
  // the document's picture is altered later.
  const QImage pending = doc.PendingPicture;
  // A text that import never writes itself, so any prompt or message put there by a failed import
  // would show.
  doc.Text2.text = QStringLiteral("earlier output");
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = Path(QString::fromUtf8(c.file));
    if (!c.bytes.isEmpty()) {
      ASSERT_TRUE(WriteBytes(path, c.bytes));
    }
    platform.messages.clear();
    // The clock moves on before each attempt, so a failed import that stored its time would leave
    // a PickTime other than 5000.
    platform.tick += 100;
    Import(path);
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("图片载入错误"));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::kWarning);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));
    EXPECT_TRUE(doc.PlacingPicture);
    EXPECT_EQ(doc.PendingPicture, pending);
    EXPECT_EQ(doc.PicWidth, 2);
    EXPECT_EQ(doc.PickTime, 5000u);
    EXPECT_EQ(doc.Text2.text, QStringLiteral("earlier output"));
  }
  // The earlier picture is not merely still there, it can still be placed: its 2 x 2 dots are the
  // only ones in memory.
  PlaceAt(1, 1);
  EXPECT_EQ(doc.ScreenMemory, Dots([](int X, int Y) { return X <= 2 && Y <= 2; }));
}

TEST_F(PictureImportTest, ASecondImportReplacesThePendingPicture) {
  const QString big = Path(QStringLiteral("big.bmp"));
  const QString small = Path(QStringLiteral("small.gif"));
  ASSERT_TRUE(Filled(20, 20, qRgb(0, 0, 0)).save(big));
  ASSERT_TRUE(WriteGif(small, Filled(3, 2, qRgb(0, 0, 0))));
  Import(big);
  // Moves the clock so that the second import's PickTime can be told from the first one's.
  platform.tick += 10000;
  Import(small);
  EXPECT_EQ(doc.PickTime, platform.tick);
  EXPECT_EQ(doc.PicWidth, 3);
  PlaceAt(1, 1);
  // Anything kept from the 20 x 20 picture, such as its size or its pixels, would add dots outside
  // these 3 x 2.
  EXPECT_EQ(doc.ScreenMemory, Dots([](int X, int Y) { return X <= 3 && Y <= 2; }));
}

// The picture has 400 million pixels, about 1.6 GB at four bytes each, so staying within the bound
// is possible only if the rows are not all held decoded.
TEST_F(PictureImportTest, AHugePictureDecodesOnlyItsCornerWithinAMemoryBound) {
  constexpr int kSide = 20000;
  const QRect dark(0, 0, 40, 24);
  struct HugeCase {
    const char* file;
    bool (*write)(const QString&, int, int, QRect);
    bool cut_short;  // the rows below the screen are never read: cut them off
  };
  const HugeCase cases[] = {{"huge.jpg", test_pictures::WriteLargeJpeg, false},
                            {"huge.png", test_pictures::WriteLargePng, false},
                            {"cut.png", test_pictures::WriteLargePng, true}};
  for (const HugeCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString path = Path(QString::fromUtf8(c.file));
    ASSERT_TRUE(c.write(path, kSide, kSide, dark));
    if (c.cut_short) {
      QFile file(path);
      // Half of the file still holds the top rows, where the dark rectangle lies. The import has
      // to succeed without reaching the missing end.
      ASSERT_TRUE(file.resize(file.size() / 2));
    }
    doc.ScreenMemory.fill(0);
    // The peak is reset just before the import, so memory used by writing the file does not count.
    // Where the reset does not work, the bound is not checked.
    const bool measured = ResetPeakMemory();
    const long rss_before = StatusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    Import(path);
    const qint64 ms = timer.elapsed();
    const long peak = StatusKb("VmHWM");
    // The time is printed for information only and no assertion depends on it, so a slow machine
    // cannot fail the test.
    std::cout << c.file << ": " << kSide << " x " << kSide << " imported in " << ms
              << " ms, peak resident " << peak / 1024 << " MB (" << (peak - rss_before) / 1024
              << " MB above the start)\n";
    EXPECT_TRUE(platform.messages.empty());
    EXPECT_EQ(doc.PicWidth, kSide);
    EXPECT_EQ(doc.PicHeight, kSide);
    if (measured) {
      // Both figures are in KB, so the bound is 50 MB above the memory in use before the import.
      EXPECT_LT(peak - rss_before, 50 * 1024);
    }
    PlaceAt(1, 1);
    // The rectangle counts from 0 and includes its columns 0 to 39 and rows 0 to 23, hence the
    // subtraction and dots up to (40, 24).
    EXPECT_EQ(doc.ScreenMemory, Dots([&](int X, int Y) { return dark.contains(X - 1, Y - 1); }));
    QFile::remove(path);
  }
}

TEST_F(PictureImportTest, APictureBeyondTheReadersDefaultLimitImports) {
  // 12000 x 12000 at one byte a pixel is 144 MB decoded, over Qt's default 128 MB limit.
  const QString path = Path(QStringLiteral("large-rle.bmp"));
  const QRect dark(0, 0, 40, 24);
  ASSERT_TRUE(test_pictures::WriteLargeRle8Bmp(path, 12000, 12000, dark));
  Import(path);
  // A reader that refused the size would have reported an error here. PicWidth then holds the full
  // 12000, although placement draws no more than the corner that fits the screen.
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(doc.PicWidth, 12000);
  PlaceAt(1, 1);
  EXPECT_EQ(doc.ScreenMemory, Dots([&](int X, int Y) { return dark.contains(X - 1, Y - 1); }));
}

}  // namespace
