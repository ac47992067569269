// SPDX-License-Identifier: GPL-3.0-or-later
// Error diffusion, one loop per kernel and direction with the taps unrolled. The sums still
// waiting for errors stay in registers: a cell is read when the first error reaches it and
// written once when the last has, so every cell adds its errors in the order of the cells
// they come from, as a plain loop over the taps adds them, and gives the same dots.
#include "picture/error_diffusion.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace {

// The weights of a kernel: rows 0 to 2 below the cell, columns dx = -2 to 2 (row 0 only
// ahead of the cell), and what they are divided by.
struct Weights {
  int w[3][5];
  int divisor;
};

constexpr Weights kFloyd{{{0, 0, 0, 7, 0}, {0, 3, 5, 1, 0}, {0, 0, 0, 0, 0}}, 16};
// Spreads only 6/8 of the error, so solid areas stay solid.
constexpr Weights kAtkinson{{{0, 0, 0, 1, 1}, {0, 1, 1, 1, 0}, {0, 0, 1, 0, 0}}, 8};
constexpr Weights kJarvis{{{0, 0, 0, 7, 5}, {3, 5, 7, 5, 3}, {1, 3, 5, 3, 1}}, 48};
constexpr Weights kStucki{{{0, 0, 0, 8, 4}, {2, 4, 8, 4, 2}, {1, 2, 4, 2, 1}}, 42};
constexpr Weights kSierra{{{0, 0, 0, 5, 3}, {2, 4, 5, 4, 2}, {0, 2, 3, 2, 0}}, 32};

const Weights* WeightsOf(DitherMethod method) {
  switch (method) {
    case DitherMethod::kFloydSteinberg:
      return &kFloyd;
    case DitherMethod::kAtkinson:
      return &kAtkinson;
    case DitherMethod::kJarvis:
      return &kJarvis;
    case DitherMethod::kStucki:
      return &kStucki;
    case DitherMethod::kSierra:
      return &kSierra;
    default:
      return nullptr;
  }
}

constexpr float PartOf(const Weights& k, int dy, int dx) {
  return static_cast<float>(k.w[dy][dx + 2]) / static_cast<float>(k.divisor);
}

// The first and last column of a row that takes a part of the error; Last < First for a row
// that takes none.
constexpr int FirstTap(const Weights& k, int dy) {
  for (int dx = -2; dx <= 2; ++dx) {
    if (k.w[dy][dx + 2] != 0) return dx;
  }
  return 3;
}
constexpr int LastTap(const Weights& k, int dy) {
  for (int dx = 2; dx >= -2; --dx) {
    if (k.w[dy][dx + 2] != 0) return dx;
  }
  return -3;
}

// Calls f(integral_constant<int, I>) for I = First to Last, unrolled.
template <int First, int Last, typename F>
inline void Unrolled(F&& f) {
  if constexpr (First <= Last) {
    f(std::integral_constant<int, First>{});
    Unrolled<First + 1, Last>(f);
  }
}

