// SPDX-License-Identifier: GPL-3.0-or-later
// The window's later additions, through real widget events: the PNG export in 文件, fitting
// a maximised window, the guide grid that goes away.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "app/tracing_menu.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "support/pipe_watch.h"
#include "widgets/canvas_view.h"

namespace {

// Shared setup for the tests below: a real window over a fake platform, with files kept in a
// temporary folder. A test queues the answers a dialog would give in platform, sends keys, clicks
// or actions to the window, then reads the result back from the document, the canvas or the
// platform's lists.
class WindowAdditionsTest : public ::testing::Test {
 protected:
  WindowAdditionsTest() {
    platform.documents_folder = dir.path();
    platform.pictures_folder = dir.path();
    platform.data_folder = dir.filePath(QStringLiteral("data"));
    window = std::make_unique<MainWindow>(settings, platform);
    window->show();
    window->activateWindow();
    // Shortcuts need an active window, so the tests must not start before it is. EXPECT is used
    // because a fatal ASSERT cannot stand in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  template <typename T>
  T* Find(const char* name) const {
    // The search goes through all descendants of the window by object name. A miss is recorded
    // with the name and null is still returned, as a fatal ASSERT would need a function returning
    // void.
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  // Declared last, so it is destroyed first, while the platform, the settings and the folder it
  // was built with still exist.
  std::unique_ptr<MainWindow> window;
};

TEST_F(WindowAdditionsTest, ExportPngStandsBeforeExitAndWritesTheDots) {
  const QList<QAction*> items = Find<QMenu>("mFile")->actions();
  auto* action = Find<QAction>("ExportPngAction");
  // Keeps the index size() - 3 below from falling under zero.
  ASSERT_GE(items.size(), 3);
  // The additions before 退出(&X): 导出 PNG, then 从照片读取屏幕….
  EXPECT_EQ(items[items.size() - 3], action);
  EXPECT_EQ(action->text(), QStringLiteral("导出 PNG"));

  // A dot drawn with the mouse in the frame, then exported.
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(4 * 80 + 2, 4 * 20 + 2));
  // The click at (322, 82) falls in the 4-pixel square of dot (81, 21), counting from 1. The file
  // name is queued before the trigger, so that the export finds it when it asks.
  platform.save_answers.push_back(Path("shared.png"));
  action->trigger();
  QImage written;
  ASSERT_TRUE(written.load(Path("shared.png"), "PNG"));
  // 96 by 31 dots at 4 pixels each.
  EXPECT_EQ(written.size(), QSize(384, 124));
  // (320, 80) is the top left pixel of dot (81, 21). The next check reads the same corner of dot
  // (80, 21), its blank left neighbour, so a dot drawn too wide or shifted left is noticed.
  EXPECT_EQ(written.pixel(4 * 80, 4 * 20), PixelCanvas::ToQRgb(settings.DotColor));
  EXPECT_EQ(written.pixel(4 * 79, 4 * 20), PixelCanvas::ToQRgb(settings.BackColor));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(WindowAdditionsTest, MaximisingFitsTheWindowAndRestoringGoesBack) {
  // Zoom 2 differs from the starting zoom of 1, so going back to it proves that the earlier zoom
  // was remembered and not just reset.
  QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
  ASSERT_EQ(window->CanvasZoom(), 2);
  window->showMaximized();
  // The window system reports the new state through events, which have to be processed before the
  // zoom is read.
  QTest::qWait(50);
  EXPECT_TRUE(window->ZoomFitsWindow());
  window->showNormal();
  QTest::qWait(50);
  EXPECT_FALSE(window->ZoomFitsWindow());
  EXPECT_EQ(window->CanvasZoom(), 2);

  // A zoom chosen while maximised is kept on restoring.
  window->showMaximized();
  QTest::qWait(50);
  // Ctrl+0 sets zoom 1 while maximised. Restoring must then give 1 and not the 2 from before,
  // which tells a kept choice from a restored one.
  QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
  window->showNormal();
  QTest::qWait(50);
  EXPECT_EQ(window->CanvasZoom(), 1);
  EXPECT_FALSE(window->ZoomFitsWindow());
}

TEST_F(WindowAdditionsTest, F8AndItsButtonShowAndTakeAwayTheGrid) {
  // A reference, so each read below sees the document as it is after the latest key or click.
  const Document& doc = window->document();
  QTest::keyClick(window.get(), Qt::Key_F8);
  EXPECT_EQ(doc.Screen.Pixel(31, 0), kGridColor);
  QTest::keyClick(window.get(), Qt::Key_F8);
  EXPECT_EQ(doc.Screen.Pixel(31, 0), settings.BackColor);
  // The second F8 took the grid away, so the button starts from the same state as the key did and
  // its first click has to show the grid.
  QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
  EXPECT_EQ(doc.Screen.Pixel(31, 0), kGridColor);
  QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
  EXPECT_EQ(doc.Screen.Pixel(31, 0), settings.BackColor);
}

TEST_F(WindowAdditionsTest, AModeSwitchThatClearsDotsSaysSoAndCtrlZBringsThemBack) {
  // Both dots are drawn in a mode that accepts them, so that the later switch has something to
  // clear.
  QTest::mouseClick(Find<QRadioButton>("Option1_2"), Qt::LeftButton);  // 无限模式
  auto* canvas = window->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));   // dot (1, 1)
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));  // dot (3, 1)
  // A copy, which keeps the drawn bytes while the mode switch changes the document.
  const MemoryImage drawn = window->document().ScreenMemory;
  // The leftmost dot is the top bit: dot 1 gives 0x80 and dot 3 gives 0x20, together 0xA0.
  ASSERT_EQ(drawn[0], 0xA0);
  QTest::mouseClick(Find<QRadioButton>("Option1_0"), Qt::LeftButton);  // 图框模式
  EXPECT_EQ(window->document().ScreenMemory[0], 0);
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("已清除 2 个点，Ctrl+Z 可恢复"));
  // The clearing has to be a step in the history: one undo brings back both dots together.
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->document().ScreenMemory[0], 0xA0);
}

