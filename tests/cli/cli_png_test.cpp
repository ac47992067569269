// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli png: the dots of a memory file as a picture, at each scale, black on white and
// as the preview; its usage errors and failed writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "cli/cli_process.h"
#include "screen/pixel_canvas.h"
#include "settings/settings.h"

namespace {

// Each test starts from a folder with exactly two files, a memory with two dots and a small
// picture. One test draws the memory at several settings and counts pixels; the other checks that
// refused calls leave the folder as it was.
class CliPngTest : public ::testing::Test {
 protected:
  // Byte 0 with its left dot (cleared on opening in the block modes) and block byte 132 with
  // its left dot, which the frame shows at (65, 28).
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // 372 bytes are 31 rows of 12 bytes, 96 dots across.
    QByteArray memory(372, '\0');
    // The highest bit is the leftmost dot of a byte, so 0x80 sets that one alone.
    memory[0] = '\x80';
    memory[132] = '\x80';
    QFile f(Path("dots.ldm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(memory) == memory.size());
    f.close();
    ASSERT_TRUE(QImage(3, 3, QImage::Format_RGB32).save(Path("photo.png")));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // QDir sorts by name by default, so the result can be compared with a fixed list.
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
  }
  // Counts exact matches of one colour. When ink and background together make up the whole area,
  // no third colour, such as a smoothed edge, can be present.
  static int CountPixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
  }

