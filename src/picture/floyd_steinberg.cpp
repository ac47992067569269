// SPDX-License-Identifier: GPL-3.0-or-later
// Floyd-Steinberg's rows, one direction at a time.
#include "picture/floyd_steinberg.h"

#include <algorithm>

namespace {

// The shares of an error: 7/16 to the next cell of the row, 3/16 below the cell behind,
// 5/16 below, 1/16 below the next one (exact in a float).
constexpr float kAhead = 7.0f / 16;
constexpr float kBelowBehind = 3.0f / 16;
constexpr float kBelow = 5.0f / 16;
constexpr float kBelowAhead = 1.0f / 16;

// One row from `first` in steps of `step` (1 or -1). `row` holds the row's levels with the
// shares of the row above; `below` the next row's levels, which get this row's shares (null
// on the last row). Each cell below gets its shares in the order the generic loop adds them
// (from the cell behind, above, ahead), so every sum is the same float.
template <int step>
void DiffuseRow(const float* row, float* below, int width, float threshold, uint8_t* dots) {
  const int first = step > 0 ? 0 : width - 1;
  const int last = step > 0 ? width - 1 : 0;
  float v = row[first];
  if (!below) {
    for (int x = first; x != last; x += step) {
      const bool dot = v < threshold;
      dots[x] = dot ? 1 : 0;
      v = row[x + step] + (dot ? v : v - 255.0f) * kAhead;
    }
    dots[last] = v < threshold ? 1 : 0;
    return;
  }
  // below[x - step] with two of its three shares, below[x] with one.
  float behind = 0.0f;
  float under = below[first];
  for (int x = first; x != last; x += step) {
    const bool dot = v < threshold;
    dots[x] = dot ? 1 : 0;
    const float error = dot ? v : v - 255.0f;
    if (x != first) below[x - step] = behind + error * kBelowBehind;
    behind = under + error * kBelow;
    under = below[x + step] + error * kBelowAhead;
    v = row[x + step] + error * kAhead;
  }
  const bool dot = v < threshold;
  dots[last] = dot ? 1 : 0;
  const float error = dot ? v : v - 255.0f;
  if (last != first) below[last - step] = behind + error * kBelowBehind;
  below[last] = under + error * kBelow;
}

}  // namespace

void FloydSteinbergDots(const float* levels, int width, int height, float threshold,
                        bool serpentine, std::vector<float>& rows, uint8_t* dots) {
  if (width <= 0 || height <= 0) return;
  const size_t w = static_cast<size_t>(width);
  if (rows.size() < 2 * w) rows.resize(2 * w);
  float* row = rows.data();
  float* below = row + w;
  std::copy_n(levels, w, row);
  for (int y = 0; y < height; ++y) {
    const bool last = y + 1 == height;
    if (!last) std::copy_n(levels + (static_cast<size_t>(y) + 1) * w, w, below);
    uint8_t* out = dots + static_cast<size_t>(y) * w;
    if (serpentine && y % 2 == 1) {
      DiffuseRow<-1>(row, last ? nullptr : below, width, threshold, out);
    } else {
      DiffuseRow<1>(row, last ? nullptr : below, width, threshold, out);
    }
    std::swap(row, below);
  }
}