TEST_F(WindowAdditionsTest, EditHoldsTheSelectionCommandsOfToolsWithoutSecondShortcuts) {
  QList<QAction*> items = Find<QMenu>("mEdit")->actions();
  // Index 2 holds the picture paste, 3 the separator and 4 to 8 the five selection commands, so
  // nine entries are the least the checks below can index.
  ASSERT_GE(items.size(), 9);
  EXPECT_EQ(items[2], Find<QAction>("mPasteImage"));
  EXPECT_TRUE(items[3]->isSeparator());
  const char* names[] = {"mCut", "mCopySelection", "mPaste", "mSelectAll", "mTransparentPaste"};
  QMenu* tools = Find<QMenu>("mTools");
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(names[i]);
    QAction* a = Find<QAction>(names[i]);
    EXPECT_EQ(items[4 + i], a);
    // The last name, mTransparentPaste, is checked for its place in this menu but not for
    // membership of the other one.
    if (i < 4) {
      EXPECT_TRUE(tools->actions().contains(a)) << "the same action as in 工具";
    }
  }
  // Ctrl+C and Ctrl+V keep one action each.
  int ctrl_c = 0;
  int ctrl_v = 0;
  // Each action holding the key adds one, whether it is its main shortcut or a further one. Qt
  // treats a key shared by two enabled actions as ambiguous and triggers neither, so a count of 2
  // would mean that copying or pasting by key stops working.
  for (QAction* a : window->findChildren<QAction*>()) {
    ctrl_c += a->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+C")));
    ctrl_v += a->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+V")));
  }
  EXPECT_EQ(ctrl_c, 1);
  EXPECT_EQ(ctrl_v, 1);

  // Off in the lettering mode, where Ctrl+letters type.
  QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
  for (const char* name : names) EXPECT_FALSE(Find<QAction>(name)->isEnabled()) << name;
  // Leaving the lettering mode must turn the commands on again, otherwise they would stay off
  // after one visit.
  QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
  for (const char* name : names) EXPECT_TRUE(Find<QAction>(name)->isEnabled()) << name;
}

