// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the calculator against the guide from a photo: 从照片检查…, a dropped photo and a
// pasted one read the screen beside the checkpoint, and the dots that differ go to 找错,
// which names the entry; the picture stays as it was.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

#include "app/main_window.h"
#include "guide/guide_fixture.h"
#include "guide/slips.h"
#include "settings/settings_store.h"
#include "support/photo_synth.h"
#include "widgets/checkpoint_view.h"
#include "widgets/guide_window.h"
#include "widgets/mistake_panel.h"
#include "widgets/read_photo_dialog.h"

namespace {

// Runs the photo check end to end: a synthetic photo of a calculator screen is handed to the guide
// window, read in a dialog and compared with the screen expected after 30 entries. The photo
// arrives by button, drop, paste or a direct call to CheckPhotoAt. For a photo with one wrong
// entry, MarkInMistake accepts the dialog and checks the marked dots and the entry named. The
// guide must already stand at the check step after entry 30, because both the photo and the
// expected screen are built for that point.
class GuidePhotoCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore().remove(QStringLiteral("guide"));
    main = std::make_unique<MainWindow>(settings, platform);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    // Entry n types 9 + n (the control characters at 53 to 55).
    Document& doc = main->document();
    // The values run from 10 to 109, so no input byte is empty and entry 25 normally types 34,
    // which cannot be confused with the slip's code 1.
    for (int i = 0; i < kInputBlockSize; ++i) {
      doc.ScreenMemory[kInputBlockFirst + i] = static_cast<uint8_t>(10 + i);
    }
    scene.width = 1600;
    scene.height = 1200;
    scene.coverage = 0.5;
    scene.rotation = 5;
    scene.tilt_x = 8;
    scene.blur_gaps = 0.5;
    scene.noise = 2;
    scene.jpeg_quality = 90;
  }
  // F7, then on to the check step after entry 30.
  GuideWindow* GuideAtCheck30() {
    QTest::keyClick(main.get(), Qt::Key_F7);
    GuideWindow* g = main->Guide();
    EXPECT_NE(g, nullptr);
    // ASSERT macros need a void function, so this helper returns null and leaves the callers to
    // stop the test.
    if (!g) return nullptr;
    EXPECT_TRUE(QTest::qWaitForWindowActive(g));
    // 30 entries plus the check steps after 10 and 20 make 32 presses; the guide then waits at the
    // check after 30.
    for (int i = 0; i < 32; ++i) QTest::keyClick(g, Qt::Key_Space);
    EXPECT_TRUE(g->Session().Progress().Checking());
    EXPECT_EQ(g->Session().Progress().Done(), 30);
    return g;
  }
  // A photo of the calculator after the first 30 entries with entry 25 typed as code 1.
  QString PhotoOfSlip(GuideWindow* g, MemoryImage* screen) {
    *screen = SlipScreen(g->Session().List(), 30, Slip{SlipKind::kWrong, 25, 1});
    const SynthPhoto photo = SynthesizePhoto(*screen, scene);
    const QString path = dir.filePath(QStringLiteral("check.jpg"));
    EXPECT_TRUE(SavePhoto(photo, scene, path));
    return path;
  }
  QString Text(QWidget* w, const char* name) {
    auto* label = w->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(label, nullptr) << name;
    return label ? label->text() : QString();
  }
  // The dialog's accept button, then what 找错 shows.
  void MarkInMistake(GuideWindow* g, ReadPhotoDialog* dialog, const MemoryImage& screen) {
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->reading());
    // The reading has to match byte for byte, so that the differences counted below come from the
    // slip and not from a misread dot.
    EXPECT_EQ(dialog->reading()->memory, screen);
    const MemoryImage expected = ExpectedScreen(g->Session().List(), 30);
    const int differing = DotsDiffering(screen, expected);
    // With no differing dots the checks on marks below would prove nothing.
    ASSERT_GT(differing, 0);
    EXPECT_TRUE(Text(dialog, "StatusLabel")
                    .startsWith(QStringLiteral("与检查图有 %1 个点不同").arg(differing)))
        << Text(dialog, "StatusLabel").toStdString();
    auto* mark = dialog->findChild<QPushButton*>(QStringLiteral("OpenAsPicture"));
    EXPECT_EQ(mark->text(), QStringLiteral("在找错中标出"));
    QTest::mouseClick(mark, Qt::LeftButton);
    EXPECT_TRUE(g->FindingMistake());
    EXPECT_EQ(static_cast<int>(g->Checkpoint()->Marks().count()), differing);
    // The count alone could hide a misplaced mark, so each dot is compared: it is marked exactly
    // when the photo and the expected screen disagree there.
    for (int bit = 0; bit < kDotsX * kDotsY; ++bit) {
      EXPECT_EQ(g->Checkpoint()->Marks().test(static_cast<size_t>(bit)),
                GetBit(screen, bit) != GetBit(expected, bit))
          << bit;
    }
    const QString entry = Text(g, "MistakeEntry");
    EXPECT_TRUE(entry.contains(QStringLiteral("第 25 条"))) << entry.toStdString();
    auto* first = g->findChild<QToolButton*>(QStringLiteral("MistakeCandidate1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("第 25 条输错"));
  }

  // The settings and the platform are declared before the window that is built from them, so they
  // are destroyed after it.
  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> main;
  QTemporaryDir dir;
  PhotoScene scene;
};

