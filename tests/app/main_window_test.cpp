// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven through real widget events: its controls and menus, painting with
// the mouse on the canvas, the mode buttons, the preview and the arrow keys.
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "editing/modes.h"
#include "support/fake_platform.h"
#include "support/mode_controls.h"
#include "widgets/canvas_view.h"
#include "widgets/char_input_window.h"
#include "widgets/frm_about.h"

namespace {

// Builds a shown and active MainWindow on a fake platform for each test, then compares two views
// of the same drawing: the bits in the document's ScreenMemory and the colours the canvas widget
// paints. Clicks, drags and keys go in through the widgets, and the checks read the document, the
// controls or a grab of the canvas. The two views can differ on purpose, since a dot drawn in the
// frame mode lands elsewhere in memory. The lifetime tests at the end build their own window,
// because they must choose the moment it is closed or destroyed.
class MainWindowTest : public ::testing::Test {
 protected:
  // The window has to be active, not just visible, before a test starts: Qt gives a widget the
  // keyboard focus only inside the active window. The wait uses EXPECT because the ASSERT macros
  // return from the function and cannot be used in a constructor.
  MainWindowTest() : window(settings, platform) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    screen = window.findChild<CanvasView*>(QStringLiteral("Screen"));
  }

  // Searches all descendants by object name and by type, so a control of another class under the
  // same name counts as missing. A miss is recorded with the name but the null still goes back to
  // the caller, as EXPECT does not stop the test.
  template <typename T>
  T* Find(const char* name) const {
    T* w = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  // The widget position in the middle of dot (X, Y).
  static QPoint At(int X, int Y) { return {4 * X - 2, 4 * Y - 2}; }

  // The number is the button's index, not the value of settings.Mode: button 2 gives Mode 0, while
  // the start state under button 0 is Mode 1. Without a position, mouseClick hits the centre of
  // the button.
  void ClickMode(int button) {
    QTest::mouseClick(Find<QRadioButton>(qPrintable(QStringLiteral("Option1_%1").arg(button))),
                      Qt::LeftButton);
  }
  // Presses at the first dot, moves over every dot of the row to the last, releases there.
  void DragAlongRow(Qt::MouseButton button, int from_x, int to_x, int Y) {
    QTest::mousePress(screen, button, Qt::NoModifier, At(from_x, Y));
    // The first move repeats the pressed dot, and with from_x equal to to_x the drag stays on that
    // one dot. The steps only go rightwards: a from_x above to_x would give a press and a release
    // with no moves between.
    for (int X = from_x; X <= to_x; ++X) QTest::mouseMove(screen, At(X, Y));
    QTest::mouseRelease(screen, button, Qt::NoModifier, At(to_x, Y));
  }
  // Reads the document's memory, where a dot keeps its own address whatever the mode. Use Shown
  // for what the user sees; in the frame mode the two use different coordinates.
  bool Bit(int X, int Y) { return GetBit(window.document().ScreenMemory, DotBit(X, Y)); }
  // The colour the canvas widget shows inside dot (X, Y).
  RgbColor Shown(int X, int Y) {
    // A dot is 4 pixels wide, so dot 10 covers pixels 36 to 39 and is sampled at 37. That keeps
    // clear of the dot's last pixel column and row, where the grid lines are drawn. The arithmetic
    // holds for a grab at a device pixel ratio of 1.
    const QRgb p = screen->grab().toImage().pixel(4 * X - 3, 4 * Y - 3);
    return Rgb(qRed(p), qGreen(p), qBlue(p));
  }

  // Members are built in this order and destroyed in reverse, so the settings and the platform
  // handed to the window exist before it and outlive it. Keep them above it.
  Settings settings;
  FakePlatform platform;
  MainWindow window;
  CanvasView* screen = nullptr;
};

// Places are written in twips at 15 to the pixel: cmLeft at 240, 2400 with size 375 x 375 becomes
// a 25 x 25 button at 16, 160. The sizes and places in the table all divide by 15, so the integer
// division loses nothing.
TEST_F(MainWindowTest, TheWindowCarriesEveryControlWithItsCaptionAndPlace) {
  EXPECT_EQ(window.objectName(), QStringLiteral("Form1"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Lumidot"));
  // tip: the form's own tip, kept as it is ("" for none: the control gets one naming its key)
  const struct {
    const char* name;
    const char* caption;
    const char* tip;
    const char* key;
    int x, y, w, h;  // twips
  } controls[] = {
      {"cmLeft", "←", "", "Alt+←", 240, 2400, 375, 375},
      {"cmUp", "↑", "", "Alt+↑", 960, 2400, 375, 375},
      {"cmDown", "↓", "", "Alt+↓", 1440, 2400, 375, 375},
      {"cmRight", "→", "", "Alt+→", 2160, 2400, 375, 375},
      {"Command1", "打格子", "", "F8", 240, 2880, 1095, 375},
      {"Command4", "导入图片", "", "F11", 1440, 2880, 1095, 375},
      {"Command2", "清空", "", "F12", 240, 3360, 1095, 375},
      {"Command5", "预览", "", "F5", 1440, 3360, 1095, 375},
      {"Option1_0", "图框模式", "可拼大图", "Ctrl+1", 240, 3840, 1215, 255},
      {"Option1_1", "单循环模式", "v1.x版经典模式", "Ctrl+2", 1440, 3840, 1335, 255},
      {"Option1_2", "无限模式", "", "Ctrl+3", 240, 4200, 1215, 255},
      {"Option1_3", "拼字助手", "", "Ctrl+4", 1440, 4200, 1335, 255},
      {"Check2", "自动检验", "自动检验", "F9", 240, 4680, 1095, 255},
      {"Command3", "设置", "", "F2", 240, 5160, 1095, 375},
      {"Command6", "输出按键", "", "F6", 1440, 5160, 1095, 375},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    auto* b = Find<QAbstractButton>(c.name);
    // Find has already reported the missing control, so the loop goes on and the other rows are
    // still checked.
    if (!b) continue;
    EXPECT_EQ(b->text(), QString::fromUtf8(c.caption));
    const QString key = QString::fromUtf8(c.key);
    // An empty tip means the tool tip must name the key. A control with a tip of its own must show
    // exactly that, and its key is then found only in the status tip, which is checked for both
    // kinds.
    if (*c.tip) {
      EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.tip));
    } else {
      EXPECT_TRUE(b->toolTip().contains(key)) << b->toolTip().toStdString();
    }
    EXPECT_TRUE(b->statusTip().contains(key)) << b->statusTip().toStdString();
    EXPECT_EQ(b->geometry(), QRect(c.x / 15, c.y / 15, c.w / 15, c.h / 15));
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_TRUE(Find<QRadioButton>("Option1_0")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("Check2")->isChecked());
  EXPECT_EQ(Find<QLabel>("Label3")->text(), QStringLiteral("计算器屏幕"));
  EXPECT_EQ(Find<QLabel>("Label3")->pos(), QPoint(8, 8));
  EXPECT_NE(Find<QWidget>("Line1"), nullptr);
  ASSERT_NE(screen, nullptr);
  // The canvas sits in a scrolled area; its place in the client area is the form's.
  QWidget* client = Find<QWidget>("Form1Client");
  // 384 x 124 pixels is 96 x 31 dots of 4 pixels. The position is mapped up to the client widget
  // because geometry() would be relative to the canvas's direct parent in the scrolled area.
  EXPECT_EQ(QRect(screen->mapTo(client, QPoint(0, 0)), screen->size()), QRect(16, 24, 384, 124));
  EXPECT_EQ(Find<QPlainTextEdit>("Text2")->geometry(), QRect(184, 160, 217, 217));
  auto* timer = Find<QTimer>("Timer1");
  EXPECT_EQ(timer->interval(), 500);
  // The timer exists from the start but does not run in the first mode; which modes start it is
  // checked in the mode button test.
  EXPECT_FALSE(timer->isActive());
}

// An item with a fourth entry is expected to be disabled, so only the length of the inner list
// matters, not the word in it. Items that show a key after a tab in the caption, such as
// mCopySelection, have no shortcut of their own: Ctrl+C and Ctrl+V belong to mCopyT and
// mPasteImage.
TEST_F(MainWindowTest, TheMenusHoldEveryCommandWithItsCaptionAndShortcut) {
  const struct {
    const char* menu;
    const char* title;
    // name, caption, shortcut ("" for none), and "disabled" for items off at start
    std::vector<std::vector<const char*>> items;
  } menus[] = {
      {"mFile",
       "文件(&F)",
       {{"mImMemory", "打开(&O)", "Ctrl+O"},
        {"mExMemory", "保存(&S)", "Ctrl+S"},
        {"mSaveAs", "另存为...", ""},
        {"mHr1", "-", ""},
        {"mCopyT", "复制所有文本(&C)", "Ctrl+C"},
        {"mExBmp", "导出位图", ""},
        {"mExBtnTxt", "导出按键(文本)", ""},
        {"mExBtnFon", "导出按键(ES03)", ""},
        {"mHr2", "-", ""},
        {"mPrintGuide", "打印清单(&P)...", ""},
        {"mExit", "退出(&X)", ""}}},
      {"mEdit",
       "编辑(&E)",
       {{"mUndo", "撤销(&U)", "Ctrl+Z", "disabled"},
        {"mRedo", "重做(&R)", "Ctrl+Y", "disabled"},
        {"mPasteImage", "粘贴图片(&P)", "Ctrl+V"}}},
      {"mTools",
       "工具(&T)",
       {{"mLookup", "查表(&L)...", "F3"},
        {"mASCII", "拼字输入法(&C)", "F4"},
        {"mHr3", "-", ""},
        {"mOptions", "设置(&S)", "F2"},
        {"mHrTools", "-", ""},
        {"mToolPen", "画笔", "B"},
        {"mToolLine", "直线", "L"},
        {"mToolRectangle", "矩形", "U"},
        {"mToolFilledRectangle", "实心矩形", "Shift+U"},
        {"mToolEllipse", "椭圆", "O"},
        {"mToolFilledEllipse", "实心椭圆", "Shift+O"},
        {"mToolFill", "填充", "G"},
        {"mToolSelect", "选区", "M"},
        {"mHrSelection", "-", ""},
        {"mSelectAll", "全选", "Ctrl+A"},
        {"mCut", "剪切", "Ctrl+X"},
        {"mCopySelection", "复制选区\tCtrl+C", ""},
        {"mPaste", "粘贴\tCtrl+V", ""},
        {"mDeleteSelection", "删除选区", "Del"},
        {"mFlipHorizontal", "水平翻转", "Shift+H"},
        {"mFlipVertical", "垂直翻转", "Shift+V"},
        {"mHrPicture", "-", ""},
        {"mInvert", "反色", "Ctrl+Shift+I"},
        {"mMirrorVertical", "左右对称", ""},
        {"mMirrorHorizontal", "上下对称", ""},
        {"ModeSeparator", "-", ""},
        {"ModeAction0", "图框模式", "Ctrl+1"},
        {"ModeAction1", "单循环模式", "Ctrl+2"},
        {"ModeAction2", "无限模式", "Ctrl+3"},
        {"ModeAction3", "拼字助手", "Ctrl+4"},
        {"CommandSeparator", "-", ""},
        {"GridAction", "打格子", "F8"},
        {"CheckAction", "自动检验", "F9"},
        {"ImportAction", "导入图片", "F11"},
        {"ClearAction", "清空", "F12"},
        {"ShiftLeftAction", "左移一点", "Alt+Left"},
        {"ShiftUpAction", "上移一点", "Alt+Up"},
        {"ShiftDownAction", "下移一点", "Alt+Down"},
        {"ShiftRightAction", "右移一点", "Alt+Right"},
        {"mHrGuide", "-", ""},
        {"mGuide", "逐条输入(&K)", "F7"}}},
      {"mSoft",
       "&Lumidot",
       {{"mPreview", "预览/返回(&P)", "F5"},
        {"mGenerate", "输出按键(&G)", "F6"},
        {"mHr4", "-", ""},
        {"mHelp", "帮助(&H)", "F1"},
        {"mAbout", "关于(&A)...", ""}}},
  };
  // The menus in this order, others between them; each menu's own items first, in order,
  // except that the File menu's new items stand directly before 退出(&X).
  const QList<QAction*> bar = window.menuBar()->actions();
  // Starting at -1 also catches a menu that is absent from the bar: indexOf then gives -1, which
  // is not greater than any value held here.
  int previous = -1;
  for (int m = 0; m < 4; ++m) {
    SCOPED_TRACE(menus[m].menu);
    QMenu* menu = window.findChild<QMenu*>(QString::fromLatin1(menus[m].menu));
    ASSERT_NE(menu, nullptr);
    const int at = static_cast<int>(bar.indexOf(menu->menuAction()));
    EXPECT_GT(at, previous);
    previous = at;
    EXPECT_EQ(menu->title(), QString::fromUtf8(menus[m].title));
    QList<QAction*> actions = menu->actions();
    const int own = static_cast<int>(menus[m].items.size());
    // Guards the indexing below. After the cut the list has exactly as many actions as the table
    // has items, so items[i] stays in range.
    ASSERT_GE(actions.size(), own);
    // The std::string makes this compare the characters; two const char pointers would be compared
    // by address.
    if (menus[m].menu == std::string("mFile")) {
      EXPECT_EQ(actions.back()->objectName(), QStringLiteral("mExit"));
      // With 11 File items in the table this takes the first 10 actions and then the last one,
      // skipping whatever stands between them and mExit.
      actions = actions.mid(0, own - 1) + actions.mid(actions.size() - 1);
    } else {
      actions = actions.mid(0, own);
    }
    for (int i = 0; i < actions.size(); ++i) {
      const auto& item = menus[m].items[i];
      SCOPED_TRACE(item[0]);
      EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(item[0]));
      // Looking the name up from the window must lead to the same action, so a second action found
      // first under that name would fail here. The other tests rely on such lookups.
      EXPECT_EQ(window.findChild<QAction*>(QString::fromLatin1(item[0])), actions[i]);
      if (QString::fromUtf8(item[1]) == QStringLiteral("-")) {
        EXPECT_TRUE(actions[i]->isSeparator());
        // For a separator only the name and the kind count; its "-" is a mark in the table and is
        // not compared with the action's text.
        continue;
      }
      EXPECT_EQ(actions[i]->text(), QString::fromUtf8(item[1]));
      // An empty string makes an empty key sequence, so for those rows this checks that the action
      // has no shortcut.
      EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString::fromLatin1(item[2])));
      EXPECT_EQ(actions[i]->isEnabled(), item.size() < 4);
    }
  }
}

