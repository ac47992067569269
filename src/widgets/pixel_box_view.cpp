// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the buffer without smoothing.
#include "widgets/pixel_box_view.h"

#include <QPaintEvent>
#include <QPainter>

// Paints a canvas that it holds only by reference, so the canvas must outlive the view. Whoever
// draws into the canvas calls Sync afterwards, which adopts a changed size and schedules the
// repaint.
PixelBoxView::PixelBoxView(const PixelCanvas& canvas, const char* name, QWidget* parent)
    : QWidget(parent), canvas_(canvas) {
  setObjectName(QString::fromLatin1(name));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFixedSize(canvas_.Width(), canvas_.Height());
}

void PixelBoxView::Sync() {
  if (size() != QSize(canvas_.Width(), canvas_.Height())) {
    setFixedSize(canvas_.Width(), canvas_.Height());
  }
  update();
}

void PixelBoxView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect r = event->rect() & rect();
  // The same rectangle serves as target and source, so nothing is scaled and only the exposed part
  // is drawn.
  painter.drawImage(r, canvas_.Image(), r);
}
