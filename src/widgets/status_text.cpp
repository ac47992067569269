// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's self-painting text.
#include "widgets/status_text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int kFrameMs = 16;  // about 60 texts a second at most

// A plain static text breaks lines only at line separators.
QString Lines(QString text) { return text.replace(QLatin1Char('\n'), QChar::LineSeparator); }

}  // namespace

StatusText::StatusText(QWidget* parent) : QWidget(parent) { shown_.setTextFormat(Qt::PlainText); }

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
  if (Lines(now) == shown_.text()) return;
  shown_.setText(Lines(now));
  shown_.prepare(QTransform(), font());
  setAccessibleName(now);
  Grow(shown_.size());
  update();
}

void StatusText::ReserveRoomFor(const QString& sample) {
  QStaticText text(Lines(sample));
  text.setTextFormat(Qt::PlainText);
  text.prepare(QTransform(), font());
  Grow(text.size());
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
  if (shown_.text().isEmpty()) return;
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  painter.setFont(font());
  const double top = (height() - shown_.size().height()) / 2.0;
  painter.drawStaticText(QPointF(0, std::max(0.0, top)), shown_);
}

void StatusText::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    shown_.prepare(QTransform(), font());
    room_ = QSize();
    Grow(shown_.size());
    updateGeometry();
    update();
  }
}
