// SPDX-License-Identifier: GPL-3.0-or-later
// A text that changes often (in the status bar, the import panel's counts) without relaying
// out its window: its size does not follow its text, it paints only itself, and it works out,
// lays out and paints its text at most once a frame, however often the text may change (once
// a mouse move in a drag, once a key press on a spin box).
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
  // The text may have changed: it is on the screen within a frame. The size asked for grows
  // when a text needs more than it had, which is the only time the window is laid out again;
  // it never shrinks, so texts that come and go leave the window as it is.
  void Changed();
  // Asks from the start for the room `sample` takes (the largest text expected).
  void ReserveRoomFor(const QString& sample);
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
  // Grows the size asked for to `size`'s where it is larger.
  void Grow(QSizeF size);
  // Lays out the current text, when it differs from the one shown, and repaints.
  void ShowText();

  std::function<QString()> source_;
  mutable QString text_;
  mutable bool stale_ = false;  // text_ may be out of date
  QStaticText shown_;
  QSize room_;  // the widest and tallest text so far
  QElapsedTimer since_shown_;
  QBasicTimer pending_;  // runs while a change waits for the next frame
};