TEST_F(MainWindowTest, ALeftDragSetsTheDotsItPassesAndARightDragClearsThem) {
  ClickMode(2);  // free mode: every dot
  DragAlongRow(Qt::LeftButton, 10, 30, 5);
  for (int X = 1; X <= 96; ++X) {
    // The whole row is compared, not just the dragged part, so a stroke that runs one dot too far
    // at either end fails.
    EXPECT_EQ(Bit(X, 5), X >= 10 && X <= 30) << X;
  }
  EXPECT_EQ(Shown(10, 5), settings.DotColor);
  EXPECT_EQ(Shown(30, 5), settings.DotColor);
  EXPECT_EQ(Shown(31, 5), settings.BackColor);
  EXPECT_TRUE(screen->hasFocus()) << "a click gives the canvas the focus";

  DragAlongRow(Qt::RightButton, 15, 20, 5);
  for (int X = 1; X <= 96; ++X) {
    // Clearing dots 15 to 20 must leave 10 to 14 and 21 to 30 standing, both ends of the right
    // drag included.
    EXPECT_EQ(Bit(X, 5), (X >= 10 && X < 15) || (X > 20 && X <= 30)) << X;
  }
  EXPECT_EQ(Shown(15, 5), settings.BackColor);
  EXPECT_EQ(Shown(14, 5), settings.DotColor);
}

