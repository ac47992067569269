// The overlay image and the rectangles it holds.
#include "screen/canvas_overlay.h"

#include <QPainter>
#include <algorithm>

CanvasOverlay::CanvasOverlay(int width, int height)
    : image_(width, height, QImage::Format_ARGB32_Premultiplied) {
  image_.fill(Qt::transparent);
}

void CanvasOverlay::Clear() {
  for (const QRect& r : painted_) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
      std::fill_n(line + r.left(), r.width(), QRgb(0));
    }
    dirty_ |= r;
  }
  painted_.clear();
}

void CanvasOverlay::FillRect(QRgb colour, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, image_.width() - 1);
  y2 = std::min(y2, image_.height() - 1);
  if (x1 > x2 || y1 > y2) return;
  const QRgb value = qPremultiply(colour);
  const QRect r(QPoint(x1, y1), QPoint(x2, y2));
  for (int y = y1; y <= y2; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
    std::fill_n(line + x1, r.width(), value);
  }
  // A dot next to the last one painted widens that rectangle instead of adding one.
  if (!painted_.empty()) {
    QRect& last = painted_.back();
    if (last.top() == r.top() && last.bottom() == r.bottom() && last.right() + 1 == r.left()) {
      last.setRight(r.right());
      dirty_ |= r;
      return;
    }
  }
  painted_.push_back(r);
  dirty_ |= r;
}

QRect CanvasOverlay::TakeDirty() {
  const QRect r = dirty_;
  dirty_ = QRect();
  return r;
}

QImage CanvasOverlay::Composite(const QImage& canvas) const {
  QImage out = canvas.convertToFormat(QImage::Format_RGB32);
  if (IsEmpty()) return out;
  QPainter painter(&out);
  painter.drawImage(0, 0, image_);
  return out;
}