TEST_F(WindowAdditionsTest, APasteWithThePointerAwayLandsTwoDotsDownRightOfTheCopy) {
  QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);  // 无限模式
  auto* canvas = window->canvas();
  // (38, 18) is inside dot (10, 5). This dot becomes the top left corner of the selection, so the
  // corner of the pasted block shows whether the copy arrived.
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 9 + 2, 4 * 4 + 2));
  canvas->setFocus();
  // M chooses the selection tool; without it the drag below would not leave a selected area.
  QTest::keyClick(canvas, Qt::Key_M);
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 9 + 2, 4 * 4 + 2));
  QTest::mouseMove(canvas, QPoint(4 * 10 + 2, 4 * 5 + 2));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 10 + 2, 4 * 5 + 2));
  // The drag runs from dot (10, 5) to dot (11, 6) and both ends belong to the area, hence 2 by 2.
  ASSERT_EQ(window->document().selection.area, QRect(10, 5, 2, 2));
  Find<QAction>("mCopySelection")->trigger();
  // With the pointer over the canvas the paste could follow it, so it is moved off to test the
  // place chosen without a pointer.
  QTest::mouseMove(window.get(), QPoint(2, 2));  // away from the canvas
  Find<QAction>("mPaste")->trigger();
  // Two dots right and two down from the copy: (10 + 2, 5 + 2) is (12, 7). The pasted block
  // becomes the new selection.
  EXPECT_EQ(window->document().selection.area, QRect(12, 7, 2, 2));
  EXPECT_TRUE(GetBit(window->document().ScreenMemory, DotBit(12, 7)));
  EXPECT_TRUE(GetBit(window->document().ScreenMemory, DotBit(10, 5))) << "the original stays";
}

TEST_F(WindowAdditionsTest, TheCanvasTipDescribesTypingInTheLetteringMode) {
  auto* canvas = window->canvas();
  EXPECT_EQ(canvas->toolTip(), QStringLiteral("计算器屏幕：左键画点，右键擦除"));
  // Ctrl+4 enters the lettering mode and Ctrl+1 below leaves it, so the tip is checked in both
  // directions.
  QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_EQ(canvas->toolTip(), QStringLiteral("拼字：直接键入字符，单击移动光标，F4 输入特殊字符"));
  QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(canvas->toolTip(), QStringLiteral("计算器屏幕：左键画点，右键擦除"));
}

TEST_F(WindowAdditionsTest, AStaleListIsGreyedUnderABannerAndItsTextStays) {
  auto* text2 = Find<QPlainTextEdit>("Text2");
  auto* canvas = window->canvas();
  QTest::keyClick(window.get(), Qt::Key_F6);
  QTest::keyClick(window.get(), Qt::Key_F6);  // back from the preview
  // The reference text for the rest of the test. It must not be empty, or "the text stays" would
  // prove nothing.
  const QString list = text2->toPlainText();
  ASSERT_FALSE(list.isEmpty());
  // Looked up anew on each call, because the label need not exist before a list first goes stale.
  // The check below therefore takes null and hidden alike as no banner.
  auto banner = [&] { return text2->findChild<QLabel*>(QStringLiteral("StaleBanner")); };
  EXPECT_TRUE(banner() == nullptr || !banner()->isVisible());
  const QColor normal = text2->palette().color(QPalette::Text);

  // Draws dot (80, 20), which makes the list older than the picture.
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 79 + 2, 4 * 19 + 2));
  ASSERT_NE(banner(), nullptr);
  EXPECT_TRUE(banner()->isVisible());
  EXPECT_EQ(banner()->text(), QStringLiteral("已过期，按 F6 重新生成"));
  EXPECT_EQ(text2->toPlainText(), list) << "the box keeps its text until F6";
  EXPECT_NE(text2->palette().color(QPalette::Text), normal) << "greyed";
  // A stale list can still be copied, but the status bar has to warn about it.
  Find<QAction>("mCopyT")->trigger();
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("复制的清单已过期，按 F6 重新生成"));

  // Making the list again must undo all three signs at once: the banner, the old text and the grey
  // colour.
  QTest::keyClick(window.get(), Qt::Key_F6);
  EXPECT_FALSE(banner()->isVisible());
  EXPECT_NE(text2->toPlainText(), list);
  EXPECT_EQ(text2->palette().color(QPalette::Text), normal);
  // The second F6 leaves the preview again, as at the start of the test.
  QTest::keyClick(window.get(), Qt::Key_F6);

  // A lookup result is no list: never stale.
  QTest::keyClick(window.get(), Qt::Key_F3);
  // Dot (81, 20) is still blank, so this click is a real change that would have made a list stale.
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 80 + 2, 4 * 19 + 2));
  EXPECT_FALSE(banner()->isVisible());
}

