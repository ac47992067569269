// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving screen-memory files: the bytes kept per mode, refused files, the
// current file and caption, the tail of longer files, and failures that keep old files.
#include "files/memory_file.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <functional>
#include <optional>
#include <random>

#include "document/dots.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "files/file_test_support.h"
#include "files/file_writing.h"
#include "support/private_device.h"
#include "support/skip_row.h"

// Runs the open and save commands on real files in a temporary folder, with queued dialog answers,
// and compares memory, canvas, messages and file attributes before and after. Most tests walk a
// table of cases: a row prepares its file, the command runs, and the same checks follow. Limits
// and a change of user are held by scoped objects around the command alone, so that preparing and
// checking run without them. The kill test instead starts a separate saving program, which
// inherits this process's environment through environ.
extern char** environ;

namespace {

class MemoryFileTest : public FileTest {
 protected:
  void SelectMode(int mode) { SelectModeButton(doc, ButtonOfMode(mode)); }
  void Open(const QString& path) {
    // Queued first, because the command asks for its file during the call.
    platform.open_answers.push_back(path);
    OpenMemoryFile(doc);
  }
  QByteArray MemoryBytes() const {
    // Copies the memory, so a result kept by a test doesn't follow later drawing.
    return QByteArray(reinterpret_cast<const char*>(doc.ScreenMemory.data()), kMemorySize);
  }
  // Some state that a refused or cancelled command must leave alone.
  void MakeEarlierState() {
    SelectMode(0);
    // The row stays within 1 to 31: x = 31 gives row 1 and x = 61 gives row 31.
    for (int x = 1; x <= 96; x += 3) DrawDot(doc, x, (x % 31) + 1);
    doc.Refresh();
    // Set directly, without a file behind it, so a command that wrongly replaced the name or the
    // caption would show up in the comparison.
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
  // Goes into settings.UseThirdCtrlChar. It makes a difference in modes 1 and 2 only, which is why
  // modes 0 and 4 have a single row.
  bool third_ctrl_char;
};

TEST_F(MemoryFileTest, OpeningAnAllOnesFileKeepsWhatTheModeAllows) {
  const QString path = Path(QStringLiteral("all-ones.ram"));
  // With every bit set, a byte that opening clears or replaces stands out.
  ASSERT_TRUE(WriteBytes(path, QByteArray(kMemorySize, '\xFF')));
  const OpenCase cases[] = {{0, true}, {1, true}, {1, false}, {2, true}, {2, false}, {4, true}};
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " third " << c.third_ctrl_char);
    // Controls and document start afresh for each row, so nothing the previous mode left behind
    // can pass for a result of this one.
    doc.controls = MainControls();
    StartUp(doc);
    SelectMode(c.mode);
    settings.UseThirdCtrlChar = c.third_ctrl_char;
    doc.TextGrid.Clear();
    const TextPage text_before = doc.TextGrid;
    Open(path);