TEST_F(MainWindowTest, MovingWithoutAButtonChangesNothing) {
  ClickMode(2);
  const MemoryImage before = window.document().ScreenMemory;
  for (int X = 10; X <= 20; ++X) {
    const QPointF p = At(X, 8);
    // Built by hand so that the event carries no held button at all; DragAlongRow would press one
    // first.
    QMouseEvent move(QEvent::MouseMove, p, screen->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(screen, &move);
  }
  EXPECT_EQ(window.document().ScreenMemory, before);
}

// No mode is clicked because the window starts in the frame mode. Here a canvas dot maps to memory
// 32 dots to the left and 8 rows up: (70, 20) is stored as (38, 12).
TEST_F(MainWindowTest, DraggingInTheFrameWritesTheBlockBehindIt) {
  DragAlongRow(Qt::LeftButton, 68, 72, 20);  // frame (68..72, 20) is dots 36..40 of row 12
  for (int X = 36; X <= 40; ++X) EXPECT_TRUE(Bit(X, 12)) << X;
  // The canvas shows the dot at (70, 20) although the memory bit of that address stays clear. This
  // is where Bit and Shown part.
  EXPECT_FALSE(Bit(70, 20));
  EXPECT_EQ(Shown(70, 20), settings.DotColor);
  DragAlongRow(Qt::LeftButton, 30, 40, 20);  // outside the frame
  EXPECT_FALSE(Bit(30, 20));
  EXPECT_EQ(Shown(35, 20), settings.BackColor);
}

TEST_F(MainWindowTest, F5TwiceReturnsToEditing) {
  ClickMode(1);
  DragAlongRow(Qt::LeftButton, 65, 70, 12);
  const MemoryImage before = window.document().ScreenMemory;
  auto* command5 = Find<QPushButton>("Command5");

  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_EQ(command5->text(), QStringLiteral("返回"));
  EXPECT_FALSE(screen->isEnabled());
  // Row 12 starts at byte 132, so dots 65 to 72 are byte 140. It must not be zero, or the
  // comparison with byte 40 could pass on an empty picture.
  ASSERT_NE(before[140], 0);
  EXPECT_EQ(window.document().ScreenMemory[40], before[140]) << "the block repeats";
  // The disabled canvas takes no mouse input.
  const MemoryImage previewed = window.document().ScreenMemory;
  DragAlongRow(Qt::LeftButton, 1, 96, 15);
  EXPECT_EQ(window.document().ScreenMemory, previewed);

  QTest::keyClick(&window, Qt::Key_F5);
  EXPECT_EQ(command5->text(), QStringLiteral("预览"));
  EXPECT_TRUE(screen->isEnabled());
  // The preview has changed the memory, so leaving it must bring back the edited picture byte for
  // byte, without the repeated blocks.
  EXPECT_EQ(window.document().ScreenMemory, before);
  DragAlongRow(Qt::LeftButton, 65, 65, 13);
  EXPECT_TRUE(Bit(65, 13));
}

// The expected states come from the shared kModeControls table. One window goes through all its
// rows, so each mode has to set its states whatever the mode before left behind. A button and its
// menu action are checked against the same flag.
TEST_F(MainWindowTest, TheModeButtonsSetTheEnabledCommands) {
  for (const ModeControls& c : kModeControls) {
    SCOPED_TRACE(testing::Message() << "Option1 " << c.button);
    ClickMode(c.button);
    EXPECT_EQ(window.document().settings.Mode, c.mode);
    EXPECT_EQ(Find<QCheckBox>("Check2")->isEnabled(), c.check2);
    EXPECT_EQ(Find<QPushButton>("Command5")->isEnabled(), c.preview);
    EXPECT_EQ(Find<QAction>("mPreview")->isEnabled(), c.preview);
    EXPECT_EQ(Find<QPushButton>("Command6")->isEnabled(), c.generate);
    EXPECT_EQ(Find<QAction>("mGenerate")->isEnabled(), c.generate);
    EXPECT_EQ(Find<QPushButton>("Command4")->isEnabled(), c.import);
    EXPECT_EQ(Find<QTimer>("Timer1")->isActive(), c.timer);
  }
}

// The preview makes a wrongly repeated switch visible: if the second click were handled as a mode
// change, the previewed memory or the caption of Command5 could change.
TEST_F(MainWindowTest, ClickingTheSelectedModeButtonDoesNothing) {
  ClickMode(1);
  DragAlongRow(Qt::LeftButton, 65, 70, 12);
  QTest::keyClick(&window, Qt::Key_F5);
  const MemoryImage previewed = window.document().ScreenMemory;
  ClickMode(1);
  EXPECT_EQ(window.document().ScreenMemory, previewed);
  EXPECT_EQ(Find<QPushButton>("Command5")->text(), QStringLiteral("返回"));
}

// Free drawing both disables and unchecks the box. Going back to the frame mode enables it again
// but does not bring the check back, and AutoCheck in the document must agree.
TEST_F(MainWindowTest, TheCheckBoxFollowsAutomaticValidation) {
  auto* check2 = Find<QCheckBox>("Check2");
  QTest::mouseClick(check2, Qt::LeftButton);
  EXPECT_TRUE(check2->isChecked());
  EXPECT_TRUE(window.document().AutoCheck);
  ClickMode(2);
  EXPECT_FALSE(check2->isEnabled());
  EXPECT_FALSE(check2->isChecked());
  ClickMode(0);
  EXPECT_TRUE(check2->isEnabled());
  EXPECT_FALSE(check2->isChecked());
  EXPECT_FALSE(window.document().AutoCheck);
}

// The four keys lead the dot round a square and back: (50, 10), (51, 10), (51, 11), (50, 11), (50,
// 10). It is followed through Shown, since in the frame mode its memory address differs from its
// place on the canvas.
TEST_F(MainWindowTest, ArrowKeysOnTheFocusedCanvasShiftThePicture) {
  const struct {
    int button;
    int X, Y;  // a dot shown on the canvas
  } cases[] = {{2, 50, 10}, {1, 50, 14}, {0, 80, 20}};
  const struct {
    Qt::Key key;
    int dx, dy;
  } keys[] = {
      {Qt::Key_Right, 1, 0}, {Qt::Key_Down, 0, 1}, {Qt::Key_Left, -1, 0}, {Qt::Key_Up, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "Option1 " << c.button);
    ClickMode(c.button);
    // One click does two jobs: it sets the dot to follow and gives the canvas the focus that the
    // arrow keys need.
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, At(c.X, c.Y));
    ASSERT_TRUE(screen->hasFocus());
    int X = c.X, Y = c.Y;
    for (const auto& k : keys) {
      ASSERT_EQ(Shown(X, Y), settings.DotColor) << X << "," << Y;
      QTest::keyClick(screen, k.key);
      // The old place must be empty as well, so a shift that copies the dot without removing it
      // fails.
      EXPECT_EQ(Shown(X, Y), settings.BackColor);
      X += k.dx;
      Y += k.dy;
      EXPECT_EQ(Shown(X, Y), settings.DotColor) << X << "," << Y;
    }
    ClickMode(3);  // an empty picture for the next mode
  }
}

