// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli read: the screen memory read from a photo, found or inside given corners,
// and the photos and arguments it refuses.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

#include "cli/cli_process.h"
#include "readback/display_layout.h"
#include "support/photo_synth.h"
#include "support/screen_pictures.h"

namespace {

// Runs the read command on synthesized photos of a known screen memory and compares the exit code,
// both output streams and the written file with what that memory calls for. SetUp draws one
// picture, photographs it with a fixed scene (turned, tilted, noisy, JPEG-compressed) and saves
// the photo in a temporary folder before each test. The tests pass that photo to RunCli as it is,
// repaint a copy of it, or make another photo with the same scene. The known memory is the
// expected answer; the known corners are given as an argument or show where to paint.
class CliReadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene_.width = 1600;
    scene_.height = 1200;
    scene_.coverage = 0.5;
    scene_.rotation = 8;
    scene_.tilt_x = 10;
    scene_.blur_gaps = 0.5;
    scene_.noise = 3;
    scene_.jpeg_quality = 85;
    truth_ = screen_pictures::Busy();
    photo_ = SynthesizePhoto(truth_, scene_);
    // An ASSERT that fails in SetUp keeps the test body from running, so no test goes on without
    // its photo.
    ASSERT_TRUE(SavePhoto(photo_, scene_, Path(QStringLiteral("photo.jpg"))));
  }
  QString Path(const QString& name) const { return dir_.filePath(name); }
  // A file that cannot be opened gives an empty array, so a missing output shows up as a failed
  // comparison with the expected bytes.
  QByteArray Bytes(const QString& name) const {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Joins the corners as x,y pairs in their stored order, the eight numbers --corners takes: a
  // corner at (12.5, 30) becomes 12.50,30.00. QString::number writes a decimal point in every
  // locale, so the commas can only be separators.
  QString CornersText(const ScreenCorners& c) const {
    QStringList parts;
    for (const QPointF& p : c)
      parts << QString::number(p.x(), 'f', 2) << QString::number(p.y(), 'f', 2);
    return parts.join(QLatin1Char(','));
  }
  // The length is passed along because the memory may hold zero bytes, which would end a C string
  // early.
  QByteArray TruthBytes() const {
    return QByteArray(reinterpret_cast<const char*>(truth_.data()), kMemorySize);
  }

  QTemporaryDir dir_;
  // Kept after SetUp so that a test can photograph another memory under the same conditions.
  PhotoScene scene_;
  MemoryImage truth_;
  SynthPhoto photo_;
};

TEST_F(CliReadTest, WritesTheBytesReadFoundOrInsideTheCornersGiven) {
  // The output file comes last in both runs, because the check below takes its name from the last
  // argument.
  const QStringList runs[] = {
      {QStringLiteral("read"), Path(QStringLiteral("photo.jpg")), QStringLiteral("-o"),
       Path(QStringLiteral("found.ldm"))},
      {QStringLiteral("read"), Path(QStringLiteral("photo.jpg")), QStringLiteral("--corners"),
       CornersText(photo_.window), QStringLiteral("-o"), Path(QStringLiteral("given.ldm"))},
  };
  for (const QStringList& args : runs) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit_code, 0) << run.err.constData();
    // A reading without doubtful dots is silent on both streams; doubtful ones go to the error
    // stream, as ListsTheUncertainDots shows.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    // The text after the last slash is the bare name, found.ldm or given.ldm, which Bytes looks up
    // in the folder again.
    EXPECT_EQ(Bytes(args.last().section(QLatin1Char('/'), -1)), TruthBytes());
  }
}

