// SPDX-License-Identifier: GPL-3.0-or-later
// Painting, zooming and marking on the guide's checkpoint screen.
#include "widgets/checkpoint_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// Room for the tick labels left of and above the picture, and for the ticks right and below.
constexpr int kLeftMargin = 24;
// Fits the tick labels exactly: 11 pixels of text above a 5-pixel tick.
constexpr int kTopMargin = 16;
constexpr int kOtherMargin = 8;
// Canvas pixels to a side of one screen dot, so a 384-pixel-wide canvas holds 96 dots.
constexpr int kCanvasPerDot = 4;

}  // namespace

CheckpointView::CheckpointView(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(PixelCanvas::kCanvasWidth / 2 + kLeftMargin + kOtherMargin,
                 PixelCanvas::kCanvasHeight / 2 + kTopMargin + kOtherMargin);
}

QSize CheckpointView::sizeHint() const {
  return QSize(PixelCanvas::kCanvasWidth + kLeftMargin + kOtherMargin,
               PixelCanvas::kCanvasHeight + kTopMargin + kOtherMargin);
}

// Out-of-range sizes are clamped, and an unchanged size returns early without a repaint or
// ZoomChanged. Only the minimum size is set, so the view can still be stretched; PictureRect then
// centres the picture across the spare width.
void CheckpointView::SetDotPixels(int pixels) {
  pixels = std::clamp(pixels, 0, kMaxDotPixels);
  if (pixels == dot_pixels_) return;
  dot_pixels_ = pixels;
  if (pixels == 0) {
    // Back to fitting: without this, the larger minimum of the last chosen size would keep the
    // view from shrinking.
    setMinimumSize(PixelCanvas::kCanvasWidth / 2 + kLeftMargin + kOtherMargin,
                   PixelCanvas::kCanvasHeight / 2 + kTopMargin + kOtherMargin);
  } else {
    // A fixed size: a scroll area around the view scrolls what does not fit.
    const double per_dot = pixels / devicePixelRatioF();
    // Rounded up so that a fractional device pixel ratio cannot cut off the last dot. At ratio 2,
    // a size of 8 takes 4 logical pixels a dot.
    setMinimumSize(static_cast<int>(std::ceil(kDotsX * per_dot)) + kLeftMargin + kOtherMargin,
                   static_cast<int>(std::ceil(kDotsY * per_dot)) + kTopMargin + kOtherMargin);
  }
  update();
  emit ZoomChanged();
}

// Gives back dot_pixels_ when a size is chosen; when fitting, the result can be fractional: scale
// 1.25 at ratio 1.25 gives 6.25.
double CheckpointView::DevicePixelsPerDot() const {
  return Scale() * kCanvasPerDot * devicePixelRatioF();
}

void CheckpointView::ZoomIn() {
  // Rounding down before adding one makes the step land on the next whole size: a fitted 6.25
  // becomes 7, and ZoomOut, rounding up first, makes it 6.
  const int now =
      dot_pixels_ > 0 ? dot_pixels_ : static_cast<int>(std::floor(DevicePixelsPerDot()));
  SetDotPixels(std::min(now + 1, kMaxDotPixels));
}

void CheckpointView::ZoomOut() {
  const int now = dot_pixels_ > 0 ? dot_pixels_ : static_cast<int>(std::ceil(DevicePixelsPerDot()));
  // Stops at 1, because 0 would switch to fitting.
  SetDotPixels(std::max(now - 1, 1));
}

void CheckpointView::SetMarks(const DotMarks& marks) {
  // MarksChanged is sent only for a real change, so a listener may set the same marks again
  // without causing a loop.
  if (marks_ == marks) return;
  marks_ = marks;
  update();
  emit MarksChanged();
}

void CheckpointView::ClearMarks() {
  if (marks_.none()) return;
  marks_.reset();
  update();
  emit MarksChanged();
}

double CheckpointView::Scale() const {
  if (dot_pixels_ > 0) return dot_pixels_ / devicePixelRatioF() / kCanvasPerDot;
  const QImage& image = canvas_.Image();
  const double fit =
      std::min(static_cast<double>(width() - kLeftMargin - kOtherMargin) / image.width(),
               static_cast<double>(height() - kTopMargin - kOtherMargin) / image.height());
  // Whole dots: the largest quarter step of pixels per canvas pixel that fits.
  return fit >= 1 ? std::floor(fit * 4) / 4 : std::max(fit, 0.1);
}

// Painting, hit testing and DotCentre all take their geometry from here, so they agree at every
// zoom. A picture wider than the room starts at the left margin instead of moving under the
// labels.
QRectF CheckpointView::PictureRect() const {
  const QImage& image = canvas_.Image();
  const double scale = Scale();
  const QSizeF size(image.width() * scale, image.height() * scale);
  const double room_w = width() - kLeftMargin - kOtherMargin;
  const double x = kLeftMargin + std::max(0.0, (room_w - size.width()) / 2);
  // At the top, under its caption.
  return QRectF(QPointF(std::round(x), kTopMargin), size);
}

