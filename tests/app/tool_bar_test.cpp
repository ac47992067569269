// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools in the real window: the tool bar above the canvas, the tools' keys on
// the canvas and in the lettering mode, Ctrl+C with and without a selection, a shape dragged
// with the mouse and cancelled with Esc, and the tool remembered for the next window.
#include <gtest/gtest.h>

#include <QAction>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "app/main_window.h"
#include "app/tool_actions.h"
#include "editing/selection.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "widgets/canvas_view.h"

namespace {

// Checks how the choice of a drawing tool reaches the canvas, the menu actions and the saved
// settings. The constructor removes the stored tool before it builds the window, because a new
// window takes up the tool that was last used. Mouse sends single press, move and release events,
// so a test can look at the overlay and the memory in the middle of a drag. The window is held by
// pointer so that a test can destroy it and open another.
class ToolBarTest : public ::testing::Test {
 protected:
  ToolBarTest() {
    SettingsStore().remove(ToolActions::StoreKey());
    window = std::make_unique<MainWindow>(settings, platform);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    screen = window->findChild<CanvasView*>(QStringLiteral("Screen"));
  }
  // Keeps a tool chosen in a test from staying in the store for whatever runs next.
  ~ToolBarTest() override { SettingsStore().remove(ToolActions::StoreKey()); }

  Document& doc() { return window->document(); }
  // Reports a missing action by name but still returns the null, so the failure message comes
  // before any use of the pointer.
  QAction* Action(const char* name) {
    QAction* a = window->findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
  }
  void ClickMode(int button) {
    QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(button)),
                      Qt::LeftButton);
  }
  // The middle of a dot of 4 x 4 pixels: dot (10, 5) is at 38, 18.
  static QPointF At(int X, int Y) { return {4.0 * X - 2, 4.0 * Y - 2}; }
  // `button` is the one that caused the event and `held` the state after it. A left press has both
  // set, a move has only `held`, and a release has only `button`. sendEvent delivers at once, so
  // the result can be checked on the next line.
  void Mouse(QEvent::Type type, int X, int Y, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, At(X, Y), screen->mapToGlobal(At(X, Y)), button, held, Qt::NoModifier);
    QApplication::sendEvent(screen, &e);
  }
  bool Bit(int X, int Y) { return GetBit(doc().ScreenMemory, DotBit(X, Y)); }
  // Counts the set bits of the whole memory. Together with Bit for the expected dots this shows
  // that nothing else was drawn.
  int SetDots() {
    int n = 0;
    for (const uint8_t b : doc().ScreenMemory)
      for (int i = 0; i < 8; ++i) n += (b >> i) & 1;
    return n;
  }

  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> window;
  CanvasView* screen = nullptr;
};

TEST_F(ToolBarTest, TheToolBarSitsAboveTheCanvasWithEveryToolItsKeyAndIcon) {
  auto* bar = window->findChild<QToolBar*>(QStringLiteral("ToolBar"));
  ASSERT_NE(bar, nullptr);
  // Both points are mapped into the window's coordinates: the lower edge of the bar may touch the
  // top of the canvas but not go below it.
  EXPECT_LE(bar->mapTo(window.get(), QPoint(0, bar->height())).y(),
            screen->mapTo(window.get(), QPoint(0, 0)).y());
  const struct {
    const char* name;
    const char* tip;
  } tools[] = {{"mToolPen", "画笔 (B)"},       {"mToolLine", "直线 (L)"},
               {"mToolRectangle", "矩形 (U)"}, {"mToolFilledRectangle", "实心矩形 (Shift+U)"},
               {"mToolEllipse", "椭圆 (O)"},   {"mToolFilledEllipse", "实心椭圆 (Shift+O)"},
               {"mToolFill", "填充 (G)"},      {"mToolSelect", "选区 (M)"}};
  for (const auto& t : tools) {
    SCOPED_TRACE(t.name);
    QAction* a = Action(t.name);
    EXPECT_TRUE(bar->actions().contains(a));
    EXPECT_EQ(a->toolTip(), QString::fromUtf8(t.tip));
    EXPECT_FALSE(a->icon().isNull());
    // Drawn as the bar shows it: square, 8 x 8 dots of 3 x 3 pixels, none squashed.
    const QImage shown = a->icon().pixmap(bar->iconSize()).toImage();
    EXPECT_EQ(shown.size(), QSize(24, 24));
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        // Compares each pixel with the top left one of its 3 x 3 block; (7, 10) is checked against
        // (6, 9). ASSERT stops at the first difference, which spares hundreds of repeated
        // failures.
        ASSERT_EQ(shown.pixel(x, y), shown.pixel(x / 3 * 3, y / 3 * 3)) << x << ", " << y;
      }
    }
  }
  EXPECT_TRUE(Action("mToolPen")->isChecked()) << "the pen at the first start";
}

