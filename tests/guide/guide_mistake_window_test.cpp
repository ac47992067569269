// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window's checkpoint tools through real events: zooming the checkpoint screen,
// 大图, and 找错 with dots marked by clicks, the entry named, the likely slips offered and
// the jump to the one picked, the picture left as it was.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "editing/modes.h"
#include "guide/guide_fixture.h"
#include "settings/settings_store.h"
#include "widgets/guide_window.h"
#include "widgets/mistake_panel.h"

namespace {

class GuideMistakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore().remove(QStringLiteral("guide"));
    main = std::make_unique<MainWindow>(settings, platform);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Entry n types 9 + n (the control characters at 53 to 55), so every slip shows.
    Document& doc = main->document();
    for (int i = 0; i < kInputBlockSize; ++i) {
      doc.ScreenMemory[kInputBlockFirst + i] = static_cast<uint8_t>(10 + i);
    }
  }
  GuideWindow* F7() {
    QTest::keyClick(main.get(), Qt::Key_F7);
    GuideWindow* guide = main->Guide();
    EXPECT_NE(guide, nullptr);
    if (guide) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(guide));
    }
    return guide;
  }
  // To the check step after entry 30, as the jump box and Space take the user there.
  void ToCheckStep30(GuideWindow* g) {
    for (int i = 0; i < 32; ++i) QTest::keyClick(g, Qt::Key_Space);  // 30 entries, 2 checks
    ASSERT_TRUE(g->Session().Progress().Checking());
    ASSERT_EQ(g->Session().Progress().Done(), 30);
  }
  void Click(GuideWindow* g, int X, int Y) {
    CheckpointView* view = g->Checkpoint();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->DotCentre(X, Y).toPoint());
  }
  // A key with the guide as the active window: the offscreen platform keeps the main window
  // active, whose own Ctrl+= and Ctrl+- would take the key first.
  void Key(GuideWindow* g, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QApplication::setActiveWindow(g);
    QTest::keyClick(g, key, modifiers);
  }
  QString Text(GuideWindow* g, const char* name) {
    auto* label = g->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
  }

  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> main;
};

TEST_F(GuideMistakeTest, TheCheckpointZoomsWithKeysAndTheWheelUpTo16PixelsADot) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  CheckpointView* view = g->Checkpoint();
  EXPECT_EQ(view->DotPixels(), 0);  // fitted
  const double fitted = view->DotCentre(2, 1).x() - view->DotCentre(1, 1).x();
  Key(g, Qt::Key_Equal, Qt::ControlModifier);
  const int first = view->DotPixels();
  EXPECT_EQ(first, static_cast<int>(fitted * view->devicePixelRatioF()) + 1);
  for (int i = 0; i < 20; ++i) Key(g, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(view->DotPixels(), 16);
  Key(g, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(view->DotPixels(), 15);
  QWheelEvent down(QPointF(10, 10), view->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view, &down);
  EXPECT_EQ(view->DotPixels(), 14);
  for (int i = 0; i < 20; ++i) Key(g, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(view->DotPixels(), 1);
  Key(g, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(view->DotPixels(), 0);

  // 大图: the entry and the bars give way to the screen; Esc brings them back, a second
  // Esc closes the window.
  auto* big = g->findChild<QPushButton*>(QStringLiteral("GuideBigScreen"));
  ASSERT_NE(big, nullptr);
  EXPECT_TRUE(big->text().contains(QStringLiteral("(&B)")));
  big->click();
  EXPECT_TRUE(g->BigScreen());
  EXPECT_FALSE(g->findChild<QLabel*>(QStringLiteral("GuideName"))->isVisible());
  EXPECT_FALSE(g->findChild<QLabel*>(QStringLiteral("GuidePosition"))->isVisible());
  QTest::keyClick(g, Qt::Key_Escape);
  EXPECT_FALSE(g->BigScreen());
  EXPECT_TRUE(g->findChild<QLabel*>(QStringLiteral("GuideName"))->isVisible());
  EXPECT_TRUE(g->isVisible());
}

TEST_F(GuideMistakeTest, ThreeMarksAfterASkippedEntryOfferItAndPickingItJumpsThere) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  ToCheckStep30(g);
  // Entries 21 to 30 write 30 to 39: 4 + 5 + 1 + 2 + 2 + 3 + 2 + 3 + 3 + 4 dots.
  EXPECT_TRUE(Text(g, "GuideCheckpointCaption").contains(QStringLiteral("检查值：第 21–30 条")));
  EXPECT_TRUE(Text(g, "GuideCheckpointCaption").contains(QStringLiteral("共有 29 个点")));
  const Document& doc = main->document();
  const MemoryImage memory_before = doc.ScreenMemory;
  const QImage canvas_before = doc.Screen.Image();
  auto* find = g->findChild<QPushButton*>(QStringLiteral("GuideFindMistake"));
  ASSERT_NE(find, nullptr);
  EXPECT_TRUE(find->text().contains(QStringLiteral("(&M)")));
  find->click();
  ASSERT_TRUE(g->FindingMistake());

  // The calculator skipped entry 23: place 22 shows 33 for 32, place 25 shows 36 for 35,
  // place 29 is still empty. A dot of each differs.
  Click(g, 24, 5);
  Click(g, 48, 5);
  Click(g, 75, 5);
  EXPECT_EQ(g->Checkpoint()->Marks().count(), 3u);
  const QString entry = Text(g, "MistakeEntry");
  EXPECT_TRUE(entry.contains(QStringLiteral("第 23 条"))) << entry.toStdString();
  EXPECT_TRUE(entry.contains(QStringLiteral("SHIFT 7 1 8"))) << entry.toStdString();
  EXPECT_TRUE(entry.contains(QStringLiteral("第 20 条后的检查点"))) << entry.toStdString();

  auto* panel = g->findChild<MistakePanel*>(QStringLiteral("MistakePanel"));
  ASSERT_NE(panel, nullptr);
  QToolButton* skipped = nullptr;
  for (int i = 1; i <= 3; ++i) {
    auto* b = panel->findChild<QToolButton*>(QStringLiteral("MistakeCandidate%1").arg(i));
    ASSERT_NE(b, nullptr) << i;
    if (b->text() == QStringLiteral("第 23 条漏输")) skipped = b;
  }
  ASSERT_NE(skipped, nullptr) << "among the first three";
  // The marks are the window's own: the picture and the canvas are as they were.
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, memory_before), "");
  EXPECT_EQ(doc.Screen.Image(), canvas_before);

  skipped->click();
  EXPECT_FALSE(g->FindingMistake());
  EXPECT_EQ(g->Session().Progress().Current(), 23);
  EXPECT_TRUE(g->Checkpoint()->Marks().none());
  EXPECT_TRUE(g->findChild<QLabel*>(QStringLiteral("GuideName"))->isVisible());
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, memory_before), "");
}