// One row from `cell` (its first cell in the direction `S`, +1 or -1), `stride` floats to the
// next row. sum[dy][dx + 2] holds the sum of the cell dx on and dy rows down, between the
// first error that reached it and the last.
template <const Weights& K, int S>
void DiffuseRow(float* cell, uint8_t* dot, int width, std::ptrdiff_t stride, float t) {
  static_assert(K.w[0][3] != 0, "the next cell of the row takes a part of the error");
  float sum[3][5] = {};
  // What the cells behind this row's first already hold.
  Unrolled<0, 2>([&](auto dy) {
    Unrolled<FirstTap(K, dy), LastTap(K, dy) - 1>(
        [&](auto dx) { sum[dy][dx + 2] = cell[dy * stride + S * dx]; });
  });
  float v = cell[0];
  for (int k = 0; k < width; ++k, cell += S, dot += S) {
    const bool is_dot = v < t;
    *dot = is_dot ? 1 : 0;
    const float error = is_dot ? v : v - 255.0f;
    float next = 0;
    Unrolled<0, 2>([&](auto dy) {
      constexpr int first = FirstTap(K, dy);
      constexpr int last = LastTap(K, dy);
      Unrolled<first, last>([&](auto dx) {
        constexpr float part = PartOf(K, dy, dx);
        float s = dx == last ? cell[dy * stride + S * dx] : sum[dy][dx + 2];
        if constexpr (part != 0) s += error * part;
        if constexpr (dx == first) {
          if constexpr (dy == 0) {
            next = s;
          } else {
            cell[dy * stride + S * dx] = s;
          }
        } else {
          // The next cell sees this one a column nearer.
          sum[dy][dx + 1] = s;
        }
      });
    });
    v = next;
  }
  // The rows below keep what this row's last errors gave them (past the row's end, the
  // margin, which nothing reads).
  Unrolled<1, 2>([&](auto dy) {
    Unrolled<FirstTap(K, dy), LastTap(K, dy) - 1>(
        [&](auto dx) { cell[dy * stride + S * dx] = sum[dy][dx + 2]; });
  });
}

// Spreads the shares of eight cells side by side, leftmost first, to the cells around them
// that are not among the eight. Each row below gathers its twelve cells' sums, adds the
// shares in that order and writes them back.
template <const Weights& K, bool kBackwards>
void SpreadEight(float* cell, std::ptrdiff_t stride, const std::array<float, 8>& spread) {
  // Mirrored on a backwards row: the tap dx cells on lands dx cells to the left.
  constexpr int kSign = kBackwards ? -1 : 1;
  Unrolled<0, 7>([&](auto d) {
    Unrolled<1, 2>([&](auto dx) {
      constexpr int to = d + kSign * dx;
      if constexpr (K.w[0][dx + 2] != 0 && (to < 0 || to > 7)) {
        cell[to] += spread[d] * PartOf(K, 0, dx);
      }
    });
  });
  Unrolled<1, 2>([&](auto dy) {
    float* row = cell + dy * stride;
    float sum[12];
    Unrolled<0, 11>([&](auto i) { sum[i] = row[i - 2]; });
    Unrolled<0, 7>([&](auto d) {
      Unrolled<-2, 2>([&](auto dx) {
        constexpr float part = PartOf(K, dy, dx);
        if constexpr (part != 0) sum[d + kSign * dx + 2] += spread[d] * part;
      });
    });
    Unrolled<0, 11>([&](auto i) { row[i - 2] = sum[i]; });
  });
}

template <const Weights& K, int S>
void SpreadOne(float* cell, std::ptrdiff_t stride, float error) {
  Unrolled<0, 2>([&](auto dy) {
    Unrolled<-2, 2>([&](auto dx) {
      if constexpr (K.w[dy][dx + 2] != 0) cell[dy * stride + S * dx] += error * PartOf(K, dy, dx);
    });
  });
}

template <const Weights& K>
void SpreadOneWay(bool backwards, float* cell, std::ptrdiff_t stride, float error) {
  if (backwards) {
    SpreadOne<K, -1>(cell, stride, error);
  } else {
    SpreadOne<K, 1>(cell, stride, error);
  }
}

template <const Weights& K>
void Spread(bool backwards, float* cell, std::ptrdiff_t stride,
            const std::array<float, 8>& spread) {
  if (backwards) {
    SpreadEight<K, true>(cell, stride, spread);
  } else {
    SpreadEight<K, false>(cell, stride, spread);
  }
}