    MemoryImage expected;
    expected.fill(0xFF);
    // A row of dots takes 12 bytes. Modes 1 and 2 lose bytes 0 to 127, that is rows 0 to 9 and the
    // first 8 bytes of row 10, and get fixed control bytes at the start of row 15 (12 * 15 = 180).
    // Without the third one, byte 182 keeps the file's 0xFF.
    if (c.mode == 1 || c.mode == 2) {
      for (int i = 0; i < 128; ++i) expected[i] = 0;
      expected[180] = 104;
      expected[181] = 152;
      if (c.third_ctrl_char) expected[182] = 104;
    }
    // 228 = 12 * 19, so mode 2 also loses everything from row 19 on. From the file it keeps bytes
    // 128 to 227, apart from the control bytes.
    if (c.mode == 2) {
      for (int i = 228; i < kMemorySize; ++i) expected[i] = 0;
    }
    if (c.mode == 1) {
      // Mode 1 clears only the left 64 dots of these rows: in row 19 bytes 228 to 235 go, while
      // 236 to 239 keep the file's bits.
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
      // Opposite corners, held in the first and the last byte of the memory.
      EXPECT_EQ(DotColour(1, 1), Ink());
      EXPECT_EQ(DotColour(96, 31), Ink());
    } else {
      // Bytes 0 and 360, which both modes clear.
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
  // No answer is queued, as only the request matters here. With no current file, the dialog is
  // expected to start in the documents folder.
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
    // The known head is written first and the file is then stretched, so its first 372 bytes can
    // be told from the zeros of the hole.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(head), kMemorySize);
    ASSERT_TRUE(file.resize(qint64{4} << 30));  // 4 GB, nearly all of it a hole
  }
  SelectMode(0);
  // The peak can be compared only if it could be reset; otherwise it may come from earlier tests,
  // and the memory check is left out.
  const bool measured = ResetPeakMemory();
  const long rss_before = StatusKb("VmRSS");
  QElapsedTimer timer;
  timer.start();
  Open(path);
  const qint64 ms = timer.elapsed();
  EXPECT_EQ(MemoryBytes(), head);
  EXPECT_LT(ms, 1000);
  if (measured) {
    // Both values are in kB, so the peak may grow by less than 16 MB. Reading the file whole would
    // need 4 GB.
    EXPECT_LT(StatusKb("VmHWM") - rss_before, 16 * 1024);
  }
}

TEST_F(MemoryFileTest, RefusedFilesChangeNothing) {
  struct Refused {
    const char* name;
    // Creates the file just before its row runs and returns the path to open.
    std::function<QString()> make;
    const char* reason;      // the line below "打开失败!"
    bool as_nobody = false;  // root reads any file
  };
  const Refused cases[] = {
      {"371 bytes",
       [&] {
         // One byte less than the smallest size accepted.
         WriteBytes(Path(QStringLiteral("short.ldm")), QByteArray(371, '\xFF'));
         return Path(QStringLiteral("short.ldm"));
       },
       "文件只有 371 字节，显存数据至少要 372 字节。"},
      {"empty",
       [&] {
         WriteBytes(Path(QStringLiteral("empty.ldm")), {});
         return Path(QStringLiteral("empty.ldm"));
       },
       "文件只有 0 字节，显存数据至少要 372 字节。"},
      {"directory",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("folder.ldm"));
         return Path(QStringLiteral("folder.ldm"));
       },
       "这是一个文件夹。"},
      {"missing", [&] { return Path(QStringLiteral("gone.ldm")); }, "找不到这个文件。"},
      {"pipe",
       [&] {
         const QString p = Path(QStringLiteral("pipe.ldm"));
         // Opening a pipe for reading normally blocks until a writer comes, so a command that
         // didn't look at the file type first would hang here.
         mkfifo(QFile::encodeName(p).constData(), 0600);
         return p;
       },
       "这不是普通文件。"},
      {"unreadable",
       [&] {
         const QString p = Path(QStringLiteral("locked.ldm"));
         WriteBytes(p, QByteArray(kMemorySize, '\xFF'));
         QFile::setPermissions(p, QFileDevice::WriteOwner);
         // A temporary folder is closed to other users. Without these rights the open as nobody
         // would fail at the folder and not at the file's own permissions.
         QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
         return p;
       },
       "没有读取这个文件的权限。", true},
  };
  MakeEarlierState();
  // One snapshot serves all rows: since a refused open changes nothing, the state after one row is
  // the starting state of the next.
  const MemoryImage memory = doc.ScreenMemory;
  const QImage canvas = doc.Screen.Image();
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    platform.messages.clear();
    // Made before the change of user, as nobody may not create files in this folder.
    const QString path = c.make();
    {
      // Declared in its own block, so the change of user spans the open alone and not the checks
      // that follow.
      std::optional<AsNobody> nobody;
      if (c.as_nobody && IsRoot()) {
        nobody.emplace();
        ASSERT_TRUE(nobody->ok()) << "cannot act as nobody";
      }
      Open(path);
    }
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].text,
              QStringLiteral("打开失败!\n") + QString::fromUtf8(c.reason));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::kWarning);
    EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));
    ExpectEarlierStateKept(memory, canvas);
  }
}

