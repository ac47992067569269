// SPDX-License-Identifier: GPL-3.0-or-later
// The tracing picture: any picture shown faintly under the dots, for drawing by hand over a
// photo. It lives only in the view: never in the memory, the canvas buffer, exports or
// saved files.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRgb>

// How the picture is sized on the screen.
enum class TracingFit {
  kScreen,    // the whole picture inside the 96 x 31 dots, its proportions kept
  kFill,      // the screen covered, the picture cropped, its proportions kept
  kOriginal,  // one picture pixel a dot
  kScale,     // a percentage of one picture pixel a dot
};

constexpr int kTracingOpacityMin = 10;
constexpr int kTracingOpacityMax = 90;
constexpr int kTracingScaleMin = 1;
constexpr int kTracingScaleMax = 1000;

// The picture on a 384 x 124 layer of canvas pixels (4 a dot), sized by `fit` (with
// kScale, `scale_percent` of one pixel a dot), centred and then moved by `offset` dots;
// transparent where the picture is not. Null for a null picture.
QImage TracingLayer(const QImage& picture, TracingFit fit, QPoint offset, int scale_percent = 100);

// The offset of a picture grabbed at canvas pixel `from` with offset `grabbed` and dragged
// to canvas pixel `to`: moved by the whole dots the pointer went, rounded to the nearest.
QPoint DraggedOffset(QPoint grabbed, QPointF from, QPointF to);

// Shows `layer` under the dots of `canvas` (both RGB32 / ARGB32 of one size): every canvas
// pixel in `back` (no dot, outline, grid or mark) is mixed with the layer's pixel at
// `opacity` percent of its alpha; every other pixel stays.
void BlendUnderDots(QImage& canvas, const QImage& layer, QRgb back, int opacity);
