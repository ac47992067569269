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

void CanvasOverlay::PaintDots(const std::vector<QPoint>& dots, QRgb colour) {
  const QRgb value = qPremultiply(colour);
  const int w = image_.width();
  const int h = image_.height();
  uchar* bits = image_.bits();
  const qsizetype bpl = image_.bytesPerLine();
  int left = w, top = h, right = -1, bottom = -1;
  for (const QPoint& d : dots) {
    const int x1 = std::max(4 * d.x() - 4, 0);
    const int y1 = std::max(4 * d.y() - 4, 0);
    const int x2 = std::min(4 * d.x() - 1, w - 1);
    const int y2 = std::min(4 * d.y() - 1, h - 1);
    if (x1 > x2 || y1 > y2) continue;
    for (int y = y1; y <= y2; ++y) {
      std::fill_n(reinterpret_cast<QRgb*>(bits + y * bpl) + x1, x2 - x1 + 1, value);
    }
    left = std::min(left, x1);
    top = std::min(top, y1);
    right = std::max(right, x2);
    bottom = std::max(bottom, y2);
  }
  if (right < 0) return;
  const QRect bounds(QPoint(left, top), QPoint(right, bottom));
  painted_.push_back(bounds);
  dirty_ |= bounds;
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
