// SPDX-License-Identifier: GPL-3.0-or-later
// The overlay's pieces.
#include "screen/canvas_overlay.h"

#include <QPainter>
#include <algorithm>

// The four edges are inclusive and mean something only while there are pieces; Clear leaves their
// old numbers in place, hence the test.
QRect CanvasOverlay::Bounds() const {
  if (pieces_.empty()) return QRect();
  return QRect(QPoint(left_, top_), QPoint(right_, bottom_));
}

void CanvasOverlay::Grow(const QRect& r) {
  // The caller has already added the piece, so a size of 1 means r is the first one and must
  // replace the edges left from before the last Clear instead of joining them.
  if (pieces_.size() == 1) {
    left_ = r.left();
    top_ = r.top();
    right_ = r.right();
    bottom_ = r.bottom();
    return;
  }
  left_ = std::min(left_, r.left());
  top_ = std::min(top_, r.top());
  right_ = std::max(right_, r.right());
  bottom_ = std::max(bottom_, r.bottom());
}

void CanvasOverlay::Clear() {
  // The bounds must be taken while the pieces still exist; after the next line they would be empty
  // and the withdrawn area would not be repainted.
  dirty_ |= Bounds();
  pieces_.clear();
}

void CanvasOverlay::FillRect(QRgb colour, int x1, int y1, int x2, int y2) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, width_ - 1);
  y2 = std::min(y2, height_ - 1);
  // A rectangle wholly outside ends up reversed by the clamping: at width 384, x 400 to 403
  // becomes 400 to 383 and adds nothing.
  if (x1 > x2 || y1 > y2) return;
  const QRect r(QPoint(x1, y1), QPoint(x2, y2));
  pieces_.push_back({r, colour});
  Grow(r);
}

void CanvasOverlay::PaintDot(int X, int Y, QRgb colour) {
  // Dots count from 1: dot 1 covers pixels 0 to 3, and dot 96 pixels 380 to 383.
  const int x1 = 4 * X - 4;
  const int y1 = 4 * Y - 4;
  if (x1 < 0 || y1 < 0 || x1 + 3 >= width_ || y1 + 3 >= height_) {
    FillRect(colour, x1, y1, x1 + 3, y1 + 3);
    return;
  }
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    // Only the last piece is tried, and only to its right: dot 1 ends at pixel 3, so dot 2,
    // starting at 4, widens it. A run painted right to left stays one piece per dot.
    if (last.colour == colour && last.rect.top() == y1 && last.rect.bottom() == y1 + 3 &&
        last.rect.right() + 1 == x1) {
      last.rect.setRight(x1 + 3);
      // Only the right edge can have moved, so Grow is not needed.
      right_ = std::max(right_, x1 + 3);
      return;
    }
  }
  FillRect(colour, x1, y1, x1 + 3, y1 + 3);
}

QRect CanvasOverlay::TakeDirty() {
  // Pieces still on show are reported on each call, not just the first; dirty_ adds what Clear
  // withdrew.
  const QRect r = dirty_ | Bounds();
  dirty_ = QRect();
  return r;
}

void CanvasOverlay::Paint(QPainter& painter, const QRect& clip) const {
  const QRect area = clip & Bounds();
  if (area.isEmpty()) return;
  // Many opaque pieces on a painter that does not scale are laid into one image of the area
  // and drawn at once: a fill each costs far more than the pixels it sets.
  constexpr int kFillsForALayer = 8;
  int meeting = 0;
  bool opaque = true;
  for (const Piece& p : pieces_) {
    if (!p.rect.intersects(area)) continue;
    ++meeting;
    opaque = opaque && qAlpha(p.colour) == 255;
  }
  // The layer is filled by overwriting, so translucent pieces that overlap would not blend there.
  // With alpha 255 the premultiplied value also equals the plain colour, so it can be stored
  // unchanged.
  if (meeting >= kFillsForALayer && opaque && painter.transform().type() == QTransform::TxNone) {
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    auto* pixels = reinterpret_cast<QRgb*>(layer.bits());
    const size_t stride = static_cast<size_t>(layer.bytesPerLine()) / sizeof(QRgb);
    for (const Piece& p : pieces_) {
      // Layer coordinates start at the area's corner: with the area at (100, 40), canvas pixel
      // (104, 40) becomes (4, 0).
      const QRect r = (p.rect & area).translated(-area.topLeft());
      if (r.isEmpty()) continue;
      for (int y = r.top(); y <= r.bottom(); ++y) {
        std::fill_n(pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(r.left()),
                    r.width(), p.colour);
      }
    }
    painter.drawImage(area.topLeft(), layer);
    return;
  }
  for (const Piece& p : pieces_) {
    const QRect r = p.rect & area;
    if (!r.isEmpty()) painter.fillRect(r, QColor::fromRgba(p.colour));
  }
}

QImage CanvasOverlay::Image() const {
  QImage image(width_, height_, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  for (const Piece& p : pieces_) painter.fillRect(p.rect, QColor::fromRgba(p.colour));
  return image;
}

QImage CanvasOverlay::Composite(const QImage& canvas) const {
  QImage out = canvas.convertToFormat(QImage::Format_RGB32);
  if (IsEmpty()) return out;
  QPainter painter(&out);
  Paint(painter, out.rect());
  return out;
}
