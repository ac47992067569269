// SPDX-License-Identifier: GPL-3.0-or-later
// Timing test: 1000 random screens, each redrawn and shown.
#include "dialogs/speed_test.h"

#include <QCoreApplication>
#include <random>

#include "document/canvas_render.h"
#include "document/edit_scope.h"
#include "editing/modes.h"

namespace {

// Measures how long 1000 random screens take to redraw, show and process events, then reports the
// seconds in a message box. The mode switch happens before the first clock reading and the message
// after the last, so neither is counted, while filling the memory with random bytes is.
constexpr int kScreens = 1000;
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double SecondsBetween(double start, double now) {
  double elapsed = now - start;
  // From 86399.5 to 0.5 the difference is -86399, and adding a day gives 1 second. Only one
  // midnight can be made up for this way.
  if (elapsed < 0) elapsed += kSecondsPerDay;
  return elapsed;
}

QString SpeedTestMessage(double seconds) {
  return QCoreApplication::translate("SpeedTest", "1000 次：") + QString::number(seconds, 'f', 3) +
         QCoreApplication::translate("SpeedTest", "秒");
}

double SpeedTest(Document& doc) {
  EditScope edit(doc);
  Platform& platform = doc.platform;
  std::mt19937 random(static_cast<uint32_t>(platform.SecondsOfDay() * 1000.0) ^
                      platform.TickCount());
  // The standard does not allow uint8_t as this distribution's type, so it draws ints from 0 to
  // 255 that are cast when stored.
  std::uniform_int_distribution<int> byte(0, 255);

  // Selects "无限模式" and runs its click handling, also when it is selected already.
  SwitchToMode(doc, kFreeMode);

  const double t0 = platform.SecondsOfDay();
  for (int i = 0; i < kScreens; ++i) {
    for (uint8_t& b : doc.ScreenMemory) b = static_cast<uint8_t>(byte(random));
    MemRedraw(doc, 0);
    doc.Refresh();
    platform.ProcessEvents();
  }
  const double seconds = SecondsBetween(t0, platform.SecondsOfDay());
  platform.MessageBox(SpeedTestMessage(seconds), MessageIcon::kNone, QStringLiteral("Lumidot"));
  return seconds;
}
