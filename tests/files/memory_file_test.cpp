// Opening and saving screen-memory files: the bytes kept per mode, refused files, the
// current file and caption, the tail of longer files, and failures that keep old files.
#include "files/memory_file.h"

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>
#include <optional>

#include "files/file_test_support.h"
#include "files/file_writing.h"
#include "screen/dots.h"
#include "screen/editing.h"
#include "screen/modes.h"

namespace {

class MemoryFileTest : public FileTest {
 protected:
  void SelectMode(int mode) { SelectModeButton(doc, ButtonOfMode(mode)); }
  void Open(const QString& path) {
    platform.open_answers.push_back(path);
    OpenMemoryFile(doc);
  }
  QByteArray MemoryBytes() const {
    return QByteArray(reinterpret_cast<const char*>(doc.ScreenMemory.data()), kMemorySize);
  }
  // Some state that a refused or cancelled command must leave alone.
  void MakeEarlierState() {
    SelectMode(0);
    for (int x = 1; x <= 96; x += 3) DrawDot(doc, x, (x % 31) + 1);
    doc.Refresh();
    doc.CurrentFile = QStringLiteral("/earlier/picture.ldm");
    doc.controls.caption = QStringLiteral("Lumidot - picture.ldm");
  }
  void ExpectEarlierStateKept(const MemoryImage& memory, const QImage& canvas) {
    EXPECT_EQ(doc.ScreenMemory, memory);
    EXPECT_EQ(doc.Screen.Image(), canvas);
    EXPECT_EQ(doc.CurrentFile, QStringLiteral("/earlier/picture.ldm"));
    EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - picture.ldm"));
  }
};

struct OpenCase {
  int mode;
  bool third_ctrl_char;
};

TEST_F(MemoryFileTest, OpeningAnAllOnesFileKeepsWhatTheModeAllows) {
  const QString path = Path(QStringLiteral("all-ones.ram"));
  ASSERT_TRUE(WriteBytes(path, QByteArray(kMemorySize, '\xFF')));
  const OpenCase cases[] = {{0, true}, {1, true}, {1, false}, {2, true}, {2, false}, {4, true}};
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " third " << c.third_ctrl_char);
    doc.controls = MainControls();
    StartUp(doc);
    SelectMode(c.mode);
    settings.UseThirdCtrlChar = c.third_ctrl_char;
    doc.TextGrid.Clear();
    const TextPage text_before = doc.TextGrid;
    Open(path);

    MemoryImage expected;
    expected.fill(0xFF);
    if (c.mode == 1 || c.mode == 2) {
      for (int i = 0; i < 128; ++i) expected[i] = 0;
      expected[180] = 104;
      expected[181] = 152;
      if (c.third_ctrl_char) expected[182] = 104;
    }
    if (c.mode == 2) {
      for (int i = 228; i < kMemorySize; ++i) expected[i] = 0;
    }
    if (c.mode == 1) {
      for (int row = 19; row <= 30; ++row) {
        for (int b = 0; b < 8; ++b) expected[12 * row + b] = 0;
      }
    }
    EXPECT_EQ(doc.ScreenMemory, expected);
    EXPECT_EQ(doc.CurrentFile, path);
    EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - all-ones.ram"));
    EXPECT_TRUE(platform.messages.empty());
    // The canvas shows the loaded memory: a kept dot in ink, a cleared one in background.
    if (c.mode == 0 || c.mode == 4) {
      EXPECT_EQ(DotColour(1, 1), Ink());
      EXPECT_EQ(DotColour(96, 31), Ink());
    } else {
      EXPECT_EQ(DotColour(1, 1), Back());
      EXPECT_EQ(DotColour(1, 31), Back());
    }
    if (c.mode == 4) {
      // No cell lines over the picture, and the lettering text is untouched.
      EXPECT_EQ(doc.Screen.Pixel(24, 0), Ink());
      EXPECT_EQ(doc.TextGrid, text_before);
    }
  }
}