TEST_F(CliReadTest, ComparesThePhotoWithAPictureAsMistakeDoes) {
  // A picture whose block byte i is 10 + i (control characters 104, 152, 104), and a photo
  // of the calculator after entry 56 was typed wrong: display byte i shows byte (i - 28)
  // mod 100 of the block.
  QByteArray picture(kMemorySize, '\0');
  // The block as it was typed: the loop fills it like the picture's, and the assignments after the
  // loop bring in the control characters and the mistake.
  std::vector<uint8_t> typed;
  for (int i = 0; i < 100; ++i) {
    // The block takes up bytes 128 to 227 of the memory, and its values run from 10 to 109.
    picture[128 + i] = static_cast<char>(10 + i);
    typed.push_back(static_cast<uint8_t>(10 + i));
  }
  typed[52] = 104;
  typed[53] = 152;
  typed[54] = 104;
  // Entries are counted from 1, so entry 56 is byte 55; the picture has 65 there.
  typed[55] = 1;
  MemoryImage screen{};
  // The remainder of a negative number is negative in C++, so 100 is added before the second
  // remainder. For i = 0 this goes -28, 72, 72 and shows byte 72, which is 82. The mistyped byte
  // 55 turns up at i = 83 and again at i = 183.
  for (int i = 0; i < kMemorySize; ++i)
    screen[i] = typed[static_cast<size_t>(((i - 28) % 100 + 100) % 100)];
  QFile pic(Path(QStringLiteral("pic.ldm")));
  ASSERT_TRUE(pic.open(QIODevice::WriteOnly));
  pic.write(picture);
  // Closing writes out what QFile still buffers; the commands below read the file by its path.
  pic.close();
  QFile seen(Path(QStringLiteral("seen.ldm")));
  ASSERT_TRUE(seen.open(QIODevice::WriteOnly));
  seen.write(reinterpret_cast<const char*>(screen.data()), kMemorySize);
  seen.close();
  const SynthPhoto photo = SynthesizePhoto(screen, scene_);
  ASSERT_TRUE(SavePhoto(photo, scene_, Path(QStringLiteral("typed.jpg"))));

  // The reference comes from the mistake command given the exact memory, so the list made from the
  // photo has to match it to the letter, whatever its wording.
  const CliRun expected = RunCli({QStringLiteral("mistake"), Path(QStringLiteral("pic.ldm")),
                                  QStringLiteral("--seen"), Path(QStringLiteral("seen.ldm"))});
  ASSERT_EQ(expected.exit_code, 0);
  EXPECT_TRUE(expected.Out().endsWith(QStringLiteral("\nwrong 56\n"))) << expected.out.constData();
  const CliRun read = RunCli({QStringLiteral("read"), Path(QStringLiteral("typed.jpg")),
                              QStringLiteral("--compare"), Path(QStringLiteral("pic.ldm")),
                              QStringLiteral("-o"), Path(QStringLiteral("read.ldm"))});
  EXPECT_EQ(read.exit_code, 0) << read.err.constData();
  EXPECT_EQ(read.Out(), expected.Out());
  // The file holds the screen as photographed, mistake included, and not the picture it was
  // compared with.
  EXPECT_EQ(Bytes(QStringLiteral("read.ldm")),
            QByteArray(reinterpret_cast<const char*>(screen.data()), kMemorySize));
  // Options that describe the list go with it; without --compare they have nothing to say.
  const CliRun after = RunCli({QStringLiteral("read"), Path(QStringLiteral("typed.jpg")),
                               QStringLiteral("--compare"), Path(QStringLiteral("pic.ldm")),
                               QStringLiteral("--after"), QStringLiteral("50")});
  // There is no -o in this run: --compare alone gives the command enough to do.
  EXPECT_EQ(after.exit_code, 0);
  EXPECT_EQ(after.Out(), RunCli({QStringLiteral("mistake"), Path(QStringLiteral("pic.ldm")),
                                 QStringLiteral("--seen"), Path(QStringLiteral("seen.ldm")),
                                 QStringLiteral("--after"), QStringLiteral("50")})
                             .Out());
  const CliRun bad = RunCli({QStringLiteral("read"), Path(QStringLiteral("typed.jpg")),
                             QStringLiteral("--compare"), Path(QStringLiteral("pic.ldm")),
                             QStringLiteral("--after"), QStringLiteral("200"), QStringLiteral("-o"),
                             Path(QStringLiteral("bad.ldm"))});
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_TRUE(bad.Err().contains(QStringLiteral("--after must be"))) << bad.err.constData();
  // A refused argument leaves no output file behind, even though the same photo was read without
  // trouble above.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("bad.ldm"))));
  const CliRun stray =
      RunCli({QStringLiteral("read"), Path(QStringLiteral("typed.jpg")), QStringLiteral("--mode"),
              QStringLiteral("single"), QStringLiteral("-o"), Path(QStringLiteral("stray.ldm"))});
  EXPECT_EQ(stray.exit_code, 2);
  EXPECT_TRUE(stray.Err().contains(QStringLiteral("--mode describes the --compare FILE")));
}