TEST_F(GuidePhotoCheckTest, TheButtonReadsAPhotoAndMarksTheWrongEntrysDots) {
  GuideWindow* g = GuideAtCheck30();
  ASSERT_NE(g, nullptr);
  const MemoryImage memory_before = main->document().ScreenMemory;
  MemoryImage screen;
  // The path is queued before the click, ready for when the button asks the platform for a file to
  // open.
  platform.open_answers.push_back(PhotoOfSlip(g, &screen));
  auto* button = g->findChild<QPushButton*>(QStringLiteral("GuideCheckPhoto"));
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  MarkInMistake(g, g->findChild<ReadPhotoDialog*>(), screen);
  EXPECT_EQ(main->document().ScreenMemory, memory_before);
}

TEST_F(GuidePhotoCheckTest, ADroppedOrPastedPhotoIsCheckedTheSameWay) {
  GuideWindow* g = GuideAtCheck30();
  ASSERT_NE(g, nullptr);
  MemoryImage screen;
  const QString path = PhotoOfSlip(g, &screen);
  // Both events keep a pointer to this object, so it has to outlive them.
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(path)});
  QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(g, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(g, &drop);
  MarkInMistake(g, g->findChild<ReadPhotoDialog*>(), screen);

  // Leaving 找错 and pasting the same photo as a picture.
  g->findChild<QPushButton*>(QStringLiteral("GuideFindMistake"))->click();
  ASSERT_FALSE(g->FindingMistake());
  QApplication::processEvents();  // the first dialog is deleted once closed
  // The clipboard offers decoded pixels rather than a file URL, so this covers a different way in
  // from the drop above.
  platform.clipboard_image = QImage(path);
  ASSERT_FALSE(platform.clipboard_image.isNull());
  // The shortcut is meant for the guide, so it is made the active window before the key is sent.
  QApplication::setActiveWindow(g);
  QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
  MarkInMistake(g, g->findChild<ReadPhotoDialog*>(), screen);
}

TEST_F(GuidePhotoCheckTest, AMatchingPhotoSaysSoAndAnUnreadableOneIsReported) {
  GuideWindow* g = GuideAtCheck30();
  ASSERT_NE(g, nullptr);
  const MemoryImage expected = ExpectedScreen(g->Session().List(), 30);
  const QString path = dir.filePath(QStringLiteral("right.jpg"));
  // The same scene is used without a slip, so the camera effects alone must not produce a
  // differing dot.
  ASSERT_TRUE(SavePhoto(SynthesizePhoto(expected, scene), scene, path));
  g->CheckPhotoAt(path);
  auto* dialog = g->findChild<ReadPhotoDialog*>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(Text(dialog, "StatusLabel").startsWith(QStringLiteral("与检查图完全一致。")));
  dialog->reject();
  // The closed dialog has to be gone before the next step, or findChild could still return it
  // where null is expected.
  QApplication::processEvents();

  g->CheckPhotoAt(dir.filePath(QStringLiteral("missing.jpg")));
  EXPECT_EQ(g->findChild<ReadPhotoDialog*>(), nullptr);
  // Exactly one message also shows that the matching photo before it raised none.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("图片载入错误"));
}

}  // namespace