TEST_F(MemoryFileTest, OpenAsksWithTheDumpFilters) {
  platform.documents_folder = dir.path();
  OpenMemoryFile(doc);
  ASSERT_EQ(platform.open_requests.size(), 1u);
  const FileDialogRequest& r = platform.open_requests[0];
  EXPECT_EQ(r.title, QStringLiteral("导入内存数据"));
  EXPECT_EQ(r.filters, QStringList({QStringLiteral("计算器显存数据 (*.ldm *.ram *.dmp)"),
                                    QStringLiteral("所有文件 (*)")}));
  EXPECT_EQ(r.folder, dir.path());
  EXPECT_TRUE(r.default_suffix.isEmpty());
}

TEST_F(MemoryFileTest, AHugeSparseDumpOpensWithItsFirstBytesOnly) {
  const QString path = Path(QStringLiteral("huge.dmp"));
  const QByteArray head = Pattern(kMemorySize);
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(head), kMemorySize);
    ASSERT_TRUE(file.resize(qint64{4} << 30));  // 4 GB, nearly all of it a hole
  }
  SelectMode(0);
  const bool measured = ResetPeakMemory();
  const long rss_before = StatusKb("VmRSS");
  QElapsedTimer timer;
  timer.start();
  Open(path);
  const qint64 ms = timer.elapsed();
  EXPECT_EQ(MemoryBytes(), head);
  EXPECT_LT(ms, 1000);
  if (measured) {
    EXPECT_LT(StatusKb("VmHWM") - rss_before, 16 * 1024);
  }
}

TEST_F(MemoryFileTest, RefusedFilesChangeNothing) {
  struct Refused {
    const char* name;
    std::function<QString()> make;
    bool needs_non_root;
  };
  const Refused cases[] = {
      {"371 bytes",
       [&] {
         WriteBytes(Path(QStringLiteral("short.ldm")), QByteArray(371, '\xFF'));
         return Path(QStringLiteral("short.ldm"));
       },
       false},
      {"empty",
       [&] {
         WriteBytes(Path(QStringLiteral("empty.ldm")), {});
         return Path(QStringLiteral("empty.ldm"));
       },
       false},
      {"directory",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("folder.ldm"));
         return Path(QStringLiteral("folder.ldm"));
       },
       false},
      {"missing", [&] { return Path(QStringLiteral("gone.ldm")); }, false},
      {"pipe",
       [&] {
         const QString p = Path(QStringLiteral("pipe.ldm"));
         mkfifo(QFile::encodeName(p).constData(), 0600);
         return p;
       },
       false},
      {"unreadable",
       [&] {
         const QString p = Path(QStringLiteral("locked.ldm"));
         WriteBytes(p, QByteArray(kMemorySize, '\xFF'));
         QFile::setPermissions(p, QFileDevice::WriteOwner);
         return p;
       },
       true},
  };
  MakeEarlierState();
  const MemoryImage memory = doc.ScreenMemory;
  const QImage canvas = doc.Screen.Image();
  for (const Refused& c : cases) {
    if (c.needs_non_root && IsRoot()) continue;  // root reads any file
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    Open(c.make());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("打开失败!"));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::kWarning);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));
    ExpectEarlierStateKept(memory, canvas);
  }
}

TEST_F(MemoryFileTest, CancellingEitherDialogChangesNothing) {
  MakeEarlierState();
  const MemoryImage memory = doc.ScreenMemory;
  const QImage canvas = doc.Screen.Image();
  platform.open_answers.push_back(std::nullopt);
  OpenMemoryFile(doc);
  ExpectEarlierStateKept(memory, canvas);
  platform.save_answers.push_back(std::nullopt);
  SaveMemoryFileAs(doc);
  ExpectEarlierStateKept(memory, canvas);
  doc.CurrentFile.clear();
  platform.save_answers.push_back(std::nullopt);
  SaveMemoryFile(doc);
  EXPECT_EQ(platform.save_requests.size(), 2u);
  EXPECT_TRUE(doc.CurrentFile.isEmpty());
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(Entries().isEmpty());
}

