// SPDX-License-Identifier: GPL-3.0-or-later
// Every file a user can hand the program, through every way of opening it, and every kind
// of write target, through every command that writes: each refusal shows its message and
// leaves the program's state and every existing file as they were.
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <optional>

#include "document/dots.h"
#include "files/bitmap_export.h"
#include "files/file_test_support.h"
#include "files/file_writing.h"
#include "files/icon_files.h"
#include "files/key_files.h"
#include "files/memory_file.h"
#include "files/open_by_name.h"
#include "files/picture_files.h"
#include "files/picture_import.h"
#include "files/png_export.h"
#include "guide/checklist_pdf.h"
#include "keys/key_export.h"
#include "platform/native_path.h"
#include "support/private_device.h"
#include "support/skip_row.h"

namespace {

// A started-up editor with some work in it: dots in the frame, a current file, text in
// the output box and a picture waiting to be placed.
struct Desk {
  // Each state a refused command might disturb gets a value that is not the default, so that a
  // wrong reset shows up as a difference.
  Desk() : doc(settings, platform) {
    StartUp(doc);
    // Columns 65 to 95 in steps of 3, on rows 7 to 24: x = 65 goes to row 12, x = 80 to row 7 and
    // x = 77 to row 24.
    for (int x = 65; x <= 96; x += 3) DrawDotR(doc, x, 7 + (x % 20));
    doc.Refresh();
    doc.CurrentFile = QStringLiteral("/earlier/work.ldm");
    doc.controls.caption = QStringLiteral("Lumidot - work.ldm");
    doc.Text2.text = QStringLiteral("earlier output");
    QImage pending(4, 3, QImage::Format_RGB32);
    pending.fill(Qt::black);
    SetPendingPicture(doc, pending, 4, 3, 1000);
  }
  // The document is built from the settings and the platform, so both are declared before it: they
  // are constructed first and destroyed last.
  Settings settings;
  FakePlatform platform;
  Document doc;
};

// What a refused command must leave alone.
struct Snapshot {
  // A test takes one snapshot before the command, or from a second desk, and one after it, and
  // hands both to ExpectSame. A new field needs a comparison there.
  MemoryImage memory;
  QImage canvas;
  TextPage grid;
  QString text2;
  QString current_file;
  QString caption;
  bool placing;
  QImage pending;
  QString preview_tag;

