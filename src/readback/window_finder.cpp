// SPDX-License-Identifier: GPL-3.0-or-later
// The display window is the one bright, nearly rectangular region that a dark bezel
// surrounds: found among the outlines of bright regions at several thresholds (light falls
// unevenly), then its sides fitted to the bezel's edge at full size.
#include "readback/window_finder.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>
#include <vector>

namespace {

// Detection works on a picture of about this many pixels on its long side.
constexpr double kDetectSide = 1024;

double Length(const cv::Point2d& a, const cv::Point2d& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

struct Candidate {
  Quad quad;
  double area = 0;
};

// Whether the outline `contour` is the window's, and its corners if so.
std::optional<Candidate> Evaluate(const cv::Mat& small, const std::vector<cv::Point>& contour) {
  const double area = cv::contourArea(contour);
  std::vector<cv::Point> hull;
  cv::convexHull(contour, hull);
  const double hull_area = cv::contourArea(hull);
  if (hull_area <= 0 || area / hull_area < 0.85) return std::nullopt;
  for (const cv::Point& p : hull) {
    if (p.x <= 1 || p.y <= 1 || p.x >= small.cols - 2 || p.y >= small.rows - 2) {
      return std::nullopt;  // cut by the picture's edge
    }
  }
  std::vector<cv::Point> corners;
  const double perimeter = cv::arcLength(hull, true);
  for (double eps : {0.015, 0.03, 0.05}) {
    cv::approxPolyDP(hull, corners, eps * perimeter, true);
    if (corners.size() <= 4) break;
  }
  if (corners.size() != 4 || !cv::isContourConvex(corners)) return std::nullopt;
  const double quad_area = cv::contourArea(corners);
  if (quad_area <= 0 || hull_area / quad_area < 0.93 || hull_area / quad_area > 1.07) {
    return std::nullopt;
  }
  std::array<cv::Point2d, 4> points;
  for (int i = 0; i < 4; ++i) points[i] = cv::Point2d(corners[i].x, corners[i].y);
  const Quad q = OrderCorners(points);
  const double across = Length(q[0], q[1]) + Length(q[3], q[2]);
  const double down = Length(q[0], q[3]) + Length(q[1], q[2]);
  if (down <= 0 || across / down < 1.5 || across / down > 5) return std::nullopt;
  // Brighter inside than in a band around it, as a lit window in a dark bezel is.
  cv::Mat inside(small.size(), CV_8U, cv::Scalar(0));
  cv::fillConvexPoly(inside, corners, cv::Scalar(255));
  const int band = std::max(2, static_cast<int>(0.06 * std::sqrt(quad_area)));
  cv::Mat around;
  cv::dilate(inside, around,
             cv::getStructuringElement(cv::MORPH_RECT, {2 * band + 1, 2 * band + 1}));
  around &= ~inside;
  const double in_mean = cv::mean(small, inside)[0];
  const double out_mean = cv::mean(small, around)[0];
  if (in_mean < 1.5 * out_mean + 10) return std::nullopt;
  return Candidate{q, quad_area};
}

float Sample(const cv::Mat& g, double x, double y) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  if (x0 < 0 || y0 < 0 || x0 + 1 >= g.cols || y0 + 1 >= g.rows) return -1;
  const double fx = x - x0;
  const double fy = y - y0;
  const uchar* r0 = g.ptr<uchar>(y0) + x0;
  const uchar* r1 = g.ptr<uchar>(y0 + 1) + x0;
  return static_cast<float>((r0[0] * (1 - fx) + r0[1] * fx) * (1 - fy) +
                            (r1[0] * (1 - fx) + r1[1] * fx) * fy);
}

// A line as a point and a direction.
struct Line {
  cv::Point2d at;
  cv::Point2d dir;
};

cv::Point2d Intersect(const Line& a, const Line& b) {
  const double det = a.dir.x * b.dir.y - a.dir.y * b.dir.x;
  if (std::abs(det) < 1e-9) return a.at;
  const cv::Point2d d = b.at - a.at;
  const double t = (d.x * b.dir.y - d.y * b.dir.x) / det;
  return a.at + t * a.dir;
}

}  // namespace

bool ClockwiseConvex(const Quad& q) {
  for (int k = 0; k < 4; ++k) {
    const cv::Point2d ab = q[(k + 1) % 4] - q[k];
    const cv::Point2d bc = q[(k + 2) % 4] - q[(k + 1) % 4];
    if (!std::isfinite(ab.x) || !std::isfinite(ab.y) || ab.x * bc.y - ab.y * bc.x <= 0)
      return false;
  }
  return true;
}

Quad OrderCorners(const std::array<cv::Point2d, 4>& points) {
  cv::Point2d centre(0, 0);
  for (const cv::Point2d& p : points) centre += p / 4;
  std::array<cv::Point2d, 4> sorted = points;
  // Ascending angle with y pointing down runs clockwise on the screen.
  std::sort(sorted.begin(), sorted.end(), [&](const cv::Point2d& a, const cv::Point2d& b) {
    return std::atan2(a.y - centre.y, a.x - centre.x) < std::atan2(b.y - centre.y, b.x - centre.x);
  });
  // The top side is the one that runs most nearly to the right.
  int first = 0;
  double best = -2;
  for (int i = 0; i < 4; ++i) {
    const cv::Point2d d = sorted[(i + 1) % 4] - sorted[i];
    const double cosine = d.x / std::max(1e-9, std::hypot(d.x, d.y));
    if (cosine > best) {
      best = cosine;
      first = i;
    }
  }
  Quad q;
  for (int i = 0; i < 4; ++i) q[i] = sorted[(first + i) % 4];
  return q;
}