TEST_F(MemoryFileTest, CancellingEitherDialogChangesNothing) {
  MakeEarlierState();
  const MemoryImage memory = doc.ScreenMemory;
  const QImage canvas = doc.Screen.Image();
  // An empty answer stands for a cancelled dialog.
  platform.open_answers.push_back(std::nullopt);
  OpenMemoryFile(doc);
  ExpectEarlierStateKept(memory, canvas);
  platform.save_answers.push_back(std::nullopt);
  SaveMemoryFileAs(doc);
  ExpectEarlierStateKept(memory, canvas);
  // Without a current file, plain Save has to ask for a name as Save As does, which makes the
  // second save request counted below.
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
  // The memory takes the first 372 bytes, which leaves a tail of 628 that the save must carry
  // over.
  const QByteArray original = Pattern(1000);
  ASSERT_TRUE(WriteBytes(path, original));
  SelectMode(0);
  Open(path);
  EXPECT_EQ(MemoryBytes(), original.left(kMemorySize));
  // These two dots lie in the first and the last byte of the memory, so the save is tried at both
  // ends of the part it writes.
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
  // Size 0 stands for a file that doesn't exist yet, 100 for one that has to grow, 372 for an
  // exact fit and 1000 for a small tail. The last size lies just past kWholeCopyLimit.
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
        // Seeking past the end leaves a hole, so the file gets its full size without its bytes
        // being written out.
        file.seek(size - tail_mark.size());
        file.write(tail_mark);
      }
    }
    doc.CurrentFile = path;
    SaveMemoryFile(doc);
    EXPECT_TRUE(platform.messages.empty());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A save may lengthen a file but not shorten it: 100 becomes 372, and 1000 stays 1000.
    EXPECT_EQ(file.size(), std::max<qint64>(size, kMemorySize));
    EXPECT_EQ(file.read(kMemorySize), MemoryBytes());
    // The read above stopped at byte 372, so readAll returns exactly the tail.
    if (size == 1000) {
      EXPECT_EQ(file.readAll(), Pattern(1000).mid(kMemorySize));
    }
    if (size > 1000) {
      // Takes the remaining 628 bytes of the patterned head; the hole behind them is skipped by
      // the seek to the mark.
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
  // 0x68 is 104, the value that the open test also expects at byte 180.
  EXPECT_EQ(ReadBytes(path)[180], '\x68') << "the control characters of the start";
  EXPECT_EQ(doc.CurrentFile, path);
  EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - new.ldm"));
  // The first save stored the chosen name, so this one has to write without a dialog.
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
    // The subfolders must exist before the file is written. For the Save As rows this also means
    // that they write over an existing file.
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
  // The preview changes the document's memory itself, so the saved bytes are compared with that
  // memory and not with the single dot drawn.
  EXPECT_EQ(saved, MemoryBytes());
  // The block repeats over the whole screen: byte 28 and byte 128 hold the same value.
  EXPECT_EQ(saved[28], '\x80');
  // The checked offsets lie whole steps of 100 bytes from the drawn byte: 128 - 100 = 28 and 128 +
  // 200 = 328.
  EXPECT_EQ(saved[328], '\x80');
}

// What Save over an existing file must keep, besides the bytes it does not write.
struct FileStatus {
  bool exists = false;
  bool is_file = false;
  bool is_dir = false;
  // Stays -1 when there is no file, which tells a missing file from an empty one.
  qint64 size = -1;
  uid_t uid = 0;
  gid_t gid = 0;
  mode_t mode = 0;
  nlink_t links = 0;
  ino_t inode = 0;
};

FileStatus StatusOf(const QString& path) {
  FileStatus s;
  struct stat st {};
  // On failure the defaults are returned with exists false, so a missing path can be compared like
  // any other state.
  if (stat(QFile::encodeName(path).constData(), &st) != 0) return s;
  s.exists = true;
  s.is_file = S_ISREG(st.st_mode);
  s.is_dir = S_ISDIR(st.st_mode);
  s.size = st.st_size;
  s.uid = st.st_uid;
  s.gid = st.st_gid;
  // Holds the file type bits as well as the permissions.
  s.mode = st.st_mode;
  s.links = st.st_nlink;
  s.inode = st.st_ino;
  return s;
}

// The file a Save case writes to, or why the case cannot be set up for this user.
struct SaveTarget {
  QString path;
  // Empty when the case can run; otherwise the row is reported as skipped with this reason.
  QString skip;
};

