// SPDX-License-Identifier: GPL-3.0-or-later
// The Hilbert curve and the error memory of Riemersma dithering.
#include "picture/riemersma.h"

#include <array>
#include <cmath>
#include <cstring>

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

// Four floats worked on side by side; each lane rounds as the plain float sum would.
using Float4 = float __attribute__((vector_size(16)));

Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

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

namespace {

// The curve for width x height, kept: the panel asks again and again for the same size.
const std::vector<int>& CachedOrder(int width, int height) {
  thread_local std::vector<int> order;
  thread_local int order_w = -1, order_h = -1;
  if (order_w != width || order_h != height) {
    order = HilbertOrder(width, height);
    order_w = width;
    order_h = height;
  }
  return order;
}

// Walks the curve over `levels`: `pass_on(cell, value)` sets the cell's dot from its level
// plus the errors carried to it and returns the error the cell passes on.
template <class PassOn>
void WalkCurve(const std::vector<float>& levels, int width, int height, const PassOn& pass_on) {
  static const std::array<float, kMemory> kWeights = ErrorWeights();
  // The weights newest first, twice over: at step n the slots take a rotated run of them.
  static const std::array<float, 2 * kMemory> kSlotWeights = [] {
    std::array<float, 2 * kMemory> w{};
    for (int i = 0; i < 2 * kMemory; ++i) {
      w[static_cast<size_t>(i)] = kWeights[static_cast<size_t>(kMemory - 1 - i % kMemory)];
    }
    return w;
  }();
  // 1 everywhere but at 16: a rotated run of it clears one slot while the others keep theirs
  // (a product with 1 changes nothing), in the same vector step that adds the error.
  static const std::array<float, 2 * kMemory> kKeep = [] {
    std::array<float, 2 * kMemory> k{};
    k.fill(1.0f);
    k[kMemory] = 0.0f;
    return k;
  }();
  // The error carried to each of the next 16 cells of the curve, cell m in slot m % 16. Each
  // new error is added to all of them at once, with the weight it has for that cell, so that
  // every sum grows oldest error first, as a sum over the last 16 errors would: the next cell
  // only waits for the newest error's one product, not for 16 additions in a row.
  Float4 carried[kMemory / 4] = {};
  const std::vector<int>& order = CachedOrder(width, height);
  // What cell n takes, ready before the slots are updated: only the newest error's product
  // stands between one cell and the next.
  float next = 0;
  const int* curve = order.data();
  const size_t cells = order.size();
  const float* level = levels.data();
  for (size_t n = 0; n < cells; ++n) {
    const int cell = curve[n];
    const size_t slot = n % kMemory;
    const float error = pass_on(cell, level[cell] + next);
    const size_t after = (n + 1) % kMemory;
    next = carried[after / 4][after % 4] + kWeights[kMemory - 1] * error;
    // Slot s holds cell n + 1 + ((s - n - 1) mod 16), which takes this error with the weight
    // kWeights[15 - that offset].
    const float* w = kSlotWeights.data() + (kMemory - (n + 1) % kMemory) % kMemory;
    // This cell's slot now gathers for cell n + 16, from nothing.
    const float* keep = kKeep.data() + kMemory - slot;
    const Float4 e = {error, error, error, error};
    for (size_t q = 0; q < kMemory / 4; ++q) {
      carried[q] = carried[q] * Load4(keep + 4 * q) + Load4(w + 4 * q) * e;
    }
  }
}

}  // namespace

std::vector<uint8_t> RiemersmaDots(const std::vector<float>& levels, int width, int height,
                                   double threshold) {
  std::vector<uint8_t> dots(levels.size(), 0);
  const float t = static_cast<float>(threshold);
  uint8_t* out = dots.data();
  WalkCurve(levels, width, height, [&](int cell, float v) {
    const bool dot = v < t;
    out[cell] = dot ? 1 : 0;
    return v - (dot ? 0.0f : 255.0f);
  });
  return dots;
}

std::vector<uint8_t> RiemersmaDots(const std::vector<float>& levels, int width, int height,
                                   double threshold, const RiemersmaGroups& groups,
                                   const RiemersmaDecide& decide) {
  std::vector<uint8_t> dots(levels.size(), 0);
  const float t = static_cast<float>(threshold);
  // Each group's values so far and how many of its cells the curve has still to reach.
  std::vector<std::array<float, 8>> values(static_cast<size_t>(groups.count));
  std::vector<int> left(static_cast<size_t>(groups.count), 0);
  for (const int place : groups.place) {
    if (place >= 0) ++left[static_cast<size_t>(place >> 3)];
  }
  const int* place_of = groups.place.data();
  WalkCurve(levels, width, height, [&](int cell, float v) {
    const bool dot = v < t;
    dots[static_cast<size_t>(cell)] = dot ? 1 : 0;
    const float own = v - (dot ? 0.0f : 255.0f);
    const int place = place_of[cell];
    if (place < 0) return own;
    const size_t group = static_cast<size_t>(place >> 3);
    values[group][static_cast<size_t>(place & 7)] = v;
    if (--left[group] > 0) return 0.0f;
    return own + decide(static_cast<int>(group), values[group], own, dots);
  });
  return dots;
}
