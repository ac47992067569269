// lumidot-cli as a user meets its edges: help for each command, usage errors (exit 2),
// unreadable or invalid input and failed writes (exit 1, one line, nothing written and no
// existing file touched), a huge sparse dump, and file names in other scripts.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <optional>

#include "cli/cli_process.h"
#include "files/file_test_support.h"

namespace {

class CliErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(Write("ok.ldm", QByteArray(kMemorySize, '\x11')));
    ASSERT_TRUE(QImage(3, 3, QImage::Format_RGB32).save(Path("ok.png")));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  bool Write(const char* name, const QByteArray& bytes) const {
    QFile f(Path(name));
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // A failed run: the status, nothing on standard output, one line on standard error.
  static void ExpectFailure(const CliRun& run, int status) {
    EXPECT_EQ(run.exit_code, status) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
    EXPECT_TRUE(run.err.startsWith("lumidot-cli")) << run.err.constData();
    EXPECT_TRUE(run.err.endsWith('\n'));
  }

  QTemporaryDir dir;
};

TEST_F(CliErrorsTest, EveryCommandHasHelp) {
  const char* commands[] = {"keys", "text", "bmp", "lookup", "guide"};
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
  const CliRun run = RunCli({QStringLiteral("--help")});
  EXPECT_EQ(run.exit_code, 0);
  for (const char* command : commands) {
    EXPECT_TRUE(run.Out().contains(QStringLiteral("  ") + QString::fromUtf8(command)));
  }
  // Help wins over anything else on the line, even an error.
  EXPECT_EQ(RunCli({QStringLiteral("keys"), QStringLiteral("--fill"), QStringLiteral("0"),
                    QStringLiteral("--help")})
                .exit_code,
            0);
  EXPECT_EQ(
      RunCli({QStringLiteral("bmp"), QStringLiteral("--colour"), QStringLiteral("-h")}).exit_code,
      0);
}

TEST_F(CliErrorsTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const QString ok = Path("ok.ldm");
  const QString out = Path("out.file");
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
    EXPECT_TRUE(run.Err().contains(QStringLiteral("--help")));
    EXPECT_FALSE(QFile::exists(out));
  }
}

TEST_F(CliErrorsTest, BadInputFailsWithOneLineAndWritesNothing) {
  ASSERT_TRUE(Write("empty.ldm", {}));
  ASSERT_TRUE(Write("short.ldm", QByteArray(371, '\x01')));
  ASSERT_TRUE(Write("text.png", "Plain text, renamed.\n"));
  QByteArray png = Read(Path("ok.png"));
  ASSERT_TRUE(Write("cut.png", png.left(png.size() / 2)));
  ASSERT_TRUE(QImage(16, 12, QImage::Format_RGB32).save(Path("whole.jpg")));
  ASSERT_TRUE(Write("cut.jpg", Read(Path("whole.jpg")).left(100)));  // Qt warns on this one
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ldm")));
  struct BadInput {
    const char* name;
    QStringList args;  // the output is added
    QByteArray input;
    const char* says;
  };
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
      {"not ASCII", {QStringLiteral("text")}, "caf\xC3\xA9", "0xc3"},
      {"a control character", {QStringLiteral("text")}, "a\tb", "0x09"},
      {"a code past 255",
       {QStringLiteral("text"), QStringLiteral("--text"), QStringLiteral("\\256")},
       {},
       "\\256"},
      {"a lone backslash", {QStringLiteral("text")}, "\\12", "three digits"},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const QStringList before = Entries();
    const QString out = Path("out.file");
    const CliRun run = RunCli(c.args + QStringList{QStringLiteral("-o"), out}, {c.input, {}});
    ExpectFailure(run, 1);
    EXPECT_TRUE(run.Err().contains(QString::fromUtf8(c.says))) << run.err.constData();
    EXPECT_EQ(run.err.count('\n'), 1);
    EXPECT_EQ(Entries(), before) << "nothing written";
    // Printed instead of written: still nothing on standard output.
    ExpectFailure(RunCli(c.args, {c.input, {}}), c.args.first() == QStringLiteral("bmp") ? 2 : 1);
  }
}

