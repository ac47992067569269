// The File menu items and the import button of the real window reach the file commands,
// the window shows what they change (caption, output box, canvas), and opening a file and
// placing a picture can be undone.
#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/main_window.h"
#include "files/file_test_support.h"
#include "screen/canvas_view.h"

namespace {

class MainWindowFilesTest : public ::testing::Test {
 protected:
  MainWindowFilesTest() : window(settings, platform) {}
  void Trigger(const char* action) {
    auto* a = window.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  MainWindow window;
};

TEST_F(MainWindowFilesTest, MenuItemsAndTheImportButtonReachTheCommands) {
  const QString memory = Path("w.ldm");
  QFile file(memory);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(kMemorySize, '\x01'));
  file.close();

  Document& doc = window.document();
  const MemoryImage before_open = doc.ScreenMemory;
  platform.open_answers.push_back(memory);
  Trigger("mImMemory");
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumidot - w.ldm"));
  const MemoryImage opened = doc.ScreenMemory;
  Trigger("mUndo");
  EXPECT_EQ(doc.ScreenMemory, before_open) << "an Open is one undo step";
  Trigger("mRedo");
  EXPECT_EQ(doc.ScreenMemory, opened);

  doc.ScreenMemory[200] = 0x55;
  Trigger("mExMemory");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll()[200], '\x55');
  file.close();

  platform.save_answers.push_back(Path("other.ldm"));
  Trigger("mSaveAs");
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumidot - other.ldm"));
  EXPECT_TRUE(QFile::exists(Path("other.ldm")));

  platform.save_answers.push_back(Path("screen.bmp"));
  Trigger("mExBmp");
  EXPECT_EQ(QImage(Path("screen.bmp")).size(), QSize(384, 124));

  QImage black(2, 2, QImage::Format_RGB32);
  black.fill(Qt::black);
  ASSERT_TRUE(black.save(Path("black.png")));
  platform.open_answers.push_back(Path("black.png"));
  auto* command4 = window.findChild<QPushButton*>(QStringLiteral("Command4"));
  ASSERT_NE(command4, nullptr);
  QTest::mouseClick(command4, Qt::LeftButton);
  auto* text2 = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
  ASSERT_NE(text2, nullptr);
  EXPECT_EQ(text2->toPlainText(), QStringLiteral("请点击屏幕设置图片的左上角..."));

  platform.tick += 600;
  QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, QPoint(300, 100));  // frame dot (76, 26)
  EXPECT_EQ(text2->toPlainText(), QStringLiteral("图片已插入。"));
  EXPECT_TRUE(GetBit(doc.ScreenMemory, FrameBit(77, 27)));
  EXPECT_EQ(doc.Screen.Pixel(307, 107), settings.DotColor);
  Trigger("mUndo");
  EXPECT_FALSE(GetBit(doc.ScreenMemory, FrameBit(77, 27))) << "so is a placement";
  EXPECT_EQ(platform.messages.size(), 0u);
}

}  // namespace