TEST_F(MainWindowTest, TheArrowButtonsShiftThePicture) {
  QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, At(70, 20));
  QTest::mouseClick(Find<QPushButton>("cmRight"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("cmDown"), Qt::LeftButton);
  // Right and down are checked together, as one diagonal step from (70, 20); left and up then have
  // to undo it exactly.
  EXPECT_EQ(Shown(71, 21), settings.DotColor);
  QTest::mouseClick(Find<QPushButton>("cmLeft"), Qt::LeftButton);
  QTest::mouseClick(Find<QPushButton>("cmUp"), Qt::LeftButton);
  EXPECT_EQ(Shown(70, 20), settings.DotColor);
  EXPECT_EQ(Shown(71, 21), settings.BackColor);
}

TEST_F(MainWindowTest, ClearEndsThePreviewAndGridDrawsWhiteLines) {
  QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, At(70, 20));
  QTest::mouseClick(Find<QPushButton>("Command5"), Qt::LeftButton);
  // Makes sure the preview is really on; otherwise the checks after the clear would hold without
  // it having ended anything.
  ASSERT_FALSE(screen->isEnabled());
  QTest::mouseClick(Find<QPushButton>("Command2"), Qt::LeftButton);
  EXPECT_TRUE(screen->isEnabled());
  EXPECT_EQ(Find<QPushButton>("Command5")->text(), QStringLiteral("预览"));
  EXPECT_EQ(Shown(70, 20), settings.BackColor);
  QTest::mouseClick(Find<QPushButton>("Command1"), Qt::LeftButton);
  const QImage shown = screen->grab().toImage();
  // Pixel column 31 is the last of dot 8 (28 to 31), and row 19 the last of dot 5 (16 to 19), so
  // these two points lie on a vertical and a horizontal grid line.
  EXPECT_EQ(shown.pixel(31, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(0, 19), qRgb(255, 255, 255));
}

