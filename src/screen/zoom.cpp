// SPDX-License-Identifier: GPL-3.0-or-later
// Zoom steps and sizes.
#include "screen/zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "screen/screen_memory.h"

int DevicePixelsPerDot(int zoom, double device_pixel_ratio) {
  // At ratio 1.25 a dot at zoom 1 takes lround(5.0) = 5 device pixels; the minimum of 1 keeps the
  // result usable as a divisor.
  const int base = std::max(1, static_cast<int>(std::lround(4.0 * device_pixel_ratio)));
  return std::max(1, zoom) * base;
}

QSize ZoomedCanvasSize(int zoom, double device_pixel_ratio) {
  const double ratio = device_pixel_ratio > 0 ? device_pixel_ratio : 1.0;
  const int n = DevicePixelsPerDot(zoom, ratio);
  // Rounded up so that no dot is cut off: at ratio 1.1, 96 * 4 / 1.1 = 349.09 gives 350. The 1e-9
  // keeps floating-point noise from adding a pixel to an exact quotient.
  return {static_cast<int>(std::ceil(kDotsX * n / ratio - 1e-9)),
          static_cast<int>(std::ceil(kDotsY * n / ratio - 1e-9))};
}

int FitZoom(const QSize& available, double device_pixel_ratio) {
  int best = 1;
  for (int zoom = 2; zoom <= kZoomFitMax; ++zoom) {
    const QSize size = ZoomedCanvasSize(zoom, device_pixel_ratio);
    // The size grows with the zoom, so the first one too large ends the search.
    if (size.width() > available.width() || size.height() > available.height()) break;
    best = zoom;
  }
  return best;
}

int StepZoom(int zoom, int direction) {
  constexpr int kSteps[] = {1, 2, 3, 4, 6, kZoomStepMax};
  if (direction > 0) {
    if (zoom >= kZoomStepMax) return zoom;
    for (const int step : kSteps) {
      if (step > zoom) return step;
    }
  } else if (direction < 0) {
    for (int i = static_cast<int>(std::size(kSteps)) - 1; i >= 0; --i) {
      if (kSteps[i] < zoom) return kSteps[i];
    }
    return 1;
  }
  return zoom;
}
