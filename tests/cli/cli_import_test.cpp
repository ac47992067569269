// SPDX-License-Identifier: GPL-3.0-or-later
// The picture options of the command line: the import panel of the real window and the
// command give the same list for the same settings, fit modes without --at centre, wrong
// values are usage errors, and a picture too large is called too large.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImageWriter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "cli/cli_process.h"
#include "files/icon_files.h"
#include "files/memory_file.h"
#include "keys/key_generator.h"
#include "support/fake_platform.h"
#include "widgets/import_panel.h"

namespace {

// Gives each test a fresh temporary folder with one photo in two wrappers, a PNG and an icon that
// holds the same PNG bytes. The tests pass these paths to the separate command process, and the
// first one also to the window, so both sides read the same file.
class CliImportTest : public ::testing::Test {
 protected:
  // A failed ASSERT here ends the setup and GoogleTest skips the test body, so no test runs on
  // half-written pictures.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        // Inside a circle of radius about 77 round (150, 100) the value is a flat 40; outside it a
        // diagonal ramp wraps at 256. At (0, 0) the squared distance is 32500, so g is (0 + 0) %
        // 256 = 0. The flat dark middle is what the centring test later looks for.
        const int g = (x - 150) * (x - 150) + (y - 100) * (y - 100) < 6000 ? 40 : (x + y) % 256;
        // The three channels differ, so the conversion to grey matters: g = 40 gives red 40, green
        // 120 and blue 215.
        image.setPixel(x, y, qRgb(g, (g * 3) % 256, 255 - g));
      }
    }
    ASSERT_TRUE(image.save(Path("photo.png")));
    // The same PNG in an icon, whose directory can say no more than 256 wide.
    QFile png(Path("photo.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    QFile icon(Path("photo.ico"));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    // The directory entry says 256 x 200 while the PNG inside is 300 x 200. The size test expects
    // 300 in the message, so it has to come from the PNG and not from the directory. The file is
    // complete once `icon` goes out of scope and closes.
    ASSERT_GT(icon.write(test_pictures::IconFile({{256, 200, png.readAll()}})), 0);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // Removed with its contents when the fixture is destroyed, so files such as gui.ldm do not reach
  // another test.
  QTemporaryDir dir;
};

// Drives the import panel through its widgets, accepts the picture and keeps the resulting memory
// and key list; then runs the command with the matching options and compares both texts and both
// memory files byte for byte.
TEST_F(CliImportTest, ThePanelAndTheCommandGiveTheSameList) {
  struct Case {
    int size;    // index in the panel's size list
    int dither;  // index in its dither list
    // The same settings again in the words of the command line. The two forms must be changed
    // together, or the comparison sets different pictures side by side.
    QStringList options;
    bool linear = false;
    int sharpen = 0;
    bool keep_lines = false;
  };
  // The indices follow the order of the panel's lists: size 1 goes with screen, 2 with area and 3
  // with fill; dither 11 goes with best and 2 with atkinson. Inserting an entry in either list
  // shifts them and needs new numbers here.
  const Case cases[] = {
      {1,
       2,
       {QStringLiteral("--fit"), QStringLiteral("screen"), QStringLiteral("--dither"),
        QStringLiteral("atkinson")}},
      {2,
       6,
       {QStringLiteral("--fit"), QStringLiteral("area"), QStringLiteral("--dither"),
        QStringLiteral("bayer2")}},
      {3,
       1,
       {QStringLiteral("--fit"), QStringLiteral("fill"), QStringLiteral("--dither"),
        QStringLiteral("floyd-steinberg")}},
      {2,
       11,
       {QStringLiteral("--fit"), QStringLiteral("area"), QStringLiteral("--dither"),
        QStringLiteral("best"), QStringLiteral("--linear"), QStringLiteral("--sharpen"),
        QStringLiteral("60")},
       true,
       60},
      {1,
       9,
       {QStringLiteral("--fit"), QStringLiteral("screen"), QStringLiteral("--dither"),
        QStringLiteral("blue-noise"), QStringLiteral("--keep-lines")},
       false,
       0,
       true},
      {2,
       10,
       {QStringLiteral("--fit"), QStringLiteral("area"), QStringLiteral("--dither"),
        QStringLiteral("riemersma"), QStringLiteral("--linear")},
       true},
  };
  // Settings, platform and window are built anew for each case, so no choice carries over. They
  // are destroyed in reverse order, the window before the two objects it was given.
  for (const Case& c : cases) {
    Settings settings;
    FakePlatform platform;
    MainWindow window(settings, platform);
    // The answer to the file dialog is queued before the click, because the click is what asks for
    // it.
    platform.open_answers.push_back(Path("photo.png"));
    // Widgets are found by object name at run time: renaming one still compiles and breaks only
    // when the test runs.
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    ImportPanel* panel = window.importPanel();
    panel->Finish();
    ASSERT_TRUE(window.document().import_preview.active);
    // The controls below are set in every case, even to their defaults such as sharpen 0, so that
    // nothing the panel proposes for this photo stays in force unnoticed.
    panel->findChild<QComboBox*>(QStringLiteral("ImportSize"))->setCurrentIndex(c.size);
    panel->Finish();
    panel->findChild<QComboBox*>(QStringLiteral("ImportDither"))->setCurrentIndex(c.dither);
    panel->findChild<QCheckBox*>(QStringLiteral("ImportLinear"))->setChecked(c.linear);
    panel->Finish();
    panel->findChild<QCheckBox*>(QStringLiteral("ImportKeepLines"))->setChecked(c.keep_lines);
    panel->Finish();
    panel->findChild<QSpinBox*>(QStringLiteral("ImportSharpen"))->setValue(c.sharpen);
    panel->Finish();
    // The proposed start may have raised the gamma; the command line's is 1.
    panel->findChild<QDoubleSpinBox*>(QStringLiteral("ImportGamma"))->setValue(1.0);
    panel->Finish();
    panel->findChild<QPushButton*>(QStringLiteral("ImportOk"))->click();
    // The preview must be over before the memory is saved, or the file would not stand for an
    // accepted import.
    ASSERT_FALSE(window.document().import_preview.active);
    ASSERT_TRUE(SaveMemoryFileTo(window.document(), Path("gui.ldm")));
    // The list is read from Text2, so it has to be generated before that text is copied.
    GenerateKeys(window.document());
    const QString gui = window.document().Text2.text;

    QStringList args{QStringLiteral("keys"), Path("photo.png")};
    args += c.options;
    const CliRun run = RunCli(args);
    ASSERT_EQ(run.exit_code, 0) << run.Err().toStdString();
    EXPECT_EQ(run.Out(), gui) << c.options.join(QLatin1Char(' ')).toStdString();

    // ldm saves the memory that the panel left, as Save does.
    const CliRun saved = RunCli(QStringList{QStringLiteral("ldm"), Path("photo.png")} + c.options +
                                QStringList{QStringLiteral("-o"), Path("cli.ldm")});
    // Each case writes cli.ldm to the same path. Stopping on a failed run keeps the file of the
    // case before from being compared.
    ASSERT_EQ(saved.exit_code, 0) << saved.Err().toStdString();
    QFile ours(Path("cli.ldm"));
    QFile theirs(Path("gui.ldm"));
    ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
    EXPECT_EQ(ours.readAll(), theirs.readAll()) << c.options.join(QLatin1Char(' ')).toStdString();
  }
}

// Each case must end with exit code 2 and a message that names the option at fault.
TEST_F(CliImportTest, WrongValuesAreUsageErrors) {
  struct Case {
    QStringList options;
    const char* says;
  };
  // Most cases also give --at=1,1, so that the missing position is not the first thing to be
  // refused. Numbers sit just past a limit where there is one: threshold 256, sharpen 201. The -5
  // is a word of its own and must still be taken as the value of --sharpen, not as another option.
  const Case cases[] = {
      {{QStringLiteral("--fit"), QStringLiteral("huge")}, "--fit must be"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--scale"), QStringLiteral("0")}, "--scale"},
      {{QStringLiteral("--fit=area"), QStringLiteral("--scale=50")}, "give one"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--threshold"), QStringLiteral("256")},
       "--threshold"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--gamma"), QStringLiteral("0")}, "--gamma"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--dither"), QStringLiteral("random")},
       "--dither must be"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--sharpen"), QStringLiteral("201")},
       "--sharpen must be"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--sharpen"), QStringLiteral("-5")},
       "--sharpen must be"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--rotate"), QStringLiteral("45")}, "--rotate"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--flip"), QStringLiteral("x")}, "--flip"},
      {{QStringLiteral("--dither"), QStringLiteral("atkinson")}, "give --at X,Y or --fit"},
      {{QStringLiteral("--mode"), QStringLiteral("free"), QStringLiteral("--at=1,1")},
       "--mode must be frame or single"},
      {{QStringLiteral("--at=1,1"), QStringLiteral("--max-pixels"), QStringLiteral("0")},
       "--max-pixels must be"},
      {{QStringLiteral("--fit=screen"), QStringLiteral("--max-pixels=lots")},
       "--max-pixels must be"},
      {{QStringLiteral("--fit=screen"), QStringLiteral("--max-memory=-5")}, "--max-memory must be"},
  };
  // The checks in this loop are EXPECTs, so one wrong case does not hide the ones after it.
  for (const Case& c : cases) {
    QStringList args{QStringLiteral("keys"), Path("photo.png")};
    args += c.options;
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit_code, 2) << c.says;
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.says))) << run.Err().toStdString();
  }
}

