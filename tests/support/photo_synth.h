// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic photos of the calculator's screen showing a memory image: dots with gaps between
// them on the gray-green display, the status icons above, a dark bezel and the calculator's
// body around, on a desk; seen through a camera at an angle, blurred, lit unevenly, with a
// glare spot, sensor noise and JPEG compression as asked.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <cstdint>

#include "readback/screen_photo.h"
#include "screen/screen_memory.h"

struct PhotoScene {
  int width = 1600;
  int height = 1200;
  // The display window's width as a share of the photo's width, seen front-on.
  double coverage = 0.5;
  // Turn in the picture's plane, degrees clockwise.
  double rotation = 0;
  // Tilt away from the camera about the window's horizontal and vertical axes, degrees.
  double tilt_x = 0;
  double tilt_y = 0;
  // The window's centre moved by this share of the photo's size.
  QPointF shift{0, 0};
  // Gaussian blur, its sigma in widths of the gap between two dots.
  double blur_gaps = 0;
  // Light on the brightest side of the window over the darkest, falling off along
  // `gradient_angle` (degrees, 0 is to the right).
  double gradient = 1;
  double gradient_angle = 30;
  // Gray levels a glare spot adds at its centre, which lies at `glare_at` (shares of the
  // window), its sigma a share of the window's width.
  double glare = 0;
  QPointF glare_at{0.35, 0.45};
  double glare_radius = 0.12;
  // Sensor noise, sigma in gray levels.
  double noise = 0;
  // 0 writes PNG, anything else JPEG at that quality.
  int jpeg_quality = 0;
  uint32_t seed = 1;
};

struct SynthPhoto {
  QImage image;  // Format_RGB888
  // Where the display window's corners are in the photo.
  ScreenCorners window;
};

SynthPhoto SynthesizePhoto(const MemoryImage& memory, const PhotoScene& scene);

// Writes the photo as the scene asks (PNG or JPEG); false when it cannot be written.
bool SavePhoto(const SynthPhoto& photo, const PhotoScene& scene, const QString& path);