  explicit Snapshot(const Document& d)
      : memory(d.ScreenMemory),
        canvas(d.Screen.Image()),
        grid(d.TextGrid),
        text2(d.Text2.text),
        current_file(d.CurrentFile),
        caption(d.controls.caption),
        placing(d.PlacingPicture),
        pending(d.PendingPicture),
        preview_tag(d.Command5Tag()) {}
};

// The two flags leave out what a command may rightly change: `with_text2` the output box,
// `with_file` the current file with its caption.
void ExpectSame(const Snapshot& a, const Snapshot& b, bool with_text2, bool with_file) {
  EXPECT_EQ(MemoryDiff(a.memory, b.memory), "");
  EXPECT_TRUE(a.canvas == b.canvas) << "canvas changed";
  EXPECT_TRUE(a.grid == b.grid);
  if (with_text2) {
    EXPECT_EQ(a.text2, b.text2);
  }
  if (with_file) {
    EXPECT_EQ(a.current_file, b.current_file);
    EXPECT_EQ(a.caption, b.caption);
  }
  EXPECT_EQ(a.placing, b.placing);
  EXPECT_TRUE(a.pending == b.pending) << "pending picture changed";
  EXPECT_EQ(a.preview_tag, b.preview_tag);
}

// For opening, the length decides and not the format: even a damaged picture of 372 bytes or more
// opens as a memory dump, while a shorter one is refused.
enum class Opens { kYes, kNo, kBySize };  // kBySize: when it holds at least 372 bytes

// One file and what is expected of it. `make` runs once, when its row comes up, and the same file
// then goes through all the ways of opening.
struct InputCase {
  const char* name;
  std::function<QString()> make;  // makes the file and gives the path the dialog returns
  Opens open;                     // through "打开(&O)"
  bool imports;                   // through "导入图片"
  // For rows that rest on permission bits, which do not keep root from reading.
  bool needs_non_root = false;
};

class BadInputTest : public FileTest {
 protected:
  QString Make(const char* name, const QByteArray& bytes) {
    const QString path = Path(QString::fromUtf8(name));
    EXPECT_TRUE(WriteBytes(path, bytes));
    return path;
  }
  QString MakePicture(const char* name, const char* format) {
    QImage image(20, 12, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Diagonal stripes, white where x + y is divisible by 3: (0, 0) and (3, 0) are white, (1,
        // 0) and (2, 0) black.
        image.setPixel(x, y, (x + y) % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
      }
    }
    const QString path = Path(QString::fromUtf8(name));
    // Qt reads GIF files but does not write them, so that format goes through the test's own
    // writer.
    const bool saved = QByteArray(format) == "GIF" ? test_pictures::WriteGif(path, image)
                                                   : image.save(path, format);
    EXPECT_TRUE(saved) << name;
    return path;
  }
  // A copy of picture `from` with `damage` applied to its bytes.
  QString Damaged(const char* name, const QString& from,
                  const std::function<void(QByteArray&)>& damage) {
    // Works on the bytes of a copy under a new name, so the good picture stays whole for later
    // rows.
    QByteArray bytes = ReadBytes(from);
    damage(bytes);
    return Make(name, bytes);
  }
  // Runs `open` on a fresh desk and checks the result against `expected_ok`.
  void Attempt(const char* how, const QString& path, bool expected_ok, const QString& message,
               const std::function<void(Desk&)>& open, bool is_import) {
    // On success there is no message and the new file or picture is in place. On refusal there is
    // one warning beginning with `message`, and the desk is as before. In both cases the file
    // itself must be untouched.
    SCOPED_TRACE(how);
    Desk desk;
    const Snapshot before(desk.doc);
    const QFileInfo info_before(path);
    // Contents are kept only for regular files below 1 MiB. The 4 GiB dump is compared by size
    // alone, and a folder has no bytes to read.
    const QByteArray bytes_before =
        info_before.isFile() && info_before.size() < 1 << 20 ? ReadBytes(path) : QByteArray();
    open(desk);
    if (expected_ok) {
      EXPECT_TRUE(desk.platform.messages.empty());
      if (is_import) {
        EXPECT_TRUE(desk.doc.PlacingPicture);
        // The desk starts with a picture already pending, so it is the replaced image that proves
        // the import worked.
        EXPECT_FALSE(desk.doc.PendingPicture == before.pending);
      } else {
        EXPECT_EQ(desk.doc.CurrentFile, path);
      }
    } else {
      // An assertion and not an expectation, since the lines below read messages[0].
      ASSERT_EQ(desk.platform.messages.size(), 1u);
      // "打开失败!" has the reason on a line of its own below it.
      const QStringList lines = desk.platform.messages[0].text.split(QLatin1Char('\n'));
      EXPECT_EQ(lines[0], message);
      // An import error is a single line; "打开失败!" must come with exactly one further line.
      EXPECT_EQ(lines.size(), message == QStringLiteral("打开失败!") ? 2 : 1);
      EXPECT_EQ(desk.platform.messages[0].icon, MessageIcon::kWarning);
      ExpectSame(Snapshot(desk.doc), before, true, true);
    }
    const QFileInfo info_after(path);
    EXPECT_EQ(info_after.exists(), info_before.exists());
    EXPECT_EQ(info_after.size(), info_before.size());
    if (!bytes_before.isEmpty()) {
      EXPECT_EQ(ReadBytes(path), bytes_before);
    }
  }
};

// Writes a BMP info header's width and height, whatever the pixel data holds.
void ClaimBmpSize(QByteArray& bmp, uint32_t width, uint32_t height) {
  // Both fields are four bytes, lowest byte first: width from byte 18, height from byte 22.
  // 0x7F000000 becomes 0, 0, 0, 0x7F.
  for (int i = 0; i < 4; ++i) {
    bmp[18 + i] = static_cast<char>(width >> (8 * i));
    bmp[22 + i] = static_cast<char>(height >> (8 * i));
  }
}

TEST_F(BadInputTest, EveryFileThroughEveryWayOfOpeningIt) {
  // The good pictures are made before the table, because many rows cut or damage copies of them.
  const QString png = MakePicture("good.png", "PNG");
  const QString bmp = MakePicture("good.bmp", "BMP");
  const QString gif = MakePicture("good.gif", "GIF");
  const QString jpg = MakePicture("good.jpg", "JPG");
  const QString ico = MakePicture("good.ico", "ICO");
  // Two entries with the same PNG, so that one row can spoil the second entry while the first
  // still loads.
  const QByteArray png_icon =
      test_pictures::IconFile({{20, 12, ReadBytes(png)}, {20, 12, ReadBytes(png)}});
  const QByteArray pattern = Pattern(1000);
  // Put together as bytes because the name is not valid UTF-8 and would not survive an ordinary
  // conversion to text.
  const QByteArray raw_name = QFile::encodeName(dir.path()) + "/\xB7\xA2\xCB\xCD.ldm";  // GBK

  const InputCase cases[] = {
      {"missing", [&] { return Path(QStringLiteral("gone.ldm")); }, Opens::kNo, false},
      {"a folder",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("folder.ldm"));
         return Path(QStringLiteral("folder.ldm"));
       },
       Opens::kNo, false},
      {"no read permission",
       [&] {
         const QString p = Make("locked.ldm", pattern.left(kMemorySize));
         // Leaves write permission only: the file exists and has the right size, but reading it is
         // denied.
         QFile::setPermissions(p, QFileDevice::WriteOwner);
         return p;
       },
       Opens::kNo, false, true},
      {"a file the kernel refuses to read", [] { return QStringLiteral("/proc/self/mem"); },
       Opens::kNo, false},
      {"0 bytes", [&] { return Make("empty.ldm", {}); }, Opens::kNo, false},
      {"371 bytes", [&] { return Make("short.ldm", pattern.left(371)); }, Opens::kNo, false},
      {"372 bytes", [&] { return Make("exact.ldm", pattern.left(kMemorySize)); }, Opens::kYes,
       false},
      {"1000 bytes", [&] { return Make("dump.ram", pattern); }, Opens::kYes, false},
      {"a sparse 4 GiB dump",
       [&] {
         const QString p = Make("huge.dmp", pattern.left(kMemorySize));
         // Growing the file leaves a hole and takes up hardly any disk space. Only the first 372
         // bytes matter, and a reader that went through all 4 GiB would run into the time limit
         // below.
         EXPECT_TRUE(QFile::resize(p, qint64{4} << 30));
         return p;
       },
       Opens::kYes, false},
      {"a Chinese name", [&] { return Make("计算器 显存.ldm", pattern.left(kMemorySize)); },
       Opens::kYes, false},
      {"a name that is not UTF-8",
       [&] {
         // Made with fopen because it takes the raw bytes of the name as they are.
         FILE* f = std::fopen(raw_name.constData(), "wb");
         EXPECT_TRUE(f);
         if (f) {
           std::fwrite(pattern.constData(), 1, kMemorySize, f);
           std::fclose(f);
         }
         return PathFromNative(raw_name);  // its bytes kept, as the window carries it
       },
       Opens::kYes, false},
      {"PNG", [&] { return png; }, Opens::kBySize, true},
      {"BMP", [&] { return bmp; }, Opens::kBySize, true},
      {"GIF", [&] { return gif; }, Opens::kBySize, true},
      {"JPEG", [&] { return jpg; }, Opens::kBySize, true},
      {"ICO", [&] { return ico; }, Opens::kBySize, true},
      {"ICO holding PNG pictures", [&] { return Make("png.ico", png_icon); }, Opens::kBySize, true},
      {"PNG with a broken header checksum",
       [&] { return Damaged("crc.png", png, [](QByteArray& b) { b[29] = ~b[29]; }); },
       Opens::kBySize, false},
      {"BMP with 7 bits a pixel",
       [&] { return Damaged("bits.bmp", bmp, [](QByteArray& b) { b[28] = 7; }); }, Opens::kBySize,
       false},
      {"BMP claiming 2^31 x 2^31 pixels",
       [&] {
         return Damaged("vast.bmp", bmp, [](QByteArray& b) {
           // At 32 bits a pixel this claims about 1.8e19 bytes, more than a signed 64-bit number
           // holds, so a size computed without care would overflow.
           ClaimBmpSize(b, 0x7F000000, 0x7F000000);
           b[28] = 32;
         });
       },
       Opens::kBySize, false},
      {"run-length BMP claiming 2^31 x 2^31 pixels",
       [&] {
         // Starts from a valid run-length file and then changes the size fields alone. Run-length
         // data can describe many pixels in few bytes, so a short file does not by itself disprove
         // a large claim.
         const QString rle = Path(QStringLiteral("small-rle.bmp"));
         EXPECT_TRUE(test_pictures::WriteLargeRle8Bmp(rle, 400, 2, QRect(0, 0, 1, 1)));
         return Damaged("vast-rle.bmp", rle,
                        [](QByteArray& b) { ClaimBmpSize(b, 0x7FFFFFFF, 0x7FFFFFFF); });
       },
       Opens::kBySize, false},
      {"GIF with an impossible code size",
       [&] {
         return Damaged("lzw.gif", gif, [](QByteArray& b) {
           // 13 bytes of header and screen descriptor, 768 of colour table (256 x 3) and 8 of
           // extension come first, so the image descriptor begins at byte 789. If the writer's
           // layout changes, this assertion fails before a wrong byte is damaged.
           ASSERT_EQ(b[13 + 768 + 8], '\x2C');  // the image descriptor after the extension
           // The descriptor is 10 bytes long and the code size follows it. GIF codes have at most
           // 12 bits, so 13 cannot be decoded.
           b[13 + 768 + 8 + 10] = 13;
         });
       },
       Opens::kBySize, false},
      {"JPEG of size 0 x 0",
       [&] {
         return Damaged("empty.jpg", jpg, [](QByteArray& b) {
           // The frame header. After the marker (2 bytes), the length (2) and the precision (1)
           // come height and width at offsets 5 to 8, which are set to zero.
           const qsizetype sof = b.indexOf("\xFF\xC0");
           ASSERT_GT(sof, 0);
           for (int i = 5; i < 9; ++i) b[sof + i] = 0;
         });
       },
       Opens::kBySize, false},
      {"ICO whose picture lies past the end",
       [&] {
         return Damaged("far.ico", ico, [](QByteArray& b) {
           // The directory entry follows the 6-byte header and holds the picture's offset at its
           // byte 12, so at byte 18 of the file, lowest byte first.
           b[18] = 0;
           b[19] = 0;
           b[20] = 0x10;  // offset 1 MiB
         });
       },
       Opens::kBySize, false},
      {"ICO whose second picture lies past the end",
       [&] {
         QByteArray b = png_icon;
         // 6 bytes of header, 16 for the first entry, 12 to the offset field and 2 to its third
         // byte: byte 36, where 0x10 stands for 0x100000.
         b[6 + 16 + 12 + 2] = 0x10;  // offset 1 MiB; only the first picture is read
         return Make("far2.ico", b);
       },
       Opens::kBySize, true},
      {"PNG cut in its header", [&] { return Make("cut.png", ReadBytes(png).left(40)); },
       Opens::kNo, false},
      {"BMP cut in its header", [&] { return Make("cut.bmp", ReadBytes(bmp).left(30)); },
       Opens::kNo, false},
      {"GIF cut in its colour table", [&] { return Make("cut.gif", ReadBytes(gif).left(20)); },
       Opens::kNo, false},
      {"JPEG cut before its scan", [&] { return Make("cut.jpg", ReadBytes(jpg).left(100)); },
       Opens::kNo, false},
      {"ICO cut in its directory", [&] { return Make("cut.ico", ReadBytes(ico).left(10)); },
       Opens::kNo, false},
      {"PNG cut in its pixel data",
       [&] {
         const QByteArray b = ReadBytes(png);
         // Keeps the chunk name (4 bytes) and 8 bytes of its data. The header is whole, so the
         // size can be read and only decoding the pixels fails.
         return Make("half.png", b.left(b.indexOf("IDAT") + 12));
       },
       Opens::kNo, false},
      {"BMP cut in its pixel rows",
       [&] {
         const QByteArray b = ReadBytes(bmp);
         // The header survives and promises rows that are no longer there. The import must refuse
         // the file and not offer a picture with part of its rows.
         return Make("half.bmp", b.left(b.size() / 2));
       },
       Opens::kBySize, false},
      {"GIF cut in its image data",
       [&] {
         const QByteArray b = ReadBytes(gif);
         // Only the last third is cut off, so header and colour table are complete and the fault
         // shows up in the image data alone.
         return Make("half.gif", b.left(b.size() - b.size() / 3));
       },
       Opens::kBySize, false},
      {"JPEG cut in its scan",
       [&] {
         const QByteArray b = ReadBytes(jpg);
         // Keeps everything up to the start-of-scan marker and half of what follows it.
         return Make("half.jpg",
                     b.left(b.indexOf("\xFF\xDA") + (b.size() - b.indexOf("\xFF\xDA")) / 2));
       },
       Opens::kBySize, false},
      {"JPEG cut in its scan and closed with an end marker",
       [&] {
         const QByteArray b = ReadBytes(jpg);
         // The same cut, but the file ends with a proper end marker. Looking at the last two bytes
         // is therefore not enough to notice the missing data.
         const qsizetype sos = b.indexOf("\xFF\xDA");
         return Make("closed.jpg", b.left(sos + (b.size() - sos) / 2) + "\xFF\xD9");
       },
       Opens::kBySize, false},
      {"JPEG with stray bytes between its markers",
       [&] {
         return Damaged("stray.jpg", jpg, [](QByteArray& b) {
           const qsizetype sos = b.indexOf("\xFF\xDA");
           ASSERT_GT(sos, 0);
           // Three zero bytes in front of the scan marker. The picture itself is complete, so the
           // import has to accept it: checks for cut files must not be so strict that they refuse
           // this one.
           b.insert(sos, QByteArray(3, '\0'));
         });
       },
       Opens::kBySize, true},
      {"ICO cut in its picture",
       [&] {
         const QByteArray b = ReadBytes(ico);
         // The directory at the start stays as it was and now describes a picture longer than the
         // file.
         return Make("half.ico", b.left(b.size() - b.size() / 3));
       },
       Opens::kBySize, false},
      {"a text file renamed .png",
       [&] { return Make("notes.png", "Shopping: milk, eggs, a calculator.\n"); }, Opens::kNo,
       false},
  };
  for (const InputCase& c : cases) {
    if (c.needs_non_root && IsRoot()) continue;  // root reads any file
    SCOPED_TRACE(c.name);
    const QString path = c.make();
    // The size is taken from the file just made, so the expectation follows the encoder: a picture
    // that happens to come out below 372 bytes is expected to be refused.
    const bool opens = c.open == Opens::kYes ||
                       (c.open == Opens::kBySize && QFileInfo(path).size() >= kMemorySize);
    // The limit covers opening as a memory file only; the import and the opening by name below are
    // not timed.
    QElapsedTimer timer;
    timer.start();
    Attempt(
        "open", path, opens, QStringLiteral("打开失败!"),
        [&](Desk& d) {
          d.platform.open_answers.push_back(path);
          OpenMemoryFile(d.doc);
        },
        false);
    EXPECT_LT(timer.elapsed(), 2000);
    Attempt(
        "import", path, c.imports, QStringLiteral("图片载入错误"),
        [&](Desk& d) {
          d.platform.open_answers.push_back(path);
          ImportPicture(d.doc);
        },
        true);
    // Opening by name picks the command from the kind of file, so the expected result and message
    // are those of the import for a picture and of the memory file otherwise.
    const bool as_picture = KindOfFile(path) == FileKind::kPicture;
    Attempt(
        "by name", path, as_picture ? c.imports : opens,
        as_picture ? QStringLiteral("图片载入错误") : QStringLiteral("打开失败!"),
        [&](Desk& d) { OpenFileByName(d.doc, path); }, as_picture);
  }
  std::remove(raw_name.constData());  // Qt cannot name it to clean up
}