TEST_F(CliReadTest, ListsTheUncertainDots) {
  // Dot (60, 16), in a blank row, painted half as dark as ink.
  QTransform t;
  namespace dl = display_layout;
  // Both quadrilaterals list their corners clockwise from the top left, so t carries window
  // coordinates to photo pixels through the scene's turn and tilt.
  QTransform::quadToQuad(
      QPolygonF({QPointF(0, 0), QPointF(dl::kWindowWidth, 0),
                 QPointF(dl::kWindowWidth, dl::kWindowHeight), QPointF(0, dl::kWindowHeight)}),
      QPolygonF({photo_.window[0], photo_.window[1], photo_.window[2], photo_.window[3]}), t);
  // QImage shares its pixels until one copy is written to; painting detaches this one and leaves
  // photo_.image as it was.
  QImage image = photo_.image;
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(112, 121, 105));
  // Dots are counted from 1, so dot (60, 16) spans 59 to 60 across and 15 to 16 down from the
  // corner of the grid. The square starts 0.1 in and is 0.8 wide, which leaves a margin of 0.1 on
  // each side.
  p.drawPolygon(t.map(QPolygonF(QRectF(dl::kGridLeft + 59.1, dl::kGridTop + 15.1, 0.8, 0.8))));
  // The painter has to let go of the image before it is saved.
  p.end();
  ASSERT_TRUE(image.save(Path(QStringLiteral("half.png"))));
  const CliRun run = RunCli({QStringLiteral("read"), Path(QStringLiteral("half.png")),
                             QStringLiteral("-o"), Path(QStringLiteral("half.ldm"))});
  // A doubtful dot is no failure: the command names it, still writes a file of full size and ends
  // with 0. Which value the dot gets is left open here.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.Err(), QStringLiteral("lumidot-cli read: uncertain dots (1): (60,16)\n"));
  EXPECT_EQ(Bytes(QStringLiteral("half.ldm")).size(), kMemorySize);
}

TEST_F(CliReadTest, RefusesWhatItCannotRead) {
  QImage blank(800, 600, QImage::Format_RGB32);
  blank.fill(QColor(120, 120, 120));
  ASSERT_TRUE(blank.save(Path(QStringLiteral("blank.png"))));
  QFile notes(Path(QStringLiteral("notes.jpg")));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("just text");
  notes.close();
  const QString photo = Path(QStringLiteral("photo.jpg"));
  const QString out = Path(QStringLiteral("out.ldm"));
  // Exit code 1 stands for a photo that cannot be used, 2 for arguments that are wrong in
  // themselves. The text in says may stand anywhere in the error output.
  const struct {
    QStringList args;
    int exit_code;
    const char* says;
  } cases[] = {
      {{QStringLiteral("read"), Path(QStringLiteral("blank.png")), QStringLiteral("-o"), out},
       1,
       "no calculator screen found; give its corners with --corners (照片中没有找到计算器屏幕)"},
      {{QStringLiteral("read"), Path(QStringLiteral("notes.jpg")), QStringLiteral("-o"), out},
       1,
       "is not a BMP, PNG, GIF, JPEG or ICO picture, or it is damaged (图片载入错误)"},
      {{QStringLiteral("read"), Path(QStringLiteral("none.jpg")), QStringLiteral("-o"), out},
       1,
       "no such file"},
      {{QStringLiteral("read"), photo}, 2, "-o OUT.ldm or --compare FILE is required"},
      {{QStringLiteral("read"), QStringLiteral("-o"), out}, 2, "no PHOTO given"},
      {{QStringLiteral("read"), photo, QStringLiteral("--corners"), QStringLiteral("1,2,3,4"),
        QStringLiteral("-o"), out},
       2,
       "--corners takes eight numbers"},
      {{QStringLiteral("read"), photo, QStringLiteral("--corners"),
        QStringLiteral("1,2,3,4,5,6,7,x"), QStringLiteral("-o"), out},
       2,
       "--corners takes eight numbers"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, c.exit_code);
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.says))) << run.err.constData();
    // The cases share one output path, so a file left by one of them would also fail those after
    // it.
    EXPECT_FALSE(QFile::exists(out));
  }
  // Corners that enclose no part of the photo.
  const QString bad_corners[] = {
      QStringLiteral("0,0,0,0,0,0,0,0"),                          // one point
      QStringLiteral("100,100,500,100,100,300,500,300"),          // crossed
      QStringLiteral("500,100,100,100,100,300,500,300"),          // counter-clockwise
      QStringLiteral("1e300,0,2e300,0,2e300,1e300,1e300,1e300"),  // far outside
  };
  for (const QString& corners : bad_corners) {
    SCOPED_TRACE(corners.toStdString());
    const CliRun run = RunCli({QStringLiteral("read"), photo, QStringLiteral("--corners"), corners,
                               QStringLiteral("-o"), out});
    // These are eight well-formed numbers, so the arguments as such are accepted; the fault shows
    // only against the photo, hence 1 and not 2.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.Err().contains(QStringLiteral("do not enclose a part of the photo")))
        << run.err.constData();
    EXPECT_FALSE(QFile::exists(out));
  }
  // A folder that does not exist for OUT: the photo was read, nothing was written.
  const CliRun run = RunCli({QStringLiteral("read"), photo, QStringLiteral("-o"),
                             Path(QStringLiteral("no/such/folder/out.ldm"))});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_TRUE(run.Err().contains(QStringLiteral("its folder does not exist")))
      << run.err.constData();
}

}  // namespace