TEST_F(WindowAdditionsTest, ThePatternButtonChoosesWhatTheFillPaints) {
  QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);  // 无限模式
  auto* button = Find<QToolButton>("PatternButton");
  ASSERT_NE(button->menu(), nullptr);
  // Checked before indexing; entry 1 is the checkerboard used below.
  ASSERT_EQ(button->menu()->actions().size(), 8);
  EXPECT_EQ(button->menu()->actions()[1]->text(), QStringLiteral("50% 棋盘格"));
  button->menu()->actions()[1]->trigger();
  auto* canvas = window->canvas();
  canvas->setFocus();
  // G chooses the fill tool.
  QTest::keyClick(canvas, Qt::Key_G);
  // The canvas is blank, so a fill started at dot (51, 21) spreads as far as the first bytes,
  // which are read below.
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 50 + 2, 4 * 20 + 2));
  // A reference into the window's document: it shows the undo further down, and must not be read
  // once the window is gone.
  const MemoryImage& m = window->document().ScreenMemory;
  EXPECT_EQ(m[0], 0xAA) << "10101010 on the first row";
  // A row of 96 dots takes 12 bytes, so byte 12 is the start of the second row, directly under
  // byte 0.
  EXPECT_EQ(m[12], 0x55) << "01010101 on the second";
  QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(m[0], 0) << "one undo step";

  // The choice is remembered like the tool.
  window.reset();
  window = std::make_unique<MainWindow>(settings, platform);
  EXPECT_TRUE(Find<QToolButton>("PatternButton")->menu()->actions()[1]->isChecked());
}