TEST_F(MemoryFileTest, SavingOverALongerFileKeepsItsTail) {
  const QString path = Path(QStringLiteral("dump.ram"));
  const QByteArray original = Pattern(1000);
  ASSERT_TRUE(WriteBytes(path, original));
  SelectMode(0);
  Open(path);
  EXPECT_EQ(MemoryBytes(), original.left(kMemorySize));
  DrawDot(doc, 1, 1);
  DrawDot(doc, 96, 31);
  SaveMemoryFile(doc);
  EXPECT_TRUE(platform.save_requests.empty()) << "Ctrl+S after Open asks nothing";
  const QByteArray saved = ReadBytes(path);
  ASSERT_EQ(saved.size(), 1000);
  EXPECT_EQ(saved.left(kMemorySize), MemoryBytes());
  EXPECT_EQ(saved.mid(kMemorySize), original.mid(kMemorySize));
  EXPECT_EQ(Entries(), QStringList{QStringLiteral("dump.ram")}) << "no temporary file left";
}

TEST_F(MemoryFileTest, SaveWritesTheHeadOfFilesOfEverySize) {
  const qint64 sizes[] = {0, 100, kMemorySize, 1000, kWholeCopyLimit + 4096};
  SelectMode(0);
  DrawDot(doc, 5, 5);
  for (qint64 size : sizes) {
    SCOPED_TRACE(size);
    const QString path = Path(QStringLiteral("file-%1.ldm").arg(size));
    const QByteArray tail_mark("tail-mark");
    if (size > 0) {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      const qint64 head = std::min<qint64>(size, 1000);
      file.write(Pattern(static_cast<int>(head)));
      if (size > 1000) {  // sparse, with a mark at its very end
        file.seek(size - tail_mark.size());
        file.write(tail_mark);
      }
    }
    doc.CurrentFile = path;
    SaveMemoryFile(doc);
    EXPECT_TRUE(platform.messages.empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), std::max<qint64>(size, kMemorySize));
    EXPECT_EQ(file.read(kMemorySize), MemoryBytes());
    if (size == 1000) {
      EXPECT_EQ(file.readAll(), Pattern(1000).mid(kMemorySize));
    }
    if (size > 1000) {
      EXPECT_EQ(file.read(1000 - kMemorySize), Pattern(1000).mid(kMemorySize));
      file.seek(size - tail_mark.size());
      EXPECT_EQ(file.readAll(), tail_mark);
    }
  }
}

TEST_F(MemoryFileTest, SaveRightAfterStartAsksForAName) {
  platform.documents_folder = dir.path();
  const QString path = Path(QStringLiteral("new.ldm"));
  platform.save_answers.push_back(path);
  SaveMemoryFile(doc);
  ASSERT_EQ(platform.save_requests.size(), 1u);
  const FileDialogRequest& r = platform.save_requests[0];
  EXPECT_EQ(r.title, QStringLiteral("保存内存数据"));
  EXPECT_EQ(r.filters, QStringList({QStringLiteral("计算器显存数据 (*.ldm)"),
                                    QStringLiteral("所有文件 (*)")}));
  EXPECT_EQ(r.folder, dir.path());
  EXPECT_EQ(r.default_suffix, QStringLiteral("ldm"));
  EXPECT_TRUE(r.confirm_overwrite);
  EXPECT_EQ(ReadBytes(path), MemoryBytes());
  EXPECT_EQ(ReadBytes(path)[180], '\x68') << "the control characters of the start";
  EXPECT_EQ(doc.CurrentFile, path);
  EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - new.ldm"));
  SaveMemoryFile(doc);
  EXPECT_EQ(platform.save_requests.size(), 1u) << "the second Ctrl+S asks nothing";
}

TEST_F(MemoryFileTest, TheCaptionShowsTheFileNameAlone) {
  struct CaptionCase {
    bool through_open;
    const char* relative;
    const char* caption;
  };
  const CaptionCase cases[] = {
      {true, "a/b/c/pic.ldm", "Lumidot - pic.ldm"},
      {false, "a/b/c/pic.ldm", "Lumidot - pic.ldm"},
      {true, "x.y/z w/my dump.ram", "Lumidot - my dump.ram"},
      {false, "deep/no-suffix", "Lumidot - no-suffix"},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.relative);
    const QString path = Path(QString::fromUtf8(c.relative));
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(WriteBytes(path, QByteArray(kMemorySize, '\0')));
    if (c.through_open) {
      Open(path);
    } else {
      platform.save_answers.push_back(path);
      SaveMemoryFileAs(doc);
    }
    EXPECT_EQ(doc.controls.caption, QString::fromUtf8(c.caption));
    EXPECT_EQ(doc.CurrentFile, path);
  }
}

