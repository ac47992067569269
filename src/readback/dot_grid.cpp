// SPDX-License-Identifier: GPL-3.0-or-later
// The window is rectified at kPitch pixels per dot pitch. Dark dots and the light gaps
// between them make the rectified picture periodic: the period and phase of that pattern,
// across and down, place the grid, so that a window found a little off still reads right.
// Each dot is then judged by its darkness against the light around it (taken from the blank
// dots and the margin, which follow uneven light and glare) and against the contrast of the
// dark dots nearby.
#include "readback/dot_grid.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <opencv2/imgproc.hpp>

#include "readback/display_layout.h"

namespace {

namespace dl = display_layout;

constexpr int kPitch = 10;
const int kRectWidth = static_cast<int>(dl::kWindowWidth * kPitch);
const int kRectHeight = static_cast<int>(dl::kWindowHeight * kPitch);
// The dots and the ring of margin positions just outside them.
constexpr int kRingX = kDotsX + 2;
constexpr int kRingY = kDotsY + 2;
// Below this share of the light a darker spot is not ink.
constexpr float kMinContrast = 0.08f;

constexpr double kPi = 3.14159265358979323846;

struct Axis {
  double first = 0;  // centre of the first dot, rectified pixels
  double period = kPitch;
};

// The period (near kPitch) and position of `count` dots in `profile`, the darkness summed
// across the other direction; `prior_first` is where the layout puts the first dot.
Axis MeasureAxis(std::vector<double> profile, double prior_first, int count) {
  const int lo = kPitch / 2;
  const int hi = static_cast<int>(profile.size()) - kPitch / 2;
  // Without its mean, so that the noise's darkness everywhere adds nothing periodic.
  double mean = 0;
  for (int u = lo; u < hi; ++u) mean += profile[static_cast<size_t>(u)] / (hi - lo);
  for (double& p : profile) p -= mean;
  auto coefficient = [&](double period) {
    std::complex<double> sum = 0;
    const double w = 2 * kPi / period;
    for (int u = lo; u < hi; ++u) sum += profile[static_cast<size_t>(u)] * std::polar(1.0, -w * u);
    return sum;
  };
  constexpr double kLow = 0.9 * kPitch;
  constexpr double kStep = 0.002 * kPitch;
  std::vector<double> magnitude;
  for (double t = kLow; t <= 1.1 * kPitch + 1e-9; t += kStep) {
    magnitude.push_back(std::abs(coefficient(t)));
  }
  const size_t best =
      static_cast<size_t>(std::max_element(magnitude.begin(), magnitude.end()) - magnitude.begin());
  double total = 0;
  for (int u = lo; u < hi; ++u) total += std::max(0.0, profile[static_cast<size_t>(u)]);
  Axis axis;
  axis.first = prior_first;
  if (total <= 0) return axis;
  // Many dots in step make a sharp peak: 3 % off the period, their pattern falls apart. A
  // few dots (or one) give a broad rise, which measures nothing.
  constexpr size_t kOff = static_cast<size_t>(0.03 * kPitch / kStep);
  if (best >= kOff && best + kOff < magnitude.size() &&
      magnitude[best - kOff] < 0.5 * magnitude[best] &&
      magnitude[best + kOff] < 0.5 * magnitude[best]) {
    const double a = magnitude[best - 1], b = magnitude[best], c = magnitude[best + 1];
    const double denom = a - 2 * b + c;
    const double offset = std::abs(denom) > 1e-12 ? 0.5 * (a - c) / denom : 0;
    axis.period = kLow + (static_cast<double>(best) + std::clamp(offset, -1.0, 1.0)) * kStep;
  }
  const std::complex<double> f = coefficient(axis.period);
  // Too little of the pattern to place the grid by: the layout's place.
  if (std::abs(f) < 0.05 * total) return axis;
  const double phase = -std::arg(f) * axis.period / (2 * kPi);
  const double half = (count - 1) / 2.0;
  const double prior_centre = prior_first + half * kPitch;
  const double shift = std::round((prior_centre - half * axis.period - phase) / axis.period);
  axis.first = phase + shift * axis.period;
  return axis;
}

// Mean of the box of side 0.4 pitch around (u, v).
float BoxMean(const cv::Mat& rect, double u, double v) {
  cv::Mat patch;
  cv::getRectSubPix(rect, cv::Size(4, 4), cv::Point2f(static_cast<float>(u), static_cast<float>(v)),
                    patch, CV_32F);
  return static_cast<float>(cv::mean(patch)[0]);
}

// Weighted least-squares plane through `values` where `weight` is positive.
cv::Mat FitPlane(const cv::Mat& values, const cv::Mat& weight) {
  cv::Matx33d a = cv::Matx33d::zeros();
  cv::Vec3d b(0, 0, 0);
  for (int y = 0; y < values.rows; ++y) {
    for (int x = 0; x < values.cols; ++x) {
      const double w = weight.at<float>(y, x);
      if (w <= 0) continue;
      const cv::Vec3d r(1, x, y);
      a += w * r * r.t();
      b += w * values.at<float>(y, x) * r;
    }
  }
  cv::Vec3d c(0, 0, 0);
  if (!cv::solve(a, b, c, cv::DECOMP_SVD)) c = cv::Vec3d(0, 0, 0);
  cv::Mat plane(values.size(), CV_32F);
  for (int y = 0; y < values.rows; ++y) {
    for (int x = 0; x < values.cols; ++x) {
      plane.at<float>(y, x) = static_cast<float>(c[0] + c[1] * x + c[2] * y);
    }
  }
  return plane;
}

// `values` where `weight` is positive, spread smoothly over every cell: a near neighbourhood
// where it has enough weight, wider ones, then a plane, where it has not.
cv::Mat Spread(const cv::Mat& values, const cv::Mat& weight) {
  cv::Mat num = values.mul(weight);
  cv::Mat total_num(values.size(), CV_32F, cv::Scalar(0));
  cv::Mat total_den(values.size(), CV_32F, cv::Scalar(0));
  for (const auto& [sigma, share] : {std::pair{2.0, 1.0}, std::pair{6.0, 0.05}}) {
    cv::Mat n, d;
    cv::GaussianBlur(num, n, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    cv::GaussianBlur(weight, d, cv::Size(0, 0), sigma, sigma, cv::BORDER_REPLICATE);
    total_num += share * n;
    total_den += share * d;
  }
  constexpr double kPlaneShare = 0.002;
  total_num += kPlaneShare * FitPlane(values, weight);
  total_den += kPlaneShare;
  cv::Mat out;
  cv::divide(total_num, total_den, out);
  return out;
}

float Median(std::vector<float> v, float fallback) {
  if (v.empty()) return fallback;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

}  // namespace

GridReading ReadDotGrid(const cv::Mat& gray, const Quad& window) {
  // Pixels per pitch in the picture; a much finer picture is first reduced, as the
  // rectifying interpolation would otherwise skip most of its pixels.
  const double across = (cv::norm(window[1] - window[0]) + cv::norm(window[2] - window[3])) / 2;
  const double down = (cv::norm(window[3] - window[0]) + cv::norm(window[2] - window[1])) / 2;
  const double per_pitch = std::max(across / dl::kWindowWidth, down / dl::kWindowHeight);
  cv::Mat source = gray;
  Quad q = window;
  cv::Point2d origin(0, 0);
  double factor = 1;
  if (per_pitch > 2 * kPitch) {
    std::vector<cv::Point2f> points;
    for (const cv::Point2d& p : window) points.emplace_back(cv::Point2f(p));
    const cv::Rect box = (cv::boundingRect(points) + cv::Size(4, 4) - cv::Point(2, 2)) &
                         cv::Rect(0, 0, gray.cols, gray.rows);
    if (box.area() > 0) {
      factor = 1.5 * kPitch / per_pitch;
      cv::resize(gray(box), source, cv::Size(), factor, factor, cv::INTER_AREA);
      origin = cv::Point2d(box.x, box.y);
      for (cv::Point2d& p : q)
        p = ((p - origin) + cv::Point2d(0.5, 0.5)) * factor - cv::Point2d(0.5, 0.5);
    }
  }
  const std::vector<cv::Point2f> rect_corners = {
      {0, 0},
      {static_cast<float>(kRectWidth), 0},
      {static_cast<float>(kRectWidth), static_cast<float>(kRectHeight)},
      {0, static_cast<float>(kRectHeight)}};
  std::vector<cv::Point2f> source_corners;
  for (const cv::Point2d& p : q) source_corners.emplace_back(cv::Point2f(p));
  const cv::Mat to_source = cv::getPerspectiveTransform(rect_corners, source_corners);
  cv::Mat rect;
  cv::warpPerspective(source, rect, to_source, cv::Size(kRectWidth, kRectHeight),
                      cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_REPLICATE);
  rect.convertTo(rect, CV_32F);

  // Darkness against a rough upper envelope of the light, for placing the grid only.
  cv::Mat envelope;
  cv::dilate(rect, envelope,
             cv::getStructuringElement(cv::MORPH_RECT, {5 * kPitch / 2 | 1, 5 * kPitch / 2 | 1}));
  cv::GaussianBlur(envelope, envelope, cv::Size(0, 0), 2.0 * kPitch);
  cv::Mat dark = cv::max(envelope - rect, 0.0);
  const int top = static_cast<int>((dl::kGridTop - 0.3) * kPitch);
  const int bottom = static_cast<int>((dl::kGridTop + kDotsY + 0.3) * kPitch);
  const int left = static_cast<int>((dl::kGridLeft - 0.3) * kPitch);
  const int right = static_cast<int>((dl::kGridLeft + kDotsX + 0.3) * kPitch);
  std::vector<double> across_profile(static_cast<size_t>(kRectWidth), 0);
  std::vector<double> down_profile(static_cast<size_t>(kRectHeight), 0);
  for (int v = 0; v < kRectHeight; ++v) {
    const float* row = dark.ptr<float>(v);
    for (int u = 0; u < kRectWidth; ++u) {
      if (v >= top && v < bottom) across_profile[static_cast<size_t>(u)] += row[u];
      if (u >= left && u < right) down_profile[static_cast<size_t>(v)] += row[u];
    }
  }
  const Axis x_axis = MeasureAxis(across_profile, (dl::kGridLeft + 0.5) * kPitch, kDotsX);
  const Axis y_axis = MeasureAxis(down_profile, (dl::kGridTop + 0.5) * kPitch, kDotsY);

  // The dots and the margin ring around them.
  cv::Mat value(kRingY, kRingX, CV_32F);
  for (int j = 0; j < kRingY; ++j) {
    for (int i = 0; i < kRingX; ++i) {
      value.at<float>(j, i) = BoxMean(rect, x_axis.first + (i - 1) * x_axis.period,
                                      y_axis.first + (j - 1) * y_axis.period);
    }
  }
  cv::Mat ring(kRingY, kRingX, CV_32F, cv::Scalar(1));
  ring(cv::Rect(1, 1, kDotsX, kDotsY)) = 0;
  cv::Mat light = Spread(value, ring);
  cv::Mat ink(kRingY, kRingX, CV_8U);
  for (int j = 0; j < kRingY; ++j) {
    for (int i = 0; i < kRingX; ++i) {
      const float b = std::max(1.0f, light.at<float>(j, i));
      ink.at<uchar>(j, i) = (b - value.at<float>(j, i)) / b > 0.25f;
    }
  }
  cv::Mat contrast;
  cv::Mat darkness;
  for (int round = 0; round < 4; ++round) {
    cv::Mat blank_weight(kRingY, kRingX, CV_32F);
    cv::Mat ink_weight(kRingY, kRingX, CV_32F);
    for (int j = 0; j < kRingY; ++j) {
      for (int i = 0; i < kRingX; ++i) {
        const bool is_ink = ink.at<uchar>(j, i) != 0;
        const bool in_grid = ring.at<float>(j, i) == 0;
        blank_weight.at<float>(j, i) = is_ink ? 0.0f : 1.0f;
        ink_weight.at<float>(j, i) = is_ink && in_grid ? 1.0f : 0.0f;
      }
    }
    if (cv::countNonZero(blank_weight) > 0) light = Spread(value, blank_weight);
    light = cv::max(light, 1.0);
    darkness = light - value;
    std::vector<float> shares;
    for (int j = 0; j < kRingY; ++j) {
      for (int i = 0; i < kRingX; ++i) {
        if (ink_weight.at<float>(j, i) > 0) {
          shares.push_back(darkness.at<float>(j, i) / light.at<float>(j, i));
        }
      }
    }
    // Where no dark dot is near, the usual share of the light that ink takes.
    const float usual = std::max(2 * kMinContrast, Median(shares, 0.55f));
    cv::Mat expected = light * usual;
    constexpr float kPriorWeight = 0.01f;
    cv::Mat weight = ink_weight + kPriorWeight;
    cv::Mat mixed = darkness.mul(ink_weight) + expected * kPriorWeight;
    cv::divide(mixed, weight, mixed);
    contrast = Spread(mixed, weight);
    cv::Mat next(kRingY, kRingX, CV_8U);
    for (int j = 0; j < kRingY; ++j) {
      for (int i = 0; i < kRingX; ++i) {
        const float d = darkness.at<float>(j, i);
        const float c =
            std::max(contrast.at<float>(j, i), 2 * kMinContrast * light.at<float>(j, i));
        next.at<uchar>(j, i) = d > 0.5f * c && d > kMinContrast * light.at<float>(j, i);
      }
    }
    const bool settled = cv::countNonZero(next != ink) == 0;
    ink = next;
    if (settled) break;
  }

  GridReading out;
  out.uncertain.assign(kDotsX * kDotsY, 0);
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      const int bit = DotBit(X, Y);
      if (ink.at<uchar>(Y, X)) SetBit(out.memory, bit);
      const float c = std::max(contrast.at<float>(Y, X), 2 * kMinContrast * light.at<float>(Y, X));
      const float share = darkness.at<float>(Y, X) / c;
      if (share > 0.33f && share < 0.67f) {
        out.uncertain[static_cast<size_t>(bit)] = 1;
        ++out.uncertain_count;
      }
    }
  }
  const double x0 = x_axis.first - x_axis.period / 2;
  const double x1 = x_axis.first + (kDotsX - 0.5) * x_axis.period;
  const double y0 = y_axis.first - y_axis.period / 2;
  const double y1 = y_axis.first + (kDotsY - 0.5) * y_axis.period;
  std::vector<cv::Point2d> grid_rect = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  std::vector<cv::Point2d> grid_source;
  cv::perspectiveTransform(grid_rect, grid_source, to_source);
  for (int k = 0; k < 4; ++k) {
    out.grid[k] =
        (grid_source[k] + cv::Point2d(0.5, 0.5)) / factor - cv::Point2d(0.5, 0.5) + origin;
  }
  return out;
}
