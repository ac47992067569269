// SPDX-License-Identifier: GPL-3.0-or-later
// A line of text in the status bar that changes without relaying out the bar: its size does
// not follow its text, it paints only itself, and it works out, lays out and paints its text
// at most once a frame, however often the text may change (once a mouse move in a drag).
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <functional>

class StatusText : public QWidget {
  Q_OBJECT

 public:
  explicit StatusText(QWidget* parent = nullptr);

  // Where the text comes from; called when the text is shown or asked for after Changed().
  void SetSource(std::function<QString()> source);
  // The text may have changed: it is on the screen within a frame. The width asked for grows
  // when a text needs more than it had, which is the only time the bar is laid out again; it
  // never shrinks, so texts that come and go leave the bar as it is.
  void Changed();
  // The text as it is now.
  QString text() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  int LineHeight() const;
  // Lays out the current text, when it differs from the one shown, and repaints.
  void ShowText();

  std::function<QString()> source_;
  mutable QString text_;
  mutable bool stale_ = false;  // text_ may be out of date
  QStaticText shown_;
  int width_ = 0;  // the widest text so far
  QElapsedTimer since_shown_;
  QBasicTimer pending_;  // runs while a change waits for the next frame
};
