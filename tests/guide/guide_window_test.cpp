// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window through real key events: F7 opens it on the current list without
// touching the output box or the preview, the keys step, a check every ten entries, the
// jump box, the lettering page, printing the checklist, the time spent, resuming in a new
// window, and its size and place kept.
#include "widgets/guide_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "editing/modes.h"
#include "files/dialog_folder.h"
#include "guide/checkpoint.h"
#include "guide/guide_fixture.h"
#include "settings/settings_store.h"

namespace {

// Drives a real MainWindow and its guide with key events and reads the results back from labels,
// the session and the fake platform. SetUp clears the stored guide places and calls Open, which
// shows and activates the main window; a test then gets the guide from F7, steps it with Keys and
// reads it with Text and Current. The settings store outlives a MainWindow, so a test can drop
// main and call Open again to play a second run of the program. main is declared last and so is
// destroyed before the settings and platform it was built with.
class GuideWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A place left by an earlier test would make the guide open with the offer to resume instead
    // of entry 1.
    SettingsStore().remove(QStringLiteral("guide"));
    Open();
  }
  void Open() {
    main = std::make_unique<MainWindow>(settings, platform);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  }
  // F7 on the main window; the guide that it shows, with the keyboard focus.
  GuideWindow* F7() {
    QTest::keyClick(main.get(), Qt::Key_F7);
    GuideWindow* guide = main->Guide();
    // A function that returns a value cannot use ASSERT, so the failure is only recorded here and
    // callers must check for null before they use the guide.
    EXPECT_NE(guide, nullptr);
    if (guide) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(guide));
    }
    return guide;
  }
  void Keys(GuideWindow* g, Qt::Key key, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(g, key);
  }
  // Finds the label by object name; a missing one fails the test and reads as empty text, so the
  // remaining checks still run.
  QString Text(GuideWindow* g, const char* name) {
    auto* label = g->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
  }
  int Current(GuideWindow* g) { return g->Session().Progress().Current(); }

  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> main;
};

TEST_F(GuideWindowTest, F7ShowsTheListOfThePictureAndLeavesTheOutputBoxAndPreviewAlone) {
  Document& doc = main->document();
  // Byte 128 is the first of the input block, so entry 1 becomes character 16. It is typed as
  // CONST 15 and raised by 1, hence the keys 7 1 5 with "+ 1" after them.
  doc.ScreenMemory[128] = 16;
  auto* text2 = main->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
  text2->setPlainText(QStringLiteral("typed by the user"));
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->windowTitle(), QStringLiteral("逐条输入"));
  EXPECT_EQ(Text(g, "GuideStep"), QStringLiteral("第 1 / 100 条"));
  EXPECT_EQ(Text(g, "GuideName"), QStringLiteral("\u2211x\u00B2  = [CONST 15] + 1"));
  const KeyCapsView* caps = g->findChild<KeyCapsView*>(QStringLiteral("GuideCaps"));
  EXPECT_EQ(Labels(caps->Keying().caps), Words("SHIFT 7 1 5"));
  EXPECT_EQ(caps->Keying().after, QStringLiteral("+ 1"));
  EXPECT_TRUE(Text(g, "GuideNote").contains(QStringLiteral("href")));
  EXPECT_EQ(Text(g, "GuideNextName1"), QStringLiteral("2.  0"));
  EXPECT_EQ(doc.Text2.text, QStringLiteral("typed by the user"));
  EXPECT_EQ(text2->toPlainText(), QStringLiteral("typed by the user"));
  EXPECT_FALSE(doc.Previewing());
  EXPECT_TRUE(doc.controls.canvas_enabled);
}

