// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli as a user meets its edges: help for each command, usage errors (exit 2),
// unreadable or invalid input and failed writes (exit 1, one line, nothing written and no
// existing file touched), a huge sparse dump, and file names in other scripts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <optional>

#include "cli/cli_process.h"
#include "files/file_test_support.h"
#include "support/private_device.h"
#include "support/skip_row.h"

namespace {

// Gives the tests a fresh temporary folder holding one valid memory file and one small picture,
// and the checks shared by failed runs. GoogleTest builds a new fixture for each test, so files
// left by one test can't affect another.
class CliErrorsTest : public ::testing::Test {
 protected:
  // A fatal assertion here keeps the test body from running, so the tests can take both input
  // files for granted. The picture's pixels are left unset: the tests that use it as it stands are
  // refused for want of a position, before its content matters.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Write("ok.ldm", QByteArray(kMemorySize, '\x11')));
    ASSERT_TRUE(QImage(3, 3, QImage::Format_RGB32).save(Path("ok.png")));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  // Comparing the count with the size makes a short write fail too. Empty input still creates the
  // file, since 0 == 0. The file is closed when f goes out of scope, so a program started
  // afterwards sees it complete.
  bool Write(const char* name, const QByteArray& bytes) const {
    QFile f(Path(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
  // A file that can't be opened gives the same empty result as an empty file, so a caller that
  // needs content has to check for it.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Hidden entries are included so that a leftover temporary file with a dot name shows up. The
  // listing is sorted by name, so two calls on an unchanged folder compare equal. It doesn't look
  // inside subfolders.
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // A full device of this test's own, in a folder of its own; empty where none can be made,
  // after saying so.
  QString FullDevice() {
    // Only success is remembered. After a failure the path stays empty, so the next call tries
    // again and reports the skip again.
    if (full_device_.isEmpty()) {
      QString why_not;
      full_device_ =
          MakePrivateDevice(devices_.path(), CharDevice::kFull, QStringLiteral("full"), &why_not);
      if (full_device_.isEmpty()) {
        SkipRow("a full device", why_not);
      }
    }
    return full_device_;
  }
  // A failed run: the status, nothing on standard output, one line on standard error.
  static void ExpectFailure(const CliRun& run, int status) {
    EXPECT_EQ(run.exit_code, status) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    // These two lines pin the start and the end of the message; a test that cares about extra
    // lines counts the newlines itself.
    EXPECT_TRUE(run.err.startsWith("lumidot-cli")) << run.err.constData();
    EXPECT_TRUE(run.err.endsWith('\n'));
  }

  QTemporaryDir dir;
  // Kept apart from dir, so that making the device doesn't change what Entries() lists between two
  // snapshots.
  QTemporaryDir devices_;
  QString full_device_;
};

TEST_F(CliErrorsTest, EveryCommandHasHelp) {
  // Used twice: each command must print its own help, and the general help further down must list
  // each of them.
  const char* commands[] = {"keys", "text", "bmp", "lookup", "ldm", "guide", "png", "read"};
  for (const char* command : commands) {
    for (const char* flag : {"--help", "-h"}) {
      SCOPED_TRACE(std::string(command) + " " + flag);
      const CliRun run = RunCli({QString::fromUtf8(command), QString::fromUtf8(flag)});
      EXPECT_EQ(run.exit_code, 0);
      EXPECT_TRUE(
          run.Out().startsWith(QStringLiteral("Usage: lumidot-cli ") + QString::fromUtf8(command)))
          << run.out.constData();
      EXPECT_TRUE(run.Out().contains(QStringLiteral("Exit status")));
      EXPECT_TRUE(run.err.isEmpty());
    }
  }
  // Help and the version that cannot be printed are failures.
  const QStringList unprintable[] = {
      {QStringLiteral("--help")},
      {QStringLiteral("--version")},
      {QStringLiteral("keys"), QStringLiteral("--help")},
      {QStringLiteral("ldm"), QStringLiteral("-h")},
      {QStringLiteral("lookup"), QStringLiteral("--help")},
  };
  const QString full = FullDevice();
  for (const QStringList& args : unprintable) {
    // Without a device only these rows are dropped; the checks after the loop still run.
    if (full.isEmpty()) break;
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    // The second value is where the child's standard output goes. The text is produced as usual
    // and the failure comes from writing it, so a status of 0 here would mean a lost write was
    // ignored.
    const CliRun run = RunCli(args, {{}, full});
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_TRUE(run.Err().contains(QStringLiteral("standard output: No space left on device")))
        << run.err.constData();
  }
  const CliRun run = RunCli({QStringLiteral("--help")});
  EXPECT_EQ(run.exit_code, 0);
  // The two leading spaces tie the match to an indented entry of the command list, so a mention of
  // the word elsewhere in a sentence is less likely to pass.
  for (const char* command : commands) {
    EXPECT_TRUE(run.Out().contains(QStringLiteral("  ") + QString::fromUtf8(command)));
  }
  // Help wins over anything else on the line, even an error.
  EXPECT_EQ(RunCli({QStringLiteral("keys"), QStringLiteral("--fill"), QStringLiteral("0"),
                    QStringLiteral("--help")})
                .exit_code,
            0);
  // Here -h follows an unknown option and both the input and -o are absent; each would be a usage
  // error by itself.
  EXPECT_EQ(
      RunCli({QStringLiteral("bmp"), QStringLiteral("--colour"), QStringLiteral("-h")}).exit_code,
      0);
}

TEST_F(CliErrorsTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const QString ok = Path("ok.ldm");
  // No case may create this file, so one path serves them all and its absence can be checked after
  // each run.
  const QString out = Path("out.file");
  // Several rows sit at the edge of a range: --at refuses column 0, column 97 and row 32, and
  // --fill refuses 0 and 256. Others leave out something required, repeat an input, or give a
  // command an option that belongs to another. No arguments at all is a usage error as well, and
  // so is an empty path after -o.
  const QStringList cases[] = {
      {},
      {QStringLiteral("paint")},
      {QStringLiteral("keys")},
      {QStringLiteral("keys"), ok, ok},
      {QStringLiteral("keys"), ok, QStringLiteral("--colour"), QStringLiteral("red")},
      {QStringLiteral("keys"), ok, QStringLiteral("--mode"), QStringLiteral("free")},
      {QStringLiteral("keys"), ok, QStringLiteral("--mode")},
      {QStringLiteral("keys"), ok, QStringLiteral("--short=yes")},
      {QStringLiteral("keys"), ok, QStringLiteral("--at"), QStringLiteral("0,1")},
      {QStringLiteral("keys"), ok, QStringLiteral("--at"), QStringLiteral("97,1")},
      {QStringLiteral("keys"), ok, QStringLiteral("--at"), QStringLiteral("1,32")},
      {QStringLiteral("keys"), ok, QStringLiteral("--at"), QStringLiteral("5")},
      {QStringLiteral("keys"), ok, QStringLiteral("--at"), QStringLiteral("a,b")},
      {QStringLiteral("keys"), ok, QStringLiteral("--fill"), QStringLiteral("0")},
      {QStringLiteral("keys"), ok, QStringLiteral("--fill"), QStringLiteral("256")},
      {QStringLiteral("keys"), ok, QStringLiteral("--fill"), QStringLiteral("x")},
      {QStringLiteral("keys"), ok, QStringLiteral("--ctrl"), QStringLiteral("104")},
      {QStringLiteral("keys"), ok, QStringLiteral("--ctrl"), QStringLiteral("1,2,3,4")},
      {QStringLiteral("keys"), ok, QStringLiteral("--ctrl"), QStringLiteral("0,152")},
      {QStringLiteral("keys"), ok, QStringLiteral("--sep"), QStringLiteral("\\q")},
      {QStringLiteral("keys"), ok, QStringLiteral("--sep"), QStringLiteral("ends in \\")},
      {QStringLiteral("keys"), ok, QStringLiteral("-o")},
      {QStringLiteral("keys"), ok, QStringLiteral("-o"), QString()},
      {QStringLiteral("keys"), Path("ok.png"), QStringLiteral("-o"), out},  // no --at
      {QStringLiteral("text"), QStringLiteral("HELLO")},
      {QStringLiteral("text"), QStringLiteral("--fill"), QStringLiteral("65")},
      {QStringLiteral("bmp"), ok},
      {QStringLiteral("bmp"), QStringLiteral("-o"), out},
      {QStringLiteral("bmp"), ok, QStringLiteral("-o"), out, QStringLiteral("--sep"),
       QStringLiteral(",")},
      {QStringLiteral("ldm"), ok},
      {QStringLiteral("ldm"), QStringLiteral("-o"), out},
      {QStringLiteral("ldm"), ok, ok, QStringLiteral("-o"), out},
      {QStringLiteral("ldm"), ok, QStringLiteral("-o"), out, QStringLiteral("--short")},
      {QStringLiteral("ldm"), ok, QStringLiteral("-o"), out, QStringLiteral("--mode"),
       QStringLiteral("free")},
      {QStringLiteral("ldm"), Path("ok.png"), QStringLiteral("-o"), out},  // no --at
      {QStringLiteral("lookup")},
      {QStringLiteral("lookup"), QStringLiteral("a"), QStringLiteral("b")},
      {QStringLiteral("guide"), ok},
      {QStringLiteral("guide"), QStringLiteral("-o"), out},
      {QStringLiteral("guide"), Path("ok.png"), QStringLiteral("-o"), out},  // no --at
      {QStringLiteral("guide"), ok, QStringLiteral("-o"), out, QStringLiteral("--sep"),
       QStringLiteral(",")},
      {QStringLiteral("lookup"), QStringLiteral("-3")},
  };
  for (const QStringList& args : cases) {
    SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
    const CliRun run = RunCli(args);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_TRUE(run.out.isEmpty());
    // Every usage error has to point the user to the help, whatever else its message says.
    EXPECT_TRUE(run.Err().contains(QStringLiteral("--help")));
    EXPECT_FALSE(QFile::exists(out));
  }
}

TEST_F(CliErrorsTest, BadInputFailsWithOneLineAndWritesNothing) {
  ASSERT_TRUE(Write("empty.ldm", {}));
  ASSERT_TRUE(Write("short.ldm", QByteArray(371, '\x01')));
  ASSERT_TRUE(Write("text.png", "Plain text, renamed.\n"));
  // Half of a real PNG keeps the signature at its start, so it is recognised as a picture and must
  // be reported as damaged. text.png has only the file name of a picture and must get a different
  // message.
  QByteArray png = Read(Path("ok.png"));
  ASSERT_TRUE(Write("cut.png", png.left(png.size() / 2)));
  ASSERT_TRUE(QImage(16, 12, QImage::Format_RGB32).save(Path("whole.jpg")));
  ASSERT_TRUE(Write("cut.jpg", Read(Path("whole.jpg")).left(100)));  // Qt warns on this one
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ldm")));
  // One failing run. input is fed to standard input unless stdin_path names something to open
  // there instead, and says is a fragment the error line must contain.
  struct BadInput {
    const char* name;
    QStringList args;  // the output is added
    QByteArray input;
    const char* says;
    QString stdin_path = {};
  };
  // The rows fix how input is counted and read. "1\n2\n3\n4\n5\n" is 5 lines, so the final newline
  // doesn't start a sixth. "\\12" reaches the program as a backslash with two digits, one short of
  // the three a code needs. /dev/zero has no end, so it must be refused by its kind and not by
  // reading it through.
  const BadInput cases[] = {
      {"missing file", {QStringLiteral("keys"), Path("gone.ldm")}, {}, "no such file"},
      {"a folder", {QStringLiteral("keys"), Path("folder.ldm")}, {}, "is a folder"},
      {"0 bytes", {QStringLiteral("keys"), Path("empty.ldm")}, {}, "holds 0 bytes"},
      {"371 bytes", {QStringLiteral("bmp"), Path("short.ldm")}, {}, "holds 371 bytes"},
      {"a file the kernel will not read",
       {QStringLiteral("keys"), QStringLiteral("/proc/self/mem")},
       {},
       "打开失败!"},
      {"a device", {QStringLiteral("keys"), QStringLiteral("/dev/zero")}, {}, "not a regular"},
      {"text renamed .png",
       {QStringLiteral("keys"), Path("text.png"), QStringLiteral("--at"), QStringLiteral("1,1")},
       {},
       "图片载入错误"},
      {"text renamed .png, without --at",
       {QStringLiteral("keys"), Path("text.png")},
       {},
       "is not a BMP, PNG, GIF, JPEG or ICO picture"},
      {"text renamed .png, saved as memory",
       {QStringLiteral("ldm"), Path("text.png")},
       {},
       "is not a BMP, PNG, GIF, JPEG or ICO picture"},
      {"a memory file too short to save", {QStringLiteral("ldm"), Path("short.ldm")}, {}, "371"},
      {"standard input that is a folder",
       {QStringLiteral("text")},
       {},
       "cannot read standard input: Is a directory",
       dir.path()},
      {"truncated picture",
       {QStringLiteral("bmp"), Path("cut.png"), QStringLiteral("--at"), QStringLiteral("1,1")},
       {},
       "damaged"},
      {"JPEG cut in its header",
       {QStringLiteral("keys"), Path("cut.jpg"), QStringLiteral("--at"), QStringLiteral("1,1")},
       {},
       "damaged"},
      {"missing picture",
       {QStringLiteral("keys"), Path("gone.png"), QStringLiteral("--at"), QStringLiteral("1,1")},
       {},
       "no such file"},
      {"five lines", {QStringLiteral("text")}, "1\n2\n3\n4\n5\n", "5 lines"},
      {"a long line", {QStringLiteral("text")}, "12345678901234567", "17 characters"},
      // Latin-1 é, not UTF-8; and ñ, which the calculator does not have.
      {"not UTF-8", {QStringLiteral("text")}, "caf\xE9", "0xe9"},
      {"a cut UTF-8 sequence", {QStringLiteral("text")}, "caf\xC3", "0xc3"},
      {"not a calculator character", {QStringLiteral("text")}, "se\xC3\xB1or", "'ñ'"},
      {"a control character", {QStringLiteral("text")}, "a\tb", "0x09"},
      {"a code past 255",
       {QStringLiteral("text"), QStringLiteral("--text"), QStringLiteral("\\256")},
       {},
       "\\256"},
      {"a lone backslash", {QStringLiteral("text")}, "\\12", "three digits"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew for each case, so an unexpected file is blamed on the case that made it and not
    // on those after it.
    const QStringList before = Entries();
    const QString out = Path("out.file");
    CliIo io(c.input);
    io.stdin_path = c.stdin_path;
    const CliRun run = RunCli(c.args + QStringList{QStringLiteral("-o"), out}, io);
    ExpectFailure(run, 1);
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.says))) << run.err.constData();
    // A warning printed by a library, as Qt does for the cut JPEG, would add a second line and
    // fail here even if the program's own message were right.
    EXPECT_EQ(run.err.count('\n'), 1);
    EXPECT_EQ(Entries(), before) << "nothing written";
    // Printed instead of written: still nothing on standard output (bmp and ldm need -o).
    const bool needs_out =
        c.args.first() == QStringLiteral("bmp") || c.args.first() == QStringLiteral("ldm");
    // The same input without -o. For bmp and ldm the absent option is itself a usage error, so the
    // short memory file given to bmp exits with 1 above and with 2 here; keys and text still reach
    // the bad input and exit with 1.
    ExpectFailure(RunCli(c.args, io), needs_out ? 2 : 1);
  }
}

TEST_F(CliErrorsTest, FailedWritesKeepTheOldFileWhole) {
  const QString old_path = Path("old.out");
  // Well over the 200-byte limit used below, so a file that was truncated or partly rewritten
  // can't be mistaken for the old one.
  const QByteArray old_bytes(5000, '\x42');
  ASSERT_TRUE(Write("old.out", old_bytes));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.out")));
  struct Target {
    const char* name;
    QString path;
    rlim_t size_limit;  // 0: none
    const char* says;   // the editor's message comes first, the system's reason after it
  };
  // The last row needs no full disk: with a limit of 200 bytes the system refuses to let a file be
  // written past that point and answers "File too large". The other rows need no limit, because
  // the path itself makes the write fail.
  const Target targets[] = {
      {"a folder that does not exist", Path("gone/x.out"), 0,
       "folder does not exist (保存失败!): No such file or directory"},
      {"a folder", Path("folder.out"), 0, "is a folder (保存失败!): Is a directory"},
      {"a full device", FullDevice(), 0, "cannot be written (保存失败!): No space left on device"},
      {"a full disk over an existing file", old_path, 200,
       "cannot be written (保存失败!): File too large"},
  };
  const QStringList commands[] = {
      {QStringLiteral("keys"), Path("ok.ldm")},
      {QStringLiteral("text"), QStringLiteral("--text"), QStringLiteral("A")},
      {QStringLiteral("bmp"), Path("ok.ldm")},
      {QStringLiteral("ldm"), Path("ok.ldm")},
      {QStringLiteral("guide"), Path("ok.ldm")},
  };
  for (const Target& t : targets) {
    if (t.path.isEmpty()) continue;  // no device of its own
    for (const QStringList& command : commands) {
      SCOPED_TRACE(std::string(t.name) + ", " + command.first().toStdString());
      const QStringList before = Entries();
      CliRun run;
      {
        // The block ends right after the run, so the limit object is gone before this process goes
        // on to its checks. run is declared outside the block to outlive it.
        std::optional<FileSizeLimit> limit;  // inherited by the child
        if (t.size_limit) limit.emplace(t.size_limit);
        run = RunCli(command + QStringList{QStringLiteral("-o"), t.path});
      }
      ExpectFailure(run, 1);
      EXPECT_TRUE(run.Err().contains(QString::fromUtf8(t.says))) << run.err.constData();
      // Checked for every target, not only when old.out is the output, so a failed write elsewhere
      // can't disturb it either.
      EXPECT_EQ(Read(old_path), old_bytes);
      EXPECT_EQ(Entries(), before) << "no temporary file left";
    }
  }
  // Standard output that takes nothing is a failure too.
  if (!FullDevice().isEmpty()) {
    // No -o here: the key list itself goes to the full device, so the error must name standard
    // output and not a file.
    const CliRun full = RunCli({QStringLiteral("keys"), Path("ok.ldm")}, {{}, FullDevice()});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_TRUE(full.Err().contains(QStringLiteral("standard output")));
  }
}

// Every -o writes over a file wherever this user may write it, as the editor does: in place
// where a replacement would change the file's folder entry, links or owner. ldm writes the
// memory's bytes at the head and keeps the rest; the exports leave their own bytes only,
// with nothing of a longer old file after them. A file this user may not write is refused.
TEST_F(CliErrorsTest, OutputsOverFilesTheUserMayWrite) {
  // Root passes permission checks that stop other users, so as root the locked and read-only cases
  // must run the program as someone else; only root can set up the foreign owner.
  const bool root = geteuid() == 0;
  // What a successful write over a longer file should leave behind, which picks the checks made
  // after the run.
  struct Command {
    const char* name;
    bool keeps_tail;  // ldm saves the head only
    bool same_bytes;  // the checklist carries the time it was made
  };
  const Command commands[] = {
      {"ldm", true, true}, {"keys", false, true}, {"bmp", false, true}, {"guide", false, false}};
  // Each row makes replacing the file either impossible or visible: a locked folder takes no new
  // entry, while a replacement would break a hard link or change the owner. The read-only row is
  // the one that must fail.
  struct OverCase {
    const char* name;
    bool folder_locked;  // nobody (as root) or this user may not write the folder
    bool second_link;
    bool foreign_owner;  // the file belongs to nobody while root writes
    bool read_only;      // the file is 0444 (and root writes as nobody)
  };
  const OverCase cases[] = {
      {"a folder this user cannot write", true, false, false, false},
      {"a file with a second link", false, true, false, false},
      {"a file of another user", false, false, true, false},
      {"a file this user may not write", false, false, false, true},
  };
  // The unprivileged user must reach the folders and read the input.
  QFile::setPermissions(
      dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
  // Put in front of the program to run it with user and group 65534. Clearing the supplementary
  // groups matters, since one kept from root could still grant access.
  const std::vector<QByteArray> as_nobody = {"setpriv", "--reuid=65534", "--regid=65534",
                                             "--clear-groups"};
  for (const Command& command : commands) {
    const QString name = QString::fromUtf8(command.name);
    const QString fresh = Path("fresh.out");
    // The reference must come from a newly created file. Written over an earlier output, ldm would
    // keep that file's tail and made would hold more than the command's own bytes.
    QFile::remove(fresh);
    ASSERT_EQ(RunCli({name, Path("ok.ldm"), QStringLiteral("-o"), fresh}).exit_code, 0);
    const QByteArray made = Read(fresh);
    ASSERT_FALSE(made.isEmpty());
    // Longer than what the command writes, so that a tail would show.
    QByteArray old_bytes(static_cast<int>(made.size()) + 5000, '\0');
    // The values run 5, 18, 31 and so on, and repeat only after 256 bytes, so a tail that was
    // moved, zeroed or cut doesn't match the original.
    for (int i = 0; i < old_bytes.size(); ++i) old_bytes[i] = static_cast<char>(i * 13 + 5);
    for (const OverCase& c : cases) {
      SCOPED_TRACE(std::string(command.name) + ", " + c.name);
      if (c.foreign_owner && !root) {
        SkipRow(c.name, QStringLiteral("only root can give a file away"));
        continue;
      }
      // The command and the case together make the name unique, which mkdir relies on: it fails if
      // the folder already exists.
      const QString folder = Path((std::string(command.name) + "-" + c.name).c_str());
      ASSERT_TRUE(QDir().mkdir(folder));
      const QString target = folder + QStringLiteral("/old.out");
      const QByteArray target_name = QFile::encodeName(target);
      {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(old_bytes) == old_bytes.size());
      }
      if (c.second_link) {
        // With two links, a replacement by rename would leave second.out on the old content and
        // drop the link count of the target to 1. The inode and link checks below catch that.
        ASSERT_EQ(link(target_name.constData(),
                       QFile::encodeName(folder + QStringLiteral("/second.out")).constData()),
                  0);
      }
      CliIo io;
      // The folder is locked only after its files exist. As root, the file is first given to user
      // 65534, who may then write the file but not the folder, which stays root's. Read and
      // execute rights for others let that user still reach it.
      if (c.folder_locked) {
        if (root) {
          ASSERT_EQ(chown(target_name.constData(), 65534, 65534), 0);
          io.wrapper = as_nobody;
        }
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                      QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther));
      }
      // The program keeps running as root here. A replacement file would belong to root, which the
      // owner check below would show.
      if (c.foreign_owner) {
        ASSERT_EQ(chown(target_name.constData(), 65534, 65534), 0);
      }
      // The folder is opened to everyone so that only the file's own mode stands in the way.
      // Removing and recreating the file would be possible, and the test requires that the program
      // doesn't do it.
      if (c.read_only) {
        if (root) io.wrapper = as_nobody;
        ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        ASSERT_EQ(chmod(target_name.constData(), 0444), 0);
      }
      // Read after every change of owner, mode and links, so any difference found later comes from
      // the program's run.
      struct stat before {};
      ASSERT_EQ(stat(target_name.constData(), &before), 0);
      const QStringList entries_before =
          QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
      const CliRun run = RunCli({name, Path("ok.ldm"), QStringLiteral("-o"), target}, io);
      const QByteArray after_bytes = Read(target);
      if (c.read_only) {
        ExpectFailure(run, 1);
        EXPECT_TRUE(run.Err().contains(QStringLiteral("Permission denied"))) << run.err.constData();
        EXPECT_EQ(after_bytes, old_bytes);
      } else if (command.keeps_tail) {
        EXPECT_EQ(run.exit_code, 0) << run.err.constData();
        // If the command writes N bytes, the old file had N + 5000: the first N must be new and
        // the last 5000 must be unchanged.
        EXPECT_EQ(after_bytes.left(made.size()), made);
        EXPECT_EQ(after_bytes.mid(made.size()), old_bytes.mid(made.size()));
      } else {
        EXPECT_EQ(run.exit_code, 0) << run.err.constData();
        EXPECT_EQ(after_bytes.size(), made.size()) << "nothing of the old file after it";
        if (command.same_bytes) {
          EXPECT_EQ(after_bytes, made);
        } else {
          // The time inside makes two checklists differ, so only the marks at the start and end of
          // a PDF are compared. trimmed() allows for a newline after the end mark.
          EXPECT_TRUE(after_bytes.startsWith("%PDF-") && after_bytes.trimmed().endsWith("%%EOF"));
        }
      }
      struct stat after {};
      ASSERT_EQ(stat(target_name.constData(), &after), 0);
      // These checks apply to the refused write too: it must leave the same inode, links, owner
      // and mode behind.
      EXPECT_EQ(after.st_ino, before.st_ino) << "the same file, written in place";
      EXPECT_EQ(after.st_nlink, before.st_nlink);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                entries_before);
      // Write permission on the folder is needed to delete its entries, so without this an
      // ordinary user's temporary folder couldn't be cleaned up.
      QFile::setPermissions(
          folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
  }
}

TEST_F(CliErrorsTest, AHugeSparseDumpOpensAtOnce) {
  const QString path = Path("huge.dmp");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(kMemorySize, '\x11')), kMemorySize);
    // Grows the file to 4 GiB (4 × 2^30 bytes) without writing the rest, which takes almost no
    // disk space where sparse files are supported. The qint64 is needed because the shift would
    // overflow an int. The size also lies beyond what 32 bits can count.
    ASSERT_TRUE(file.resize(qint64{4} << 30));
  }
  QElapsedTimer timer;
  timer.start();
  const CliRun huge = RunCli({QStringLiteral("keys"), path});
  const qint64 ms = timer.elapsed();
  EXPECT_EQ(huge.exit_code, 0);
  // The first kMemorySize bytes equal those of ok.ldm, so equal output shows that only the head of
  // the dump counts.
  EXPECT_EQ(huge.out, RunCli({QStringLiteral("keys"), Path("ok.ldm")}).out);
  // The time was taken before the comparison run above, so it covers the huge file alone. The
  // bound is loose enough for a slow start but meant to catch reading all 4 GiB.
  EXPECT_LT(ms, 3000);
}

