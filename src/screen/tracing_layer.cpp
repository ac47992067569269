// SPDX-License-Identifier: GPL-3.0-or-later
// Placing the tracing picture and mixing it under the dots.
#include "screen/tracing_layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "screen/pixel_canvas.h"
#include "screen/screen_memory.h"

// Shows a picture behind the dots as a guide for tracing. TracingLayer draws it, sized and placed,
// on a transparent image as large as the canvas; DraggedOffset turns a mouse drag into the offset
// it takes; BlendUnderDots mixes the layer into the canvas pixels that have the background colour.
// Offsets count dots of four pixels.
QImage TracingLayer(const QImage& picture, TracingFit fit, QPoint offset, int scale_percent) {
  if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0) return {};
  constexpr int kWidth = PixelCanvas::kCanvasWidth;
  constexpr int kHeight = PixelCanvas::kCanvasHeight;
  QSizeF size(4.0 * picture.width(), 4.0 * picture.height());  // one pixel a dot
  if (fit == TracingFit::kScale) {
    // The percentage applies to the size of four pixels per picture pixel: 50 percent of a 96 x 31
    // picture gives 192 x 62.
    size *= std::clamp(scale_percent, kTracingScaleMin, kTracingScaleMax) / 100.0;
  } else if (fit != TracingFit::kOriginal) {
    size = QSizeF(picture.size())
               .scaled(kWidth, kHeight,
                       fit == TracingFit::kScreen ? Qt::KeepAspectRatio
                                                  : Qt::KeepAspectRatioByExpanding);
  }
  // Centred first, then moved. A picture wider than the canvas gets a negative left edge and is
  // cropped on both sides.
  const QPointF top_left((kWidth - size.width()) / 2 + 4.0 * offset.x(),
                         (kHeight - size.height()) / 2 + 4.0 * offset.y());
  QImage layer(kWidth, kHeight, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels; the transparent ones left around the picture are skipped
  // when blending.
  layer.fill(Qt::transparent);
  QPainter painter(&layer);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRectF(top_left, size), picture);
  return layer;
}

QPoint DraggedOffset(QPoint grabbed, QPointF from, QPointF to) {
  // Measured from the start of the drag, so rounding does not add up over moves; 10 pixels are 2.5
  // dots and round to 3.
  const QPointF dots = (to - from) / 4.0;
  return grabbed +
         QPoint(static_cast<int>(std::lround(dots.x())), static_cast<int>(std::lround(dots.y())));
}

void BlendUnderDots(QImage& canvas, const QImage& layer, QRgb back, int opacity) {
  if (layer.isNull() || layer.size() != canvas.size()) return;
  const QImage argb = layer.format() == QImage::Format_ARGB32
                          ? layer
                          : layer.convertToFormat(QImage::Format_ARGB32);
  opacity = std::clamp(opacity, kTracingOpacityMin, kTracingOpacityMax);
  const QRgb plain = back | 0xFF000000u;
  auto mix = [](int b, int l, int weight) {
    // Adding half the divisor rounds to nearest: b = 255, l = 0 at weight 12750 gives 128.
    return (b * (25500 - weight) + l * weight + 12750) / 25500;
  };
  for (int y = 0; y < canvas.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(canvas.scanLine(y));
    const auto* over = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < canvas.width(); ++x) {
      // Pixels of another colour, such as drawn dots, stay as they are; alpha is left out of the
      // comparison.
      if ((row[x] | 0xFF000000u) != plain || qAlpha(over[x]) == 0) continue;
      // weight: opacity percent of the layer's alpha, out of 100 * 255
      const int weight = opacity * qAlpha(over[x]);
      row[x] =
          qRgb(mix(qRed(plain), qRed(over[x]), weight), mix(qGreen(plain), qGreen(over[x]), weight),
               mix(qBlue(plain), qBlue(over[x]), weight));
    }
  }
}
