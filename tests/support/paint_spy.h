// SPDX-License-Identifier: GPL-3.0-or-later
// Records where a widget is painted, to check what a command asks the screen to repaint
// (grab() would paint the widget afresh and show nothing of that).
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QTest>
#include <QWidget>

class PaintSpy : public QObject {
 public:
  explicit PaintSpy(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }

  // Lets pending repaints happen until `area` has been painted or a second has passed;
  // returns whether all of it was painted since the last Clear().
  bool Painted(const QRegion& area) {
    return QTest::qWaitFor([&] { return area.subtracted(painted_).isEmpty(); }, 1000);
  }
  // Waits until the whole widget has been painted (spy on it before showing it) and the
  // repaints still pending have happened, then forgets them.
  bool WaitForFirstPaint() {
    const bool done = widget_ && Painted(widget_->rect());
    QCoreApplication::processEvents();
    Clear();
    return done;
  }
  void Clear() { painted_ = QRegion(); }
  const QRegion& painted() const { return painted_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) {
      painted_ += static_cast<QPaintEvent*>(event)->region();
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  QRegion painted_;
};

// The pixels in which two pictures of the same size differ, as a region.
inline QRegion ChangedPixels(const QImage& before, const QImage& after) {
  QRegion changed;
  for (int y = 0; y < after.height(); ++y) {
    int x = 0;
    while (x < after.width()) {
      if (before.pixel(x, y) == after.pixel(x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < after.width() && before.pixel(x, y) != after.pixel(x, y)) ++x;
      changed += QRect(start, y, x - start, 1);
    }
  }
  return changed;
}