TEST_F(CliErrorsTest, FileNamesInOtherScripts) {
  const QString chinese = Path("显存 图片.ldm");
  ASSERT_TRUE(QFile::copy(Path("ok.ldm"), chinese));
  const QString out = Path("按键.txt");
  const CliRun run = RunCli({QStringLiteral("keys"), chinese, QStringLiteral("-o"), out});
  EXPECT_EQ(run.exit_code, 0) << run.err.constData();
  // FF FE is the byte order mark of little-endian UTF-16, so this confirms the encoding of the
  // text file as well as its name.
  EXPECT_TRUE(Read(out).startsWith("\xFF\xFE"));

  // A name that is not UTF-8 cannot be given to Qt; it is refused, not read as another name.
  const QByteArray raw = QFile::encodeName(dir.path()) + "/bad\xFF\xFE.ldm";
  {
    // The badly named file gets valid content, so its name is the only ground for refusing it. It
    // is written with fopen because a QString can't carry these bytes unchanged.
    QFile source(Path("ok.ldm"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    FILE* f = std::fopen(raw.constData(), "wb");
    ASSERT_TRUE(f);
    const QByteArray bytes = source.readAll();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
    std::fclose(f);
  }
  // The arguments go as raw bytes, since building them from QString would alter the name before
  // the program saw it. One run has the bad name as input, the other as output.
  const CliRun bad = RunCliBytes({"keys", raw});
  const QByteArray raw_out = QFile::encodeName(dir.path()) + "/new\xFF.ldm";
  const CliRun bad_output = RunCliBytes({"ldm", QFile::encodeName(Path("ok.ldm")), "-o", raw_out});
  EXPECT_NE(access(raw_out.constData(), F_OK), 0) << "nothing written under another name";
  std::remove(raw.constData());  // Qt cannot name it to clean up
  for (const CliRun& run : {bad, bad_output}) {
    ExpectFailure(run, 2);  // a usage error, like any other malformed argument
    EXPECT_TRUE(run.Err().contains(QStringLiteral("not valid UTF-8"))) << run.err.constData();
  }
}

}  // namespace
