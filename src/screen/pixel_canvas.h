// SPDX-License-Identifier: GPL-3.0-or-later
// A pixel buffer standing for a picture box's persistent backing image. Everything shown on
// the canvas and on the small preview boxes is painted here first; views only display it.
#pragma once

#include <QImage>
#include <QRect>

#include "settings/settings.h"

class PixelCanvas {
 public:
  static constexpr int kCanvasWidth = 384;
  static constexpr int kCanvasHeight = 124;

  explicit PixelCanvas(int width = kCanvasWidth, int height = kCanvasHeight,
                       RgbColor back = kEsBackColor);

  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }

  // Paints every pixel with x1 <= x <= x2 and y1 <= y <= y2; nothing when x1 > x2 or y1 > y2.
  // Pixels outside the buffer are skipped.
  void FillRect(RgbColor colour, int x1, int y1, int x2, int y2);
  // Fills the whole buffer with `colour`.
  void Clear(RgbColor colour);
  // Changes the size (contents are cleared to `back`).
  void Resize(int width, int height, RgbColor back);

  // Paints a whole canvas of 4 x 4 pixel dots: dot i (row-major, `columns` per row) in
  // `ink` when dots[i] is non-zero, else in `back`. Writes each scan line once.
  void PaintDotGrid(const uint8_t* dots, int columns, int rows, RgbColor ink, RgbColor back);

  RgbColor Pixel(int x, int y) const;
  const QImage& Image() const { return image_; }

  // The area painted since the last TakeDirty().
  QRect TakeDirty();
  bool HasDirty() const { return !dirty_.isNull(); }

  static QRgb ToQRgb(RgbColor c) { return qRgb(GetRed(c), GetGreen(c), GetBlue(c)); }

 private:
  QImage image_;
  QRect dirty_;
};