bool CheckpointView::DotAt(QPointF point, int& X, int& Y) const {
  const QRectF picture = PictureRect();
  if (!picture.contains(point)) return false;
  const double dot = picture.width() / kDotsX;
  // QRectF::contains accepts points on the border, so a click on the right edge computes one dot
  // too many and is clamped back to the last one. X and Y are left untouched when the point is off
  // the picture.
  X = std::clamp(static_cast<int>((point.x() - picture.left()) / dot) + 1, 1, kDotsX);
  Y = std::clamp(static_cast<int>((point.y() - picture.top()) / dot) + 1, 1, kDotsY);
  return true;
}

QPointF CheckpointView::DotCentre(int X, int Y) const {
  const QRectF picture = PictureRect();
  const double dot = picture.width() / kDotsX;
  return picture.topLeft() + QPointF((X - 0.5) * dot, (Y - 0.5) * dot);
}

void CheckpointView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRectF picture = PictureRect();
  // Unsmoothed scaling keeps the dots' edges sharp.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(picture, canvas_.Image());
  painter.setPen(palette().color(QPalette::Mid));
  // Shifted out by one pixel at the top left so that the frame surrounds the picture without
  // covering its outer dots.
  painter.drawRect(picture.adjusted(-1, -1, 0, 0));
  PaintTicks(painter, picture);
  PaintMarks(painter, picture);
}

// A tick on every side at dots 10, 20, ... with the number on the top and left edges.
void CheckpointView::PaintTicks(QPainter& painter, const QRectF& picture) const {
  const double dot = picture.width() / kDotsX;
  painter.setPen(palette().color(QPalette::WindowText));
  QFont small = font();
  small.setPixelSize(9);
  painter.setFont(small);
  for (int X = 10; X <= kDotsX; X += 10) {
    const double x = picture.left() + (X - 0.5) * dot;
    painter.drawLine(QPointF(x, picture.top() - 5), QPointF(x, picture.top() - 1));
    painter.drawLine(QPointF(x, picture.bottom() + 1), QPointF(x, picture.bottom() + 5));
    painter.drawText(QRectF(x - 12, picture.top() - kTopMargin, 24, kTopMargin - 5),
                     Qt::AlignCenter, QString::number(X));
  }
  for (int Y = 10; Y <= kDotsY; Y += 10) {
    const double y = picture.top() + (Y - 0.5) * dot;
    painter.drawLine(QPointF(picture.left() - 5, y), QPointF(picture.left() - 1, y));
    painter.drawLine(QPointF(picture.right() + 1, y), QPointF(picture.right() + 5, y));
    painter.drawText(QRectF(picture.left() - kLeftMargin, y - 6, kLeftMargin - 6, 12),
                     Qt::AlignRight | Qt::AlignVCenter, QString::number(Y));
  }
}

// A red ring around every marked dot; the picture under it stays as it is.
void CheckpointView::PaintMarks(QPainter& painter, const QRectF& picture) const {
  if (marks_.none()) return;
  // One width serves both directions, since the picture is scaled evenly.
  const double dot = picture.width() / kDotsX;
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(230, 0, 40));
  pen.setWidthF(std::max(1.5, dot / 6));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      if (!marks_.test(static_cast<size_t>(DotBit(X, Y)))) continue;
      const QRectF r(picture.left() + (X - 1) * dot, picture.top() + (Y - 1) * dot, dot, dot);
      // The ring is 1.7 dots across, so it runs over the neighbours and leaves the marked dot
      // itself visible.
      const QRectF ring = r.adjusted(-dot * 0.35, -dot * 0.35, dot * 0.35, dot * 0.35);
      painter.drawEllipse(ring);
    }
  }
  painter.setRenderHint(QPainter::Antialiasing, false);
}

void CheckpointView::mousePressEvent(QMouseEvent* event) {
  int X = 0;
  int Y = 0;
  // DotAt comes last and fills X and Y only when the click is to be used; other clicks go on to
  // the base class.
  if (!marking_ || event->button() != Qt::LeftButton || !DotAt(event->position(), X, Y)) {
    QWidget::mousePressEvent(event);
    return;
  }
  marks_.flip(static_cast<size_t>(DotBit(X, Y)));
  update();
  emit MarksChanged();
}

void CheckpointView::wheelEvent(QWheelEvent* event) {
  // Only the sign counts, so each event moves one size however far the wheel turned. A purely
  // horizontal movement has a zero here and is passed on.
  const int steps = event->angleDelta().y();
  if (steps == 0) {
    QWidget::wheelEvent(event);
    return;
  }
  if (steps > 0) {
    ZoomIn();
  } else {
    ZoomOut();
  }
  // Keeps a surrounding scroll area from scrolling on the same event.
  event->accept();
}
