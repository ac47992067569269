// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's self-painting text.
#include "widgets/status_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kFrameMs = 16;  // about 60 texts a second at most
constexpr int kMostWordsKept = 2000;

}  // namespace

StatusText::StatusText(QWidget* parent) : QWidget(parent) {}

void StatusText::SetSource(std::function<QString()> source) {
  source_ = std::move(source);
  Changed();
}

void StatusText::Changed() {
  stale_ = true;
  const qint64 elapsed = since_shown_.isValid() ? since_shown_.elapsed() : kFrameMs;
  if (elapsed < kFrameMs) {
    if (!pending_.isActive()) {
      pending_.start(kFrameMs - static_cast<int>(elapsed), Qt::PreciseTimer, this);
    }
    return;
  }
  // A frame has passed: shown now, also when the timer has yet to be delivered.
  pending_.stop();
  ShowText();
}

QString StatusText::text() const {
  if (stale_) {
    text_ = source_ ? source_() : QString();
    stale_ = false;
  }
  return text_;
}

void StatusText::ShowText() {
  since_shown_.start();
  const QString now = text();
  if (now == shown_) return;
  shown_ = now;
  shown_size_ = LayOut(now);
  setAccessibleName(now);
  Grow(shown_size_);
  update();
}

const StatusText::LaidOutWord& StatusText::Word(const QString& word) {
  auto found = words_.constFind(word);
  if (found != words_.cend()) return *found;
  QTextLayout layout(word, font());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setNumColumns(static_cast<int>(word.size()));
  layout.endLayout();
  LaidOutWord laid;
  laid.glyphs = layout.glyphRuns();
  laid.width = line.horizontalAdvance();
  laid.ascent = line.ascent();
  laid.descent = line.descent();
  laid.leading = line.leading();
  return *words_.insert(word, std::move(laid));
}

// Words laid out one by one share a base line per line of text and are a space's advance
// apart, and lines follow one another with their leading, as the whole text laid out at
// once would place them.
QSizeF StatusText::LayOut(const QString& text) {
  shown_words_.clear();
  if (text.isEmpty()) return QSizeF();
  const QFontMetricsF metrics(font());
  const qreal space = metrics.horizontalAdvance(QLatin1Char(' '));
  // Every word of the text first, so that no insertion into words_ moves a word placed; the
  // words kept are forgotten when they grow too many.
  if (words_.size() + text.size() > kMostWordsKept) words_.clear();
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) Word(word);
  }
  QSizeF size;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    qreal ascent = metrics.ascent();
    qreal descent = metrics.descent();
    qreal leading = metrics.leading();
    const size_t first = shown_words_.size();
    qreal x = 0;
    for (const QString& word : line.split(QLatin1Char(' '))) {
      if (!word.isEmpty()) {
        const LaidOutWord& laid = Word(word);
        shown_words_.push_back({&laid, QPointF(x, 0)});
        x += laid.width;
        ascent = std::max(ascent, laid.ascent);
        descent = std::max(descent, laid.descent);
        leading = std::max(leading, laid.leading);
      }
      x += space;
    }
    x -= space;  // none after the last word
    for (size_t i = first; i < shown_words_.size(); ++i) {
      shown_words_[i].at.ry() = size.height() + ascent - shown_words_[i].word->ascent;
    }
    // Whole pixels a line, as a text layout's lines have.
    size = QSizeF(std::max(size.width(), x), size.height() + std::ceil(ascent + descent + leading));
  }
  return size;
}

void StatusText::ReserveRoomFor(const QString& sample) {
  Grow(LayOut(sample));
  shown_size_ = LayOut(shown_);
}

void StatusText::Grow(QSizeF size) {
  const QSize needed(static_cast<int>(std::ceil(size.width())),
                     static_cast<int>(std::ceil(size.height())));
  if (needed.width() <= room_.width() && needed.height() <= room_.height()) return;
  room_ = room_.expandedTo(needed);
  updateGeometry();
}

void StatusText::timerEvent(QTimerEvent* event) {
  if (event->timerId() != pending_.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  pending_.stop();
  ShowText();
}

// Tall enough for the Chinese and the Latin lines it shows, whichever font has each.
int StatusText::LineHeight() const {
  const QFontMetrics metrics(font());
  return std::max(metrics.height(), metrics.boundingRect(QStringLiteral("字节 (Ag)")).height());
}

QSize StatusText::sizeHint() const {
  return QSize(room_.width(), std::max(room_.height(), LineHeight()));
}

QSize StatusText::minimumSizeHint() const {
  return QSize(0, std::max(room_.height(), LineHeight()));
}

void StatusText::paintEvent(QPaintEvent*) {
  if (shown_words_.empty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  const QPointF top(0, std::max(0.0, (height() - shown_size_.height()) / 2.0));
  for (const PlacedWord& placed : shown_words_) {
    // The base line on the whole pixel at or below it, where a whole text's layout puts it.
    const qreal base = std::ceil(top.y() + placed.at.y() + placed.word->ascent);
    const QPointF at(placed.at.x(), base - placed.word->ascent);
    for (const QGlyphRun& run : placed.word->glyphs) painter.drawGlyphRun(at, run);
  }
}

void StatusText::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    words_.clear();
    shown_size_ = LayOut(shown_);
    room_ = QSize();
    Grow(shown_size_);
    updateGeometry();
    update();
  }
}