// Under the sanitizers: closing takes the focus from the canvas, whose handler still paints
// the cursor into the document.
TEST(MainWindowLifetimeTest, ClosingInTheLetteringModeWithTheCanvasFocused) {
  Settings settings;
  FakePlatform platform;
  auto window = std::make_unique<MainWindow>(settings, platform);
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::mouseClick(window->findChild<QRadioButton*>(QStringLiteral("Option1_3")), Qt::LeftButton);
  // The canvas was never clicked: switching to this mode is enough to focus it. Without the focus
  // the reset below would not go through the handler this test is about.
  ASSERT_TRUE(window->canvas()->hasFocus());
  // Destroys the window here, while the settings and the platform are still alive.
  window.reset();
}

// Closing the main window by its close box or by 退出 ends the program at once, and the
// special-character window and the about box close with it. Qt's own quitting after the
// last window is off here, so that only the window's ending counts.
TEST(MainWindowLifetimeTest, ClosingEndsTheProgramWithItsOtherWindows) {
  const struct {
    const char* name;
    std::function<void(MainWindow&)> close;
  } ways[] = {
      {"close box", [](MainWindow& w) { w.windowHandle()->close(); }},
      {"退出", [](MainWindow& w) { w.findChild<QAction*>(QStringLiteral("mExit"))->trigger(); }},
  };
  const bool quit_on_last = QGuiApplication::quitOnLastWindowClosed();
  // Restores the global setting on every way out, including the early return of a failed ASSERT,
  // so that later tests are not affected.
  const auto restore =
      qScopeGuard([quit_on_last] { QGuiApplication::setQuitOnLastWindowClosed(quit_on_last); });
  QGuiApplication::setQuitOnLastWindowClosed(false);
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    Settings settings;
    FakePlatform platform;
    auto window = std::make_unique<MainWindow>(settings, platform);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->findChild<QAction*>(QStringLiteral("mASCII"))->trigger();
    window->findChild<QAction*>(QStringLiteral("mAbout"))->trigger();
    // A QPointer turns null when its object is deleted. The checks after the loop therefore work
    // whether a window was only hidden or destroyed.
    const QPointer<CharInputWindow> form2 = window->LoadedForm2();
    const QPointer<frmAbout> about = window->AboutBox();
    ASSERT_TRUE(form2 && form2->isVisible());
    ASSERT_TRUE(about && about->isVisible());

    // The close is queued to run inside exec(). Called directly it would come before the event
    // loop runs, and a request to quit would then have nothing to end.
    QTimer::singleShot(0, window.get(), [&] { way.close(*window); });
    QTimer stuck;
    stuck.setSingleShot(true);
    // If closing does not end the loop, this ends it after 3 seconds with code 1. The test then
    // fails on the exit code and does not hang.
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(3000);
    EXPECT_EQ(QApplication::exec(), 0) << "the program kept running";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(form2 && form2->isVisible());
    EXPECT_EQ(window->LoadedForm2(), nullptr) << "the special-character window was closed";
    EXPECT_FALSE(about && about->isVisible());
  }
}

}  // namespace

