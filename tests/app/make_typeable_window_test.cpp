// SPDX-License-Identifier: GPL-3.0-or-later
// "修正为可输入" (F10) in the real window: a drawn byte without keys is fixed as one undo
// step, the status bar tells what changed, the changed dots light up for a moment, and the
// command is off in free drawing and lettering.
#include <gtest/gtest.h>

#include <QAction>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include "app/main_window.h"
#include "support/fake_platform.h"
#include "widgets/canvas_view.h"

namespace {

class MakeTypeableWindowTest : public ::testing::Test {
 protected:
  MakeTypeableWindowTest() : window(settings, platform) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    screen = window.findChild<CanvasView*>(QStringLiteral("Screen"));
  }
  QAction* Action(const char* name) {
    return window.findChild<QAction*>(QString::fromLatin1(name));
  }
  void ClickMode(int button) {
    QTest::mouseClick(window.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(button)),
                      Qt::LeftButton);
  }
  static QPoint At(int X, int Y) { return {4 * X - 2, 4 * Y - 2}; }

  Settings settings;
  FakePlatform platform;
  MainWindow window;
  CanvasView* screen = nullptr;
};

TEST_F(MakeTypeableWindowTest, ADrawnFullByteIsFixedAndUndoneInOneStep) {
  ClickMode(1);  // single loop: row 12, dots 1 to 8 are byte 132
  const MemoryImage& memory = window.document().ScreenMemory;
  QTest::mousePress(screen, Qt::LeftButton, Qt::NoModifier, At(1, 12));
  for (int X = 1; X <= 8; ++X) QTest::mouseMove(screen, At(X, 12));
  QTest::mouseRelease(screen, Qt::LeftButton, Qt::NoModifier, At(8, 12));
  ASSERT_EQ(memory[132], 0xFF);

  QAction* fix = Action("mMakeTypeable");
  ASSERT_NE(fix, nullptr);
  EXPECT_EQ(fix->shortcut(), QKeySequence(Qt::Key_F10));
  ASSERT_TRUE(fix->isEnabled());
  fix->trigger();
  // The first of the values one dot lighter: dot 2 goes.
  EXPECT_EQ(memory[132], 0xBF);
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("已修正 1 个字节，改动 1 个点"));
  const QImage overlay = window.document().overlay.Image();
  EXPECT_NE(qAlpha(overlay.pixel(At(2, 12))), 0) << "the changed dot lights up";
  EXPECT_EQ(qAlpha(overlay.pixel(At(3, 12))), 0);
  // The light goes out when the window's timer fires.
  QTimer* light = window.findChild<QTimer*>(QStringLiteral("ChangedDotsTimer"));
  ASSERT_NE(light, nullptr);
  EXPECT_TRUE(light->isActive());
  QSignalSpy out(light, &QTimer::timeout);
  ASSERT_TRUE(out.wait(10000));
  EXPECT_EQ(qAlpha(window.document().overlay.Image().pixel(At(2, 12))), 0)
      << "the changed dot is no longer lit";

  Action("mUndo")->trigger();
  EXPECT_EQ(memory[132], 0xFF);
  Action("mRedo")->trigger();
  EXPECT_EQ(memory[132], 0xBF);
  // Nothing left to fix: no step, a note.
  Action("mUndo")->trigger();
  Action("mRedo")->trigger();
  fix->trigger();
  EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("所有字节都可以输入"));
  Action("mUndo")->trigger();
  EXPECT_EQ(memory[132], 0xFF) << "the fix was the last step";
}

TEST_F(MakeTypeableWindowTest, OffInFreeDrawingAndLettering) {
  QAction* fix = Action("mMakeTypeable");
  ASSERT_NE(fix, nullptr);
  EXPECT_TRUE(fix->isEnabled()) << "the frame mode";
  ClickMode(2);
  EXPECT_FALSE(fix->isEnabled());
  ClickMode(3);
  EXPECT_FALSE(fix->isEnabled());
  ClickMode(1);
  EXPECT_TRUE(fix->isEnabled());
}

}  // namespace
