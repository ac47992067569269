// SPDX-License-Identifier: GPL-3.0-or-later
// The photo's gray picture wrapped for OpenCV without copying, and the conversions between
// its pixels and the photo's.
#include "readback/screen_photo.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

#include "files/picture_import.h"
#include "readback/dot_grid.h"
#include "readback/photo_gray.h"
#include "readback/window_finder.h"

namespace {

// Holds a photo as one gray picture, possibly reduced, and finds and reads the display window in
// it, while callers deal only in the photo's own pixels. FindScreen and Read share gray_ and
// scale_ and convert coordinates on the way in and out. Read decodes nothing and changes nothing,
// so it can be repeated with other corners. The matrices Wrap makes point into the QImage's
// pixels: the image must outlive them, and they must not be written through.
cv::Mat Wrap(const QImage& gray) {
  return cv::Mat(gray.height(), gray.width(), CV_8U, const_cast<uchar*>(gray.constBits()),
                 static_cast<size_t>(gray.bytesPerLine()));
}

}  // namespace

std::optional<ScreenPhoto> ScreenPhoto::Load(const QString& path, QString* failure,
                                             const DecodeLimits& limits) {
  PhotoGray photo;
  const DecodeOutcome outcome = DecodePhotoGray(path, photo, limits);
  if (outcome.status != DecodeStatus::kOk) {
    if (failure) *failure = DecodeFailureMessage(outcome);
    return std::nullopt;
  }
  ScreenPhoto out;
  out.gray_ = std::move(photo.gray);
  out.scale_ = photo.scale;
  out.width_ = photo.width;
  out.height_ = photo.height;
  return out;
}

// No reduction happens here, so scale_ keeps its default of 1.
ScreenPhoto ScreenPhoto::FromImage(const QImage& image) {
  ScreenPhoto out;
  out.gray_ = image.convertToFormat(QImage::Format_Grayscale8);
  out.width_ = image.width();
  out.height_ = image.height();
  return out;
}

QImage ScreenPhoto::Preview(int max_side, double* scale) const {
  const int side = std::max(gray_.width(), gray_.height());
  // A small picture is returned as it is, never enlarged; an empty one must not reach the division
  // below.
  if (side <= max_side || side == 0) {
    if (scale) *scale = scale_;
    return gray_;
  }
  const double f = double(max_side) / side;
  cv::Mat small;
  cv::resize(Wrap(gray_), small, cv::Size(), f, f, cv::INTER_AREA);
  QImage out(small.cols, small.rows, QImage::Format_Grayscale8);
  // Copied row by row, since QImage pads its rows and the matrix may not.
  for (int y = 0; y < small.rows; ++y) {
    std::copy_n(small.ptr<uchar>(y), small.cols, out.scanLine(y));
  }
  // Taken from the columns really made, as resize rounds them: 4096 columns at scale_ 2 shown in
  // 1024 give 8.
  if (scale) *scale = scale_ * gray_.width() / small.cols;
  return out;
}

std::optional<ScreenCorners> ScreenPhoto::FindScreen() const {
  const std::optional<Quad> quad = FindDisplayWindow(Wrap(gray_));
  if (!quad) return std::nullopt;
  ScreenCorners corners;
  for (int k = 0; k < 4; ++k) {
    // Whole coordinates are pixel centres, hence the half-pixel shifts: at scale_ 2, gray pixel 0
    // covers photo pixels 0 and 1, and its centre maps to 0.5.
    corners[k] = QPointF(((*quad)[k].x + 0.5) * scale_ - 0.5, ((*quad)[k].y + 0.5) * scale_ - 0.5);
  }
  // Too small to read, however window-like.
  if (!UsableCorners(corners, width_, height_)) return std::nullopt;
  return corners;
}

bool UsableCorners(const ScreenCorners& corners, int width, int height) {
  for (const QPointF& p : corners) {
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || p.x() < -0.5 * width ||
        p.x() > 1.5 * width || p.y() < -0.5 * height || p.y() > 1.5 * height) {
      return false;
    }
  }
  for (int k = 0; k < 4; ++k) {
    const QPointF a = corners[k];
    const QPointF b = corners[(k + 1) % 4];
    const QPointF c = corners[(k + 2) % 4];
    const QPointF ab = b - a;
    if (std::hypot(ab.x(), ab.y()) < 20) return false;
    // With y pointing down a clockwise turn has a positive cross product.
    const QPointF bc = c - b;
    // Zero fails too, so three corners in line are refused just as a counter-clockwise order is.
    if (ab.x() * bc.y() - ab.y() * bc.x() <= 0) return false;
  }
  return true;
}

std::optional<ScreenReading> ScreenPhoto::Read(const ScreenCorners& window) const {
  if (!UsableCorners(window, width_, height_)) return std::nullopt;
  Quad quad;
  for (int k = 0; k < 4; ++k) {
    // The inverse of FindScreen's conversion: at scale_ 2, photo 0.5 becomes gray 0.
    quad[k] =
        cv::Point2d((window[k].x() + 0.5) / scale_ - 0.5, (window[k].y() + 0.5) / scale_ - 0.5);
  }
  const GridReading grid = ReadDotGrid(Wrap(gray_), quad);
  ScreenReading out;
  out.memory = grid.memory;
  out.uncertain = grid.uncertain;
  out.uncertain_count = grid.uncertain_count;
  out.window = window;
  for (int k = 0; k < 4; ++k) {
    out.grid[k] =
        QPointF((grid.grid[k].x + 0.5) * scale_ - 0.5, (grid.grid[k].y + 0.5) * scale_ - 0.5);
  }
  return out;
}

PhotoReadOutcome ReadScreenPhoto(const QString& path, const std::optional<ScreenCorners>& corners) {
  PhotoReadOutcome out;
  const std::optional<ScreenPhoto> photo = ScreenPhoto::Load(path, &out.failure);
  if (!photo) return out;
  const std::optional<ScreenCorners> window = corners ? corners : photo->FindScreen();
  if (!window) {
    out.failure = kNoScreenFound;
    return out;
  }
  out.reading = photo->Read(*window);
  // Corners from FindScreen have already passed the same check, so only given corners can end
  // here.
  if (!out.reading) out.failure = kBadCorners;
  return out;
}
