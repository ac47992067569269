// SPDX-License-Identifier: GPL-3.0-or-later
// "从照片读取屏幕…" in the window: the dialog reads the photo and changes nothing until "作为图案
// 打开", which makes the screen the picture of the mode as one undo step.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "files/picture_import.h"
#include "readback/reading_as_picture.h"
#include "support/fake_platform.h"
#include "support/photo_synth.h"
#include "support/screen_pictures.h"
#include "widgets/read_photo_dialog.h"

namespace {

// Checks how a screen read from a photo becomes the document's picture, first through
// PictureFromScreen alone and then through the main window. The window tests share a fixture that
// saves one slightly turned synthetic photo and keeps the memory image it shows as the expected
// reading. OpenDialog queues a file name in the fake platform and triggers the menu action, after
// which a test inspects the dialog's reading, presses a button and compares the document's memory
// and undo state. The document must stay as it was until OpenAsPicture is pressed.
TEST(PictureFromScreenTest, TakesTheBlockFromWhereTheModeShowsIt) {
  const struct {
    const char* name;
    DrawingMode mode;
    int X, Y;  // a dot the calculator shows
    int bit;   // the memory bit it gives, -1 for none
  } cases[] = {
      {"free: the dot itself", kFreeMode, 1, 1, 0},
      {"free: the last dot", kFreeMode, 96, 31, 2975},
      {"frame: row 11 stays", kFrameMode, 65, 11, 1024},  // byte 128, bit 7
      {"frame: row 20 is dot (33, 12)", kFrameMode, 65, 20, 1088},
      {"frame: row 31 is dot (32, 15)", kFrameMode, 96, 31, 1375},
      {"frame: outside the frame", kFrameMode, 64, 20, -1},
      {"frame: above the frame", kFrameMode, 70, 6, -1},
      {"single loop: row 12 whole", kSingleLoopMode, 1, 12, 1056},
      {"single loop: row 11 from dot 65", kSingleLoopMode, 65, 11, 1024},
      {"single loop: row 11 before the block", kSingleLoopMode, 64, 11, -1},
      {"single loop: row 20", kSingleLoopMode, 5, 20, -1},
  };
  // Dots count from 1 and bits run row by row, 96 to a row: dot (1, 12) is bit 11 x 96 = 1056 and
  // dot (96, 31) is bit 30 x 96 + 95 = 2975.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryImage screen{};
    SetBit(screen, DotBit(c.X, c.Y));
    MemoryImage expected{};
    // With -1 the expected image stays empty: a dot the mode does not take its picture from is
    // dropped, not moved elsewhere. Comparing whole images also catches a dot copied to a second
    // place.
    if (c.bit >= 0) SetBit(expected, c.bit);
    EXPECT_EQ(PictureFromScreen(screen, c.mode), expected);
  }
}

// Declaration order matters here: window is built from settings and platform, and doc is bound to
// the window's own document, so those members must come first. Destruction runs the other way, so
// the window goes before the settings and platform it was given.
class ReadPhotoWindowTest : public ::testing::Test {
 protected:
  ReadPhotoWindowTest() : window(settings, platform), doc(window.document()) {}

  void SetUp() override {
    window.show();
    // The tests send real mouse events, so the window must be on screen and laid out before the
    // first click.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    scene.width = 1600;
    scene.height = 1200;
    scene.coverage = 0.5;
    scene.rotation = 6;
    scene.blur_gaps = 0.5;
    scene.noise = 2;
    scene.jpeg_quality = 90;
    truth = screen_pictures::Busy();
    photo_path = dir.filePath(QStringLiteral("photo.jpg"));
    ASSERT_TRUE(SavePhoto(SynthesizePhoto(truth, scene), scene, photo_path));
  }
  void ChooseMode(int button) {
    // Clicks near the left edge, on the round indicator. A radio button ignores clicks on the
    // empty space beyond its label, where the centre of a wide one may fall.
    QTest::mouseClick(window.findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(button)),
                      Qt::LeftButton, {}, QPoint(5, 8));
  }
  // Chooses the menu entry with `path` answered in the open dialog.
  ReadPhotoDialog* OpenDialog(const QString& path) {
    // The answer must be queued before the action is triggered, because the file question is asked
    // while trigger() runs. The result is null when no dialog was opened, so callers check it
    // first.
    platform.open_answers.push_back(path);
    window.findChild<QAction*>(QStringLiteral("mReadPhoto"))->trigger();
    return window.ReadPhoto();
  }
  void Press(ReadPhotoDialog* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
  }

  Settings settings;
  FakePlatform platform;
  MainWindow window;
  Document& doc;
  QTemporaryDir dir;
  PhotoScene scene;
  MemoryImage truth;
  QString photo_path;
};

TEST_F(ReadPhotoWindowTest, OpensThePhotosScreenAsThePictureInOneUndoStep) {
  ChooseMode(2);  // 无限模式
  // Gives the document a picture of its own, so that undo has to restore something other than an
  // empty memory.
  SetBit(doc.ScreenMemory, DotBit(30, 1));
  const MemoryImage before = doc.ScreenMemory;
  ReadPhotoDialog* dialog = OpenDialog(photo_path);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->reading()->memory, truth);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
            QStringLiteral("读出了全部 2976 个点。"));
  EXPECT_EQ(doc.ScreenMemory, before);  // nothing changed while it is open

  Press(dialog, "OpenAsPicture");
  EXPECT_EQ(doc.ScreenMemory, truth);
  // A single undo must lead all the way back to before; an opening recorded as several steps would
  // stop at a state in between.
  window.findChild<QAction*>(QStringLiteral("mUndo"))->trigger();
  EXPECT_EQ(doc.ScreenMemory, before);
  window.findChild<QAction*>(QStringLiteral("mRedo"))->trigger();
  EXPECT_EQ(doc.ScreenMemory, truth);
}