// The 300 x 200 photo has 60000 pixels: a bound below refuses it as too large, naming its
// size, whether it is placed at a dot or fitted, and also when it is held in an icon.
TEST_F(CliImportTest, MaxPixelsBoundsThePictureSize) {
  for (const char* file : {"photo.png", "photo.ico"}) {
    // Both files are tried with both ways of placing, four combinations in all, since the bound
    // must hold on each path.
    for (const char* how : {"--at=1,1", "--fit=screen"}) {
      SCOPED_TRACE(file);
      // 59999 is one less than 300 * 200. The option itself is valid, so the refusal is exit code
      // 1 and not the usage error 2.
      const CliRun refused = RunCli({QStringLiteral("keys"), Path(file), QString::fromLatin1(how),
                                     QStringLiteral("--max-pixels=59999")});
      EXPECT_EQ(refused.exit_code, 1) << how;
      EXPECT_TRUE(refused.Err().contains(QStringLiteral("300 × 200")))
          << refused.Err().toStdString();
      // The bound is inclusive: exactly 60000 pixels pass.
      const CliRun allowed = RunCli({QStringLiteral("keys"), Path(file), QString::fromLatin1(how),
                                     QStringLiteral("--max-pixels=60000")});
      EXPECT_EQ(allowed.exit_code, 0) << how << " " << allowed.Err().toStdString();
      EXPECT_FALSE(allowed.Out().isEmpty());
    }
  }
}