TEST_F(GuideWindowTest, TheKeysStepAndEveryTenthEntryPausesForACheck) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  Keys(g, Qt::Key_Space, 3);
  EXPECT_EQ(Current(g), 4);
  Keys(g, Qt::Key_Backspace);
  EXPECT_EQ(Current(g), 3);
  Keys(g, Qt::Key_Right);
  Keys(g, Qt::Key_Return);
  EXPECT_EQ(Current(g), 5);
  Keys(g, Qt::Key_Left);
  EXPECT_EQ(Current(g), 4);
  // Six presses go from entry 4 to entry 10 and the seventh lands on the check step, where 10
  // entries are done.
  Keys(g, Qt::Key_Enter, 7);
  EXPECT_EQ(Text(g, "GuideStep"), QStringLiteral("请核对计算器屏幕"));
  EXPECT_EQ(Text(g, "GuidePosition"), QStringLiteral("已完成 10 / 100 条"));
  EXPECT_TRUE(
      Text(g, "GuideCheckpointCaption").contains(QStringLiteral("淡黄色一段是这一条写入的")))
      << "the pale-yellow band is explained";
  // The expected picture is painted from the same list and colours, so the comparison shows that
  // the window passes the right entry count and the user's colours.
  PixelCanvas expected;
  PaintGuideCheckpoint(expected, g->Session().List(), 10, settings.BackColor, settings.DotColor);
  EXPECT_EQ(g->findChild<CheckpointView*>(QStringLiteral("GuideCheckpoint"))->Canvas().Image(),
            expected.Image());
  Keys(g, Qt::Key_Space);
  EXPECT_EQ(Current(g), 11);
  // Exactly enough to finish: 89 steps from entry 11 to entry 100, 8 for the checks after 20 to
  // 90, one for the check after 100 and one to the end.
  Keys(g, Qt::Key_Space, 99);
  EXPECT_EQ(Text(g, "GuideStep"), QStringLiteral("完成"));
  PaintFinalScreen(expected, g->Session().List(), settings.BackColor, settings.DotColor);
  EXPECT_EQ(g->findChild<CheckpointView*>(QStringLiteral("GuideCheckpoint"))->Canvas().Image(),
            expected.Image());
  Keys(g, Qt::Key_Escape);
  EXPECT_FALSE(g->isVisible());
}

TEST_F(GuideWindowTest, TheJumpBoxIsReachedWithAltJAndEnterJumpsAndGivesTheKeysBack) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  auto* jump = g->findChild<QSpinBox*>(QStringLiteral("GuideJump"));
  auto* label = g->findChild<QLabel*>(QStringLiteral("GuideJumpLabel"));
  EXPECT_EQ(label->buddy(), jump);
  EXPECT_TRUE(label->text().contains(QStringLiteral("(&J)")));
  // The offscreen platform leaves the main window active, so the focus is put where Alt+J
  // puts it.
  jump->setFocus(Qt::ShortcutFocusReason);
  // With the old number selected the typed digits replace it; otherwise 57 would be added to the
  // digits already there.
  jump->selectAll();
  QTest::keyClicks(jump, QStringLiteral("57"));
  QTest::keyClick(jump, Qt::Key_Return);
  EXPECT_EQ(Current(g), 57);
  // The focus must return to the window itself, or the next Space would go to the number box
  // instead of stepping.
  EXPECT_EQ(g->focusWidget(), g);
  Keys(g, Qt::Key_Space);
  EXPECT_EQ(Current(g), 58);
  // Tab never takes the keys away from stepping.
  Keys(g, Qt::Key_Tab);
  EXPECT_NE(g->focusWidget(), jump);
  Keys(g, Qt::Key_Space);
  Keys(g, Qt::Key_Right);
  // 58 plus two steps; the check after entry 60 would only come with the next one.
  EXPECT_EQ(Current(g), 60);
  // The position label sits in the window's layout, not loose over it.
  auto* position = g->findChild<QLabel*>(QStringLiteral("GuidePosition"));
  ASSERT_NE(position, nullptr);
  bool laid_out = false;
  // indexOf gives -1 for a widget that a layout does not hold directly, so each nested layout is
  // asked in turn.
  for (QLayout* layout : g->findChildren<QLayout*>()) laid_out |= layout->indexOf(position) >= 0;
  EXPECT_TRUE(laid_out);
}

TEST_F(GuideWindowTest, TheLetteringPageAndF7AfterAnEdit) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  // The guide is closed before the edit, so the second F7 has to show the list of the new mode and
  // text, not the one it had before.
  Keys(g, Qt::Key_Escape);
  SelectModeButton(main->document(), 3);
  main->document().TextGrid.At(0, 0) = 'A';
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  g = F7();
  ASSERT_NE(g, nullptr);
  // Row 0 takes 16 entries, one for each cell, and 8 more follow it.
  EXPECT_EQ(g->Session().List().Count(), 24);
  EXPECT_EQ(Text(g, "GuideName"), QStringLiteral("A"));
  EXPECT_TRUE(Text(g, "GuideNote").contains(QStringLiteral("第 1 行第 1 格")));
  Keys(g, Qt::Key_Space, 17);  // row 0 and the check after entry 10
  // Sixteen entries and one check bring the guide to entry 17, the first after row 0.
  EXPECT_EQ(Text(g, "GuideName"), QStringLiteral("[13]\u00D718"));
  EXPECT_TRUE(Text(g, "GuideNote").contains(QStringLiteral("设置条目")));
}