TEST_F(GuideMistakeTest, OneMarkNamesItsEntryAndASecondClickTakesItAway) {
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  ToCheckStep30(g);
  g->findChild<QPushButton*>(QStringLiteral("GuideFindMistake"))->click();
  EXPECT_TRUE(Text(g, "MistakeEntry").contains(QStringLiteral("还没有标出点")));
  const struct {
    int X, Y;
    const char* names;
  } cases[] = {
      {65, 11, "第 1 条"},   // the frame's first block row
      {20, 13, "第 19 条"},  // the block at its own place
      {1, 1, "第 73 条"},    // a copy above the block
  };
  for (const auto& c : cases) {
    Click(g, c.X, c.Y);
    EXPECT_TRUE(Text(g, "MistakeEntry").contains(QString::fromUtf8(c.names)))
        << c.X << "," << c.Y << " " << Text(g, "MistakeEntry").toStdString();
    Click(g, c.X, c.Y);
    EXPECT_TRUE(g->Checkpoint()->Marks().none());
  }
  // A dot of a byte not typed yet (entry 31's, place 30) points at a doubled entry before.
  Click(g, 83, 5);
  EXPECT_TRUE(Text(g, "MistakeEntry").contains(QStringLiteral("还没有输入的第 31 条")));
  auto* first = g->findChild<QToolButton*>(QStringLiteral("MistakeCandidate1"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->text().contains(QStringLiteral("输了两次"))) << first->text().toStdString();
  Click(g, 83, 5);
  // Esc leaves 找错 and drops the marks; the window stays.
  Click(g, 65, 11);
  QTest::keyClick(g, Qt::Key_Escape);
  EXPECT_FALSE(g->FindingMistake());
  EXPECT_TRUE(g->Checkpoint()->Marks().none());
  EXPECT_TRUE(g->isVisible());
  // Without 找错 a click marks nothing.
  Click(g, 65, 11);
  EXPECT_TRUE(g->Checkpoint()->Marks().none());
}

TEST_F(GuideMistakeTest, OnTheLetteringPageAMarkNamesTheEntryOfItsCell) {
  Document& doc = main->document();
  SelectModeButton(doc, 3);
  doc.TextGrid.At(0, 0) = 'A';
  doc.TextGrid.At(2, 0) = 'B';
  GuideWindow* g = F7();
  ASSERT_NE(g, nullptr);
  g->findChild<QPushButton*>(QStringLiteral("GuideFindMistake"))->click();
  Click(g, 14, 3);  // cell 2 of the first line: entry 3
  EXPECT_TRUE(Text(g, "MistakeEntry").contains(QStringLiteral("第 3 条")));
  EXPECT_TRUE(Text(g, "MistakeCandidatesHeading").contains(QStringLiteral("拼字页面")));
  EXPECT_EQ(g->findChild<QToolButton*>(QStringLiteral("MistakeCandidate1")), nullptr);
}

}  // namespace