struct SaveCase {
  const char* name;
  std::function<SaveTarget()> make;
  // True: no message, the new head and the old tail. False: one message, and a regular file keeps
  // its old bytes.
  bool saves;
  rlim_t size_limit = 0;    // 0: none
  bool as_nobody = false;   // when running as root, save as the unprivileged user
  bool same_inode = false;  // written in place: the very file, not a replacement
  QString other_link = {};  // a second name of the same file, which must see the new bytes
};

TEST_F(MemoryFileTest, SaveOverAnExistingFileKeepsWhatItDoesNotWrite) {
  const bool root = IsRoot();
  // The unprivileged user must reach the folders below.
  QFile::setPermissions(
      dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther | QFileDevice::ExeOther);
  // Each case gets a folder of its own, so the listing before and after the save shows just that
  // case's files. The 1000 bytes leave a tail of 628 behind the memory.
  auto sub = [&](const char* folder, const char* file) {
    QDir(dir.path()).mkdir(QString::fromUtf8(folder));
    const QString path =
        Path(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(file));
    EXPECT_TRUE(WriteBytes(path, Pattern(1000)));
    return path;
  };
  auto chown_path = [](const QString& path, uid_t uid, gid_t gid) {
    return chown(QFile::encodeName(path).constData(), uid, gid) == 0;
  };
  auto chmod_path = [](const QString& path, mode_t mode) {
    return chmod(QFile::encodeName(path).constData(), mode) == 0;
  };
  // Lives outside the table because the file system must stay mounted after the lambda returns,
  // through the save and its checks. As a local it is gone before the fixture's folder.
  std::optional<SmallFileSystem> small_fs;

  const SaveCase cases[] = {
      {"no room for a second copy",
       [&] {
         // The limit of 500 bytes stops a second copy of the 1000-byte file but leaves room for
         // the 372 bytes of the head, so the save has to succeed by writing in place.
         return SaveTarget{sub("limit", "dump.ram"), {}};
       },
       true, 500},
      {"disk full while writing a large file in place",
       [&] {
         const QString p = sub("big", "big.dmp");
         // Larger than kWholeCopyLimit. The limit of 100 bytes cuts off the write inside the
         // 372-byte head, yet the old bytes must be there afterwards.
         EXPECT_TRUE(QFile::resize(p, kWholeCopyLimit + 4096));
         return SaveTarget{p, {}};
       },
       false, 100},
      {"a short file that cannot grow",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("short"));
         const QString p = Path(QStringLiteral("short/short.ldm"));
         // The file would have to grow from 100 to 372 bytes and the limit stops it at 200. The
         // size check below demands 100 again, so a half-grown file fails the test.
         EXPECT_TRUE(WriteBytes(p, Pattern(100)));
         return SaveTarget{p, {}};
       },
       false, 200},
      {"a directory",
       [&] {
         QDir(dir.path()).mkpath(QStringLiteral("dirs/folder.ldm"));
         return SaveTarget{Path(QStringLiteral("dirs/folder.ldm")), {}};
       },
       false},
      {"a device that takes no bytes",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("dev"));
         QString why_not;
         // Gives the reason through why_not when the device can't be made, and the row is then
         // skipped.
         const QString p = MakePrivateDevice(Path(QStringLiteral("dev")), CharDevice::kFull,
                                             QStringLiteral("full"), &why_not);
         return SaveTarget{p, why_not};
       },
       false},
      {"a folder this user cannot write",
       [&] {
         const QString p = sub("locked", "old.ldm");
         // As root, the save runs as nobody, who owns the file but not the folder.
         if (root && !chown_path(p, AsNobody::kUid, AsNobody::kGid))
           return SaveTarget{{}, QStringLiteral("cannot give the file to nobody")};
         // Comes after the file is in place, since an ordinary user can't create one in a
         // read-only folder. The save can't put a temporary file there either, so it must write to
         // the same inode.
         chmod_path(Path(QStringLiteral("locked")), 0555);
         return SaveTarget{p, {}};
       },
       true, 0, true, true},
      {"a file this user may not write, in a folder it may",
       [&] {
         const QString p = sub("open", "readonly.ldm");
         // The folder is open to everyone, so replacing the file by a rename would work. The save
         // must fail all the same, because the file itself is write-protected.
         chmod_path(p, 0444);
         chmod_path(Path(QStringLiteral("open")), 0777);
         return SaveTarget{p, {}};
       },
       false, 0, true},
      {"a nearly full file system",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("small"));
         if (!root)
           return SaveTarget{{}, QStringLiteral("only root can mount a small file system")};
         small_fs.emplace(Path(QStringLiteral("small")), 256);
         if (!small_fs->mounted()) return SaveTarget{{}, small_fs->why_not()};
         const QString p = Path(QStringLiteral("small/dump.ldm"));
         // Written before the filler, so the file already owns its space and can be overwritten
         // when there is no room for a copy.
         EXPECT_TRUE(WriteBytes(p, Pattern(1000)));
         if (!small_fs->Fill(QStringLiteral("filler")))
           return SaveTarget{{}, QStringLiteral("cannot fill it")};
         return SaveTarget{p, {}};
       },
       true, 0, false, true},
      {"a file with a second link",
       [&] {
         // A replacement would take over only the name one.ldm and leave two.ldm with the old
         // bytes. Hence the same inode is required, and the second name is read back as well.
         const QString p = sub("linked", "one.ldm");
         EXPECT_TRUE(link(QFile::encodeName(p).constData(),
                          QFile::encodeName(Path(QStringLiteral("linked/two.ldm"))).constData()) ==
                     0);
         return SaveTarget{p, {}};
       },
       true, 0, false, true, Path(QStringLiteral("linked/two.ldm"))},
      {"a file of another user",
       [&] {
         const QString p = sub("foreign", "theirs.ldm");
         if (!root) return SaveTarget{{}, QStringLiteral("only root can give a file away")};
         // A replacement made by root would start out as root's file; the row asks for the same
         // inode, and the owner is compared too.
         chown_path(p, AsNobody::kUid, AsNobody::kGid);
         return SaveTarget{p, {}};
       },
       true, 0, false, true},
      {"a file of another group, readable by its group only",
       [&] {
         const QString p = sub("group", "shared.ldm");
         if (!root) return SaveTarget{{}, QStringLiteral("only root can choose any group")};
         // The inode may change here, but a replacement has to carry over both the group and the
         // mode 0640.
         chown_path(p, 0, AsNobody::kGid);
         chmod_path(p, 0640);
         return SaveTarget{p, {}};
       },
       true},
      {"a file with narrow permissions",
       [&] {
         const QString p = sub("narrow", "mine.ldm");
         // Catches a replacement created with wider default permissions.
         chmod_path(p, 0600);
         return SaveTarget{p, {}};
       },
       true},
  };
  SelectMode(0);
  // Fills the top row, so the first 12 bytes of the memory are 0xFF.
  for (int x = 1; x <= 96; ++x) DrawDot(doc, x, 1);
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Runs with the test's own rights, before the limit and the change of user below.
    const SaveTarget target = c.make();
    if (!target.skip.isEmpty()) {
      SkipRow(c.name, target.skip);
      continue;
    }
    const QString& path = target.path;
    const FileStatus before = StatusOf(path);
    // The first 1000 bytes are enough, as the large file has nothing but a hole behind them.
    // Directories and devices are not read.
    const QByteArray old_bytes = before.is_file ? ReadBytes(path).left(1000) : QByteArray();
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList entries_before =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    platform.messages.clear();
    doc.CurrentFile = path;
    {
      // Both objects end with this block. The checks below can then read files closed to nobody,
      // such as those with mode 0600, and write without a size limit.
      std::optional<FileSizeLimit> limit;
      if (c.size_limit) limit.emplace(c.size_limit);
      std::optional<AsNobody> nobody;
      if (c.as_nobody && root) {
        nobody.emplace();
        ASSERT_TRUE(nobody->ok()) << "cannot act as nobody";
      }
      SaveMemoryFile(doc);
    }
    const FileStatus after = StatusOf(path);
    if (c.saves) {
      EXPECT_TRUE(platform.messages.empty());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.read(kMemorySize), MemoryBytes());
      // Continues at byte 372, so this compares the 628 bytes that the save was not to touch.
      EXPECT_EQ(file.read(1000 - kMemorySize), old_bytes.mid(kMemorySize));
      if (!c.other_link.isEmpty()) {
        EXPECT_EQ(ReadBytes(c.other_link).left(kMemorySize), MemoryBytes());
      }
    } else {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, QStringLiteral("保存失败!"));
      EXPECT_EQ(platform.messages[0].icon, MessageIcon::kNone);
      // The message box names no cause, so the cause has to be found here.
      EXPECT_FALSE(doc.LastWriteError.isEmpty()) << "a reason for the command line";
      if (before.is_file) {
        EXPECT_EQ(ReadBytes(path).left(1000), old_bytes);
      }
    }
    EXPECT_EQ(after.exists, before.exists);
    EXPECT_EQ(after.is_file, before.is_file);
    EXPECT_EQ(after.is_dir, before.is_dir);
    if (before.is_file) {
      // Holds for successful saves too: the regular files in those rows have 1000 bytes, more than
      // the memory, so none has to grow.
      EXPECT_EQ(after.size, before.size);
      EXPECT_EQ(after.uid, before.uid);
      EXPECT_EQ(after.gid, before.gid);
      EXPECT_EQ(after.mode, before.mode);
      EXPECT_EQ(after.links, before.links);
      if (c.same_inode) {
        EXPECT_EQ(after.inode, before.inode);
      }
    }
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              entries_before)
        << "no temporary file left";
  }
  // Without write permission on the folder an ordinary user couldn't delete its file, and the
  // temporary folder would stay behind.
  chmod_path(Path(QStringLiteral("locked")), 0755);
}

