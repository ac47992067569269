// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom of the canvas view: a whole number of device pixels for every dot, so each dot stays
// sharp and all dots equal at any device pixel ratio. Zoom 1 is the 4-pixel canvas.
#pragma once

#include <QSize>

constexpr int kZoomStepMax = 8;  // the largest step of zoom in: 32 pixels a dot
constexpr int kZoomFitMax = 16;  // fitting a very large window stops here

// Device pixels a dot at `zoom` on a screen of `device_pixel_ratio`: 4 * zoom at ratio 1.
int DevicePixelsPerDot(int zoom, double device_pixel_ratio);

// The canvas's size in device-independent pixels at `zoom`.
QSize ZoomedCanvasSize(int zoom, double device_pixel_ratio);

// The largest zoom whose canvas fits into `available`; at least 1.
int FitZoom(const QSize& available, double device_pixel_ratio);

// One step in (`direction` > 0) or out (< 0) from `zoom` along 4, 8, 12, 16, 24 and 32 pixels
// a dot; a fitted zoom between two steps goes to the next step that way, and one larger than
// kZoomStepMax steps out to it and stays when stepping in.
int StepZoom(int zoom, int direction);