std::optional<Quad> FindDisplayWindow(const cv::Mat& gray) {
  if (gray.empty()) return std::nullopt;
  const double s = std::min(1.0, kDetectSide / std::max(gray.cols, gray.rows));
  cv::Mat small;
  if (s < 1) {
    cv::resize(gray, small, cv::Size(), s, s, cv::INTER_AREA);
  } else {
    small = gray.clone();
  }
  cv::GaussianBlur(small, small, {5, 5}, 0);
  cv::Mat scratch;
  std::vector<double> thresholds = {cv::threshold(small, scratch, 0, 255, cv::THRESH_OTSU)};
  for (int t = 40; t <= 200; t += 20) thresholds.push_back(t);
  const double min_area = 0.004 * static_cast<double>(small.total());
  const cv::Mat open = cv::getStructuringElement(cv::MORPH_RECT, {3, 3});
  std::optional<Candidate> best;
  for (double t : thresholds) {
    cv::Mat bright = small > t;
    cv::morphologyEx(bright, bright, cv::MORPH_OPEN, open);
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(bright, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE);
    for (size_t i = 0; i < contours.size(); ++i) {
      if (hierarchy[i][3] >= 0 || cv::contourArea(contours[i]) < min_area) continue;
      const std::optional<Candidate> c = Evaluate(small, contours[i]);
      if (c && (!best || c->area > best->area)) best = c;
    }
  }
  if (!best) return std::nullopt;
  Quad rough;
  for (int i = 0; i < 4; ++i)
    rough[i] = (best->quad[i] + cv::Point2d(0.5, 0.5)) / s - cv::Point2d(0.5, 0.5);
  const Quad refined = RefineWindowEdges(gray, rough, std::max(6.0, 3.0 / s));
  // Edges fitted to something else than the bezel can cross; the outline found stands then.
  return ClockwiseConvex(refined) ? refined : rough;
}

Quad RefineWindowEdges(const cv::Mat& gray, const Quad& rough, double search) {
  cv::Point2d centre(0, 0);
  for (const cv::Point2d& p : rough) centre += p / 4;
  constexpr int kPoints = 48;
  constexpr double kStep = 0.5;
  const int steps = static_cast<int>(search / kStep);
  std::array<Line, 4> lines;
  for (int k = 0; k < 4; ++k) {
    const cv::Point2d a = rough[k];
    const cv::Point2d b = rough[(k + 1) % 4];
    const double length = Length(a, b);
    lines[k] = {a, (b - a) / std::max(1e-9, length)};
    cv::Point2d normal(-lines[k].dir.y, lines[k].dir.x);
    if (normal.dot(centre - a) < 0) normal = -normal;  // pointing into the window
    std::vector<cv::Point2f> found;
    std::vector<float> profile(static_cast<size_t>(2 * steps + 1));
    for (int j = 0; j < kPoints; ++j) {
      const cv::Point2d p = a + (0.08 + 0.84 * j / (kPoints - 1)) * (b - a);
      bool inside = true;
      for (int m = -steps; m <= steps && inside; ++m) {
        const cv::Point2d at = p + normal * (m * kStep);
        profile[static_cast<size_t>(m + steps)] = Sample(gray, at.x, at.y);
        inside = profile[static_cast<size_t>(m + steps)] >= 0;
      }
      if (!inside) continue;
      // The rise from the bezel: the first strong step up, coming from outside.
      std::vector<float> rise(profile.size(), 0);
      float top = 0;
      for (size_t m = 1; m + 1 < profile.size(); ++m) {
        rise[m] = profile[m + 1] - profile[m - 1];
        top = std::max(top, rise[m]);
      }
      if (top < 8) continue;
      size_t m = 1;
      while (m + 1 < profile.size() && rise[m] < 0.6f * top) ++m;
      while (m + 2 < profile.size() && rise[m + 1] > rise[m]) ++m;
      if (m + 1 >= profile.size()) continue;
      double offset = 0;
      const double denom = rise[m - 1] - 2 * rise[m] + rise[m + 1];
      if (std::abs(denom) > 1e-6) offset = 0.5 * (rise[m - 1] - rise[m + 1]) / denom;
      const cv::Point2d edge =
          p + normal * ((static_cast<double>(m) - steps + std::clamp(offset, -1.0, 1.0)) * kStep);
      found.emplace_back(static_cast<float>(edge.x), static_cast<float>(edge.y));
    }
    if (found.size() < kPoints / 4) continue;
    cv::Vec4f fitted;
    cv::fitLine(found, fitted, cv::DIST_HUBER, 0, 0.01, 0.01);
    lines[k] = {cv::Point2d(fitted[2], fitted[3]), cv::Point2d(fitted[0], fitted[1])};
  }
  Quad q;
  for (int k = 0; k < 4; ++k) q[k] = Intersect(lines[(k + 3) % 4], lines[k]);
  // A fit that moved a corner far from where it was found is not trusted.
  for (int k = 0; k < 4; ++k) {
    if (Length(q[k], rough[k]) > 3 * search) return rough;
  }
  return q;
}
