// SPDX-License-Identifier: GPL-3.0-or-later
// The timing test: mode 0, 1000 shown random screens, the message, the midnight wrap.
#include "dialogs/speed_test.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "editing/modes.h"
#include "support/document_fixture.h"

namespace {

// A clock that moves on by a millisecond whenever events are processed, wrapping at
// midnight.
class TickingPlatform : public FakePlatform {
 public:
  // The clock moves only here, so the time a test measures depends on the number of calls and not
  // on the speed of the machine: 1000 calls of 0.001 s make 1.000 s.
  void ProcessEvents() override {
    FakePlatform::ProcessEvents();
    seconds += 0.001;
    // Started at 86399.75, the clock wraps after about 250 calls and ends near 0.75, so the end of
    // a run can lie below its start.
    if (seconds >= 86400.0) seconds -= 86400.0;
  }
};

class CountingObserver : public DocumentObserver {
 public:
  void CanvasRefreshed(const QRect& dirty) override {
    ++refreshes;
    last_dirty = dirty;
  }
  void HideCharInputWindow() override { ++hides; }
  int refreshes = 0;
  int hides = 0;
  QRect last_dirty;
};

class SpeedTestTest : public ::testing::Test {
 protected:
  SpeedTestTest() : doc(settings, platform) {
    // The observer is attached after StartUp, so the refreshes and hides of starting up are not
    // counted.
    StartUp(doc);
    doc.observer = &observer;
  }
  Settings settings;
  TickingPlatform platform;
  Document doc;
  CountingObserver observer;
};

TEST_F(SpeedTestTest, LeavesModeZeroWithTheLastRandomPictureShown) {
  platform.seconds = 40000.0;
  const double seconds = SpeedTest(doc);
  EXPECT_NEAR(seconds, 1.0, 1e-6);

  EXPECT_EQ(settings.Mode, 0);
  // Button index and mode number differ: button 2 is the one that selects mode 0.
  EXPECT_EQ(doc.controls.mode_button, 2);
  EXPECT_FALSE(doc.controls.preview_enabled);
  EXPECT_EQ(platform.process_events_calls, 1000);
  // The switch itself refreshes once, then every screen is shown whole.
  EXPECT_GE(observer.refreshes, 1000);
  // 384 x 124 pixels are the whole screen of 96 x 31 dots at 4 pixels a dot.
  EXPECT_EQ(observer.last_dirty, QRect(0, 0, 384, 124));

  // The canvas shows the memory dot for dot, and the memory is a random picture.
  int set_bits = 0;
  for (int b = 0; b < kMemorySize; ++b)
    for (int n = 7; n >= 0; --n) {
      const bool set = (doc.ScreenMemory[b] >> n) & 1;
      set_bits += set;
      // A row is 12 bytes with the top bit leftmost. Byte 13 with n = 7 is dot (9, 2), whose top
      // left pixel is (32, 4).
      const int X = (b % 12) * 8 + 8 - n, Y = b / 12 + 1;
      ASSERT_EQ(doc.Screen.Pixel(4 * X - 4, 4 * Y - 4),
                set ? settings.DotColor : settings.BackColor)
          << X << "," << Y;
    }
  // Of 2976 bits, more than 1190 and fewer than 1785 must be set, which a blank, full or barely
  // filled picture fails.
  EXPECT_GT(set_bits, kMemorySize * 8 * 4 / 10);
  EXPECT_LT(set_bits, kMemorySize * 8 * 6 / 10);

  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].text, QStringLiteral("1000 次：1.000秒"));
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::kNone);
  EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));
}

TEST_F(SpeedTestTest, RunsTheModeSwitchAlsoWhenModeZeroIsSelectedAlready) {
  SelectModeButton(doc, 2);
  // Counted after the button is selected, so that only the hide caused by SpeedTest itself makes
  // the difference of one.
  const int hides = observer.hides;
  SpeedTest(doc);
  EXPECT_EQ(observer.hides, hides + 1) << "the switch hides the special-character window";
  EXPECT_EQ(settings.Mode, 0);
}

TEST_F(SpeedTestTest, CountsAcrossMidnight) {
  platform.seconds = 86399.75;
  EXPECT_NEAR(SpeedTest(doc), 1.0, 1e-6);
  EXPECT_EQ(platform.messages.back().text, QStringLiteral("1000 次：1.000秒"));
}

TEST(SpeedTestMessageTest, ThreeDecimals) {
  const QRegularExpression shape(QStringLiteral("^1000 次：\\d+\\.\\d{3}秒$"));
  // 0.0004 has to give 0.000 and 12.9996 has to give 13.000: trailing zeros stay and rounding may
  // carry into the whole seconds.
  for (double s : {0.0, 0.0004, 0.12345, 3.0, 12.9996}) {
    EXPECT_TRUE(shape.match(SpeedTestMessage(s)).hasMatch()) << s;
  }
  EXPECT_EQ(SpeedTestMessage(2.3456), QStringLiteral("1000 次：2.346秒"));
  // An end below the start means midnight has passed: 86400 - 86399 + 1.5 = 2.5.
  EXPECT_DOUBLE_EQ(SecondsBetween(86399.0, 1.5), 2.5);
  EXPECT_DOUBLE_EQ(SecondsBetween(100.0, 101.25), 1.25);
}

}  // namespace
