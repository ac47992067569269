// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu items and the import button of the real window reach the file commands,
// the window shows what they change (caption, output box, canvas), and opening a file and
// placing a picture can be undone.
#include <QAction>
#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/main_window.h"
#include "files/file_test_support.h"
#include "support/paint_spy.h"
#include "widgets/canvas_view.h"

namespace {

// Drives real main windows through their actions, button, mouse clicks and drop events, while a
// FakePlatform hands out the dialog answers and the clock. An answer has to be queued before the
// action that asks for it. Results are read back from the document, the widgets and files in a
// temporary folder. One test runs a whole session in the fixture's window, each step building on
// the last; the other builds a new window for each pairing of opening way and mode button.
class MainWindowFilesTest : public ::testing::Test {
 protected:
  MainWindowFilesTest() : window(settings, platform) {}
  void Trigger(const char* action) {
    // An ASSERT here returns from Trigger alone, so the calling test goes on after a missing
    // action.
    auto* a = window.findChild<QAction*>(QString::fromLatin1(action));
    ASSERT_NE(a, nullptr) << action;
    a->trigger();
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // The window is built from settings and platform, so it is declared after them: members are
  // constructed in this order and destroyed in reverse.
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
  // Taken from the document rather than the file, because opening may clear or replace bytes in
  // some modes.
  const MemoryImage opened = doc.ScreenMemory;
  Trigger("mUndo");
  EXPECT_EQ(doc.ScreenMemory, before_open) << "an Open is one undo step";
  Trigger("mRedo");
  EXPECT_EQ(doc.ScreenMemory, opened);

  // Written straight into memory; no save answer is queued, so the bytes have to land in the file
  // just opened.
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
  // 96 x 31 dots at 4 pixels each give 384 x 124.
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
  // Pixel 300 / 4 + 1 = 76 and 100 / 4 + 1 = 26. The 2 x 2 picture then covers dots 76 to 77 by 26
  // to 27, and the checks below look at its far corner, whose last pixel is (307, 107).
  QTest::mouseClick(window.canvas(), Qt::LeftButton, {}, QPoint(300, 100));  // frame dot (76, 26)
  EXPECT_EQ(text2->toPlainText(), QStringLiteral("图片已插入。"));
  EXPECT_TRUE(GetBit(doc.ScreenMemory, FrameBit(77, 27)));
  EXPECT_EQ(doc.Screen.Pixel(307, 107), settings.DotColor);
  Trigger("mUndo");
  EXPECT_FALSE(GetBit(doc.ScreenMemory, FrameBit(77, 27))) << "so is a placement";
  EXPECT_EQ(platform.messages.size(), 0u);
}

// The model's buffer alone proves nothing: the screen keeps the old picture unless the
// canvas is asked to repaint what the opened file changed.
TEST(MainWindowOpenTest, OpeningAMemoryFileRepaintsTheCanvas) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dots.ldm"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(kMemorySize, '\x5A'));
  file.close();

  enum class Way { kMenu, kArgument, kDrop };
  const struct {
    Way way;
    const char* name;
  } ways[] = {{Way::kMenu, "打开(&O)"}, {Way::kArgument, "argument"}, {Way::kDrop, "drop"}};
  for (const auto& w : ways) {
    for (const char* button : {"Option1_0", "Option1_1", "Option1_2"}) {
      SCOPED_TRACE(testing::Message() << w.name << ", " << button);
      Settings settings;
      FakePlatform platform;
      auto window = std::make_unique<MainWindow>(settings, platform);
      // Installed before show(), so that the spy sees the first paint.
      PaintSpy spy(window->canvas());
      window->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
      auto* mode = window->findChild<QRadioButton*>(QString::fromLatin1(button));
      ASSERT_NE(mode, nullptr);
      // The mode is chosen before the snapshot, so what it redraws is not counted as a change made
      // by the file.
      mode->click();
      ASSERT_TRUE(spy.WaitForFirstPaint());
      // copy() is deep, so these pixels stay as they are when the file is drawn.
      const QImage before = window->document().Screen.Image().copy();

      switch (w.way) {
        case Way::kMenu: {
          platform.open_answers.push_back(path);
          window->findChild<QAction*>(QStringLiteral("mImMemory"))->trigger();
          break;
        }
        case Way::kArgument:
          window->OpenFileNamed(path);
          break;
        case Way::kDrop: {
          // The events only point to the mime data, which therefore has to outlive both sendEvent
          // calls.
          QMimeData data;
          data.setUrls({QUrl::fromLocalFile(path)});
          QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                                Qt::NoModifier);
          QCoreApplication::sendEvent(window.get(), &enter);
          QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(window.get(), &drop);
          break;
        }
      }
      ASSERT_EQ(window->document().CurrentFile.toStdString(), path.toStdString());
      const QRegion changed = ChangedPixels(before, window->document().Screen.Image());
      // An empty region would make the repaint check below prove nothing.
      ASSERT_FALSE(changed.isEmpty());
      EXPECT_TRUE(spy.Painted(changed))
          << "changed " << changed.boundingRect().width() << " x "
          << changed.boundingRect().height() << ", repainted "
          << spy.painted().boundingRect().width() << " x " << spy.painted().boundingRect().height();
    }
  }
}

}  // namespace