TEST_F(GuideWindowTest, TheMenuItemFollowsTheGenerateCommand) {
  QAction* guide = main->findChild<QAction*>(QStringLiteral("mGuide"));
  QAction* print = main->findChild<QAction*>(QStringLiteral("mPrintGuide"));
  EXPECT_TRUE(guide->isEnabled());
  SelectModeButton(main->document(), 2);  // no key list in this mode
  EXPECT_TRUE(guide->isEnabled()) << "F7 says why there is nothing to guide";
  EXPECT_FALSE(print->isEnabled());
  // The key is sent directly because the F7 helper expects a guide to appear, and here none may.
  QTest::keyClick(main.get(), Qt::Key_F7);
  EXPECT_EQ(main->Guide(), nullptr);
  EXPECT_EQ(main->statusBar()->currentMessage(),
            QStringLiteral("无限模式没有按键列表：请换到图框模式、单循环模式或拼字助手"));
  SelectModeButton(main->document(), 3);
  EXPECT_TRUE(guide->isEnabled());
}

TEST_F(GuideWindowTest, PrintStartsInTheRememberedFolderAndSaysSoInTheStatusBar) {
  QTemporaryDir dir;
  // A program folder apart from the remembered one, so the folder in the save request shows which
  // of the two was used.
  QTemporaryDir program;
  platform.program_folder = program.path();
  RememberFolderOf(dir.filePath(QStringLiteral("earlier.ldm")));
  // The answer is queued before the click, since the save dialog is asked for while the click is
  // handled.
  platform.save_answers.push_back(dir.filePath(QStringLiteral("guide.pdf")));
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  auto* print = g->findChild<QPushButton*>(QStringLiteral("GuidePrint"));
  ASSERT_NE(print, nullptr);
  EXPECT_TRUE(print->text().contains(QStringLiteral("(&P)")));
  // The offscreen platform leaves the main window active, so the button is clicked as
  // Alt+P would.
  QTest::mouseClick(print, Qt::LeftButton);
  // Stops the test here if no dialog was requested, as the next line reads the first request.
  ASSERT_EQ(platform.save_requests.size(), 1u);
  EXPECT_EQ(platform.save_requests[0].folder, dir.path());
  EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("guide.pdf"))));
  EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("清单已保存：guide.pdf"));
}

TEST_F(GuideWindowTest, TimeSpentPlaceAndWindowSizeCarryOverToTheNextRun) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  // Nine steps to entry 10, one to its check and three more to entry 13, so 12 entries are done.
  Keys(g, Qt::Key_Space, 13);
  platform.tick += 65'400;
  // Called directly so that the label takes up the moved clock at once.
  g->Tick();
  EXPECT_EQ(Text(g, "GuideTime"), QStringLiteral("用时 1:05"));
  platform.tick += 20 * 60'000;  // left open: only five minutes after the last step count
  g->Tick();
  // Not 6:05: no step came between the two readings, so the first 65 seconds belong to the same
  // five minutes.
  EXPECT_EQ(Text(g, "GuideTime"), QStringLiteral("用时 5:00"));
  g->resize(700, 500);
  g->move(40, 30);
  // Lets the event loop deliver the resize and move before the geometry is read.
  QTest::qWait(50);
  const QRect place = g->geometry();
  Keys(g, Qt::Key_Escape);
  main.reset();  // the program ends

  // Open and not SetUp, which would wipe the place this run has to find.
  Open();
  g = F7();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->geometry().size(), place.size());
  EXPECT_EQ(Text(g, "GuideStep"), QStringLiteral("继续上次的进度？"));
  EXPECT_EQ(Text(g, "GuideName"), QStringLiteral("上次已输入 12 / 100 条"));
  EXPECT_EQ(Text(g, "GuidePosition"), QStringLiteral("已完成 12 / 100 条")) << "the top bar agrees";
  EXPECT_EQ(Text(g, "GuideNote"), QStringLiteral("回车：接着上次继续；Home：从第 1 条重新开始"));
  // Return has to accept the offer explicitly, because a plain Next on the session declines it and
  // starts from entry 1.
  Keys(g, Qt::Key_Return);
  EXPECT_EQ(Current(g), 13);
  // The clock has not moved since, so the time shown is the stored one.
  EXPECT_EQ(Text(g, "GuideTime"), QStringLiteral("用时 5:00"));
}

}  // namespace