TEST_F(WindowAdditionsTest, ATracingPictureShowsUnderTheDotsOnlyInTheView) {
  window->RestoreWindowState();  // as the program starts
  const QString picture = Path("photo.png");
  // One picture pixel for each of the 96 by 31 dots. Black everywhere makes the effect of the
  // opacity easy to measure.
  QImage photo(96, 31, QImage::Format_RGB32);
  photo.fill(Qt::black);
  ASSERT_TRUE(photo.save(picture));
  auto* canvas = window->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 79 + 2, 4 * 19 + 2));
  // Copies of the memory and of the drawn buffer, taken before the picture is chosen, to prove
  // later that it reached neither.
  const MemoryImage memory = window->document().ScreenMemory;
  const QImage buffer = window->document().Screen.Image();
  const QRgb back = PixelCanvas::ToQRgb(settings.BackColor);
  const QRgb ink = PixelCanvas::ToQRgb(settings.DotColor);

  platform.open_answers.push_back(picture);
  Find<QAction>("TracingChooseAction")->trigger();
  ASSERT_TRUE(window->Tracing()->HasPicture());
  // grab() renders the widget as the user sees it, unlike the document's buffer, so the picture
  // can be seen here only.
  QImage shown = canvas->grab().toImage();
  // Pixel (2, 2) lies in dot (1, 1), which is blank, so anything but the background colour there
  // comes from the picture.
  EXPECT_NE(shown.pixel(2, 2), back) << "the picture shows through the background";
  EXPECT_EQ(shown.pixel(4 * 79 + 1, 4 * 19 + 1), ink) << "the dots stay on top";
  EXPECT_EQ(window->document().ScreenMemory, memory) << "never in the memory";
  EXPECT_EQ(window->document().Screen.Image(), buffer) << "nor in the buffer exports take";

  // Shift+F8 hides it and shows it again; the opacity is chosen in 视图.
  QTest::keyClick(window.get(), Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(canvas->grab().toImage().pixel(2, 2), back);
  QTest::keyClick(window.get(), Qt::Key_F8, Qt::ShiftModifier);
  const QRgb at30 = canvas->grab().toImage().pixel(2, 2);
  Find<QAction>("TracingOpacity70")->trigger();
  // Black covers more of the background as the opacity rises: about 70 % of the green is left at
  // 30 and about 30 % at 70.
  EXPECT_LT(qGreen(canvas->grab().toImage().pixel(2, 2)), qGreen(at30)) << "darker at 70 %";

  // Remembered with the window's state.
  window.reset();
  window = std::make_unique<MainWindow>(settings, platform);
  // Building a window does not by itself bring the picture back in this test; the remembered state
  // is loaded by this call.
  window->RestoreWindowState();
  ASSERT_TRUE(window->Tracing()->HasPicture());
  EXPECT_EQ(window->Tracing()->Opacity(), 70);
  Find<QAction>("TracingRemoveAction")->trigger();
  EXPECT_FALSE(window->canvas()->ShowsTracing());
}