TEST_F(MemoryFileTest, SaveWhilePreviewingWritesThePreviewedBytes) {
  DrawDot(doc, 65, 11);  // byte 128, bit 7
  TogglePreview(doc);
  ASSERT_TRUE(doc.Previewing());
  const QString path = Path(QStringLiteral("preview.ldm"));
  doc.CurrentFile = path;
  SaveMemoryFile(doc);
  const QByteArray saved = ReadBytes(path);
  EXPECT_EQ(saved, MemoryBytes());
  // The block repeats over the whole screen: byte 28 and byte 128 hold the same value.
  EXPECT_EQ(saved[28], '\x80');
  EXPECT_EQ(saved[328], '\x80');
}

TEST_F(MemoryFileTest, FailedSavesReportAndKeepTheOldFile) {
  struct Failure {
    const char* name;
    QString path;
    rlim_t size_limit;  // 0: none
    bool needs_non_root;
  };
  const QString small = Path(QStringLiteral("small.ldm"));
  const QString big = Path(QStringLiteral("big.dmp"));
  const QString folder = Path(QStringLiteral("folder.ldm"));
  const QString locked_dir = Path(QStringLiteral("locked"));
  const QString in_locked = locked_dir + QStringLiteral("/old.ldm");
  ASSERT_TRUE(WriteBytes(small, Pattern(1000)));
  {
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Pattern(1000));
    ASSERT_TRUE(file.resize(kWholeCopyLimit + 4096));
  }
  QDir(dir.path()).mkdir(QStringLiteral("folder.ldm"));
  QDir(dir.path()).mkdir(QStringLiteral("locked"));
  ASSERT_TRUE(WriteBytes(in_locked, Pattern(1000)));
  QFile::setPermissions(locked_dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);

  const Failure cases[] = {
      {"disk full while writing a copy", small, 500, false},
      {"disk full while patching a large file in place", big, 100, false},
      {"a directory", folder, 0, false},
      {"a device that takes no bytes", QStringLiteral("/dev/full"), 0, false},
      {"a read-only folder", in_locked, 0, true},
  };
  SelectMode(0);
  for (int x = 1; x <= 96; ++x) DrawDot(doc, x, 1);
  const QStringList entries_before = Entries();
  for (const Failure& c : cases) {
    if (c.needs_non_root && IsRoot()) continue;  // root writes into any folder
    SCOPED_TRACE(c.name);
    const QFileInfo before(c.path);
    const QByteArray old_head = before.isFile() ? ReadBytes(c.path).left(1000) : QByteArray();
    platform.messages.clear();
    doc.CurrentFile = c.path;
    {
      std::optional<FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      SaveMemoryFile(doc);
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text, QStringLiteral("保存失败!"));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::kNone);
    const QFileInfo after(c.path);
    EXPECT_EQ(after.isFile(), before.isFile());
    EXPECT_EQ(after.isDir(), before.isDir());
    if (before.isFile()) {
      EXPECT_EQ(after.size(), before.size());
      QFile file(c.path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.read(1000), old_head);
    }
    EXPECT_EQ(Entries(), entries_before) << "no temporary file left";
  }
  QFile::setPermissions(locked_dir,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(MemoryFileTest, AFailedSaveAsKeepsTheNewName) {
  platform.save_answers.push_back(QStringLiteral("/dev/full"));
  SaveMemoryFileAs(doc);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("保存失败!"));
  EXPECT_EQ(doc.CurrentFile, QStringLiteral("/dev/full"));
  EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - full"));
  SaveMemoryFile(doc);
  EXPECT_EQ(platform.messages.size(), 2u) << "Ctrl+S writes to the kept name again";
  EXPECT_EQ(platform.save_requests.size(), 1u);
}

}  // namespace
