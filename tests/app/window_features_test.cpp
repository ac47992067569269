// SPDX-License-Identifier: GPL-3.0-or-later
// The window beyond its form: zoom, the grown layout, keys for every control, the status
// bar, unsaved changes, autosave and recent files, through real widget events.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cmath>
#include <memory>

#include "app/main_window.h"
#include "document/canvas_render.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "support/layout_requests.h"
#include "widgets/canvas_view.h"
#include "widgets/import_panel.h"
#include "widgets/status_text.h"

namespace {

// Shared setup for the tests of one or more runs of the editor. Start() builds and shows a window
// over the same settings, platform and folder, so a test can end one window and start the next to
// see what was remembered. Tests queue dialog answers in platform, send events, then read the
// document, the widgets and the questions the platform recorded.
class WindowFeaturesTest : public ::testing::Test {
 protected:
  WindowFeaturesTest() {
    platform.documents_folder = dir.path();
    platform.data_folder = dir.filePath(QStringLiteral("data"));
    Start();
  }

  void Start() {
    // The new window is built before the assignment destroys the old one. A test that needs the
    // old run to be over first calls window.reset() beforehand.
    window = std::make_unique<MainWindow>(settings, platform);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // The canvas belongs to the window, so the pointer has to be taken again for each new one.
    screen = window->canvas();
  }

  template <typename T>
  T* Find(const char* name) const {
    // Returns null after recording the failure, since a fatal ASSERT needs a function returning
    // void.
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  bool Bit(int X, int Y) const { return GetBit(window->document().ScreenMemory, DotBit(X, Y)); }
  void ClickMode(int button) {
    // The bytes behind qPrintable live until the end of the whole statement, long enough for Find
    // to read the name.
    QTest::mouseClick(Find<QRadioButton>(qPrintable(QStringLiteral("Option1_%1").arg(button))),
                      Qt::LeftButton);
  }
  // A click in the middle of dot (X, Y) at `pixels` widget pixels a dot.
  void ClickDot(int X, int Y, int pixels) {
    // Dots count from 1 and pixels from 0. Dot (70, 20) at 4 pixels a dot is hit at (4 * 69 + 2, 4
    // * 19 + 2), which is (278, 78).
    QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier,
                      QPoint(pixels * (X - 1) + pixels / 2, pixels * (Y - 1) + pixels / 2));
  }
  // Sends a close request as the window's close box does; true when the window accepted it.
  bool RequestClose() {
    // An event starts out accepted, so false means the window refused it. Sending the event
    // directly runs the window's handler at once but does not hide or destroy the window, so it
    // can be examined afterwards.
    QCloseEvent close;
    QApplication::sendEvent(window.get(), &close);
    return close.isAccepted();
  }
  void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // A failure here leaves this helper only; the test that called it goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The bytes are on disk once the QFile is destroyed at the end of this function, before the
    // caller opens the path.
    f.write(bytes);
  }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> window;
  // Owned by the window. After window.reset() it points to nothing usable until Start() runs
  // again.
  CanvasView* screen = nullptr;
};

TEST_F(WindowFeaturesTest, ZoomKeysStepTheCanvasAndClicksHitTheSameDots) {
  ClickMode(2);  // every dot writable
  // The steps climb through 1, 2, 3, 4, 6 and 8 and come part of the way back. They mix the main
  // keys with the keypad and include one step beyond the largest zoom, which stays at 8.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int zoom;
  } steps[] = {
      {Qt::Key_Equal, Qt::ControlModifier, 2},
      {Qt::Key_Plus, Qt::ControlModifier, 3},
      {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 4},
      {Qt::Key_Equal, Qt::ControlModifier, 6},
      {Qt::Key_Equal, Qt::ControlModifier, 8},  // 32 pixels a dot
      {Qt::Key_Equal, Qt::ControlModifier, 8},
      {Qt::Key_Minus, Qt::ControlModifier, 6},
      {Qt::Key_Minus, Qt::ControlModifier, 4},
      {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 3},
      {Qt::Key_0, Qt::ControlModifier, 1},
  };
  // Moves by 3 after each step, so the dot to the right of each new one is still blank and a click
  // that landed one dot off would show.
  int X = 10;
  for (const auto& s : steps) {
    SCOPED_TRACE(s.zoom);
    QTest::keyClick(window.get(), s.key, s.modifiers);
    ASSERT_EQ(window->CanvasZoom(), s.zoom);
    const int pixels = 4 * s.zoom;
    // At zoom 8 a dot is 32 pixels wide and the canvas 3072 by 992.
    EXPECT_EQ(screen->size(), QSize(96 * pixels, 31 * pixels));
    ClickDot(X, 5, pixels);
    EXPECT_TRUE(Bit(X, 5));
    EXPECT_FALSE(Bit(X + 1, 5));
    EXPECT_FALSE(Bit(X, 6));
    // The dot shows as one square of `pixels` pixels in the ink.
    const QImage shown = screen->grab().toImage();
    const QRgb ink = PixelCanvas::ToQRgb(settings.DotColor);
    // The two opposite corners of the square, then the first pixel to its right. For X = 10 at
    // zoom 2 the square runs from (72, 32) to (79, 39), and (80, 32) must be blank.
    EXPECT_EQ(shown.pixel(pixels * (X - 1), pixels * 4), ink);
    EXPECT_EQ(shown.pixel(pixels * X - 1, pixels * 5 - 1), ink);
    EXPECT_NE(shown.pixel(pixels * X, pixels * 4), ink);
    X += 3;
  }
  // Only the view is scaled: exports and checks that use the buffer get the same size at each
  // zoom.
  EXPECT_EQ(window->document().Screen.Image().size(), QSize(384, 124)) << "the buffer stays 4x";
}

