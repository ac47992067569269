// SPDX-License-Identifier: GPL-3.0-or-later
// Copy and the two key exports: the save dialog, the exact file bytes, replacing a longer
// file, cancelling, and the preview state. Failed writes are in the files tests' table of
// write targets.
#include "keys/key_export.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>

#include "editing/editing.h"
#include "editing/modes.h"
#include "files/key_files.h"
#include "keys/key_session.h"

namespace {

// FF FE and `text` as UTF-16LE, made by Qt's own encoder.
QByteArray Utf16File(const QString& text) {
  // The encoder is created anew for each call because it keeps state: the byte order mark is
  // written once, at the start of its output.
  QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
  return encoder.encode(text);
}

// The line break follows every item, the last one included, which is the form the exports write.
QString Lines(const QStringList& lines) {
  QString text;
  for (const QString& l : lines) text += l + QStringLiteral("\r\n");
  return text;
}

// Gives 52 + 3 + 45 = 100 items, with the control items at indexes 52 to 54. These stand for
// memory bytes 180 to 182, as item 0 is byte 128.
QStringList Block(const QString& item, const QStringList& ctrl) {
  return Repeat(item, 52) + ctrl + Repeat(item, 45);
}

const QStringList kCtrlNames{QStringLiteral("log("), QStringLiteral("\u221A("),
                             QStringLiteral("log(")};
// The typed keys for the same three control characters, in the same order as kCtrlNames.
const QStringList kCtrlKeys{QStringLiteral("g"), QStringLiteral("s"), QStringLiteral("g")};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  // The marker text makes a file that was not written differ from one that was written empty.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed ASSERT leaves this helper but not the calling test. The file is closed, and so
  // flushed, when f goes out of scope.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class KeyExportTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
  // Queues the reply to a later save dialog. Each export that asks for a path needs its own answer
  // queued beforehand.
  void Answer(const QString& path) { s_.platform.save_answers.push_back(path); }

  QTemporaryDir dir_;
  KeySession s_;
};

// The size follows from the items: 97 of "0" plus line break are 291 units, two of "log(" are 12
// and the root is 4. That makes 307 units or 614 bytes, plus 2 for the byte order mark.
TEST_F(KeyExportTest, TextExportOfTheEmptyPictureIs616Bytes) {
  Answer(Path("keys.txt"));
  s_.platform.documents_folder = QFileInfo(Path("keys.txt")).absolutePath();
  ExportKeysText(s_.doc);
  const QByteArray bytes = ReadAll(Path("keys.txt"));
  EXPECT_EQ(bytes.size(), 616);
  EXPECT_EQ(bytes, Utf16File(Lines(Block(QStringLiteral("0"), kCtrlNames))));
  // The explicit length is needed because the expected bytes contain zeros, at which a plain C
  // string would end.
  EXPECT_EQ(bytes.left(8), QByteArray("\xFF\xFE\x30\x00\x0D\x00\x0A\x00", 8));
  EXPECT_TRUE(s_.doc.Text2.text.isEmpty());
  EXPECT_FALSE(s_.doc.Previewing());
  EXPECT_TRUE(s_.doc.controls.canvas_enabled);
  EXPECT_TRUE(s_.platform.messages.empty());

  // ASSERT rather than EXPECT, because the next line indexes the list.
  ASSERT_EQ(s_.platform.save_requests.size(), 1u);
  const FileDialogRequest& r = s_.platform.save_requests[0];
  EXPECT_EQ(r.title, QStringLiteral("保存文件..."));
  EXPECT_EQ(r.filters, QStringList{QStringLiteral("文本文件 (*.txt)")});
  EXPECT_EQ(r.folder, QFileInfo(Path("keys.txt")).absolutePath()) << "the documents folder";
  EXPECT_EQ(r.default_suffix, QStringLiteral("txt"));
  EXPECT_TRUE(r.confirm_overwrite);
}

TEST_F(KeyExportTest, TextExportWithCommaSeparatorHasNoLineBreak) {
  s_.settings.KeySeparator = QStringLiteral(", ");
  Answer(Path("keys.txt"));
  ExportKeysText(s_.doc);
  const QByteArray bytes = ReadAll(Path("keys.txt"));
  EXPECT_FALSE(bytes.contains(QByteArray("\x0A\x00", 2)) ||
               bytes.contains(QByteArray("\x0D\x00", 2)));
  // This is ", " in UTF-16LE, so the separator also follows the last item. As it is two characters
  // long like the line break, the file has 616 bytes again.
  EXPECT_TRUE(bytes.endsWith(QByteArray(",\0 \0", 4)));
  // "0, " 97 times, "log(, " twice, "√(, " once.
  EXPECT_EQ(bytes.size(), 2 + 2 * (97 * 3 + 2 * 6 + 4));
}

