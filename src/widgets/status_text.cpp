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

}  // namespace

StatusText::StatusText(QWidget* parent) : QWidget(parent) { shown_.setTextFormat(Qt::PlainText); }

void StatusText::SetSource(std::function<QString()> source) {
  source_ = std::move(source);
  Changed();
}

void StatusText::Changed() {
  stale_ = true;
  if (pending_.isActive()) return;
  if (!since_shown_.isValid() || since_shown_.elapsed() >= kFrameMs) {
    ShowText();
    return;
  }
  pending_.start(kFrameMs - static_cast<int>(since_shown_.elapsed()), Qt::PreciseTimer, this);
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
  if (now == shown_.text()) return;
  shown_.setText(now);
  shown_.prepare(QTransform(), font());
  setAccessibleName(now);
  const int needed = static_cast<int>(std::ceil(shown_.size().width()));
  if (needed > width_) {
    width_ = needed;
    updateGeometry();
  }
  update();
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

QSize StatusText::sizeHint() const { return QSize(width_, LineHeight()); }

QSize StatusText::minimumSizeHint() const { return QSize(0, LineHeight()); }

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
    width_ = static_cast<int>(std::ceil(shown_.size().width()));
    updateGeometry();
    update();
  }
}