TEST_F(WindowFeaturesTest, CtrlWheelOverTheCanvasZooms) {
  // The event goes to the scroll area's viewport, which would scroll on it, so the zoom has to
  // catch it there.
  QWidget* viewport = Find<QScrollArea>("ScreenArea")->viewport();
  const QPointF at(50, 50);
  // 120 is one notch of an ordinary mouse wheel, and one notch is one zoom step.
  QWheelEvent up(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &up);
  EXPECT_EQ(window->CanvasZoom(), 2);
  QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &down);
  EXPECT_EQ(window->CanvasZoom(), 1);
  QWheelEvent plain(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  // The same notch without Ctrl. The zoom must stay, so that the wheel is left for scrolling.
  QApplication::sendEvent(viewport, &plain);
  EXPECT_EQ(window->CanvasZoom(), 1) << "the wheel alone does not zoom";
}

TEST_F(WindowFeaturesTest, ALargerWindowGrowsTheCanvasAreaAndTheOutputBox) {
  QWidget* client = Find<QWidget>("Form1Client");
  auto* area = Find<QScrollArea>("ScreenArea");
  auto* command1 = Find<QPushButton>("Command1");
  auto* text2 = Find<QPlainTextEdit>("Text2");
  const QSize small = client->size();
  // The starting size is fixed first, as the rectangles below are given as this layout plus the
  // growth.
  EXPECT_EQ(small, QSize(416, 384));
  window->resize(window->size() + QSize(600, 300));
  QTest::qWait(20);
  ASSERT_EQ(client->size(), small + QSize(600, 300));
  // The canvas area takes all 600 pixels of extra width and 200 of the 300 in height. The output
  // box below it gets the same width and the other 100.
  EXPECT_EQ(area->geometry(), QRect(16, 24, 384 + 600, 124 + 200));
  EXPECT_EQ(command1->geometry(), QRect(16, 192 + 200, 73, 25)) << "moved down with the canvas";
  EXPECT_EQ(text2->geometry(), QRect(184, 160 + 200, 217 + 600, 217 + 100));
  EXPECT_EQ(screen->size(), QSize(384, 124)) << "zoom stays until asked";

  Find<QAction>("ZoomFitAction")->trigger();
  EXPECT_EQ(window->CanvasZoom(), 2) << "984 x 324 holds 768 x 248, not 1152 x 372";
  // The area is now 384 + 900 = 1284 pixels wide. That holds 1152 for zoom 3 but not 1536 for zoom
  // 4.
  window->resize(window->size() + QSize(300, 100));
  QTest::qWait(20);
  EXPECT_EQ(window->CanvasZoom(), 3) << "fitting follows the window";
  // Choosing a zoom by key ends the fitting, so a later resize would no longer change it.
  QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);
  EXPECT_FALSE(window->ZoomFitsWindow());
  EXPECT_EQ(window->CanvasZoom(), 1);
}

TEST_F(WindowFeaturesTest, SizePlaceAndZoomAreRememberedOnClose) {
  window->resize(window->size() + QSize(100, 50));
  QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
  const QSize size = window->size();
  // The accepted close request belongs to the test: it is the moment at which the size and zoom
  // are to be remembered.
  ASSERT_TRUE(RequestClose());
  window.reset();
  Start();
  // Start() only builds and shows the window. The remembered state is applied here, and the result
  // tells that there was one.
  EXPECT_TRUE(window->RestoreWindowState());
  EXPECT_EQ(window->size(), size);
  EXPECT_EQ(window->CanvasZoom(), 2);
}