TEST_F(ReadPhotoWindowTest, InTheFrameModeTheBlockComesFromTheFrame) {
  // The frame mode is the one the window starts in, so no button is pressed. The check guards the
  // expectation below, which holds for this mode only.
  ASSERT_EQ(doc.settings.Mode, kFrameMode);
  ReadPhotoDialog* dialog = OpenDialog(photo_path);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, "OpenAsPicture");
  // The picture is the block cut from the screen, with bytes 180 to 182 then replaced by control
  // bytes. Whatever the photo shows at those places does not reach the document.
  MemoryImage expected = PictureFromScreen(truth, kFrameMode);
  // The control bytes as the settings give them (104, 152, 104 at the start).
  expected[180] = 104;
  expected[181] = 152;
  expected[182] = 104;
  EXPECT_EQ(doc.ScreenMemory, expected);
}

TEST_F(ReadPhotoWindowTest, CancelChangesNothing) {
  const MemoryImage before = doc.ScreenMemory;
  ReadPhotoDialog* dialog = OpenDialog(photo_path);
  ASSERT_NE(dialog, nullptr);
  Press(dialog, "Cancel");
  EXPECT_EQ(doc.ScreenMemory, before);
  // A disabled undo shows that no step was recorded, which equal memory alone would not: a step
  // that changes nothing would pass the check above.
  EXPECT_FALSE(window.findChild<QAction*>(QStringLiteral("mUndo"))->isEnabled());
}

TEST_F(ReadPhotoWindowTest, WithoutAScreenTheHandlesAreOfferedAndMoveTheReading) {
  // Everything around the display painted in its own colour: no bezel, no window to find.
  SynthPhoto photo = SynthesizePhoto(truth, scene);
  {
    QPainterPath outside;
    outside.addRect(QRectF(photo.image.rect()));
    QPainterPath window;
    window.addPolygon(
        QPolygonF({photo.window[0], photo.window[1], photo.window[2], photo.window[3]}));
    // Subtracting the window from the whole image leaves a surround with a hole, so the fill
    // covers the bezel and background and leaves the dots as they were.
    window.closeSubpath();
    QPainter p(&photo.image);
    p.fillPath(outside.subtracted(window), QColor(178, 190, 160));
  }
  const QString cut = dir.filePath(QStringLiteral("cut.png"));
  ASSERT_TRUE(photo.image.save(cut));
  ReadPhotoDialog* dialog = OpenDialog(cut);
  ASSERT_NE(dialog, nullptr);
  // Only the start is compared, as the status goes on after the message. The dialog opens even
  // though the search failed, so that the corners can be set by hand.
  EXPECT_TRUE(
      dialog->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text().startsWith(kNoScreenFound));
  // The user puts the handles on the display's corners.
  ScreenCorners corners;
  for (int k = 0; k < 4; ++k) corners[k] = photo.window[k];
  // Setting the corners reads the photo again at once; the next line checks the new reading
  // without any button being pressed.
  dialog->SetCorners(corners);
  EXPECT_EQ(dialog->reading()->memory, truth);
  // Dragging a handle reads again.
  PhotoCornersView* view = dialog->photo_view();
  // Corners are kept in photo pixels while mouse events use widget coordinates, so the handle's
  // place has to be converted before it can be grabbed.
  const QPoint grab = view->ToWidget(corners[1]).toPoint();
  QTest::mousePress(view, Qt::LeftButton, {}, grab);
  QTest::mouseMove(view, grab + QPoint(-60, 30));
  QTest::mouseRelease(view, Qt::LeftButton, {}, grab + QPoint(-60, 30));
  EXPECT_NE(dialog->photo_view()->corners()[1], corners[1]);
  ASSERT_TRUE(dialog->reading());
  // With one corner pulled away the grid no longer fits the dots: there is still a reading, but a
  // different one, which shows that the drag caused a new reading.
  EXPECT_NE(dialog->reading()->memory, truth);
  // Handles dragged onto one another enclose nothing: nothing to open.
  dialog->SetCorners({corners[0], corners[0], corners[0], corners[0]});
  EXPECT_FALSE(dialog->reading());
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("OpenAsPicture"))->isEnabled());
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("StatusLabel"))->text(),
            kBadCorners + QStringLiteral("。"));
  Press(dialog, "Cancel");
}

TEST_F(ReadPhotoWindowTest, AnUnreadablePhotoIsReportedAndNoDialogOpens) {
  const QString notes = dir.filePath(QStringLiteral("notes.jpg"));
  QFile f(notes);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("no picture");
  f.close();
  // ReadPhoto gives null because the file fails to decode. This differs from a photo without a
  // screen, which opens the dialog; here the one sign to the user is the message recorded by the
  // platform.
  EXPECT_EQ(OpenDialog(notes), nullptr);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("图片载入错误"));
}

TEST_F(ReadPhotoWindowTest, TheLetteringPageCannotTakeTheScreen) {
  ChooseMode(3);
  ReadPhotoDialog* dialog = OpenDialog(photo_path);
  ASSERT_NE(dialog, nullptr);
  // The photo is still read and shown in this mode; only the button that would replace the picture
  // is disabled.
  EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("OpenAsPicture"))->isEnabled());
  Press(dialog, "Cancel");
}

}  // namespace
