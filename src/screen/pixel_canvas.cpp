// SPDX-License-Identifier: GPL-3.0-or-later
// Scan-line fills of the pixel buffer.
#include "screen/pixel_canvas.h"

#include <algorithm>
#include <cstring>

// Paints into a 32-bit image and remembers which part has changed. Each painting call widens or
// replaces the dirty rectangle, and TakeDirty hands it over and empties it, so a change is
// reported once. Resizing goes through Clear and therefore marks the whole image.
PixelCanvas::PixelCanvas(int width, int height, RgbColor back) { Resize(width, height, back); }

void PixelCanvas::Resize(int width, int height, RgbColor back) {
  image_ = QImage(width, height, QImage::Format_RGB32);
  Clear(back);
}

void PixelCanvas::FillRect(RgbColor colour, int x1, int y1, int x2, int y2) {
  if (x1 > x2 || y1 > y2) return;
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, image_.width() - 1);
  y2 = std::min(y2, image_.height() - 1);
  // A rectangle wholly outside turns inverted by the clamping, for example x1 = 400 with x2 cut to
  // 383, and would give a span below 1.
  if (x1 > x2 || y1 > y2) return;
  const QRgb value = ToQRgb(colour);
  const int span = x2 - x1 + 1;
  // The first row by doubling copies, the others copied from it: block copies are much
  // faster than storing one pixel at a time.
  auto* first = reinterpret_cast<QRgb*>(image_.scanLine(y1)) + x1;
  first[0] = value;
  for (int done = 1; done < span;) {
    // n never exceeds the pixels already done, so source and target do not overlap, as memcpy
    // requires. A span of 10 is filled by copies of 1, 2, 4 and 2 pixels.
    const int n = std::min(done, span - done);
    std::memcpy(first + done, first, static_cast<size_t>(n) * sizeof(QRgb));
    done += n;
  }
  for (int y = y1 + 1; y <= y2; ++y) {
    std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(y)) + x1, first,
                static_cast<size_t>(span) * sizeof(QRgb));
  }
  // The union is one bounding rectangle, so it may also cover unpainted pixels between two fills.
  dirty_ |= QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void PixelCanvas::Clear(RgbColor colour) {
  image_.fill(ToQRgb(colour));
  dirty_ = image_.rect();
}

void PixelCanvas::PaintDotGrid(const uint8_t* dots, int columns, int rows, RgbColor ink,
                               RgbColor back) {
  const QRgb values[2] = {ToQRgb(back), ToQRgb(ink)};
  const int width = std::min(columns * 4, image_.width());
  for (int r = 0; r < rows && 4 * r < image_.height(); ++r) {
    auto* first = reinterpret_cast<QRgb*>(image_.scanLine(4 * r));
    const uint8_t* row = dots + r * columns;
    for (int d = 0; d < columns && 4 * d + 3 < width; ++d) {
      // Any non-zero byte selects the ink, not just 1.
      const QRgb v = values[row[d] != 0];
      first[4 * d] = v;
      first[4 * d + 1] = v;
      first[4 * d + 2] = v;
      first[4 * d + 3] = v;
    }
    // The other three scan lines of the dot row are copies of the first, cut off at the bottom of
    // the image.
    for (int k = 1; k < 4 && 4 * r + k < image_.height(); ++k) {
      std::copy_n(first, width, reinterpret_cast<QRgb*>(image_.scanLine(4 * r + k)));
    }
  }
  dirty_ = image_.rect();
}

RgbColor PixelCanvas::Pixel(int x, int y) const {
  // Unlike FillRect this does no clipping; x and y must lie inside the image.
  const QRgb p = image_.pixel(x, y);
  return Rgb(qRed(p), qGreen(p), qBlue(p));
}

QRect PixelCanvas::TakeDirty() {
  QRect r = dirty_;
  dirty_ = QRect();
  return r;
}
