// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's typeable options: --typeable-only on an import, --make-typeable after
// opening or importing, and --fill on the commands that write files.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "cli/cli_process.h"
#include "keys/make_typeable.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

namespace {

// Checks that the options for typeable output leave no entry without calculator keys, by running
// the commands on two inputs that do contain such entries: a picture to import and a memory file
// to open. SetUp writes both into a temporary folder. The results are judged in two ways, by the
// key list a command prints and by the bytes of the file it saves, which Saved reads back. Other
// runs cover what the options cannot change, which is reported while the command still succeeds,
// and a fill value that is refused.
class CliTypeableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Black and checkerboard areas, which every dither turns into untypeable bytes.
    QImage image(120, 90, QImage::Format_RGB32);
    for (int y = 0; y < 90; ++y) {
      for (int x = 0; x < 120; ++x) {
        // Three bands of 40 pixels: black, a checkerboard of single pixels, and a slope that wraps
        // at 256. At (84, 89) the slope reaches 168 + 89 = 257 and so starts again at 1.
        const int g = x < 40 ? 0 : x < 80 ? ((x + y) % 2 ? 0 : 255) : (x * 2 + y) % 256;
        image.setPixel(x, y, qRgb(g, g, g));
      }
    }
    ASSERT_TRUE(image.save(Path("photo.png")));
    QByteArray memory(kMemorySize, '\0');
    // Both patterns lie in the block at bytes 128 to 227 and have no keys of their own; the bytes
    // around them stay empty.
    memory[130] = char(0xFF);
    memory[200] = char(0x55);
    QFile file(Path("drawn.ldm"));
    // The file object closes at the end of SetUp, which flushes the bytes before a test runs a
    // command on them.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(memory) == kMemorySize);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // A file that cannot be opened gives a memory of zeros, and a short one is filled up with zeros.
  // The tests therefore check the command's exit code before they look at the bytes.
  MemoryImage Saved(const char* name) const {
    QFile file(Path(name));
    MemoryImage m{};
    if (!file.open(QIODevice::ReadOnly)) return m;
    const QByteArray bytes = file.readAll();
    for (int i = 0; i < kMemorySize && i < bytes.size(); ++i)
      m[static_cast<size_t>(i)] = uint8_t(bytes[i]);
    return m;
  }

  QTemporaryDir dir;
};

// An entry the calculator cannot type names the nearest code below it: "[CONST 18] + 2".
bool HasUntypeableEntry(const QString& list) { return list.contains(QStringLiteral("] + ")); }

TEST_F(CliTypeableTest, TypeableOnlyWritesOnlyEntriesWithKeys) {
  for (const char* mode : {"frame", "single"}) {
    for (const char* dither : {"none", "floyd-steinberg", "atkinson", "bayer4"}) {
      const QStringList args{QStringLiteral("keys"),     Path("photo.png"),
                             QStringLiteral("--fit"),    QStringLiteral("area"),
                             QStringLiteral("--mode"),   QString::fromLatin1(mode),
                             QStringLiteral("--dither"), QString::fromLatin1(dither)};
      // The run without the option has to list entries without keys, or the check of the second
      // run would pass without proving anything.
      const CliRun plain = RunCli(args);
      ASSERT_EQ(plain.exit_code, 0) << plain.Err().toStdString();
      EXPECT_TRUE(HasUntypeableEntry(plain.Out())) << mode << " " << dither << ": the fixture";
      const CliRun typeable = RunCli(args + QStringList{QStringLiteral("--typeable-only")});
      ASSERT_EQ(typeable.exit_code, 0) << typeable.Err().toStdString();
      EXPECT_FALSE(HasUntypeableEntry(typeable.Out())) << mode << " " << dither;

      // mid(1) drops the command name keys and keeps the photo and its options, so ldm imports the
      // picture in the same way. t.ldm is written anew for each of the eight combinations.
      const CliRun saved = RunCli(
          QStringList{QStringLiteral("ldm")} + args.mid(1) +
          QStringList{QStringLiteral("--typeable-only"), QStringLiteral("-o"), Path("t.ldm")});
      ASSERT_EQ(saved.exit_code, 0) << saved.Err().toStdString();
      // Judges the saved bytes directly, so the result does not hang on how the key list words its
      // entries.
      EXPECT_TRUE(UntypeableBlockBytes(Saved("t.ldm"), Settings()).empty())
          << mode << " " << dither;
    }
  }
}

TEST_F(CliTypeableTest, MakeTypeableFixesTheOpenedFile) {
  const CliRun saved =
      RunCli({QStringLiteral("ldm"), Path("drawn.ldm"), QStringLiteral("--make-typeable"),
              QStringLiteral("-o"), Path("fixed.ldm")});
  ASSERT_EQ(saved.exit_code, 0) << saved.Err().toStdString();
  const MemoryImage fixed = Saved("fixed.ldm");
  // 0xFF is 1111 1111 and 0xBF is 1011 1111, so one dot is cleared. At byte 200 it is one dot
  // again: 0101 0101 becomes 0100 0101.
  EXPECT_EQ(fixed[130], 0xBF);
  EXPECT_EQ(fixed[200], 0x45);

  // The run above wrote to another file, so drawn.ldm still has its untypeable entries and the
  // next run has something to fix.
  const CliRun keys = RunCli({QStringLiteral("keys"), Path("drawn.ldm")});
  EXPECT_TRUE(HasUntypeableEntry(keys.Out()));
  const CliRun fixed_keys =
      RunCli({QStringLiteral("keys"), Path("drawn.ldm"), QStringLiteral("--make-typeable")});
  ASSERT_EQ(fixed_keys.exit_code, 0) << fixed_keys.Err().toStdString();
  EXPECT_FALSE(HasUntypeableEntry(fixed_keys.Out()));

  // After an import too, and for the checklist.
  const CliRun imported =
      RunCli({QStringLiteral("keys"), Path("photo.png"), QStringLiteral("--fit=area"),
              QStringLiteral("--dither=atkinson"), QStringLiteral("--make-typeable")});
  EXPECT_FALSE(HasUntypeableEntry(imported.Out()));
  const CliRun guide =
      RunCli({QStringLiteral("guide"), Path("drawn.ldm"), QStringLiteral("--make-typeable"),
              QStringLiteral("-o"), Path("list.pdf")});
  EXPECT_EQ(guide.exit_code, 0) << guide.Err().toStdString();
  EXPECT_TRUE(QFile::exists(Path("list.pdf")));
}

TEST_F(CliTypeableTest, FillAndControlCharactersWithoutKeys) {
  // A fill character without keys: the empty bytes need a value too.
  const CliRun saved = RunCli({QStringLiteral("ldm"), Path("drawn.ldm"), QStringLiteral("--fill"),
                               QStringLiteral("16"), QStringLiteral("--make-typeable"),
                               QStringLiteral("-o"), Path("filled.ldm")});
  ASSERT_EQ(saved.exit_code, 0) << saved.Err().toStdString();
  Settings settings;
  // Has to equal the --fill value given above, because the check below judges the bytes with these
  // settings.
  settings.FillChar = 16;
  const MemoryImage filled = Saved("filled.ldm");
  // Byte 128 is empty in drawn.ldm and would take the fill character 16, which is 0x10. One added
  // dot turns that into 0x30.
  EXPECT_EQ(filled[128], 0x30);
  EXPECT_TRUE(UntypeableBlockBytes(filled, settings).empty());

  // An untypeable control character is named, not changed.
  const CliRun ctrl = RunCli({QStringLiteral("ldm"), Path("drawn.ldm"), QStringLiteral("--ctrl"),
                              QStringLiteral("255,152,104"), QStringLiteral("--make-typeable"),
                              QStringLiteral("-o"), Path("ctrl.ldm")});
  ASSERT_EQ(ctrl.exit_code, 0) << ctrl.Err().toStdString();
  EXPECT_TRUE(ctrl.Err().contains(QStringLiteral("control character cannot be typed")));
  // The warning does not hold up the rest: byte 130 is changed just as it is without --ctrl.
  EXPECT_EQ(Saved("ctrl.ldm")[130], 0xBF);

  // Free drawing has nothing to type: a note, the canvas as it was.
  const CliRun free = RunCli({QStringLiteral("bmp"), Path("drawn.ldm"), QStringLiteral("--mode"),
                              QStringLiteral("free"), QStringLiteral("--make-typeable"),
                              QStringLiteral("-o"), Path("free.bmp")});
  EXPECT_EQ(free.exit_code, 0);
  EXPECT_TRUE(free.Err().contains(QStringLiteral("changes nothing in free drawing")));

  const CliRun bad = RunCli({QStringLiteral("bmp"), Path("drawn.ldm"), QStringLiteral("--fill"),
                             QStringLiteral("0"), QStringLiteral("-o"), Path("x.bmp")});
  // The value is refused as a wrong argument, with 2, although drawn.ldm itself can be opened.
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_TRUE(bad.Err().contains(QStringLiteral("--fill must be")));
}

}  // namespace