namespace {

// Covers the two kinds of undo step seen here, a mode switch and a whole stroke, first through the
// menu actions and then through the keys on the canvas.
TEST_F(MainWindowTest, UndoAndRedoFollowStrokesThroughTheEditMenu) {
  auto* undo = Find<QAction>("mUndo");
  auto* redo = Find<QAction>("mRedo");
  ClickMode(2);  // free drawing; the switch itself is one step
  // Taken after the switch to free drawing, so it is the state the two strokes must be undone to.
  const MemoryImage empty = window.document().ScreenMemory;
  undo->trigger();
  EXPECT_EQ(window.document().settings.Mode, 1) << "the mode switch is undone";
  redo->trigger();
  EXPECT_EQ(window.document().settings.Mode, 0);
  // Nothing is left to redo after the one undone step has been repeated.
  EXPECT_FALSE(redo->isEnabled());

  DragAlongRow(Qt::LeftButton, 10, 30, 5);
  DragAlongRow(Qt::LeftButton, 10, 30, 9);
  ASSERT_TRUE(undo->isEnabled());
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Bit(20, 5));
  EXPECT_FALSE(Bit(20, 9)) << "one stroke is one step";
  EXPECT_TRUE(redo->isEnabled());
  // Ctrl+Shift+Z redoes too, besides the Ctrl+Y that the menu shows.
  QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(Bit(20, 9));
  QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(screen, Qt::Key_Z, Qt::ControlModifier);
  // Two undos take back the second stroke and then the first; the redo after them must bring back
  // the first alone.
  EXPECT_EQ(window.document().ScreenMemory, empty);
  QTest::keyClick(screen, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_TRUE(Bit(20, 5));
  EXPECT_FALSE(Bit(20, 9));
}

}  // namespace

namespace {

TEST_F(MainWindowTest, TextTypedIntoTheOutputBoxKeepsCrLfLines) {
  auto* box = Find<QPlainTextEdit>("Text2");
  box->setFocus();
  QTest::keyClicks(box, QStringLiteral("sin("));
  QTest::keyClick(box, Qt::Key_Return);
  QTest::keyClicks(box, QStringLiteral("30"));
  // Return in the widget has to reach the document as CR LF, and the copy command must pass on the
  // same text unchanged.
  EXPECT_EQ(window.document().Text2.text, QStringLiteral("sin(\r\n30"));
  Find<QAction>("mCopyT")->trigger();
  EXPECT_EQ(platform.clipboard, QStringLiteral("sin(\r\n30"));
}

}  // namespace