// One command that writes. The flags tell which parts of the document may differ from those of a
// successful run, and `icon` is the one on its failure message.
struct WriteCommand {
  const char* name;
  std::function<void(Desk&, const QString&)> run;
  bool keeps_text2;  // the text export empties the box only after a successful write
  bool names_file;   // Save writes to the current file, Save As makes it so before writing
  MessageIcon icon = MessageIcon::kNone;
};

// One place where writing has to fail. `make` runs once for each target, and all the commands then
// write to the same path.
struct WriteTarget {
  const char* name;
  std::function<QString()> make;  // gives the path the dialog (or Ctrl+S) writes to
  rlim_t size_limit;              // 0: none
  bool as_nobody = false;         // run as the unprivileged user when the test runs as root
};

// The kind is worked out from the mode value alone, so disks and sockets can be covered without
// making any. Regular files may be replaced, character devices and pipes are written as streams,
// the rest is refused.
TEST(WriteTargetKindTest, OnlyRegularFilesAreReplacedAndDisksNeverWritten) {
  const struct {
    mode_t mode;
    TargetKind kind;
  } rows[] = {
      {S_IFREG | 0644, TargetKind::kRegular}, {S_IFCHR | 0666, TargetKind::kStream},
      {S_IFIFO | 0600, TargetKind::kStream},  {S_IFBLK | 0660, TargetKind::kRefused},
      {S_IFDIR | 0755, TargetKind::kRefused}, {S_IFSOCK | 0755, TargetKind::kRefused},
      {S_IFLNK | 0777, TargetKind::kRefused},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(TargetKindOf(row.mode), row.kind) << std::oct << row.mode;
  }
}

