// SPDX-License-Identifier: GPL-3.0-or-later
// Files named on the command line or dropped on the window: memory files open, pictures
// start an import, failures show the menu command's message.
#include "files/open_by_name.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include "app/main_window.h"
#include "files/file_test_support.h"

namespace {

// Fixture and tests that hand files to a real main window by path or by drop event and check what
// reaches the document. Each test gets its own temporary folder, settings, fake platform and
// window; the helpers write a file into the folder and return its path, which goes to the window.
// Results are read back from the document, while errors are collected in the fake platform's
// message list. The window is built from the settings and platform, so those members must stay
// declared before it.
class OpenByNameTest : public ::testing::Test {
 protected:
  OpenByNameTest() : window(settings, platform) {}
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QString Write(const char* name, const QByteArray& bytes) {
    // The local QFile closes on return, so the bytes are on disk before the caller opens the path.
    QFile f(Path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
  }
  QString WritePicture(const char* name, const char* format) {
    QImage image(10, 5, QImage::Format_RGB32);
    image.fill(Qt::black);
    EXPECT_TRUE(image.save(Path(name), format));
    return Path(name);
  }
  Document& doc() { return window.document(); }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  MainWindow window;
};

TEST_F(OpenByNameTest, TheKindFollowsTheExtensionThenTheContent) {
  const struct {
    QString path;
    FileKind kind;
  } cases[] = {
      {Write("a.ldm", QByteArray(372, '\0')), FileKind::kMemory},
      {Write("b.RAM", QByteArray(372, '\0')), FileKind::kMemory},
      {Write("c.dmp", QByteArray(1000, '\0')), FileKind::kMemory},
      {WritePicture("d.png", "PNG"), FileKind::kPicture},
      {WritePicture("e.JPG", "JPG"), FileKind::kPicture},
      {WritePicture("picture-without-extension", "PNG"), FileKind::kPicture},
      {Write("data.bin", QByteArray(400, '\x55')), FileKind::kMemory},
      // The name decides before the content does.
      {WritePicture("png-inside.ldm", "PNG"), FileKind::kMemory},
      {WritePicture("png-inside.ram", "PNG"), FileKind::kMemory},
      {WritePicture("png-inside.dmp", "PNG"), FileKind::kMemory},
      {Write("memory-inside.bmp", QByteArray(372, '\0')), FileKind::kPicture},
  };
  // All the files already exist here, since building the table wrote them. Upper-case names such
  // as b.RAM and e.JPG check that the case of the extension does not matter.
  for (const auto& c : cases) EXPECT_EQ(KindOfFile(c.path), c.kind) << c.path.toStdString();
}

TEST_F(OpenByNameTest, AMemoryFileOpensAndCanBeUndone) {
  const QString path = Write("图片.ldm", QByteArray(372, '\x0F'));
  window.OpenFileNamed(path);
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(doc().CurrentFile, path);
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumidot - 图片.ldm"));
  // Each of the 372 bytes in the file is 0x0F, so byte 128 reads 0x0F after loading and 0 again
  // after the undo.
  EXPECT_EQ(doc().ScreenMemory[128], 0x0F);
  auto* undo = window.findChild<QAction*>(QStringLiteral("mUndo"));
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(doc().ScreenMemory[128], 0);
}

TEST_F(OpenByNameTest, APictureStartsItsImport) {
  window.OpenFileNamed(WritePicture("p.bmp", "BMP"));
  // The import stops halfway: the picture waits for a click that sets its top left corner.
  EXPECT_TRUE(doc().PlacingPicture);
  EXPECT_EQ(doc().Text2.text, QStringLiteral("请点击屏幕设置图片的左上角..."));
}

TEST_F(OpenByNameTest, FailuresShowTheMenuCommandsMessage) {
  const struct {
    // The first path is never written, the second file is one byte short of 372, and the third is
    // taken as a picture by its extension alone.
    QString path;
    const char* message;
  } cases[] = {
      {Path("missing.ldm"), "打开失败!\n找不到这个文件。"},
      {Write("short.ldm", QByteArray(371, '\0')),
       "打开失败!\n文件只有 371 字节，显存数据至少要 372 字节。"},
      {Write("broken.png", QByteArray("not a picture")), "图片载入错误"},
  };
  for (const auto& c : cases) {
    // The cases share one window, so older messages must go or the count of one below would fail
    // from the second case on.
    platform.messages.clear();
    const MemoryImage before = doc().ScreenMemory;
    window.OpenFileNamed(c.path);
    // An assertion that ends the test, because the next lines index the first message.
    ASSERT_EQ(platform.messages.size(), 1u) << c.path.toStdString();
    EXPECT_EQ(platform.messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(platform.messages[0].icon, MessageIcon::kWarning);
    EXPECT_EQ(doc().ScreenMemory, before);
    EXPECT_FALSE(doc().PlacingPicture);
  }
}

TEST_F(OpenByNameTest, DroppingAFileOnTheWindowOpensIt) {
  const QString path = Write("dropped.ldm", QByteArray(372, '\x03'));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once, so the accepted flag can be read on the next line.
  QCoreApplication::sendEvent(&window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&window, &drop);
  EXPECT_EQ(doc().CurrentFile, path);
  EXPECT_EQ(doc().ScreenMemory[130], 0x03);

  QMimeData text;
  text.setText(QStringLiteral("not a file"));
  QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Cleared first, so an accepted flag afterwards could only come from the window's handling.
  refused.setAccepted(false);
  QCoreApplication::sendEvent(&window, &refused);
  EXPECT_FALSE(refused.isAccepted());
}

}  // namespace
