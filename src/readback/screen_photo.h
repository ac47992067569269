// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the calculator's screen from a photo: the photo decoded once, the display window
// found in it (or given as four corners), and the 96 x 31 dots read inside it, as often as
// the corners change.
#pragma once

#include <QImage>
#include <QPointF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "picture/picture_rows.h"
#include "screen/screen_memory.h"

// The display window's corners in the photo's pixels: top-left, top-right, bottom-right,
// bottom-left.
using ScreenCorners = std::array<QPointF, 4>;

struct ScreenReading {
  MemoryImage memory{};
  // One per dot, by bit index: 1 where the dot was too close to call.
  std::vector<uint8_t> uncertain;
  int uncertain_count = 0;
  // The window read, and the outer corners of the dot grid found in it, in photo pixels.
  ScreenCorners window;
  ScreenCorners grid;
};

// The message when a photo holds nothing that looks like the screen.
inline const QString kNoScreenFound = QStringLiteral("照片中没有找到计算器屏幕");
// The message for corners that do not enclose a part of the photo.
inline const QString kBadCorners = QStringLiteral("四个角没有围出照片中的一块区域");

// Whether `corners` can be read in a photo of `width` x `height` pixels: they make a convex
// quadrilateral in the order top-left, top-right, bottom-right, bottom-left (clockwise on
// the screen), each side at least 20 pixels long, no corner further outside the photo than
// half its size.
bool UsableCorners(const ScreenCorners& corners, int width, int height);

class ScreenPhoto {
 public:
  // The photo at `path`; nothing, with the import's message for it in `failure`, when it
  // cannot be decoded.
  static std::optional<ScreenPhoto> Load(const QString& path, QString* failure,
                                         const DecodeLimits& limits = {});
  // A photo already in memory (any format).
  static ScreenPhoto FromImage(const QImage& image);

  int width() const { return width_; }
  int height() const { return height_; }
  // The photo in gray, at most `max_side` pixels on its long side, and how many photo
  // pixels one of its pixels is.
  QImage Preview(int max_side, double* scale = nullptr) const;

  // The display window, when the photo shows one.
  std::optional<ScreenCorners> FindScreen() const;
  // The dots inside the window with these corners; nothing when they are not usable.
  std::optional<ScreenReading> Read(const ScreenCorners& window) const;

 private:
  QImage gray_;  // Format_Grayscale8
  double scale_ = 1;
  int width_ = 0;
  int height_ = 0;
};

// The whole reading of the photo at `path`: found, or inside `corners` when given. The
// failure message when the photo cannot be decoded or shows no screen.
struct PhotoReadOutcome {
  std::optional<ScreenReading> reading;
  QString failure;
};
PhotoReadOutcome ReadScreenPhoto(const QString& path,
                                 const std::optional<ScreenCorners>& corners = std::nullopt);