template <const Weights& K>
void Diffuse(const std::vector<float>& levels, int width, int height, float t, bool serpentine,
             std::vector<uint8_t>& dots) {
  constexpr int kMargin = kDiffusionMargin;
  const std::ptrdiff_t stride = DiffusionStride(width);
  std::vector<float> work = DiffusionWorkRows(levels, width, height);
  for (int y = 0; y < height; ++y) {
    float* row = work.data() + y * stride + kMargin;
    uint8_t* row_dots = dots.data() + static_cast<std::ptrdiff_t>(y) * width;
    if (serpentine && y % 2 == 1) {
      DiffuseRow<K, -1>(row + width - 1, row_dots + width - 1, width, stride, t);
    } else {
      DiffuseRow<K, 1>(row, row_dots, width, stride, t);
    }
  }
}

}  // namespace

std::vector<DiffusionTap> DiffusionTaps(DitherMethod method) {
  std::vector<DiffusionTap> out;
  if (const Weights* k = WeightsOf(method)) {
    for (int dy = 0; dy < 3; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        if (k->w[dy][dx + 2] != 0) out.push_back({dx, dy, PartOf(*k, dy, dx)});
      }
    }
  }
  return out;
}

bool DiffuseError(const std::vector<float>& levels, int width, int height, float threshold,
                  DitherMethod method, bool serpentine, std::vector<uint8_t>& dots) {
  switch (method) {
    case DitherMethod::kFloydSteinberg:
      Diffuse<kFloyd>(levels, width, height, threshold, serpentine, dots);
      return true;
    case DitherMethod::kAtkinson:
      Diffuse<kAtkinson>(levels, width, height, threshold, serpentine, dots);
      return true;
    case DitherMethod::kJarvis:
      Diffuse<kJarvis>(levels, width, height, threshold, serpentine, dots);
      return true;
    case DitherMethod::kStucki:
      Diffuse<kStucki>(levels, width, height, threshold, serpentine, dots);
      return true;
    case DitherMethod::kSierra:
      Diffuse<kSierra>(levels, width, height, threshold, serpentine, dots);
      return true;
    default:
      return false;
  }
}

bool SpreadAroundEight(DitherMethod method, bool backwards, float* cell, std::ptrdiff_t stride,
                       const std::array<float, 8>& spread) {
  switch (method) {
    case DitherMethod::kFloydSteinberg:
      Spread<kFloyd>(backwards, cell, stride, spread);
      return true;
    case DitherMethod::kAtkinson:
      Spread<kAtkinson>(backwards, cell, stride, spread);
      return true;
    case DitherMethod::kJarvis:
      Spread<kJarvis>(backwards, cell, stride, spread);
      return true;
    case DitherMethod::kStucki:
      Spread<kStucki>(backwards, cell, stride, spread);
      return true;
    case DitherMethod::kSierra:
      Spread<kSierra>(backwards, cell, stride, spread);
      return true;
    default:
      return false;
  }
}

bool SpreadFromCell(DitherMethod method, bool backwards, float* cell, std::ptrdiff_t stride,
                    float error) {
  switch (method) {
    case DitherMethod::kFloydSteinberg:
      SpreadOneWay<kFloyd>(backwards, cell, stride, error);
      return true;
    case DitherMethod::kAtkinson:
      SpreadOneWay<kAtkinson>(backwards, cell, stride, error);
      return true;
    case DitherMethod::kJarvis:
      SpreadOneWay<kJarvis>(backwards, cell, stride, error);
      return true;
    case DitherMethod::kStucki:
      SpreadOneWay<kStucki>(backwards, cell, stride, error);
      return true;
    case DitherMethod::kSierra:
      SpreadOneWay<kSierra>(backwards, cell, stride, error);
      return true;
    default:
      return false;
  }
}

std::vector<float> DiffusionWorkRows(const std::vector<float>& levels, int width, int height) {
  const std::ptrdiff_t stride = DiffusionStride(width);
  std::vector<float> work(static_cast<size_t>(stride) *
                          static_cast<size_t>(height + kDiffusionMargin));
  for (int y = 0; y < height; ++y) {
    std::copy_n(levels.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                work.begin() + y * stride + kDiffusionMargin);
  }
  return work;
}