TEST_F(WindowAdditionsTest, TheTracingPictureIsDraggedAndScaledWithoutTouchingTheDots) {
  window->RestoreWindowState();
  const QString picture = Path("photo.png");
  // Smaller than the canvas, so its place and scale matter.
  QImage photo(20, 10, QImage::Format_RGB32);
  photo.fill(Qt::black);
  ASSERT_TRUE(photo.save(picture));
  auto* canvas = window->canvas();
  auto* drag = Find<QAction>("TracingDragAction");
  EXPECT_FALSE(drag->isEnabled()) << "nothing to drag yet";
  platform.open_answers.push_back(picture);
  Find<QAction>("TracingChooseAction")->trigger();
  ASSERT_TRUE(drag->isEnabled());
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 79 + 2, 4 * 19 + 2));
  // doc follows the live document, while memory and buffer are copies from before the drag. All
  // comparisons below rest on this difference.
  const Document& doc = window->document();
  const MemoryImage memory = doc.ScreenMemory;
  const QImage buffer = doc.Screen.Image();
  // The history position shows whether an undo step was added, even one that left the dots
  // unchanged.
  const int steps = doc.history.Position();

  // With 移动底图 on, the left button drags the picture 10 dots right and 3 down; the right
  // button and a second button during the drag do nothing.
  drag->trigger();
  ASSERT_TRUE(window->Tracing()->Dragging());
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 40));
  QTest::mouseMove(canvas, QPoint(120, 44));
  QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, QPoint(130, 48));
  QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(130, 48));
  QTest::mouseMove(canvas, QPoint(140, 52));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(140, 52));
  // From (100, 40) to (140, 52) is 40 and 12 pixels, at 4 pixels a dot 10 and 3 dots. Had the
  // right button's release ended the drag, the last counted move would have been (120, 44), which
  // gives 5 and 1.
  EXPECT_EQ(window->Tracing()->Offset(), QPoint(10, 3));
  QTest::mousePress(canvas, Qt::RightButton, Qt::NoModifier, QPoint(4 * 79 + 2, 4 * 19 + 2));
  QTest::mouseMove(canvas, QPoint(4 * 70 + 2, 4 * 19 + 2));
  QTest::mouseRelease(canvas, Qt::RightButton, Qt::NoModifier, QPoint(4 * 70 + 2, 4 * 19 + 2));
  EXPECT_EQ(window->Tracing()->Offset(), QPoint(10, 3)) << "only the left button drags";
  // Press and release at one spot are a drag of no distance: the offset stays, and the mode keeps
  // the click from painting.
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 85 + 2, 4 * 20 + 2));
  EXPECT_EQ(window->Tracing()->Offset(), QPoint(10, 3)) << "a click does not move it";
  EXPECT_EQ(doc.ScreenMemory, memory) << "no dot drawn or cleared";
  EXPECT_EQ(doc.Screen.Image(), buffer);
  EXPECT_EQ(doc.history.Position(), steps) << "no undo step";

  // 缩放: a percentage as the import's; a wrong answer changes nothing.
  const size_t messages = platform.messages.size();
  platform.input_answers.push_back(QStringLiteral("0"));
  Find<QAction>("TracingScaleAction")->trigger();
  EXPECT_EQ(platform.messages.size(), messages + 1);
  // The refused 0 leaves the fit as it was instead of switching to a scale.
  EXPECT_EQ(window->Tracing()->Fit(), TracingFit::kScreen);
  // Spaces around the number and the percent sign are accepted and give 250.
  platform.input_answers.push_back(QStringLiteral(" 250% "));
  Find<QAction>("TracingScaleAction")->trigger();
  EXPECT_EQ(window->Tracing()->Fit(), TracingFit::kScale);
  EXPECT_EQ(window->Tracing()->Scale(), 250);
  EXPECT_TRUE(Find<QAction>("TracingScaleAction")->isChecked());
  EXPECT_EQ(doc.ScreenMemory, memory);
  EXPECT_EQ(doc.Screen.Image(), buffer);

  // Hidden, it is not dragged, and the mouse paints again.
  QTest::keyClick(window.get(), Qt::Key_F8, Qt::ShiftModifier);
  // Hiding ends the dragging mode as well; otherwise the left button would go on moving a picture
  // nobody sees.
  EXPECT_FALSE(window->Tracing()->Dragging());
  EXPECT_FALSE(drag->isEnabled());
  // Dot (81, 20) is new, next to the dot drawn earlier, so painting it must change the memory.
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 80 + 2, 4 * 19 + 2));
  EXPECT_NE(doc.ScreenMemory, memory);

  // The place and size are remembered with the window; dragging starts off.
  window.reset();
  window = std::make_unique<MainWindow>(settings, platform);
  window->RestoreWindowState();
  EXPECT_EQ(window->Tracing()->Offset(), QPoint(10, 3));
  EXPECT_EQ(window->Tracing()->Fit(), TracingFit::kScale);
  EXPECT_EQ(window->Tracing()->Scale(), 250);
  // Place and size come back but the mode does not, so after a start the left button paints.
  EXPECT_FALSE(window->Tracing()->Dragging());
  EXPECT_FALSE(window->canvas()->TracingDrag());
}

}  // namespace

TEST_F(WindowAdditionsTest, ARememberedTracingPictureThatIsNowAPipeIsNotRead) {
  // Reading a pipe at start would wait for ever.
  const QString pipe = Path("tracing.png");
  const PipeWatch watch({pipe});
  // Without a real pipe the test would pass for the wrong reason, as a missing file is not read
  // either.
  ASSERT_TRUE(watch.made());
  // Puts the path where the window looks for the remembered picture, as if an earlier run had left
  // it there.
  SettingsStore().setValue(QStringLiteral("tracing/path"), pipe);
  window->RestoreWindowState();
  // Having no picture is not enough: the pipe must not even be opened, since opening can already
  // block.
  EXPECT_FALSE(watch.opened());
  EXPECT_FALSE(window->Tracing()->HasPicture());
}