TEST_F(WindowFeaturesTest, TabReachesEveryControlAndLeavesTheCanvasInPictureModes) {
  // The walk starts and ends at the canvas, so the list is one full round with no control missing
  // or met twice.
  screen->setFocus();
  const QStringList expected = {
      QStringLiteral("cmLeft"),    QStringLiteral("cmUp"),      QStringLiteral("cmDown"),
      QStringLiteral("cmRight"),   QStringLiteral("Command1"),  QStringLiteral("Command4"),
      QStringLiteral("Command2"),  QStringLiteral("Command5"),  QStringLiteral("Option1_0"),
      QStringLiteral("Option1_1"), QStringLiteral("Option1_2"), QStringLiteral("Option1_3"),
      QStringLiteral("Check2"),    QStringLiteral("Command3"),  QStringLiteral("Command6"),
      QStringLiteral("Text2"),     QStringLiteral("Screen")};
  QStringList reached;
  for (int i = 0; i < expected.size(); ++i) {
    // Each Tab goes to the widget that has the focus at that moment, as a real key would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    reached << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(reached, expected);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Text2"));
  // This byte holds 104 from the start, so a Tab that the canvas took as typing could show here.
  EXPECT_EQ(window->document().ScreenMemory[180], 104) << "nothing typed on the way";
}

TEST_F(WindowFeaturesTest, InTheLetteringModeTabTypesAndCtrlTabLeaves) {
  ClickMode(3);
  // The click puts the cursor in the first character cell and gives the canvas the focus.
  QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  ASSERT_TRUE(screen->hasFocus());
  QTest::keyClick(screen, Qt::Key_Tab);
  EXPECT_TRUE(screen->hasFocus());
  // From the first column the next stop is column 8, and the focus stays because the key was used
  // for typing.
  EXPECT_EQ(window->document().CursorCol, 8) << "a tab character moves to the next stop";
  // Since Tab is taken, Ctrl+Tab is the way out by keyboard. It goes to the same neighbour that
  // Tab reaches in the picture modes, and with Shift to the one before.
  QTest::keyClick(screen, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cmLeft"));
  screen->setFocus();
  QTest::keyClick(screen, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("Text2"));
  EXPECT_EQ(window->document().CursorCol, 8) << "leaving types nothing";
}

TEST_F(WindowFeaturesTest, CtrlDigitsChooseTheModesAndToolItemsRunTheButtons) {
  // The mode values are not the button numbers: button 0 sets mode 1, button 1 mode 2, button 2
  // mode 0 and button 3 mode 4.
  const int modes[] = {1, 2, 0, 4};
  // The order makes each key a real change and ends with button 0, whose mode the frame checks
  // further down rely on.
  for (int i : {3, 1, 2, 0}) {
    QTest::keyClick(window.get(), static_cast<Qt::Key>(Qt::Key_1 + i), Qt::ControlModifier);
    EXPECT_EQ(window->document().settings.Mode, modes[i]) << i;
    EXPECT_TRUE(Find<QRadioButton>(qPrintable(QStringLiteral("Option1_%1").arg(i)))->isChecked());
  }
  QTest::keyClick(window.get(), Qt::Key_F9);
  EXPECT_TRUE(window->document().AutoCheck);
  EXPECT_TRUE(Find<QCheckBox>("Check2")->isChecked());
  QTest::keyClick(window.get(), Qt::Key_F9);
  EXPECT_FALSE(window->document().AutoCheck);

  ClickDot(70, 20, 4);
  ASSERT_TRUE(GetBit(window->document().ScreenMemory, FrameBit(70, 20)));
  // Alt+Right runs the button that shifts the picture, so the dot moves from column 70 to 71.
  QTest::keyClick(window.get(), Qt::Key_Right, Qt::AltModifier);
  EXPECT_TRUE(GetBit(window->document().ScreenMemory, FrameBit(71, 20)));
  QTest::keyClick(window.get(), Qt::Key_F12);
  EXPECT_FALSE(GetBit(window->document().ScreenMemory, FrameBit(71, 20))) << "cleared";

  // The menu entries must be off whenever their buttons are, or a menu could start in the
  // lettering mode what the buttons refuse.
  QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_FALSE(Find<QAction>("ImportAction")->isEnabled()) << "as its button in lettering";
  EXPECT_FALSE(Find<QAction>("CheckAction")->isEnabled());
}

TEST_F(WindowFeaturesTest, TheStatusBarTellsTheDotUnderTheMouseAndTheUntypeableCount) {
  auto* dot = Find<StatusText>("StatusDot");
  auto* count = Find<StatusText>("StatusCheck");
  // Pixel (258, 26) is in dot (65, 7). The text gives its byte, bit, list entry and character
  // code, and whether that character can be typed.
  QTest::mouseMove(screen, QPoint(4 * 64 + 2, 4 * 6 + 2));
  EXPECT_EQ(dot->text(),
            QStringLiteral("(65, 7)  字节 180 第 7 位（第 53 条）  代码 104 h  可输入（log(）"));
  QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
  auto* area = Find<QScrollArea>("ScreenArea");
  area->horizontalScrollBar()->setValue(0);  // the zoom kept the centre in view
  area->verticalScrollBar()->setValue(0);
  // (17, 15) at 8 pixels a dot is the third column and second row. Read at 4 pixels a dot it would
  // be (5, 4), so a text that ignored the zoom is noticed.
  QTest::mouseMove(screen, QPoint(8 * 2 + 1, 8 * 1 + 7));
  EXPECT_EQ(dot->text(), QStringLiteral("(3, 2)")) << "8 pixels a dot";
  QTest::keyClick(window.get(), Qt::Key_0, Qt::ControlModifier);

  // The count stays empty while the automatic check is off, which differs from the zero shown once
  // it is on.
  EXPECT_TRUE(count->text().isEmpty());
  QTest::mouseClick(Find<QCheckBox>("Check2"), Qt::LeftButton);
  EXPECT_EQ(count->text(), QStringLiteral("不可输入：0 字节"));
  // Byte 200 (MatA) cannot be typed: set its top bit pattern 11001000 in frame row 8.
  for (int X : {65, 66, 69}) ClickDot(X, 8, 4);
  // Columns 65, 66 and 69 are bits 7, 6 and 3 of the byte: 128 + 64 + 8 = 200.
  EXPECT_EQ(window->document().ScreenMemory[192], 200);
  // The count has to follow the clicks by itself, without another press of the check box.
  EXPECT_EQ(count->text(), QStringLiteral("不可输入：1 字节"));
}

TEST_F(WindowFeaturesTest, TheStatusBarFollowsEditsAndModeSwitchesWithoutAMouseMove) {
  auto* dot = Find<StatusText>("StatusDot");
  const QPoint at(4 * 64 + 2, 4 * 7 + 2);  // dot (65, 8), the left bit of byte 192
  // The pointer is placed once and later clicks use the same point, so any change of the text
  // comes from the edit or the mode and not from a move.
  QTest::mouseMove(screen, at);
  const QString before = QStringLiteral("(65, 8)  字节 192 第 7 位（第 65 条）  代码 000（空）");
  ASSERT_EQ(dot->text(), before);
  QTest::mouseClick(screen, Qt::LeftButton, Qt::NoModifier, at);
  EXPECT_TRUE(
      dot->text().startsWith(QStringLiteral("(65, 8)  字节 192 第 7 位（第 65 条）  代码 128 ")))
      << dot->text().toStdString();
  // The right button erases the dot, and the text must return to exactly what it was.
  QTest::mouseClick(screen, Qt::RightButton, Qt::NoModifier, at);
  EXPECT_EQ(dot->text(), before);

  // In the lettering mode the same dot is described by its row and column of characters instead of
  // by its byte.
  QTest::keyClick(window.get(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_TRUE(dot->text().startsWith(QStringLiteral("(65, 8)  第 1 行第 11 列")))
      << dot->text().toStdString();
  QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
  EXPECT_EQ(dot->text(), before);
}

TEST_F(WindowFeaturesTest, ARefreshThatLeavesTheStatusTextsAsTheyWereRelaysOutNothing) {
  // Watches the status bar for layout requests. It is destroyed before the window, and Qt drops an
  // event filter whose object is gone.
  LayoutRequestCounter counter;
  window->statusBar()->installEventFilter(&counter);
  Document& doc = window->document();
  // The pointer is off the canvas and 自动检验 is off: both texts stay empty.
  for (int i = 0; i < 5; ++i) {
    // A different byte each time, so that each refresh has a real change to draw and is not
    // skipped as a repeat.
    doc.ScreenMemory[static_cast<size_t>(100 + i)] = 0x5A;
    MemRedraw(doc, 0);
    doc.Refresh();
    // Layout requests are posted, not sent at once. Without this they would still be waiting when
    // the count is read.
    QApplication::processEvents();
  }
  EXPECT_EQ(counter.count, 0);
  EXPECT_TRUE(Find<StatusText>("StatusDot")->text().isEmpty());
  EXPECT_TRUE(Find<StatusText>("StatusCheck")->text().isEmpty());
}

TEST_F(WindowFeaturesTest, AnIdleWindowRunsNoRepeatingTimer) {
  // Gives the names of the active repeating timers anywhere below the window, joined by spaces. An
  // empty string means that nothing wakes the idle editor, and a failing check prints which timer
  // does.
  const auto running = [this] {
    QStringList names;
    for (QTimer* t : window->findChildren<QTimer*>()) {
      // A single shot, or the status bar's clock that ends its message, wakes the editor
      // once, not while it is idle.
      if (t->isSingleShot() || t->parent() == window->statusBar()) continue;
      if (t->isActive()) names << t->objectName();
    }
    return names.join(QLatin1Char(' ')).toStdString();
  };
  EXPECT_EQ(running(), "") << "at start";

  // Checked before the button is pressed, as the press creates the panel and its timer.
  EXPECT_EQ(window->importPanel(), nullptr) << "the import panel is made on first use";

  // A picture opened in the import panel and the panel closed again.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::black);
  ASSERT_TRUE(picture.save(Path("small.png")));
  platform.open_answers.push_back(Path("small.png"));
  QTest::mouseClick(Find<QPushButton>("Command4"), Qt::LeftButton);
  ImportPanel* panel = window->importPanel();
  ASSERT_NE(panel, nullptr);
  // The decoding has to be over before the poll is checked, as that timer is meant to run only
  // while there is progress to show.
  panel->Finish();
  ASSERT_TRUE(window->document().import_preview.active);
  auto* poll = panel->findChild<QTimer*>(QStringLiteral("ImportProgressPoll"));
  ASSERT_NE(poll, nullptr);
  EXPECT_FALSE(poll->isActive()) << "no decode runs";
  panel->Cancel();
  EXPECT_EQ(running(), "") << "after the import panel";

  // An unsaved change starts the autosave clock; the autosave that catches it stops it.
  ClickMode(2);
  ClickDot(5, 5, 4);
  // Compared with the full list of names, so another timer started by the edit would fail the
  // check too.
  EXPECT_EQ(running(), "AutosaveTimer");
  window->AutosaveNow();
  EXPECT_EQ(running(), "") << "after the autosave";
  // The clock must start again after it was stopped, or changes made after the first autosave
  // would go unsaved.
  ClickDot(6, 5, 4);
  EXPECT_EQ(running(), "AutosaveTimer") << "a new change";
}

TEST_F(WindowFeaturesTest, ZoomKeepsTheViewportCentreOrThePointerSpotInPlace) {
  auto* area = Find<QScrollArea>("ScreenArea");
  QWidget* viewport = area->viewport();
  // The dot (in fractional dots) shown at `at` of the viewport.
  const auto dot_at = [&](const QPointF& at) {
    // Maps a viewport point to the canvas and divides by the pixels a dot takes: canvas pixel 400
    // at zoom 2 gives 400 / 8 = 50.
    return screen->mapFrom(viewport, at) / (4.0 * window->CanvasZoom());
  };
  QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
  ASSERT_EQ(window->CanvasZoom(), 2);
  // Without room to scroll, a zoom could not keep or lose the place and the checks below would
  // mean nothing.
  ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
  ASSERT_GT(area->verticalScrollBar()->maximum(), 0);
  // Moved away from the middle by odd amounts, so a zoom that simply centred the canvas again
  // would be noticed.
  area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum() / 2 + 37);
  area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum() / 2 + 11);

  const QPointF centre = QRectF(viewport->rect()).center();
  QPointF before = dot_at(centre);
  QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
  ASSERT_EQ(window->CanvasZoom(), 3);
  // The viewport is measured again, since the zoom may have changed its size. One dot of
  // difference is allowed, as scroll bars move in whole pixels.
  QPointF after = dot_at(QRectF(viewport->rect()).center());
  EXPECT_LE(std::abs(after.x() - before.x()), 1.0) << before.x() << " " << after.x();
  EXPECT_LE(std::abs(after.y() - before.y()), 1.0) << before.y() << " " << after.y();

  // Ctrl+wheel keeps the dot under the pointer.
  const QPointF pointer(60, 30);
  before = dot_at(pointer);
  QWheelEvent up(pointer, viewport->mapToGlobal(pointer), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &up);
  ASSERT_EQ(window->CanvasZoom(), 4);
  after = dot_at(pointer);
  EXPECT_LE(std::abs(after.x() - before.x()), 1.0) << before.x() << " " << after.x();
  EXPECT_LE(std::abs(after.y() - before.y()), 1.0) << before.y() << " " << after.y();
}

TEST_F(WindowFeaturesTest, TheFocusedCanvasGetsAFrameOutsideItsPixels) {
  ClickMode(2);
  // Ink in two opposite corners: a frame drawn over the canvas instead of around it would cover
  // part of it.
  ClickDot(1, 1, 4);  // ink in the corner next to the frame
  ClickDot(96, 31, 4);
  auto* text = Find<QPlainTextEdit>("Text2");
  text->setFocus(Qt::TabFocusReason);  // the clicks gave the canvas the focus
  const QImage unfocused = screen->grab().toImage();
  // The canvas in window coordinates, because the frame lies outside the canvas and is visible
  // only in a picture of the whole window.
  const QRect canvas(screen->mapTo(window.get(), QPoint(0, 0)), screen->size());
  ASSERT_EQ(canvas.size(), QSize(384, 124));
  const QRgb highlight = window->palette().color(QPalette::Highlight).rgb();
  // Counts the highlighted ones among four points one pixel outside the canvas: two opposite
  // corners and the middles of the top and left edges. 0 means no frame and 4 a whole one.
  const auto ring = [&](const QImage& shown) {
    int lit = 0;
    for (const QPoint& p : {canvas.topLeft() - QPoint(1, 1), canvas.bottomRight() + QPoint(1, 1),
                            QPoint(canvas.center().x(), canvas.top() - 1),
                            QPoint(canvas.left() - 1, canvas.center().y())}) {
      if (shown.pixel(p) == highlight) ++lit;
    }
    return lit;
  };
  EXPECT_EQ(ring(window->grab().toImage()), 0);

  screen->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(screen->hasFocus());
  const QImage focused = window->grab().toImage();
  EXPECT_EQ(ring(focused), 4);
  // The formats are made equal first, as QImage does not treat images of different formats as
  // equal.
  EXPECT_EQ(focused.copy(canvas), unfocused.convertToFormat(focused.format()))
      << "the canvas pixels stay as they are";

  text->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(ring(window->grab().toImage()), 0);
}

TEST_F(WindowFeaturesTest, AFileNamedToOpenBecomesARecentFile) {
  const QString path = Path("named.ldm");
  // 372 bytes are a whole screen: 31 rows of 12 bytes.
  WriteFile(path, QByteArray(372, 3));
  window->OpenFileNamed(path);
  ASSERT_EQ(window->document().CurrentFile, path);
  // The list is read through a static call, so it does not depend on this window's own state.
  EXPECT_EQ(MainWindow::RecentFiles().value(0), path);
  // The submenu, disabled while the list was empty, offers it at once.
  auto* menu = Find<QMenu>("RecentMenu");
  EXPECT_TRUE(menu->isEnabled());
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 named.ldm"));
  // One that does not open stays out.
  window->OpenFileNamed(Path("missing.ldm"));
  EXPECT_FALSE(MainWindow::RecentFiles().contains(Path("missing.ldm")));
}

TEST_F(WindowFeaturesTest, SavingExportingAndImportingLeaveAMessage) {
  // Each save dialog takes the next queued name, so every action has its answer pushed just before
  // it runs.
  platform.save_answers.push_back(Path("pic.ldm"));
  Find<QAction>("mExMemory")->trigger();
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("已保存：pic.ldm"));
  platform.save_answers.push_back(Path("screen.bmp"));
  Find<QAction>("mExBmp")->trigger();
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("位图已导出：screen.bmp"));
  platform.save_answers.push_back(Path("keys.txt"));
  Find<QAction>("mExBtnTxt")->trigger();
  EXPECT_EQ(window->statusBar()->currentMessage(), QStringLiteral("按键已导出：keys.txt"));
  QImage picture(10, 5, QImage::Format_RGB32);
  picture.fill(Qt::black);
  ASSERT_TRUE(picture.save(Path("p.png")));
  platform.open_answers.push_back(Path("p.png"));
  QTest::mouseClick(Find<QPushButton>("Command4"), Qt::LeftButton);
  // The message gives the size of the opened picture and tells the user the next step, as the
  // picture is not placed yet.
  EXPECT_EQ(window->statusBar()->currentMessage(),
            QStringLiteral("图片已载入：p.png（10 × 5），请点击屏幕放置"));
}

TEST_F(WindowFeaturesTest, TheTitleMarksUnsavedChangesByTheHistoryStep) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumidot"));
  ClickDot(70, 20, 4);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumidot*"));
  // The mark compares the current history step with the saved one, so undoing the single change
  // clears it without saving.
  Find<QAction>("mUndo")->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumidot")) << "back at the saved step";
  Find<QAction>("mRedo")->trigger();
  platform.save_answers.push_back(Path("a.ldm"));
  Find<QAction>("mExMemory")->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumidot - a.ldm"));
  // Saving made the step after the redo the saved one. The same undo that cleared the mark before
  // now sets it.
  Find<QAction>("mUndo")->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumidot - a.ldm*"));

  // An opened dump loses the bytes the mode clears, yet counts as unchanged.
  QByteArray dump(400, '\xFF');
  WriteFile(Path("dump.ram"), dump);
  // The title shows a change at this point, so opening asks first and the answer has to be ready.
  platform.save_change_answers.push_back(SaveChoice::kDiscard);
  platform.open_answers.push_back(Path("dump.ram"));
  Find<QAction>("mImMemory")->trigger();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lumidot - dump.ram"));
  // The clearing done by the mode belongs to opening the file. Counted as an edit, it would make
  // the editor ask to save a file nobody touched.
  EXPECT_FALSE(window->Modified());
}

TEST_F(WindowFeaturesTest, CloseAsksToSaveChangesWithEachAnswer) {
  EXPECT_TRUE(RequestClose()) << "nothing to save: no question";
  EXPECT_TRUE(platform.save_change_questions.empty());
  // The close was accepted, so the following questions are put to a new window.
  Start();
  ClickDot(70, 20, 4);

  platform.save_change_answers.push_back(SaveChoice::kCancel);
  EXPECT_FALSE(RequestClose());
  ASSERT_EQ(platform.save_change_questions.size(), 1u);
  EXPECT_EQ(platform.save_change_questions[0], QStringLiteral("保存对“未命名的图片”的更改?"));

  platform.save_change_answers.push_back(SaveChoice::kSave);
  // The user chose to save but gave no name. The close has to be refused, since going on would
  // lose the drawing.
  platform.save_answers.push_back(std::nullopt);  // the name dialog cancelled
  EXPECT_FALSE(RequestClose()) << "a save that did not happen keeps the window";

  platform.save_change_answers.push_back(SaveChoice::kSave);
  platform.save_answers.push_back(Path("closed.ldm"));
  EXPECT_TRUE(RequestClose());
  QFile saved(Path("closed.ldm"));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // The save finished before the close was accepted, and the file holds a whole screen of 31 rows
  // of 12 bytes.
  EXPECT_EQ(saved.size(), 372);

  Start();
  ClickDot(70, 20, 4);
  platform.save_change_answers.push_back(SaveChoice::kDiscard);
  EXPECT_TRUE(RequestClose());
}

TEST_F(WindowFeaturesTest, OpeningAnotherFileAsksToSaveChangesWithEachAnswer) {
  QByteArray other(372, '\0');
  // One byte that differs from zero tells this file from an empty screen after it is opened.
  other[200] = '\x41';
  WriteFile(Path("other.ldm"), other);
  ClickDot(70, 20, 4);
  // A copy of the drawing, compared with the saved file and with the memory after later openings.
  const MemoryImage drawn = window->document().ScreenMemory;

  platform.save_change_answers.push_back(SaveChoice::kCancel);
  Find<QAction>("mImMemory")->trigger();
  // The question has to come before the open dialog: cancelling ends the command with no file
  // chosen and no dot changed.
  EXPECT_TRUE(platform.open_requests.empty()) << "cancel: no open dialog";
  EXPECT_EQ(window->document().ScreenMemory, drawn);

  // Three answers for one command, used in this order: save the changes, the name to save under,
  // the file to open.
  platform.save_change_answers.push_back(SaveChoice::kSave);
  platform.save_answers.push_back(Path("drawn.ldm"));
  platform.open_answers.push_back(Path("other.ldm"));
  Find<QAction>("mImMemory")->trigger();
  QFile drawn_file(Path("drawn.ldm"));
  ASSERT_TRUE(drawn_file.open(QIODevice::ReadOnly));
  // The saved bytes must be the drawing and not the newly opened file, which shows that saving
  // came first.
  EXPECT_EQ(drawn_file.readAll(), QByteArray(reinterpret_cast<const char*>(drawn.data()), 372));
  EXPECT_EQ(window->document().ScreenMemory[200], 0x41);
  EXPECT_FALSE(window->Modified());

  ClickDot(70, 20, 4);
  platform.save_change_answers.push_back(SaveChoice::kDiscard);
  window->OpenFileNamed(Path("drawn.ldm"));
  // One question for each attempt so far: cancelled, saved and discarded. The last one came
  // through OpenFileNamed, so a named file asks just as the menu does.
  ASSERT_EQ(platform.save_change_questions.size(), 3u);
  EXPECT_EQ(platform.save_change_questions[2], QStringLiteral("保存对“other.ldm”的更改?"))
      << "the question names the file";
  EXPECT_EQ(window->document().ScreenMemory, drawn);
}

TEST_F(WindowFeaturesTest, AnAutosaveIsWrittenAndOfferedBackAtTheNextStart) {
  ClickMode(2);
  ClickDot(5, 5, 4);
  ClickDot(6, 5, 4);
  // Saves at once instead of waiting for the timer.
  window->AutosaveNow();
  const QString file = window->Autosave().FilePath();
  ASSERT_FALSE(file.isEmpty());
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_TRUE(file.startsWith(platform.data_folder));
  const MemoryImage drawn = window->document().ScreenMemory;

  // The run ends without closing; the next start finds the file and asks.
  window.reset();
  ASSERT_TRUE(QFile::exists(file));
  Start();
  // Queued before the offer, which puts its yes or no question while the call runs.
  platform.yes_no_answers.push_back(true);
  EXPECT_TRUE(window->OfferAutosave());
  ASSERT_EQ(platform.yes_no_questions.size(), 1u);
  EXPECT_EQ(window->document().ScreenMemory, drawn);
  // The mode comes back with the dots; 0 is the mode chosen at the start of the test.
  EXPECT_EQ(window->document().settings.Mode, 0);
  EXPECT_TRUE(window->Modified()) << "restored work is not saved yet";
  // Until the restored work is saved there is no other copy of it, so deleting the file now would
  // risk losing it.
  EXPECT_TRUE(QFile::exists(file)) << "kept until the work is saved or dropped";

  // Declined: the file goes.
  window.reset();
  Start();
  // Refusing drops the file, so the same question does not return at each start, as the third run
  // below shows.
  platform.yes_no_answers.push_back(false);
  EXPECT_FALSE(window->OfferAutosave());
  EXPECT_FALSE(QFile::exists(file));
  window.reset();
  Start();
  EXPECT_FALSE(window->OfferAutosave());
  EXPECT_EQ(platform.yes_no_questions.size(), 2u) << "nothing left to offer";
}

TEST_F(WindowFeaturesTest, AnAutosaveThatCannotBeWrittenOrReadIsSaid) {
  // A plain file where the data folder should be: no autosave can be written.
  window.reset();
  {
    // Closed at the end of its block, before the window starts and tries to use the path as a
    // folder.
    QFile blocker(platform.data_folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  Start();
  const QString said = QStringLiteral("自动保存失败，无法写入：") + platform.data_folder;
  ClickMode(2);
  ClickDot(5, 5, 4);
  window->AutosaveNow();
  EXPECT_EQ(window->statusBar()->currentMessage(), said);
  // Cleared by hand, so that a repeated warning from the second failure could be seen.
  window->statusBar()->clearMessage();
  ClickDot(6, 5, 4);
  window->AutosaveNow();
  EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty()) << "said once";
  ASSERT_TRUE(QFile::remove(platform.data_folder));
  // No new edit comes before this call, so the change from the failed attempts must still be
  // waiting to be written.
  window->AutosaveNow();
  EXPECT_TRUE(QFile::exists(window->Autosave().FilePath())) << "written once it can be";
  // The window ends before its folder is removed. The next part then starts with no autosave but
  // the damaged one.
  window.reset();
  ASSERT_TRUE(QDir(platform.data_folder).removeRecursively());

  // A damaged leftover is kept and named, and nothing is offered.
  ASSERT_TRUE(QDir().mkpath(platform.data_folder));
  const QString damaged = QDir(platform.data_folder).filePath(QStringLiteral("autosave-0.dat"));
  {
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A proper first line followed by too little data: the file is recognised as an autosave but
    // cannot be restored.
    file.write("LUMIDOT-AUTOSAVE-1\nshort");
  }
  Start();
  ClickMode(2);
  EXPECT_FALSE(window->OfferAutosave());
  EXPECT_TRUE(platform.yes_no_questions.empty());
  // The user is told exactly once and asked nothing, as there is no work to offer.
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text,
            QStringLiteral("上次自动保存的文件无法读取，已保留：\n") + damaged);
  EXPECT_TRUE(QFile::exists(damaged));
  ClickDot(7, 5, 4);
  window->AutosaveNow();
  // Writing to the usual name would destroy the damaged file, which might still be of use. The
  // comparison of its bytes below proves that it was left as it was.
  EXPECT_NE(window->Autosave().FilePath(), damaged) << "the work goes to another file";
  QFile kept(damaged);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("LUMIDOT-AUTOSAVE-1\nshort"));
}