TEST_F(CliImportTest, AFitModeWithoutAtCentresAndBmpTakesTheFreeMode) {
  // Fitted into the whole screen the 300 x 200 photo is 47 x 31, centred from column 25.
  const CliRun centred =
      RunCli({QStringLiteral("bmp"), Path("photo.png"), QStringLiteral("--mode"),
              QStringLiteral("free"), QStringLiteral("--fit"), QStringLiteral("screen"),
              QStringLiteral("-o"), Path("centred.bmp")});
  ASSERT_EQ(centred.exit_code, 0) << centred.Err().toStdString();
  // Row 1 is enough for --at, because the fitted picture is 31 dots high and fills the height.
  // Across, 96 - 47 leaves 49 free columns: 24 on the left and 25 on the right, hence column 25.
  const CliRun placed =
      RunCli({QStringLiteral("bmp"), Path("photo.png"), QStringLiteral("--mode=free"),
              QStringLiteral("--fit=screen"), QStringLiteral("--at=25,1"), QStringLiteral("-o"),
              Path("placed.bmp")});
  ASSERT_EQ(placed.exit_code, 0) << placed.Err().toStdString();
  const QImage a(Path("centred.bmp"));
  // Two images that failed to load compare equal, so the first must be known to have loaded before
  // the comparison means anything.
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a, QImage(Path("placed.bmp")));
  // Nothing left of column 25 or right of column 71; the middle has dots.
  const QRgb back = a.pixel(0, 0);
  // A dot is a square of 4 x 4 pixels, so steps of 4 visit each of the 31 rows once, and the + 1
  // samples inside the square. Indices count from 0: 23 is column 24, the last before the picture,
  // and 71 is column 72, the first after it.
  for (int y = 0; y < 124; y += 4) {
    EXPECT_EQ(a.pixel(4 * 23 + 1, y + 1), back) << y;
    EXPECT_EQ(a.pixel(4 * 71 + 1, y + 1), back) << y;
  }
  EXPECT_NE(a.pixel(4 * 47 + 1, 4 * 15 + 1), back) << "the dark disc in the middle";
}

// Writes a small real JPEG, then overwrites the size in its header, so that the file claims to be
// huge without holding the pixels.
TEST_F(CliImportTest, APictureTooLargeIsCalledTooLarge) {
  QImageWriter writer(Path("small.jpg"), "jpeg");
  // A progressive JPEG starts its frame header with the marker FF C2, which the search below
  // relies on; a baseline file has another marker.
  writer.setProgressiveScanWrite(true);
  QImage image(64, 64, QImage::Format_RGB32);
  image.fill(Qt::gray);
  ASSERT_TRUE(writer.write(image));
  QFile file(Path("small.jpg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QByteArray bytes = file.readAll();
  file.close();
  const int sof = static_cast<int>(bytes.indexOf("\xFF\xC2"));
  // indexOf gives -1 when the marker is absent, and the writes below would then hit the wrong
  // bytes.
  ASSERT_GT(sof, 0);
  // After the marker come two bytes of length and one of precision, so the height is at + 5 and
  // the width at + 7, each two bytes with the high one first. FF DC is 255 * 256 + 220 = 65500.
  for (const int at : {sof + 5, sof + 7}) {
    bytes[at] = static_cast<char>(0xFF);
    bytes[at + 1] = static_cast<char>(0xDC);
  }
  QFile forged(Path("forged.jpg"));
  ASSERT_TRUE(forged.open(QIODevice::WriteOnly));
  forged.write(bytes);
  forged.close();
  for (const QString& fit : {QStringLiteral("none"), QStringLiteral("screen")}) {
    const CliRun run = RunCli({QStringLiteral("keys"), Path("forged.jpg"), QStringLiteral("--at"),
                               QStringLiteral("1,1"), QStringLiteral("--fit"), fit});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.Err().contains(QStringLiteral("too large"))) << run.Err().toStdString();
    EXPECT_TRUE(run.Err().contains(QStringLiteral("65500 × 65500"))) << run.Err().toStdString();
    // The pixel data does not match the claimed size, yet the message must speak of the size and
    // not of a broken file.
    EXPECT_FALSE(run.Err().contains(QStringLiteral("damaged"))) << run.Err().toStdString();
  }
}

}  // namespace