  QTemporaryDir dir;
};

// A pixel of the written image counted from 0, not a dot: at scale 4 the dot (65, 28) starts at
// pixel (256, 108).
struct PixelCheck {
  int x, y;
  bool ink;
};

// Writes the same memory with different options and checks size, number of ink pixels and a few
// positions.
TEST_F(CliPngTest, WritesTheDots) {
  const QRgb ink = PixelCanvas::ToQRgb(kEsDotColor);
  const QRgb back = PixelCanvas::ToQRgb(kEsBackColor);
  const QRgb black = qRgb(0, 0, 0);
  const QRgb white = qRgb(255, 255, 255);
  struct Case {
    const char* name;
    QStringList options;
    int width, height;
    QRgb ink, back;
    // Dots times the square of the scale: 10 dots at scale 4 are 10 * 16 = 160.
    int ink_pixels;
    std::vector<PixelCheck> pixels;
  };
  // In the preview sums, 372 screen bytes repeat 100 places, so 72 places show four times and 28
  // three times. The 4 is the one dot of byte 132; the 27 is the 9 dots of the control characters,
  // three times each. That leaves 71 empty places shown four times and 25 shown three times, each
  // with the two dots of the fill character.
  const Case cases[] = {
      // byte 132 and the control characters 104, 152, 104 (9 dots) in the frame's row 7
      {"default",
       {},
       384,
       124,
       ink,
       back,
       10 * 16,
       {{0, 0, false}, {256, 108, true}, {259, 111, true}, {260, 24, true}, {256, 24, false}}},
      {"one pixel a dot, black on white",
       {QStringLiteral("--scale"), QStringLiteral("1"), QStringLiteral("--bw")},
       96,
       31,
       black,
       white,
       10,
       {{0, 0, false}, {64, 27, true}, {65, 6, true}, {64, 6, false}}},
      // byte 0 shows empty block byte 200 as the fill character 48 = 00110000, byte 32
      // shows byte 132
      {"preview",
       {QStringLiteral("--preview")},
       384,
       124,
       ink,
       back,
       (4 + 27 + (71 * 4 + 25 * 3) * 2) * 16,
       {{0, 0, false},
        {8, 0, true},
        {12, 0, true},
        {16, 0, false},
        {256, 8, true},
        {260, 8, false}}},
      {"preview of the single loop with fill 65, one pixel a dot",
       {QStringLiteral("--mode"), QStringLiteral("single"), QStringLiteral("--preview"),
        QStringLiteral("--fill"), QStringLiteral("65"), QStringLiteral("--scale"),
        QStringLiteral("1")},
       96,
       31,
       ink,
       back,
       4 + 27 + (71 * 4 + 25 * 3) * 2,  // 65 = 01000001 has two dots, as 48 has
       {{0, 0, false}, {1, 0, true}, {2, 0, false}, {7, 0, true}, {0, 11, true}}},
      // free drawing keeps byte 0 and has no control characters
      {"free drawing, 2 px a dot",
       {QStringLiteral("--mode"), QStringLiteral("free"), QStringLiteral("--scale"),
        QStringLiteral("2")},
       192,
       62,
       ink,
       back,
       2 * 4,
       {{0, 0, true}, {1, 1, true}, {2, 0, false}, {0, 22, true}, {128, 54, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = Path("out.png");
    // All cases write to one path. Removing the old file keeps a run that wrote nothing from
    // passing with the picture of the case before.
    QFile::remove(out);
    const CliRun run =
        RunCli(QStringList{QStringLiteral("png"), Path("dots.ldm"), QStringLiteral("-o"), out} +
               c.options);
    ASSERT_EQ(run.exit_code, 0) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
    QImage image;
    // The format is named, so that a file of another type under this name would not load.
    ASSERT_TRUE(image.load(out, "PNG"));
    // Must hold before the pixels are read, since pixel() is only valid inside the image.
    ASSERT_EQ(image.size(), QSize(c.width, c.height));
    EXPECT_EQ(CountPixels(image, c.ink), c.ink_pixels);
    EXPECT_EQ(CountPixels(image, c.back), c.width * c.height - c.ink_pixels);
    for (const PixelCheck& p : c.pixels) {
      EXPECT_EQ(image.pixel(p.x, p.y), p.ink ? c.ink : c.back) << p.x << "," << p.y;
    }
  }
}

// Each call must fail with its status and message and leave no file behind.
TEST_F(CliPngTest, RefusesBadOptionsAndReportsAFailedWrite) {
  struct Case {
    const char* name;
    QStringList args;
    int status;
    const char* says;
  };
  const QString in = Path("dots.ldm");
  const QString out = Path("out.png");
  // A scale must be a whole number, and 0 and 17 both lie outside its range. The missing folder is
  // the one case with status 1: its arguments are well formed and only the write fails.
  const Case cases[] = {
      {"no -o", {in}, 2, "-o OUT.png is required"},
      {"scale 0",
       {in, QStringLiteral("-o"), out, QStringLiteral("--scale"), QStringLiteral("0")},
       2,
       "--scale must be"},
      {"scale 17",
       {in, QStringLiteral("-o"), out, QStringLiteral("--scale"), QStringLiteral("17")},
       2,
       "--scale must be"},
      {"scale 2.5",
       {in, QStringLiteral("-o"), out, QStringLiteral("--scale"), QStringLiteral("2.5")},
       2,
       "--scale must be"},
      {"preview of free drawing",
       {in, QStringLiteral("-o"), out, QStringLiteral("--preview"), QStringLiteral("--mode"),
        QStringLiteral("free")},
       2,
       "--preview needs"},
      {"fill 0",
       {in, QStringLiteral("-o"), out, QStringLiteral("--fill"), QStringLiteral("0")},
       2,
       "--fill must be"},
      {"a picture without --at", {Path("photo.png"), QStringLiteral("-o"), out}, 2, "is a picture"},
      {"a missing folder",
       {in, QStringLiteral("-o"), Path("none/out.png")},
       1,
       "its folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(QStringList{QStringLiteral("png")} + c.args);
    EXPECT_EQ(run.exit_code, c.status) << run.err.constData();
    EXPECT_TRUE(run.err.contains(c.says)) << run.err.constData();
    // The folder is listed after every case, so an out.png or a leftover temporary file from a
    // refused call would show at once.
    EXPECT_EQ(Entries(), (QStringList{QStringLiteral("dots.ldm"), QStringLiteral("photo.png")}));
  }
}

}  // namespace
