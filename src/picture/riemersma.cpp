// SPDX-License-Identifier: GPL-3.0-or-later
// The Hilbert curve and the error memory of Riemersma dithering.
#include "picture/riemersma.h"

#include <array>
#include <cmath>

namespace {

// The position of step `d` on the Hilbert curve of a side x side square (side a power of 2).
void HilbertPoint(int side, int d, int& x, int& y) {
  x = y = 0;
  for (int s = 1; s < side; s *= 2) {
    const int rx = 1 & (d / 2);
    const int ry = 1 & (d ^ rx);
    if (ry == 0) {
      if (rx == 1) {
        x = s - 1 - x;
        y = s - 1 - y;
      }
      std::swap(x, y);
    }
    x += s * rx;
    y += s * ry;
    d /= 4;
  }
}

constexpr int kMemory = 16;

// Weights from 1/16 for the oldest error to 1 for the newest, growing geometrically, scaled
// to sum to 1 so that all of every error is passed on (the dots' share matches the level at
// any threshold).
std::array<float, kMemory> ErrorWeights() {
  std::array<double, kMemory> w{};
  const double ratio = std::pow(16.0, 1.0 / (kMemory - 1));
  double v = 1.0 / 16.0, sum = 0;
  for (double& weight : w) {
    weight = v;
    sum += v;
    v *= ratio;
  }
  std::array<float, kMemory> out{};
  for (size_t i = 0; i < w.size(); ++i) out[i] = static_cast<float>(w[i] / sum);
  return out;
}

}  // namespace

std::vector<int> HilbertOrder(int width, int height) {
  std::vector<int> order;
  if (width <= 0 || height <= 0) return order;
  int side = 1;
  while (side < width || side < height) side *= 2;
  order.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
  const long long steps = static_cast<long long>(side) * side;
  for (long long d = 0; d < steps; ++d) {
    int x = 0, y = 0;
    HilbertPoint(side, static_cast<int>(d), x, y);
    if (x < width && y < height) order.push_back(y * width + x);
  }
  return order;
}

std::vector<uint8_t> RiemersmaDots(const std::vector<float>& levels, int width, int height,
                                   double threshold, const RiemersmaDecide& decide) {
  static const std::array<float, kMemory> kWeights = ErrorWeights();
  std::vector<uint8_t> dots(levels.size(), 0);
  // The last errors, oldest first, kept in a ring.
  std::array<float, kMemory> errors{};
  int newest = kMemory - 1;
  const float t = static_cast<float>(threshold);
  // The panel asks again and again for the same size: keep the last curve.
  thread_local std::vector<int> order;
  thread_local int order_w = -1, order_h = -1;
  if (order_w != width || order_h != height) {
    order = HilbertOrder(width, height);
    order_w = width;
    order_h = height;
  }
  for (const int cell : order) {
    float carried = 0;
    for (int k = 0; k < kMemory; ++k) {
      carried += kWeights[static_cast<size_t>(k)] *
                 errors[static_cast<size_t>((newest + 1 + k) % kMemory)];
    }
    const float v = levels[static_cast<size_t>(cell)] + carried;
    const bool dot = v < t;
    dots[static_cast<size_t>(cell)] = dot ? 1 : 0;
    newest = (newest + 1) % kMemory;
    errors[static_cast<size_t>(newest)] = v - (dot ? 0.0f : 255.0f);
    if (decide) errors[static_cast<size_t>(newest)] += decide(cell, v, dots);
  }
  return dots;
}
