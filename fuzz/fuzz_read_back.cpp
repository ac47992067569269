// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: finding the calculator's display and reading its dots in arbitrary pictures.
// The input is a small gray picture: its first two bytes give the size (32 to 287 pixels
// each way), the next sixteen four corners (within twice the picture's size around it), the
// rest the pixels, repeated to fill it. A window that is found must also be readable.
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "readback/screen_photo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 18;
  if (size <= kHeader) return 0;
  const int width = 32 + data[0];
  const int height = 32 + data[1];
  QImage image(width, height, QImage::Format_Grayscale8);
  const uint8_t* pixels = data + kHeader;
  const size_t count = size - kHeader;
  for (int y = 0; y < height; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < width; ++x) {
      line[x] = pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + x) % count];
    }
  }
  ScreenCorners corners;
  for (int k = 0; k < 4; ++k) {
    const int raw_x = data[2 + 4 * k] | (data[3 + 4 * k] << 8);
    const int raw_y = data[4 + 4 * k] | (data[5 + 4 * k] << 8);
    corners[k] =
        QPointF(-width + raw_x * 3.0 * width / 65535, -height + raw_y * 3.0 * height / 65535);
  }
  const ScreenPhoto photo = ScreenPhoto::FromImage(image);
  if (const std::optional<ScreenCorners> found = photo.FindScreen()) {
    const std::optional<ScreenReading> reading = photo.Read(*found);
    if (!reading) {
      std::fprintf(stderr, "ERROR: a window was found whose corners cannot be read\n");
      std::abort();
    }
    if (reading->uncertain.size() != size_t{kDotsX * kDotsY}) std::abort();
  }
  if (const std::optional<ScreenReading> reading = photo.Read(corners)) {
    if (!UsableCorners(corners, width, height)) std::abort();
  }
  return 0;
}