TEST_F(ToolBarTest, ToolKeysChooseToolsOnTheCanvasAndTypeInTheLetteringMode) {
  ClickMode(2);
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_L);
  EXPECT_EQ(doc().tool, DrawingTool::kLine);
  EXPECT_TRUE(Action("mToolLine")->isChecked());
  QTest::keyClick(screen, Qt::Key_U, Qt::ShiftModifier);
  EXPECT_EQ(doc().tool, DrawingTool::kFilledRectangle);

  // In the output box the letters are text.
  auto* text2 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
  text2->setFocus();
  QTest::keyClick(text2, Qt::Key_O);
  // O would choose the ellipse on the canvas, so the tool staying as it was shows that the key
  // went to the text box.
  EXPECT_EQ(doc().tool, DrawingTool::kFilledRectangle);

  // In the lettering mode every key types: l, Shift+H and Ctrl+A (code 1).
  ClickMode(3);
  screen->setFocus();
  QTest::keyClick(screen, 'l');
  QTest::keyClick(screen, 'H', Qt::ShiftModifier);
  QTest::keyClick(screen, Qt::Key_A, Qt::ControlModifier);
  // The three keys fill neighbouring cells of the first row, column first in At. They arrive as
  // characters though L, Shift+H and Ctrl+A are shortcuts in other modes.
  EXPECT_EQ(doc().TextGrid.At(0, 0), 'l');
  EXPECT_EQ(doc().TextGrid.At(1, 0), 'H');
  EXPECT_EQ(doc().TextGrid.At(2, 0), 1);
  EXPECT_EQ(doc().tool, DrawingTool::kFilledRectangle);
  // The tool actions are off in this mode, yet the tool chosen before is kept.
  EXPECT_FALSE(Action("mToolLine")->isEnabled());
  EXPECT_FALSE(Action("mSelectAll")->isEnabled());
}

TEST_F(ToolBarTest, AShapeDraggedOnTheCanvasIsDrawnOnReleaseAndEscCancelsIt) {
  ClickMode(2);
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_L);
  Mouse(QEvent::MouseButtonPress, 10, 5, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 20, 5, Qt::NoButton, Qt::LeftButton);
  EXPECT_EQ(SetDots(), 0) << "only the preview while dragging";
  EXPECT_FALSE(doc().overlay.IsEmpty());
  Mouse(QEvent::MouseButtonRelease, 20, 5, Qt::LeftButton, Qt::NoButton);
  // A line from dot 10 to dot 20 includes both ends, which makes 11 dots.
  EXPECT_EQ(SetDots(), 11);
  for (int X = 10; X <= 20; ++X) EXPECT_TRUE(Bit(X, 5)) << X;
  EXPECT_TRUE(Action("mUndo")->isEnabled());
  Action("mUndo")->trigger();
  EXPECT_EQ(SetDots(), 0) << "one undo step";

  Mouse(QEvent::MouseButtonPress, 10, 8, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, 30, 9, Qt::NoButton, Qt::LeftButton);
  QTest::keyClick(screen, Qt::Key_Escape);
  EXPECT_TRUE(doc().overlay.IsEmpty());
  // The button is still down when Esc cancels the shape, so a release follows. It must not draw
  // the line after all.
  Mouse(QEvent::MouseButtonRelease, 30, 9, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(SetDots(), 0);
}

TEST_F(ToolBarTest, CtrlCCopiesTheSelectionOnlyWhileTheCanvasHoldsOne) {
  ClickMode(2);
  doc().Text2.text = QStringLiteral("list");
  // The text was put straight into the document; this call follows so that the controls take up
  // the change.
  window->ControlsChanged();
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(platform.clipboard, QStringLiteral("list")) << "no selection: the output box";
  QTest::keyClick(screen, Qt::Key_A, Qt::ControlModifier);
  ASSERT_TRUE(HasSelection(doc()));
  // Selecting everything also switches to the selection tool.
  EXPECT_EQ(doc().tool, DrawingTool::kSelect);
  // Emptied so that the check below can tell whether the copy put text on the clipboard as well as
  // the picture.
  platform.clipboard.clear();
  QTest::keyClick(screen, Qt::Key_C, Qt::ControlModifier);
  // The full canvas of 96 x 31 dots at 4 pixels each.
  EXPECT_EQ(platform.clipboard_image.size(), QSize(384, 124)) << "the selection as a picture";
  EXPECT_TRUE(platform.clipboard.isEmpty());
  auto* text2 = window->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
  text2->setFocus();
  QTest::keyClick(text2, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(platform.clipboard, QStringLiteral("list")) << "the output box has the focus";
}

TEST_F(ToolBarTest, TheToolInUseIsRememberedForTheNextWindow) {
  Action("mToolEllipse")->trigger();
  // The first window is gone before the next is built. That one gets fresh settings and a fresh
  // platform, so the tool can only have come through the store.
  window.reset();
  Settings settings2;
  FakePlatform platform2;
  MainWindow next(settings2, platform2);
  EXPECT_EQ(next.document().tool, DrawingTool::kEllipse);
  EXPECT_TRUE(next.findChild<QAction*>(QStringLiteral("mToolEllipse"))->isChecked());
}

}  // namespace