// With one-character keys all 100 lines take 3 units: 300 units are 600 bytes, plus 2 for the byte
// order mark. The settings changed below must leave this output as it is.
TEST_F(KeyExportTest, KeyFontExportOfTheEmptyPictureIs602BytesAndTogglesThePreview) {
  s_.doc.Text2.text = QStringLiteral("kept");
  s_.settings.KeySeparator = QStringLiteral(";");  // never used by this file
  s_.settings.ShortConstConv = true;
  Answer(Path("keys.txt"));
  ExportKeysFont(s_.doc);
  const QByteArray bytes = ReadAll(Path("keys.txt"));
  EXPECT_EQ(bytes.size(), 602);
  EXPECT_EQ(bytes, Utf16File(Lines(Block(QStringLiteral("0"), kCtrlKeys))));
  EXPECT_TRUE(s_.doc.Previewing()) << "the opposite of before";
  EXPECT_EQ(s_.doc.Text2.text, QStringLiteral("kept"));
  EXPECT_TRUE(s_.platform.messages.empty());
}

TEST_F(KeyExportTest, KeyFontExportWritesAnEmptyLineForAnUntypeableByte) {
  // Memory byte 130 is item 2, since the block starts at byte 128. Code 16 has no keys, but its
  // line stays as an empty one, so the items after it keep their positions.
  s_.doc.ScreenMemory[130] = 16;
  s_.doc.ScreenMemory[131] = 1;
  Answer(Path("keys.txt"));
  ExportKeysFont(s_.doc);
  QStringList lines = Block(QStringLiteral("0"), kCtrlKeys);
  lines[2] = QString();
  lines[3] = QStringLiteral("q701");
  EXPECT_EQ(ReadAll(Path("keys.txt")), Utf16File(Lines(lines)));
}

TEST_F(KeyExportTest, ExportsReplaceALongerFileWhole) {
  // Both passes share one session, so the order matters. The text export ends in editing, while
  // the key-font export leaves the preview on, and a text export started there would save the list
  // already in the box.
  for (const bool font : {false, true}) {
    SCOPED_TRACE(font ? "key font" : "text");
    // 5000 bytes exceed both outputs, so a write that did not truncate would leave a tail of "o"
    // bytes.
    WriteAll(Path("old.txt"), QByteArray(5000, 'o'));
    Answer(Path("old.txt"));
    font ? ExportKeysFont(s_.doc) : ExportKeysText(s_.doc);
    const QByteArray bytes = ReadAll(Path("old.txt"));
    EXPECT_EQ(bytes.size(), font ? 602 : 616);
    EXPECT_EQ(bytes, Utf16File(Lines(Block(QStringLiteral("0"), font ? kCtrlKeys : kCtrlNames))));
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{QStringLiteral("old.txt")})
        << "no temporary file left behind";
  }
}

TEST_F(KeyExportTest, CancellingTheTextExportChangesNothing) {
  s_.doc.Text2.text = QStringLiteral("kept");
  const MemoryImage memory = s_.doc.ScreenMemory;
  // The two forms of cancelling are tried in turn. The request count of 2 below shows that the
  // dialog was opened both times.
  s_.platform.save_answers.push_back(std::nullopt);
  ExportKeysText(s_.doc);
  s_.platform.save_answers.push_back(QString());  // an empty path counts as cancelled
  ExportKeysText(s_.doc);
  EXPECT_EQ(s_.platform.save_requests.size(), 2u);
  EXPECT_EQ(s_.doc.Text2.text, QStringLiteral("kept"));
  EXPECT_FALSE(s_.doc.Previewing());
  EXPECT_EQ(s_.doc.ScreenMemory, memory);
  EXPECT_TRUE(s_.platform.messages.empty());
}

// The toggle does not depend on the dialog's answer: the first cancelled export enters the preview
// and the second leaves it.
TEST_F(KeyExportTest, CancellingTheKeyFontExportStillTogglesThePreview) {
  s_.platform.save_answers.push_back(std::nullopt);
  ExportKeysFont(s_.doc);
  EXPECT_TRUE(s_.doc.Previewing());
  s_.platform.save_answers.push_back(std::nullopt);
  ExportKeysFont(s_.doc);
  EXPECT_FALSE(s_.doc.Previewing());
  EXPECT_TRUE(s_.platform.messages.empty());
}