TEST_F(BadInputTest, EveryWriteTargetThroughEveryCommandThatWrites) {
  const WriteCommand commands[] = {
      {"save",
       [](Desk& d, const QString& p) {
         // Save asks for no name, so the target is put in as the current file; the other commands
         // get it as the answer to their dialog.
         d.doc.CurrentFile = p;
         SaveMemoryFile(d.doc);
       },
       true, true},
      {"save as",
       [](Desk& d, const QString& p) {
         d.platform.save_answers.push_back(p);
         SaveMemoryFileAs(d.doc);
       },
       true, true},
      {"text export",
       [](Desk& d, const QString& p) {
         d.platform.save_answers.push_back(p);
         // A working export empties the output box and a failed one must not, so the box cannot be
         // compared with the reference run and is checked separately.
         ExportKeysText(d.doc);
       },
       false, false},
      {"key-font export",
       [](Desk& d, const QString& p) {
         d.platform.save_answers.push_back(p);
         ExportKeysFont(d.doc);
       },
       true, false},
      {"bitmap export",
       [](Desk& d, const QString& p) {
         d.platform.save_answers.push_back(p);
         ExportBitmap(d.doc);
       },
       true, false},
      {"PNG export",
       [](Desk& d, const QString& p) {
         d.platform.save_answers.push_back(p);
         ExportPng(d.doc);
       },
       true, false},
      {"checklist",
       [](Desk& d, const QString& p) {
         d.platform.save_answers.push_back(p);
         PrintChecklist(d.doc);
       },
       true, false, MessageIcon::kWarning},
  };
  // Serves twice: as the target of the disk-full rows, and as a bystander that has to keep its
  // 5000 bytes through every other row.
  const QString old_file = Path(QStringLiteral("old.out"));
  const QByteArray old_bytes = Pattern(5000);
  const QString locked = Path(QStringLiteral("locked"));
  const WriteTarget targets[] = {
      {"a folder that cannot be written",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("locked"));
         // A temporary folder is open to its owner only. Without these rights the unprivileged
         // user could not reach the folder inside, and the row would fail for the wrong reason.
         QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
         // Reading and entering stay allowed and writing is taken away, so what fails is making
         // the new file.
         QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
         return locked + QStringLiteral("/new.out");
       },
       0, true},
      {"a folder nobody may write, not even root",
       [] { return QStringLiteral("/proc/lumidot-new.out"); }, 0},
      {"a full device",
       [&] { return MakePrivateDevice(dir.path(), CharDevice::kFull, QStringLiteral("full")); }, 0},
      {"a full disk over an existing file", [&] { return old_file; }, 200},
      {"a full disk over a file with a second link",
       [&] {
         // A second name for the same file. The failed write must leave the data behind both names
         // alone, and the two names must still be there afterwards.
         EXPECT_EQ(link(QFile::encodeName(old_file).constData(),
                        QFile::encodeName(Path(QStringLiteral("second.out"))).constData()),
                   0);
         return old_file;
       },
       200},
      {"a file this user may not write, in a folder it may",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("open"));
         const QString p = Path(QStringLiteral("open/readonly.out"));
         EXPECT_TRUE(WriteBytes(p, old_bytes));
         // All rights for everyone on the folder. A new file could thus be made there and renamed
         // over the read-only one, which is why the file's own permissions have to be respected.
         QFile::setPermissions(Path(QStringLiteral("open")), QFileDevice::Permissions(0x7777));
         QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::ReadOther |
                                               QFileDevice::ExeOther);
         QFile::setPermissions(
             p, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
         return p;
       },
       0, true},
      {"a pipe that nobody reads",
       [&] {
         const QString p = Path(QStringLiteral("pipe.out"));
         // Opening a pipe for writing normally waits until somebody reads it, so a command that
         // opened it that way would hang here and never show its message.
         EXPECT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0);
         return p;
       },
       0},
      {"a plain file where a folder should be",
       [&] {
         // Creating the target fails because one part of its path is a file and cannot be entered.
         EXPECT_TRUE(WriteBytes(Path(QStringLiteral("plain")), "x"));
         return Path(QStringLiteral("plain/new.out"));
       },
       0},
      {"a path whose folder vanished",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("vanishing"));
         const QString p = Path(QStringLiteral("vanishing/new.out"));
         QDir(dir.path()).rmdir(QStringLiteral("vanishing"));  // after the dialog closed
         return p;
       },
       0},
      {"a folder where the file should be",
       [&] {
         QDir(dir.path()).mkdir(QStringLiteral("folder.out"));
         return Path(QStringLiteral("folder.out"));
       },
       0},
  };
  // Written before the first target is made, since rows use the file and the loop compares it
  // after each command.
  ASSERT_TRUE(WriteBytes(old_file, old_bytes));
  for (const WriteTarget& t : targets) {
    const QString path = t.make();
    // An empty path means that the device could not be made; the row is reported as skipped, not
    // passed.
    if (path.isEmpty()) {
      SkipRow(t.name, QStringLiteral("only root can make a device node"));
      continue;
    }
    // Read once before the commands. Since the comparison comes after each one, damage is blamed
    // on the command that did it.
    const bool was_file = QFileInfo(path).isFile();
    const QByteArray target_bytes = was_file ? ReadBytes(path) : QByteArray();
    for (const WriteCommand& c : commands) {
      SCOPED_TRACE(std::string(t.name) + ", " + c.name);
      // What the command leaves when the write works.
      Desk reference;
      c.run(reference, Path(QStringLiteral("fine.out")));
      ASSERT_TRUE(reference.platform.messages.empty());
      // Removed before the folder is listed, or the reference file would appear among the entries.
      QFile::remove(Path(QStringLiteral("fine.out")));

      Desk desk;
      const QStringList entries = Entries();
      {
        // The size limit and the change of user last only for this block. Both have to be over
        // before the checks, which read files that the unprivileged user may not reach.
        std::optional<FileSizeLimit> limit;
        if (t.size_limit) limit.emplace(t.size_limit);
        std::optional<AsNobody> nobody;  // root writes into any folder
        // An ordinary user is already stopped by the permissions, so the switch is needed only
        // when the test runs as root.
        if (t.as_nobody && IsRoot()) {
          nobody.emplace();
          ASSERT_TRUE(nobody->ok()) << "cannot act as nobody";
        }
        c.run(desk, path);
      }
      ASSERT_EQ(desk.platform.messages.size(), 1u);
      EXPECT_EQ(desk.platform.messages[0].text, QStringLiteral("保存失败!"));
      EXPECT_EQ(desk.platform.messages[0].icon, c.icon);
      EXPECT_EQ(desk.platform.messages[0].title, QStringLiteral("Lumidot"));
      // For the two saves the names differ by design, fine.out in one run and the target in the
      // other, so file and caption are left out here.
      ExpectSame(Snapshot(desk.doc), Snapshot(reference.doc), c.keeps_text2, !c.names_file);
      if (!c.keeps_text2) {
        EXPECT_FALSE(desk.doc.Text2.text.isEmpty()) << "the list stays";
      }
      if (c.names_file) {
        // Even when the write fails, the chosen path stays the current file, so the next save goes
        // there again.
        EXPECT_EQ(desk.doc.CurrentFile, path);
      }
      EXPECT_EQ(ReadBytes(old_file), old_bytes);
      if (was_file) {
        EXPECT_EQ(ReadBytes(path), target_bytes);
      }
      // Also catches a temporary file that a command made beside its target and did not clear away
      // after the failure.
      EXPECT_EQ(Entries(), entries) << "nothing left behind";
      // A target that did not exist must not be left as an empty or partly written file, and an
      // existing one must not be gone.
      EXPECT_EQ(QFileInfo(path).isFile(), was_file) << "no file made";
    }
  }
  // Gives the owner full rights again before the fixture clears the temporary folder.
  QFile::setPermissions(locked,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace
