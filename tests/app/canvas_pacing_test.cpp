// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas paints at most once a frame: a lone change at once, a burst of changes merged,
// the last change always; the timing test leaves its last picture on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QTest>
#include <vector>

#include "app/main_window.h"
#include "dialogs/speed_test.h"
#include "document/canvas_render.h"
#include "editing/modes.h"
#include "editing/startup.h"
#include "support/fake_platform.h"
#include "support/paint_spy.h"
#include "widgets/canvas_view.h"

namespace {

// Counts a widget's paints and keeps, with each, the screen memory it showed.
class PaintLog : public QObject {
 public:
  PaintLog(QWidget* widget, const Document& doc) : widget_(widget), doc_(doc) {
    widget->installEventFilter(this);
  }
  struct Paint {
    QRegion region;
    MemoryImage memory;
  };
  std::vector<Paint> paints;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) {
      paints.push_back({static_cast<QPaintEvent*>(event)->region(), doc_.ScreenMemory});
    }
    return false;
  }

 private:
  QWidget* widget_;
  const Document& doc_;
};

class CanvasPacingTest : public ::testing::Test {
 protected:
  CanvasPacingTest() : doc(settings, platform), view(doc) {
    StartUp(doc);
    view.SetZoom(1);  // 4 pixels a dot: widget and canvas pixels are the same
    PaintSpy first(&view);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_TRUE(first.WaitForFirstPaint());
  }
  // Byte `b` of the memory becomes `value`, redrawn; returns the canvas area it changed.
  QRect SetByte(int b, uint8_t value) {
    doc.ScreenMemory[b] = value;
    MemRedraw(doc, 0);
    return doc.Screen.TakeDirty();
  }
  // Lets the last waiting change be painted and the paints it posted happen.
  bool Settle() {
    const bool done = QTest::qWaitFor([this] { return view.WaitingArea().isEmpty(); }, 2000);
    QApplication::processEvents();
    return done;
  }

  Settings settings;
  FakePlatform platform;
  Document doc;
  CanvasView view;
};

TEST_F(CanvasPacingTest, ALoneChangeIsAskedForAtOnce) {
  QTest::qWait(40);  // a quiet spell of more than a frame
  PaintSpy spy(&view);
  const QRect changed = SetByte(0, 0xFF);
  ASSERT_FALSE(changed.isEmpty());
  view.UpdateCanvasRect(changed);
  EXPECT_TRUE(view.WaitingArea().isEmpty()) << "the first change after a quiet spell waits";
  EXPECT_TRUE(spy.Painted(changed));
}

// A change that comes after the frame has passed is asked for at once, though the frame's
// timer has not been delivered yet.
TEST_F(CanvasPacingTest, AChangeAfterTheFrameDoesNotWaitForItsTimer) {
  QTest::qWait(40);
  view.UpdateCanvasRect(SetByte(0, 0x01));
  view.UpdateCanvasRect(SetByte(1, 0x01));
  // A second change in the frame waits (unless this thread was held up for a frame).
  if (view.WaitingArea().isEmpty()) GTEST_SKIP() << "held up between two changes";
  QTest::qSleep(20);  // no events: the timer stays undelivered
  view.UpdateCanvasRect(SetByte(2, 0x01));
  EXPECT_TRUE(view.WaitingArea().isEmpty());
}

TEST_F(CanvasPacingTest, ABurstPaintsOnceAFrameAndItsLastChangeLast) {
  QTest::qWait(40);
  PaintLog log(&view, doc);
  QElapsedTimer clock;
  clock.start();
  // Bytes 0 to 59 of rows 1 to 5 change one after the other, each followed by the event
  // processing a drag or the timing test gives it.
  QRegion changed;
  QRect last;
  for (int b = 0; b < 60; ++b) {
    last = SetByte(b, static_cast<uint8_t>(0x81 + b));
    changed += last;
    view.UpdateCanvasRect(last);
    QApplication::processEvents();
  }
  const qint64 elapsed = clock.elapsed();
  ASSERT_TRUE(Settle());
  // One paint a frame of 16 ms that began, and the one at the end of the last.
  EXPECT_LE(static_cast<qint64>(log.paints.size()), elapsed / 16 + 2) << elapsed << " ms";
  ASSERT_FALSE(log.paints.empty());
  // Every change was painted, and the last paint shows the final memory where it changed.
  QRegion painted;
  for (const auto& p : log.paints) painted += p.region;
  EXPECT_TRUE(changed.subtracted(painted).isEmpty());
  EXPECT_EQ(log.paints.back().memory, doc.ScreenMemory);
  EXPECT_TRUE(QRegion(last).subtracted(log.paints.back().region).isEmpty());
}

TEST_F(CanvasPacingTest, WithoutPacingEveryChangeIsAskedForAtOnce) {
  view.SetFramePacing(false);
  PaintLog log(&view, doc);
  for (int b = 0; b < 10; ++b) {
    view.UpdateCanvasRect(SetByte(12 * b, 0x0F));
    EXPECT_TRUE(view.WaitingArea().isEmpty()) << b;
    QApplication::processEvents();
  }
  EXPECT_EQ(log.paints.size(), 10u);
}

// Events processed for real, as in the window.
class EventPlatform : public FakePlatform {
 public:
  void ProcessEvents() override {
    FakePlatform::ProcessEvents();
    QCoreApplication::processEvents();
  }
};

TEST(TimingTestOnTheCanvasTest, LeavesTheLastRandomPictureOnTheScreen) {
  Settings settings;
  EventPlatform platform;
  platform.seconds = 1000.0;
  MainWindow window(settings, platform);
  Document& doc = window.document();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  window.ZoomReset();
  CanvasView* canvas = window.canvas();
  QTest::qWait(50);  // the first paints are done
  PaintLog log(canvas, doc);

  QElapsedTimer clock;
  clock.start();
  SpeedTest(doc);
  const qint64 elapsed = clock.elapsed();
  ASSERT_TRUE(QTest::qWaitFor([canvas] { return canvas->WaitingArea().isEmpty(); }, 2000));
  QApplication::processEvents();

  EXPECT_EQ(settings.Mode, kFreeMode);
  EXPECT_EQ(platform.process_events_calls, 1000);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("1000 次：0.000秒"));
  // The buffer holds the last picture, and the whole canvas was painted from it.
  for (int b = 0; b < kMemorySize; ++b) {
    for (int n = 7; n >= 0; --n) {
      const int X = (b % 12) * 8 + 8 - n, Y = b / 12 + 1;
      ASSERT_EQ(doc.Screen.Pixel(4 * X - 4, 4 * Y - 4),
                (doc.ScreenMemory[b] >> n) & 1 ? settings.DotColor : settings.BackColor)
          << X << "," << Y;
    }
  }
  QRegion painted_last;
  for (const auto& p : log.paints) {
    if (p.memory == doc.ScreenMemory) painted_last += p.region;
  }
  const QRect shown = canvas->rect() & QRect(0, 0, 384, 124);
  EXPECT_TRUE(QRegion(shown).subtracted(painted_last).isEmpty());
  EXPECT_LE(static_cast<qint64>(log.paints.size()), elapsed / 16 + 2) << elapsed << " ms";
}

}  // namespace
