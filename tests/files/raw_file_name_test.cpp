// SPDX-License-Identifier: GPL-3.0-or-later
// Files whose names are not UTF-8 (here byte 0xFF): opened, saved, imported and autosaved
// by their own bytes, never through the decoded name, which names another file (or none).
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>

#include "document/autosave.h"
#include "document/dots.h"
#include "document/edit_history.h"
#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "files/memory_file.h"
#include "files/picture_import.h"
#include "platform/native_path.h"
#include "support/document_fixture.h"
#include "support/raw_name_dir.h"

namespace {

// Each test gets a fresh document and a fresh directory, because the test framework builds a new
// fixture object per test. Files are written and read back by their byte names, so the checks
// don't rely on the path conversion they are testing.
class RawFileNameTest : public DocumentTest {
 protected:
  RawFileNameTest() { SelectModeButton(doc, ButtonOfMode(0)); }
  static QByteArray Filled(char byte) { return QByteArray(kMemorySize, byte); }
  // Returns a deep copy, so a result taken before an edit would not change with the document.
  QByteArray MemoryBytes() const {
    return QByteArray(reinterpret_cast<const char*>(doc.ScreenMemory.data()), kMemorySize);
  }
  RawNameDir dir;
};

// Both names decode to the same text, so only the contents tell the files apart: zeros in the real
// one, 0x55 in the other.
TEST_F(RawFileNameTest, OpenAndSaveUseTheFileOfThatName) {
  const QByteArray raw = dir.Write("a\xFF.ldm", Filled(0));
  // The name Qt decodes it to, U+FFFD in the byte's place, is another file.
  const QByteArray decoy = dir.Write("a\xEF\xBF\xBD.ldm", Filled('\x55'));
  ASSERT_FALSE(raw.isEmpty());
  ASSERT_FALSE(decoy.isEmpty());

  ASSERT_TRUE(OpenMemoryFileAt(doc, PathFromNative(raw)));
  EXPECT_EQ(MemoryBytes(), Filled(0));
  // CurrentFile is a QString yet must give back the exact byte 0xFF, since the save below has no
  // other source for the name; the caption shows U+FFFD instead.
  EXPECT_EQ(NativePath(doc.CurrentFile), raw);
  EXPECT_EQ(doc.controls.caption, QStringLiteral("Lumidot - a\uFFFD.ldm"));

  DrawDot(doc, 1, 1);
  DrawDot(doc, 3, 1);
  ASSERT_TRUE(SaveMemoryFile(doc));
  EXPECT_TRUE(platform.messages.empty());
  QByteArray expected = Filled(0);
  // Dots 1 and 3 of the first row are bits 0x80 and 0x20 of byte 0: 10100000 = 0xA0.
  expected[0] = '\xA0';
  EXPECT_EQ(RawNameDir::Read(raw), expected);
  EXPECT_EQ(RawNameDir::Read(decoy), Filled('\x55'));
  EXPECT_EQ(dir.Entries(), (QList<QByteArray>{"a\xEF\xBF\xBD.ldm", "a\xFF.ldm"}));
}

// The answer here is plain decoded text, not a PathFromNative result, and no file has that literal
// name, so opening must find the listed file it stands for.
TEST_F(RawFileNameTest, TheDialogsDecodedNameOpensTheFileItListed) {
  const QByteArray raw = dir.Write("b\xFF.ldm", Filled('\x0F'));
  platform.open_answers.push_back(dir.Path() + QStringLiteral("/b\uFFFD.ldm"));
  ASSERT_TRUE(OpenMemoryFile(doc));
  EXPECT_EQ(NativePath(doc.CurrentFile), raw);
  EXPECT_NE(MemoryBytes(), Filled(0));
}

TEST_F(RawFileNameTest, SaveThroughALinkWithSuchANameKeepsTheLinkAndClearsLeftovers) {
  const QByteArray target = dir.Write("t\xFF.ldm", Filled(0));
  const QByteArray link = dir.Native() + "/l\xFE.ldm";
  // The link text is relative and resolves from the link's own directory, whatever the working
  // directory is.
  ASSERT_EQ(::symlink("t\xFF.ldm", link.constData()), 0);
  // What a killed earlier save of the target left, and a file of another name.
  ASSERT_FALSE(dir.Write(".t\xFF.ldm.lumidot-Ab12Cd", "left").isEmpty());
  ASSERT_FALSE(dir.Write(".t.ldm.lumidot-Ab12Cd", "kept").isEmpty());

  ASSERT_TRUE(OpenMemoryFileAt(doc, PathFromNative(link)));
  DrawDot(doc, 8, 1);
  ASSERT_TRUE(SaveMemoryFile(doc));
  QByteArray expected = Filled(0);
  // Dot 8 is the lowest bit of byte 0.
  expected[0] = '\x01';
  EXPECT_EQ(RawNameDir::Read(target), expected);
  struct stat st {};
  // lstat describes the link itself; stat would follow it, and S_ISLNK could then never hold.
  ASSERT_EQ(::lstat(link.constData(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  // The leftover carrying the target's name is gone, while the one whose name merely lacks the
  // 0xFF byte stays.
  EXPECT_EQ(dir.Entries(), (QList<QByteArray>{".t.ldm.lumidot-Ab12Cd", "l\xFE.ldm", "t\xFF.ldm"}));
}

TEST_F(RawFileNameTest, APictureWithSuchANameImports) {
  QImage picture(3, 1, QImage::Format_RGB32);
  picture.setPixel(0, 0, qRgb(0, 0, 0));
  picture.setPixel(1, 0, qRgb(255, 255, 255));
  picture.setPixel(2, 0, qRgb(0, 0, 0));
  // Encoding into memory leaves the file itself to be created under its raw byte name.
  QBuffer png;
  ASSERT_TRUE(png.open(QIODevice::WriteOnly));
  ASSERT_TRUE(picture.save(&png, "PNG"));
  const QByteArray path = dir.Write("p\xFF.png", png.data());
  // With the memory cleared, the final 0xA0 comes from the picture alone: black, white, black
  // gives 101, then five empty dots.
  doc.ScreenMemory.fill(0);
  platform.open_answers.push_back(PathFromNative(path));
  ImportPicture(doc);
  ASSERT_TRUE(doc.PlacingPicture);
  EXPECT_EQ(doc.PicWidth, 3);
  // A release over dot (1, 1), long enough after the file was chosen.
  platform.tick = doc.PickTime + 1000;
  ScreenMouseUp(doc, kLeftButton, 2.0, 2.0);
  EXPECT_EQ(doc.ScreenMemory[0], 0xA0);
}

TEST_F(RawFileNameTest, TheAutosaveKeepsTheCurrentFilesBytes) {
  const QString current = PathFromNative("/home/u/a\xFF.ldm");
  const QByteArray bytes = EncodeAutosave({CaptureEdit(doc), current});
  // The path ends the encoded data byte for byte; a decoded name would have put EF BF BD in place
  // of FF.
  EXPECT_TRUE(bytes.endsWith("/home/u/a\xFF.ldm"));
  const std::optional<AutosaveContent> back = DecodeAutosave(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(NativePath(back->current_file), QByteArray("/home/u/a\xFF.ldm"));
}

}  // namespace