// Starts the save loop on `path`, lets it save for `micros` after its first save, and kills it.
bool KillSaveLoop(const QString& path, int micros) {
  // The pipe tells when the program is ready: its standard output becomes the write end, and the
  // parent waits for one byte.
  int out[2];
  if (pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  QByteArray program(LUMIDOT_WRITE_LOOP_PATH);
  // argv needs writable, zero-terminated strings, which these two arrays own until the spawn is
  // done.
  QByteArray target = QFile::encodeName(path);
  char* argv[] = {program.data(), target.data(), nullptr};
  pid_t pid = -1;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end must go before the read. Otherwise a program that died
  // early would leave the read waiting instead of returning 0.
  close(out[1]);
  char ready = 0;
  const bool started = spawned && read(out[0], &ready, 1) == 1;
  close(out[0]);
  if (started) usleep(static_cast<useconds_t>(micros));
  if (spawned) {
    // SIGKILL can't be caught, so the program gets no chance to finish a write or remove its
    // temporary file.
    kill(pid, SIGKILL);
    int status = 0;
    // Repeated when a signal interrupts the wait. Once it returns, the program is gone and can't
    // change the file while the test reads it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  return started;
}

TEST_F(MemoryFileTest, AKillDuringASaveLeavesTheOldOrTheNewBytes) {
  struct KillCase {
    const char* name;
    bool second_link;  // written in place rather than replaced
  };
  const KillCase cases[] = {{"replaced whole", false}, {"written in place", true}};
  // The two values differ in every bit, so a head mixed from an old and a new save matches neither
  // image.
  const QByteArray images[] = {QByteArray(kMemorySize, '\xAA'), QByteArray(kMemorySize, '\x55')};
  const QByteArray tail = Pattern(1000).mid(kMemorySize);
  // A fixed seed repeats the same delays, from 0 to 3000 microseconds, from run to run.
  std::mt19937 rng(17);
  std::uniform_int_distribution<int> delay(0, 3000);
  for (const KillCase& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = Path(QString::fromUtf8(c.name));
    QDir().mkdir(folder);
    const QString path = folder + QStringLiteral("/dump.ram");
    ASSERT_TRUE(WriteBytes(path, images[0] + tail));
    QStringList names{QStringLiteral("dump.ram")};
    if (c.second_link) {
      // The second name makes replacing the file unsuitable, which leads the save down its
      // in-place path.
      ASSERT_EQ(link(QFile::encodeName(path).constData(),
                     QFile::encodeName(folder + QStringLiteral("/other.ram")).constData()),
                0);
      names.append(QStringLiteral("other.ram"));
    }
    int leftovers_seen = 0;
    // The file is not written afresh between kills, so each round starts from what the last one
    // left, temporary files included.
    for (int kill_number = 0; kill_number < 150; ++kill_number) {
      ASSERT_TRUE(KillSaveLoop(path, delay(rng)));
      const QByteArray bytes = ReadBytes(path);
      ASSERT_EQ(bytes.size(), 1000) << "after kill " << kill_number;
      ASSERT_TRUE(bytes.left(kMemorySize) == images[0] || bytes.left(kMemorySize) == images[1])
          << "after kill " << kill_number;
      ASSERT_EQ(bytes.mid(kMemorySize), tail);
      for (const QString& entry :
           QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (names.contains(entry)) continue;
        // An extra entry is accepted only if its name marks it as a temporary file of dump.ram; a
        // stray file of another kind ends the test.
        ASSERT_TRUE(IsTemporaryFor(entry, QStringLiteral("dump.ram"))) << qPrintable(entry);
        ++leftovers_seen;
      }
    }
    std::printf("%s: 150 kills, %d of them left a temporary file\n", c.name, leftovers_seen);
    // The next save of the same file takes away what a killed one left.
    doc.CurrentFile = path;
    SaveMemoryFile(doc);
    EXPECT_TRUE(platform.messages.empty());
    QStringList expected = names;
    // entryList returns names in sorted order, so the expected list is sorted to match.
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              expected);
  }
}

TEST_F(MemoryFileTest, SaveRemovesOnlyTheTemporaryFilesOfThatFile) {
  const QString path = Path(QStringLiteral("dump.ldm"));
  ASSERT_TRUE(WriteBytes(path, Pattern(kMemorySize)));
  // Read as a wildcard, a[1].ldm would match a1.ldm and not its own name. The two leftovers with
  // those names below tell the difference.
  ASSERT_TRUE(WriteBytes(Path(QStringLiteral("a[1].ldm")), Pattern(kMemorySize)));
  struct Leftover {
    const char* name;
    bool removed;
  };
  // A leftover belongs to a file if its name is a dot, the file's name, ".lumidot-" and exactly
  // six letters or digits. The rows that stay each break one part of this.
  const Leftover leftovers[] = {
      {".dump.ldm.lumidot-Ab12Cd", true},
      {".a[1].ldm.lumidot-Ab12Cd", true},  // brackets are no wildcards
      {".a1.ldm.lumidot-Ab12Cd", false},
      {".dump.ldm.lumidot-000000", true},
      {"dump.ldm.lumidot-Ab12Cd", false},    // not hidden
      {".dump.ldm.lumidot-Ab12C", false},    // one character short
      {".dump.ldm.lumidot-Ab12Cde", false},  // one too many
      {".dump.ldm.lumidot-Ab_2Cd", false},   // not a letter or digit
      {".other.ldm.lumidot-Ab12Cd", false},  // another file's
      {".dump.ldm.XXXXXX", false},
  };
  for (const Leftover& l : leftovers) {
    ASSERT_TRUE(WriteBytes(Path(QString::fromUtf8(l.name)), "left"));
  }
  // Both saves run before the check, so a leftover marked false has to survive the two of them.
  for (const char* saved : {"dump.ldm", "a[1].ldm"}) {
    doc.CurrentFile = Path(QString::fromUtf8(saved));
    SaveMemoryFile(doc);
  }
  EXPECT_TRUE(platform.messages.empty());
  for (const Leftover& l : leftovers) {
    EXPECT_EQ(QFile::exists(Path(QString::fromUtf8(l.name))), !l.removed) << l.name;
  }
}

TEST_F(MemoryFileTest, AFailedSaveAsKeepsTheNewName) {
  // The folder "gone" doesn't exist, so nothing can be created at this path.
  const QString gone = Path(QStringLiteral("gone/full"));
  platform.save_answers.push_back(gone);
  SaveMemoryFileAs(doc);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("保存失败!"));
  // The new name is kept although the write failed, so the next save tries this path again without
  // a dialog.
  EXPECT_EQ(doc.CurrentFile, gone);
  EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - full"));
  SaveMemoryFile(doc);
  EXPECT_EQ(platform.messages.size(), 2u) << "Ctrl+S writes to the kept name again";
  EXPECT_EQ(platform.save_requests.size(), 1u);
}

}  // namespace
