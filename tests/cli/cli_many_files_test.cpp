// SPDX-License-Identifier: GPL-3.0-or-later
// keys, bmp, ldm and png given many FILEs: each output the same as a call with that FILE
// alone, into a folder (-o) or beside each FILE (--suffix); a FILE that fails does not stop
// the others; outputs that would collide or overwrite a FILE are usage errors.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "cli/cli_process.h"

namespace {

// An unreadable file gives a marker text instead of empty bytes, so a missing output differs from
// an empty one. Two missing files would still compare equal, which is why callers check the exit
// code of the single run first.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Sets up two good pictures of different shape and type, one broken PNG, two memory files with
// different bytes and an empty folder for outputs. The tests give several of these to one command
// and compare what it writes with runs on one file.
class CliManyFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    QImage one(120, 50, QImage::Format_RGB32);
    QImage two(40, 80, QImage::Format_RGB32);
    // One loop fills both pictures: it spans the larger width and height, 120 x 80, and the two
    // conditions keep each setPixel inside its own image.
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 120; ++x) {
        if (y < 50) one.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        // A chequerboard of 8 x 8 squares: (0, 0) gives sum 0 and white, (8, 0) gives sum 1 and
        // black.
        if (x < 40) two.setPixel(x, y, (x / 8 + y / 8) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    }
    ASSERT_TRUE(one.save(Path("one.png")));
    ASSERT_TRUE(two.save(Path("two.bmp")));
    QFile broken(Path("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The PNG signature is right but no valid chunk follows, so the file looks like a PNG and
    // fails on reading.
    broken.write("\x89PNG\r\n\x1a\n not really");
    broken.close();
    for (const char* name : {"m1.ldm", "m2.ldm"}) {
      QFile memory(Path(name));
      ASSERT_TRUE(memory.open(QIODevice::WriteOnly));
      // The factor differs by name, so the two memories differ: byte 7 is 259 & 255 = 3 in m1 and
      // 637 & 255 = 125 in m2. Mixed-up outputs would show.
      QByteArray bytes(372, '\0');
      for (int i = 0; i < 372; ++i)
        bytes[i] = static_cast<char>((i * (name[1] == '1' ? 37 : 91)) & 0xFF);
      memory.write(bytes);
    }
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  // An empty name gives the path of the folder itself, which the tests pass to -o.
  QString Out(const QString& name) const { return dir.filePath(QStringLiteral("out/") + name); }

  QTemporaryDir dir;
};

// For each command, one run over three files is compared with a run for each good file.
TEST_F(CliManyFilesTest, EachOutputIsWhatACallWithItsFileAloneWrites) {
  struct Case {
    const char* command;
    const char* extension;
  };
  const Case cases[] = {{"keys", ".txt"}, {"bmp", ".bmp"}, {"ldm", ".ldm"}, {"png", ".png"}};
  const QStringList fit{QStringLiteral("--fit"), QStringLiteral("screen")};
  for (const Case& c : cases) {
    const QString command = QString::fromLatin1(c.command);
    const QString ext = QString::fromLatin1(c.extension);
    // The broken file stands between the good ones, so the output of two.bmp proves that the run
    // went on after the failure.
    const CliRun many = RunCli(QStringList{command, Path("one.png"), Path("broken.png"),
                                           Path("two.bmp"), QStringLiteral("-o"), Out(QString())} +
                               fit);
    EXPECT_EQ(many.exit_code, 1) << c.command << ": broken.png fails";
    EXPECT_TRUE(many.Err().contains(QStringLiteral("broken.png"))) << many.Err().toStdString();
    // A failed FILE must leave no output, not even an empty one.
    EXPECT_FALSE(QFile::exists(Out(QStringLiteral("broken") + ext))) << c.command;
    for (const char* stem : {"one", "two"}) {
      // The first letter chooses the extension the setup used: "one" is a PNG and "two" a BMP.
      const QString input =
          Path(stem) + (stem[0] == 'o' ? QStringLiteral(".png") : QStringLiteral(".bmp"));
      const QString alone = Path("alone") + ext;
      const CliRun single = RunCli(QStringList{command, input, QStringLiteral("-o"), alone} + fit);
      // The path of `alone` is reused for both stems, so a failed run must stop here before an
      // older file is compared.
      ASSERT_EQ(single.exit_code, 0) << single.Err().toStdString();
      EXPECT_EQ(ReadAll(Out(QString::fromLatin1(stem) + ext)), ReadAll(alone))
          << c.command << " " << stem;
    }
  }
}

TEST_F(CliManyFilesTest, SuffixWritesBesideEachFile) {
  const CliRun many = RunCli({QStringLiteral("keys"), Path("m1.ldm"), Path("m2.ldm"),
                              QStringLiteral("--suffix"), QStringLiteral("-keys.txt")});
  // The suffix takes the place of the extension: m1.ldm with -keys.txt becomes m1-keys.txt.
  ASSERT_EQ(many.exit_code, 0) << many.Err().toStdString();
  EXPECT_TRUE(many.Out().isEmpty()) << "written, not printed";
  for (const char* stem : {"m1", "m2"}) {
    const QString alone = Path("alone.txt");
    const CliRun single = RunCli(
        {QStringLiteral("keys"), Path(stem) + QStringLiteral(".ldm"), QStringLiteral("-o"), alone});
    ASSERT_EQ(single.exit_code, 0);
    EXPECT_EQ(ReadAll(Path(stem) + QStringLiteral("-keys.txt")), ReadAll(alone)) << stem;
  }
  // One FILE with --suffix writes beside it too.
  const CliRun one = RunCli(
      {QStringLiteral("bmp"), Path("m1.ldm"), QStringLiteral("--suffix"), QStringLiteral(".bmp")});
  ASSERT_EQ(one.exit_code, 0) << one.Err().toStdString();
  EXPECT_TRUE(QFile::exists(Path("m1.bmp")));
}

// These mistakes must be found from the arguments, before any output is written.
TEST_F(CliManyFilesTest, OutputsThatAreMissingCollideOrOverwriteAreUsageErrors) {
  // The file may stay empty: it only needs the same stem as one.png, so that both would become
  // one.bmp in the folder.
  QFile same(Path("one.gif"));
  ASSERT_TRUE(same.open(QIODevice::WriteOnly));
  same.close();
  struct Case {
    QStringList args;
    const char* says;
  };
  // The second case names a file that exists but is no folder, and the fourth leads from m1.ldm
  // back to m1.ldm itself. In the fifth the slash would move the output to another folder.
  const Case cases[] = {
      {{QStringLiteral("keys"), Path("m1.ldm"), Path("m2.ldm")}, "needs -o FOLDER or --suffix"},
      {{QStringLiteral("bmp"), Path("m1.ldm"), Path("m2.ldm"), QStringLiteral("-o"),
        Path("m1.ldm")},
       "must be an existing folder"},
      {{QStringLiteral("bmp"), Path("one.png"), Path("one.gif"), QStringLiteral("--fit=screen"),
        QStringLiteral("-o"), Out(QString())},
       "two FILEs would both write"},
      {{QStringLiteral("ldm"), Path("m1.ldm"), QStringLiteral("--suffix"), QStringLiteral(".ldm")},
       "would overwrite a FILE"},
      {{QStringLiteral("png"), Path("m1.ldm"), QStringLiteral("--suffix"),
        QStringLiteral("x/y.png")},
       "--suffix needs"},
      {{QStringLiteral("ldm"), Path("m1.ldm"), Path("m2.ldm"), QStringLiteral("-o"), Out(QString()),
        QStringLiteral("--suffix=.x")},
       "not both"},
  };
  for (const Case& c : cases) {
    const CliRun run = RunCli(c.args);
    EXPECT_EQ(run.exit_code, 2) << c.says;
    EXPECT_TRUE(run.Err().contains(QString::fromLatin1(c.says))) << run.Err().toStdString();
  }
  // Two of the cases name this folder as their target, so it would hold files if a command wrote
  // before it checked.
  EXPECT_TRUE(QDir(Out(QString())).isEmpty()) << "nothing written";
}

}  // namespace
