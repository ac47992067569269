// SPDX-License-Identifier: GPL-3.0-or-later
// A text that changes often (in the status bar, the import panel's counts) without relaying
// out its window: its size does not follow its text, it paints only itself, and it works out,
// lays out and paints its text at most once a frame, however often the text may change (once
// a mouse move in a drag, once a key press on a spin box), laying out each word only once.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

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
  // A word laid out on its own line: its glyphs from its top left, its width, the height
  // above and below its base line and the leading below that.
  struct LaidOutWord {
    QList<QGlyphRun> glyphs;
    qreal width = 0;
    qreal ascent = 0;
    qreal descent = 0;
    qreal leading = 0;
  };
  struct PlacedWord {
    const LaidOutWord* word;  // in words_
    QPointF at;               // its top left, from the text's
  };
  // Lays out `text` word by word into shown_words_; returns its size.
  QSizeF LayOut(const QString& text);
  // A word laid out: from the cache, or laid out now and kept.
  const LaidOutWord& Word(const QString& word);

  std::function<QString()> source_;
  mutable QString text_;
  mutable bool stale_ = false;  // text_ may be out of date
  QString shown_;
  QSizeF shown_size_;
  std::vector<PlacedWord> shown_words_;
  // The words of the texts shown so far, each laid out once: a drag's texts differ from
  // move to move but are made of the same few words and numbers.
  QHash<QString, LaidOutWord> words_;
  QSize room_;  // the widest and tallest text so far
  QElapsedTimer since_shown_;
  QBasicTimer pending_;  // runs while a change waits for the next frame
};