TEST_F(KeyExportTest, TextExportInThePreviewSavesTheEarlierListAndPreviewsAgain) {
  SelectModeButton(s_.doc, 1);
  TogglePreview(s_.doc);
  // A marker that no generation would produce. It reaches the file without an added separator,
  // which shows that the box is saved as it stands, and the box is then cleared.
  s_.doc.Text2.text = QStringLiteral("earlier");
  Answer(Path("keys.txt"));
  ExportKeysText(s_.doc);
  EXPECT_EQ(ReadAll(Path("keys.txt")), Utf16File(QStringLiteral("earlier")));
  EXPECT_TRUE(s_.doc.Previewing());
  EXPECT_TRUE(s_.doc.Text2.text.isEmpty());
}

TEST_F(KeyExportTest, ModeZeroExportsTheBlockButKeepsThePicture) {
  SelectModeButton(s_.doc, 2);
  s_.doc.ScreenMemory.fill(65);  // "A", typed "Qz"
  const MemoryImage memory = s_.doc.ScreenMemory;
  // A deep copy, so that drawing during the exports cannot alter the image used for comparison.
  const QImage canvas = s_.doc.Screen.Image().copy();
  Answer(Path("text.txt"));
  ExportKeysText(s_.doc);
  Answer(Path("font.txt"));
  ExportKeysFont(s_.doc);
  // The control items appear in both files although bytes 180 to 182 hold 65 as well: they are put
  // into the output, while the memory checked below keeps its values.
  EXPECT_EQ(ReadAll(Path("text.txt")), Utf16File(Lines(Block(QStringLiteral("A"), kCtrlNames))));
  EXPECT_EQ(ReadAll(Path("font.txt")), Utf16File(Lines(Block(QStringLiteral("Qz"), kCtrlKeys))));
  EXPECT_EQ(s_.doc.ScreenMemory, memory);
  EXPECT_EQ(s_.doc.Screen.Image(), canvas);
  EXPECT_FALSE(s_.doc.Previewing());
  EXPECT_TRUE(s_.doc.controls.canvas_enabled);
  EXPECT_TRUE(s_.doc.Text2.text.isEmpty());
  EXPECT_EQ(s_.doc.Text2.font_name, QStringLiteral("Arial"));
}

TEST_F(KeyExportTest, LetteringExportsKeepTheTextOnTheScreen) {
  SelectModeButton(s_.doc, 3);
  // The two exports read different sources here. The text list comes from this grid cell, while
  // the key-font file comes from the screen memory set on the next line.
  s_.doc.TextGrid.At(0, 0) = 65;
  s_.doc.ScreenMemory[150] = 65;  // stands for the text's dots
  const MemoryImage memory = s_.doc.ScreenMemory;
  const QImage canvas = s_.doc.Screen.Image().copy();
  Answer(Path("text.txt"));
  ExportKeysText(s_.doc);
  Answer(Path("font.txt"));
  ExportKeysFont(s_.doc);
  const QStringList lettering =
      QStringList{QStringLiteral("A")} + Repeat(QStringLiteral("CONST 14"), 15) +
      QStringList{QStringLiteral("[13]\u00D718"),      QStringLiteral("log("),
                  QStringLiteral("\u221A("),           QStringLiteral("log("),
                  QStringLiteral("\u221A("),           QStringLiteral("[13]\u00D714"),
                  QStringLiteral("\u00D7 5 \u00D7 5"), QStringLiteral("[13]\u00D76")};
  EXPECT_EQ(ReadAll(Path("text.txt")), Utf16File(Lines(lettering)));
  QStringList keys = Block(QStringLiteral("0"), kCtrlKeys);
  // Byte 150 of the memory is item 150 - 128 = 22 of the block.
  keys[22] = QStringLiteral("Qz");
  EXPECT_EQ(ReadAll(Path("font.txt")), Utf16File(Lines(keys)));
  EXPECT_EQ(s_.doc.ScreenMemory, memory);
  EXPECT_EQ(s_.doc.Screen.Image(), canvas);
  EXPECT_FALSE(s_.doc.Previewing());
  EXPECT_TRUE(s_.doc.controls.canvas_enabled);
}

TEST_F(KeyExportTest, CopyPutsTheWholeBoxOnTheClipboard) {
  // The empty text is included because copying an empty box must replace the old clipboard content
  // too. The count of 2 confirms that the clipboard was set in both passes.
  for (const QString& text : {QStringLiteral("0\r\nlog(\r\n\u221A(\r\n"), QString()}) {
    s_.doc.Text2.text = text;
    s_.platform.clipboard = QStringLiteral("old");
    CopyAllText(s_.doc);
    EXPECT_EQ(s_.platform.clipboard, text);
  }
  EXPECT_EQ(s_.platform.clipboard_sets, 2);
}

}  // namespace
