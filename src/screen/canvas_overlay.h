// What the view shows above the canvas's pixel buffer without writing it: the rubber band of
// a shape, the selection, the mirror axes. A transparent image of the canvas's size that
// tracks what it holds, so clearing and repainting touch only those pixels.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <vector>

class CanvasOverlay {
 public:
  CanvasOverlay(int width = 384, int height = 124);

  // Removes everything shown; the area it covered becomes dirty.
  void Clear();
  // Paints pixels x1..x2, y1..y2 (both included) in `colour` (with alpha); clipped.
  void FillRect(QRgb colour, int x1, int y1, int x2, int y2);
  // The 4 x 4 pixels of dot (X, Y).
  void PaintDot(int X, int Y, QRgb colour) {
    FillRect(colour, 4 * X - 4, 4 * Y - 4, 4 * X - 1, 4 * Y - 1);
  }

  // The 4 x 4 pixels of every dot (X, Y) of `dots`, kept for clearing as the one rectangle
  // around them: many scattered dots at once, as a picture's preview has.
  void PaintDots(const std::vector<QPoint>& dots, QRgb colour);

  bool IsEmpty() const { return painted_.empty(); }
  const QImage& Image() const { return image_; }
  // The area painted since the last TakeDirty, or cleared.
  QRect TakeDirty();
  bool HasDirty() const { return !dirty_.isNull(); }

  // `canvas` as the view shows it, with the overlay laid over it.
  QImage Composite(const QImage& canvas) const;

 private:
  QImage image_;
  std::vector<QRect> painted_;
  QRect dirty_;
};
