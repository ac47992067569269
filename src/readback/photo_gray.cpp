// SPDX-License-Identifier: GPL-3.0-or-later
// The photo's rows turned to gray as the decoder hands them over, box-averaged when the photo
// is larger than the reading needs.
#include "readback/photo_gray.h"

#include <algorithm>
#include <vector>

namespace {

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

// The gray level of a pixel laid over white, with the weights of the import's gray.
inline uchar Gray(QRgb p) {
  const int g = (9798 * qRed(p) + 19235 * qGreen(p) + 3735 * qBlue(p) + 16384) >> 15;
  const int a = qAlpha(p);
  if (a == 255) return static_cast<uchar>(g);
  return static_cast<uchar>((g * a + 255 * (255 - a) + 127) / 255);
}

class GraySink : public RowSink {
 public:
  QRect Begin(int width, int height) override {
    Plan(width, height);
    return QRect(0, 0, width, height);
  }
  int ReductionAllowed(int width, int height) override {
    // The decoder's own reduction is cheaper than reading every pixel: as much of it as
    // keeps the long side at kMaxSide or more.
    const int side = std::max(width, height);
    int d = 1;
    while (d < 8 && side / (2 * d) >= PhotoGray::kMaxSide) d *= 2;
    return d;
  }
  QRect Reduced(int width, int height) override {
    decoder_scale_ = double(std::max(width_, height_)) / std::max(width, height);
    Plan(width, height);
    return QRect(0, 0, width, height);
  }
  void Row(int y, const QRgb* row, int row_x0, int x0, int step) override {
    if (y < 0 || y >= height_) return;
    const int first = std::max(x0, row_x0);
    if (box_ == 1) {
      uchar* line = image_.scanLine(y);
      for (int x = first; x < width_; x += step) line[x] = Gray(row[x - row_x0]);
    } else {
      uint32_t* sums = sums_.data() + static_cast<size_t>(y / box_) * static_cast<size_t>(out_w_);
      for (int x = first; x < width_; x += step) sums[x / box_] += Gray(row[x - row_x0]);
    }
  }
  void Finish(PhotoGray& out, int width, int height) {
    if (box_ > 1) {
      for (int gy = 0; gy < out_h_; ++gy) {
        uchar* line = image_.scanLine(gy);
        const int rows = std::min(box_, height_ - gy * box_);
        for (int gx = 0; gx < out_w_; ++gx) {
          const int count = rows * std::min(box_, width_ - gx * box_);
          const uint32_t sum = sums_[static_cast<size_t>(gy) * static_cast<size_t>(out_w_) + gx];
          line[gx] = static_cast<uchar>((sum + count / 2) / count);
        }
      }
      sums_ = {};
    }
    out.gray = std::move(image_);
    out.width = width;
    out.height = height;
    out.scale = decoder_scale_ * box_;
  }

 private:
  void Plan(int width, int height) {
    width_ = width;
    height_ = height;
    box_ = std::max(1, CeilDiv(std::max(width, height), PhotoGray::kMaxSide));
    out_w_ = CeilDiv(width, box_);
    out_h_ = CeilDiv(height, box_);
    image_ = QImage(out_w_, out_h_, QImage::Format_Grayscale8);
    image_.fill(255);
    sums_.assign(box_ > 1 ? static_cast<size_t>(out_w_) * static_cast<size_t>(out_h_) : 0, 0);
  }

  int width_ = 0;
  int height_ = 0;
  int box_ = 1;
  int out_w_ = 0;
  int out_h_ = 0;
  double decoder_scale_ = 1;
  QImage image_;
  std::vector<uint32_t> sums_;
};

}  // namespace

DecodeOutcome DecodePhotoGray(const QString& path, PhotoGray& out, const DecodeLimits& limits) {
  GraySink sink;
  const DecodeOutcome outcome = DecodeRows(path, sink, limits);
  if (outcome.status == DecodeStatus::kOk) sink.Finish(out, outcome.width, outcome.height);
  return outcome;
}