TEST_F(WindowFeaturesTest, AClosedWindowLeavesNoAutosaveAndARunningOneKeepsItsOwn) {
  ClickDot(70, 20, 4);
  window->AutosaveNow();
  const QString file = window->Autosave().FilePath();
  ASSERT_TRUE(QFile::exists(file));
  // A second editor running beside it takes nothing of the first one's.
  FakePlatform other_platform;
  other_platform.data_folder = platform.data_folder;
  MainWindow other(settings, other_platform);
  // The file belongs to a running editor. Offering it would put the same work in two windows and,
  // if refused, delete the first one's autosave.
  EXPECT_FALSE(other.OfferAutosave());
  EXPECT_TRUE(other_platform.yes_no_questions.empty());

  platform.save_change_answers.push_back(SaveChoice::kDiscard);
  // The changes were discarded on purpose, so the autosave goes too and is not offered at the next
  // start.
  ASSERT_TRUE(RequestClose());
  EXPECT_FALSE(QFile::exists(file));
}

TEST_F(WindowFeaturesTest, RecentFilesListTheLastEightNewestFirst) {
  // Nine files for eight places: f1, the oldest, drops out and f2 becomes the last. Opening leaves
  // no unsaved change, so no question comes between the files.
  for (int i = 1; i <= 9; ++i) {
    const QString path = Path(qPrintable(QStringLiteral("f%1.ldm").arg(i)));
    WriteFile(path, QByteArray(372, static_cast<char>(i)));
    platform.open_answers.push_back(path);
    Find<QAction>("mImMemory")->trigger();
  }
  const QStringList recent = MainWindow::RecentFiles();
  ASSERT_EQ(recent.size(), 8);
  EXPECT_EQ(recent.first(), Path("f9.ldm"));
  EXPECT_EQ(recent.last(), Path("f2.ldm"));

  auto* menu = Find<QMenu>("RecentMenu");
  // Stands for opening the submenu, which brings its entries up to date, without a popup on the
  // screen.
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 8);
  // The entries are f9, f8, f7 and so on, so index 2 is f7 and carries the key 3.
  EXPECT_EQ(menu->actions()[2]->text(), QStringLiteral("&3 f7.ldm"));
  menu->actions()[2]->trigger();
  EXPECT_EQ(window->document().CurrentFile, Path("f7.ldm"));
  // Opening a file already listed moves it to the front: f7, f9, f8, f6, f5 and the rest.
  EXPECT_EQ(MainWindow::RecentFiles().first(), Path("f7.ldm"));

  // A file that went away is reported and leaves the list.
  QFile::remove(Path("f5.ldm"));
  // The file was deleted, but refreshing the submenu keeps its entry. Choosing it reports the
  // failure and takes it off the list.
  emit menu->aboutToShow();
  menu->actions()[4]->trigger();  // f5: after f7, f9, f8, f6
  ASSERT_FALSE(platform.messages.empty());
  EXPECT_EQ(platform.messages.back().text, QStringLiteral("打开失败!\n找不到这个文件。"));
  EXPECT_FALSE(MainWindow::RecentFiles().contains(Path("f5.ldm")));

  // The submenu closes the file entries; then a separator, the later additions, 退出(&X).
  const QList<QAction*> file_items = Find<QMenu>("mFile")->actions();
  // The submenu is found by its own action, and the checks are made relative to it, so they hold
  // wherever it stands among the file entries.
  const int recent_at = static_cast<int>(file_items.indexOf(menu->menuAction()));
  EXPECT_EQ(file_items[recent_at - 1], Find<QAction>("mPrintGuide"));
  EXPECT_TRUE(file_items[recent_at + 1]->isSeparator());
  EXPECT_EQ(file_items.back(), Find<QAction>("mExit"));
  // 从照片读取屏幕… is the last addition, directly before 退出(&X).
  EXPECT_EQ(file_items[file_items.size() - 2], Find<QAction>("mReadPhoto"));
}

TEST_F(WindowFeaturesTest, F1WithoutAViewerNamesThePathWithACopyButton) {
  // The help file is placed in the program's folder, so it is found and only the viewer is
  // lacking.
  platform.program_folder = dir.path();
  WriteFile(Path("Lumidot-help.pdf"), "%PDF-1.4\n");
  platform.viewer_present = false;
  QTest::keyClick(window.get(), Qt::Key_F1);
  ASSERT_EQ(platform.copy_messages.size(), 1u);
  EXPECT_TRUE(platform.copy_messages[0].first.contains(QStringLiteral("帮助文件")));
  // The second part of the pair is the text the button copies: the full path alone, without the
  // words of the message around it.
  EXPECT_EQ(platform.copy_messages[0].second, Path("Lumidot-help.pdf"));
}

}  // namespace
