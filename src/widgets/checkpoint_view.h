// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's checkpoint screen: a 384 x 124 pixel buffer shown as large as fits or at a
// chosen size of up to 16 device pixels a dot, every tenth dot row and column ticked, and,
// while finding a mistake, dots the user marks by clicking, drawn above the picture.
#pragma once

#include <QWidget>

#include "guide/slips.h"
#include "screen/pixel_canvas.h"

class CheckpointView : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxDotPixels = 16;  // device pixels a dot, at the largest

  explicit CheckpointView(QWidget* parent = nullptr);
  PixelCanvas& Canvas() { return canvas_; }
  QSize sizeHint() const override;

  // Device pixels a dot, 1 to kMaxDotPixels, or 0 to fit the widget.
  int DotPixels() const { return dot_pixels_; }
  void SetDotPixels(int pixels);
  // One device pixel a dot larger or smaller than shown now; from the fitted size, the
  // next whole size.
  void ZoomIn();
  void ZoomOut();

  // While marking, a click on a dot marks it or takes its mark away.
  void SetMarking(bool on) { marking_ = on; }
  bool Marking() const { return marking_; }
  const DotMarks& Marks() const { return marks_; }
  void ClearMarks();
  // Marks exactly `marks` (dots found to differ elsewhere, e.g. read from a photo).
  void SetMarks(const DotMarks& marks);
  // The screen dot under a point of the widget, or nothing off the picture.
  bool DotAt(QPointF point, int& X, int& Y) const;
  // The centre of dot (X, Y) in widget coordinates.
  QPointF DotCentre(int X, int Y) const;

 signals:
  void MarksChanged();
  void ZoomChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Logical pixels a canvas pixel is drawn with.
  double Scale() const;
  QRectF PictureRect() const;
  double DevicePixelsPerDot() const;
  void PaintTicks(QPainter& painter, const QRectF& picture) const;
  void PaintMarks(QPainter& painter, const QRectF& picture) const;

  PixelCanvas canvas_;
  int dot_pixels_ = 0;
  bool marking_ = false;
  DotMarks marks_;
};
