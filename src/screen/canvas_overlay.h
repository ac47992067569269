// SPDX-License-Identifier: GPL-3.0-or-later
// What the view shows above the canvas's pixel buffer without writing it: the rubber band of
// a shape, the selection's outline, the mirror axes. A short list of coloured pixel
// rectangles (a dot is one, a run of dots in a row another), so showing and withdrawing a
// shape costs a few list entries, never a pass over the canvas.
#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>
#include <vector>

class QPainter;

class CanvasOverlay {
 public:
  struct Piece {
    QRect rect;   // canvas pixels
    QRgb colour;  // with alpha
  };

  explicit CanvasOverlay(int width = 384, int height = 124) : width_(width), height_(height) {}

  // Removes everything shown; the area it covered becomes dirty.
  void Clear();
  // Shows pixels x1..x2, y1..y2 (both included) in `colour`; clipped to the canvas.
  void FillRect(QRgb colour, int x1, int y1, int x2, int y2);
  // The 4 x 4 pixels of dot (X, Y); a dot right of the last one painted in the same colour
  // widens that piece.
  void PaintDot(int X, int Y, QRgb colour);

  bool IsEmpty() const { return pieces_.empty(); }
  const std::vector<Piece>& Pieces() const { return pieces_; }
  // The area painted or cleared since the last TakeDirty.
  QRect TakeDirty();
  bool HasDirty() const { return !dirty_.isNull() || !pieces_.empty(); }

  // Paints the pieces that meet `clip` over what `painter` shows.
  void Paint(QPainter& painter, const QRect& clip) const;
  // The overlay alone, transparent elsewhere.
  QImage Image() const;
  // `canvas` as the view shows it, with the overlay laid over it.
  QImage Composite(const QImage& canvas) const;

 private:
  QRect Bounds() const;
  void Grow(const QRect& r);

  int width_;
  int height_;
  std::vector<Piece> pieces_;
  // The pieces' bounds, kept as numbers: a QRect union per dot would cost more than the dot.
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
  QRect dirty_;  // what was cleared since the last TakeDirty
};