TEST_F(CliErrorsTest, FailedWritesKeepTheOldFileWhole) {
  const QString old_path = Path("old.out");
  const QByteArray old_bytes(5000, '\x42');
  ASSERT_TRUE(Write("old.out", old_bytes));
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.out")));
  struct Target {
    const char* name;
    QString path;
    rlim_t size_limit;  // 0: none
    const char* says;
  };
  const Target targets[] = {
      {"a folder that does not exist", Path("gone/x.out"), 0, "folder does not exist"},
      {"a folder", Path("folder.out"), 0, "is a folder"},
      {"a full device", QStringLiteral("/dev/full"), 0, "保存失败!"},
      {"a full disk over an existing file", old_path, 200, "保存失败!"},
  };
  const QStringList commands[] = {
      {QStringLiteral("keys"), Path("ok.ldm")},
      {QStringLiteral("text"), QStringLiteral("--text"), QStringLiteral("A")},
      {QStringLiteral("bmp"), Path("ok.ldm")},
      {QStringLiteral("guide"), Path("ok.ldm")},
  };
  for (const Target& t : targets) {
    for (const QStringList& command : commands) {
      SCOPED_TRACE(std::string(t.name) + ", " + command.first().toStdString());
      const QStringList before = Entries();
      CliRun run;
      {
        std::optional<FileSizeLimit> limit;  // inherited by the child
        if (t.size_limit) limit.emplace(t.size_limit);
        run = RunCli(command + QStringList{QStringLiteral("-o"), t.path});
      }
      ExpectFailure(run, 1);
      EXPECT_TRUE(run.Err().contains(QString::fromUtf8(t.says))) << run.err.constData();
      EXPECT_EQ(Read(old_path), old_bytes);
      EXPECT_EQ(Entries(), before) << "no temporary file left";
    }
  }
  // Standard output that takes nothing is a failure too.
  const CliRun full =
      RunCli({QStringLiteral("keys"), Path("ok.ldm")}, {{}, QStringLiteral("/dev/full")});
  EXPECT_EQ(full.exit_code, 1);
  EXPECT_TRUE(full.Err().contains(QStringLiteral("standard output")));
}

TEST_F(CliErrorsTest, AHugeSparseDumpOpensAtOnce) {
  const QString path = Path("huge.dmp");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(kMemorySize, '\x11')), kMemorySize);
    ASSERT_TRUE(file.resize(qint64{4} << 30));
  }
  QElapsedTimer timer;
  timer.start();
  const CliRun huge = RunCli({QStringLiteral("keys"), path});
  const qint64 ms = timer.elapsed();
  EXPECT_EQ(huge.exit_code, 0);
  EXPECT_EQ(huge.out, RunCli({QStringLiteral("keys"), Path("ok.ldm")}).out);
  EXPECT_LT(ms, 3000);
}

TEST_F(CliErrorsTest, FileNamesInOtherScripts) {
  const QString chinese = Path("显存 图片.ldm");
  ASSERT_TRUE(QFile::copy(Path("ok.ldm"), chinese));
  const QString out = Path("按键.txt");
  const CliRun run = RunCli({QStringLiteral("keys"), chinese, QStringLiteral("-o"), out});
  EXPECT_EQ(run.exit_code, 0) << run.err.constData();
  EXPECT_TRUE(Read(out).startsWith("\xFF\xFE"));

  // A name that is not UTF-8 cannot be given to Qt; it is refused, not read as another name.
  const QByteArray raw = QFile::encodeName(dir.path()) + "/bad\xFF\xFE.ldm";
  {
    QFile source(Path("ok.ldm"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    FILE* f = std::fopen(raw.constData(), "wb");
    ASSERT_TRUE(f);
    const QByteArray bytes = source.readAll();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), f);
    std::fclose(f);
  }
  const CliRun bad = RunCliBytes({"keys", raw});
  std::remove(raw.constData());  // Qt cannot name it to clean up
  ExpectFailure(bad, 1);
  EXPECT_TRUE(bad.Err().contains(QStringLiteral("not valid UTF-8"))) << bad.err.constData();
}

}  // namespace
