// SPDX-License-Identifier: GPL-3.0-or-later
// Tone curve, automatic threshold, error diffusion and ordered dithering.
#include "picture/picture_dots.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "picture/blue_noise.h"
#include "picture/error_diffusion.h"
#include "picture/picture_filters.h"
#include "picture/riemersma.h"

// Turns gray cells into dots in stages: levels are toned and, if asked, sharpened, one threshold
// is taken for the whole picture, and a dithering method applies it. ComputeDots runs the chain
// and makes the levels once, so an automatic threshold and the dithering see the same values;
// DotsAtThreshold enters with levels already made. In the ordered maps and the plain comparison a
// dot is set where a level is strictly below its cell's threshold. The threshold stays an sRGB
// level until DotsAtThreshold converts it together with the levels for linear light.
int BayerSide(DitherMethod method) {
  switch (method) {
    case DitherMethod::kBayer2:
      return 2;
    case DitherMethod::kBayer4:
      return 4;
    case DitherMethod::kBayer8:
      return 8;
    default:
      return 0;
  }
}

double OrderedThreshold(int rank, int cells, int threshold) {
  // The matrix's ranks spread evenly below and above the threshold, so that at 128 they are
  // (rank + 0.5) * 256 / cells; never above 255, so pure white stays white.
  const double p = (rank + 0.5) / cells;
  // With 4 cells and threshold 128, rank 0 gives 32 and rank 3 gives 224; with threshold 200 they
  // move to 50 and 242, so the ranks are rescaled on each side instead of shifted.
  const double t = p < 0.5 ? 2 * p * threshold : threshold + (2 * p - 1) * (256 - threshold);
  return std::min(t, 255.0);
}

namespace {

// The order matters: brightness, contrast and gamma act on the inverted level. One step of
// brightness is 2.55 levels, so 100 steps cover the whole range.
float Tone(float v, const ImportSettings& s) {
  if (s.invert) v = 255.0f - v;
  v += 2.55f * static_cast<float>(s.brightness);
  if (s.contrast != 0) {
    // Capped at 99 because 100 would divide by zero. Contrast 50 doubles the distance from 127.5
    // (100 becomes 72.5) and -50 halves it.
    const double c = std::clamp(s.contrast, -100, 99);
    const double f = c < 0 ? (100.0 + c) / 100.0 : 100.0 / (100.0 - c);
    v = static_cast<float>((v - 127.5) * f + 127.5);
  }
  // Gamma needs a level from 0 to 255: a negative base with a fractional exponent has no real
  // power.
  v = std::clamp(v, 0.0f, 255.0f);
  if (s.gamma != 1.0 && s.gamma > 0) {
    v = static_cast<float>(255.0 * std::pow(v / 255.0, 1.0 / s.gamma));
  }
  return std::clamp(v, 0.0f, 255.0f);
}

}  // namespace

std::vector<float> ToneLevels(const GrayPicture& picture, const ImportSettings& s) {
  // Averaged grays are rounded to whole levels first, so that a gray of 127.5 is on one
  // side of the threshold and its inverse on the other.
  // Levels are never negative, so adding a half and truncating rounds them.
  const auto whole = [](float v) { return static_cast<float>(static_cast<int>(v + 0.5f)); };
  std::vector<float> out(picture.level.size());
  // Without tone changes the level already laid over white is used directly; otherwise the
  // picture's own gray is toned first and laid over white afterwards.
  if (s.ToneIsIdentity()) {
    for (size_t i = 0; i < out.size(); ++i) out[i] = whole(picture.level[i]);
    return out;
  }
  // The tone of a whole level, worked out once for each of the 256.
  std::array<float, 256> tone;
  for (int l = 0; l < 256; ++l) tone[static_cast<size_t>(l)] = Tone(static_cast<float>(l), s);
  for (size_t i = 0; i < out.size(); ++i) {
    const float a = picture.alpha[i];
    const float level = whole(picture.own[i]);
    // Only levels inside the table may index it; others go through Tone, which clamps them.
    const float toned =
        level >= 0.0f && level <= 255.0f ? tone[static_cast<size_t>(level)] : Tone(level, s);
    // White shows through by the transparent share: own gray toned to 0 at alpha 0.5 gives 127.5,
    // so this branch can return fractions.
    out[i] = a * toned + (1.0f - a) * 255.0f;
  }
  return out;
}

// Tries each split of the histogram into levels up to k and levels above it, and keeps the one
// with the largest variance between the two groups. An empty input skips every split and gives
// 128.
int AutoThreshold(const std::vector<float>& levels) {
  std::array<double, 256> histogram{};
  for (const float v : levels) {
    histogram[static_cast<size_t>(std::clamp(std::lround(v), 0L, 255L))] += 1;
  }
  const double total = static_cast<double>(levels.size());
  double sum_all = 0;
  for (int i = 0; i < 256; ++i) sum_all += i * histogram[static_cast<size_t>(i)];
  double best = -1;
  int best_k = -1;
  double w0 = 0, sum0 = 0;
  for (int k = 0; k < 255; ++k) {
    w0 += histogram[static_cast<size_t>(k)];
    sum0 += k * histogram[static_cast<size_t>(k)];
    const double w1 = total - w0;
    // A split with an empty side has no mean to divide out.
    if (w0 == 0 || w1 == 0) continue;
    const double m0 = sum0 / w0;
    const double m1 = (sum_all - sum0) / w1;
    const double between = w0 * w1 * (m0 - m1) * (m0 - m1);
    // Strictly greater, so the lowest of equal splits wins: with half the cells at 50 and half at
    // 200, every k from 50 to 199 ties, k stays 50 and the result is 51.
    if (between > best) {
      best = between;
      best_k = k;
    }
  }
  // One level only: nothing to separate, the plain threshold.
  return best_k < 0 ? 128 : best_k + 1;
}

// Doubles the matrix until it reaches `side`: each quadrant repeats the smaller matrix times 4
// plus its own offset, so each rank occurs once. Side 2 is 0 2 / 3 1, and side 4 then starts with
// the row 0 8 2 10.
std::vector<int> BayerMatrix(int side) {
  std::vector<int> m{0};
  for (int n = 1; n < side; n *= 2) {
    std::vector<int> next(static_cast<size_t>(4 * n * n));
    const int quadrant[2][2] = {{0, 2}, {3, 1}};
    for (int y = 0; y < 2 * n; ++y) {
      for (int x = 0; x < 2 * n; ++x) {
        next[static_cast<size_t>(y * 2 * n + x)] =
            4 * m[static_cast<size_t>((y % n) * n + x % n)] + quadrant[y / n][x / n];
      }
    }
    m = std::move(next);
  }
  return m;
}

DotMask DitherLevels(const std::vector<float>& levels, int width, int height, double threshold,
                     DitherMethod method, bool serpentine, const DbsControl& control) {
  DotMask mask;
  mask.width = width;
  mask.height = height;
  mask.dots.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  const auto at = [width](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  if (const int side = BayerSide(method)) {
    const std::vector<int> m = BayerMatrix(side);
    const int cells = side * side;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The matrix is tiled from the picture's top-left corner.
        const double t = OrderedThreshold(m[static_cast<size_t>((y % side) * side + x % side)],
                                          cells, threshold);
        mask.dots[at(x, y)] = levels[at(x, y)] < t ? 1 : 0;
      }
    }
    return mask;
  }
  if (method == DitherMethod::kBlueNoise) {
    const auto& ranks = BlueNoiseRanks();
    constexpr double kCells = kBlueNoiseSide * kBlueNoiseSide;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // Here the threshold shifts each rank's level by its distance from 128, so 148 raises them
        // by 20 before the cap.
        const size_t rank =
            ranks[static_cast<size_t>((y % kBlueNoiseSide) * kBlueNoiseSide + x % kBlueNoiseSide)];
        // At most white: a raised threshold never puts dots on white.
        const double t = std::min(255.0, (rank + 0.5) * 256.0 / kCells + (threshold - 128));
        mask.dots[at(x, y)] = levels[at(x, y)] < t ? 1 : 0;
      }
    }
    return mask;
  }
  if (method == DitherMethod::kRiemersma) {
    mask.dots = RiemersmaDots(levels, width, height, threshold);
    return mask;
  }
  if (method == DitherMethod::kBest) {
    // The search starts from Floyd-Steinberg dots. This inner call does not get `control`, which
    // is handed to the search alone.
    mask =
        DitherLevels(levels, width, height, threshold, DitherMethod::kFloydSteinberg, serpentine);
    DbsProblem problem;
    problem.width = width;
    problem.height = height;
    problem.target.resize(levels.size());
    // The target is on a scale of 0 black to 1 white.
    for (size_t i = 0; i < levels.size(); ++i) problem.target[i] = levels[i] / 255.0f;
    problem.free.assign(levels.size(), 1);
    problem.scored.assign(levels.size(), 1);
    DirectBinarySearch(problem, mask.dots, control);
    return mask;
  }
  if (!DiffuseError(levels, width, height, static_cast<float>(threshold), method, serpentine,
                    mask.dots)) {
    // When DiffuseError returns false, each cell is compared with the threshold on its own.
    for (size_t i = 0; i < mask.dots.size(); ++i) mask.dots[i] = levels[i] < threshold ? 1 : 0;
  }
  return mask;
}

// `levels` must be the ones to be dithered, since an automatic threshold fits only the histogram
// it came from.
int EffectiveThreshold(const std::vector<float>& levels, const ImportSettings& s) {
  return s.auto_threshold ? AutoThreshold(levels) : s.threshold;
}

std::vector<float> DitherInputLevels(const GrayPicture& picture, const ImportSettings& s) {
  std::vector<float> levels = ToneLevels(picture, s);
  if (s.sharpen > 0) levels = Sharpened(levels, picture.width, picture.height, s.sharpen);
  return levels;
}

bool DithersInLinearLight(const ImportSettings& s) {
  return s.linear && s.dither != DitherMethod::kNone;
}

double LinearThreshold(int threshold, DitherMethod method) {
  // The ordered maps take the threshold as a shift from the middle level; the others as a
  // level. Both keep the sRGB meaning of the number.
  const bool ordered = BayerSide(method) != 0 || method == DitherMethod::kBlueNoise;
  // On the linear scale sRGB 128 is about 55. An ordered map still gets 128 for it, meaning no
  // shift, while the other methods get 55; sRGB 188 gives about 201 and 128.
  return ordered ? 128.0 + LinearFromSrgb(static_cast<float>(threshold)) - LinearFromSrgb(128.0f)
                 : LinearFromSrgb(static_cast<float>(threshold));
}

DotMask DotsAtThreshold(const std::vector<float>& levels, int width, int height, int threshold,
                        const ImportSettings& s, const DbsControl& control) {
  if (!DithersInLinearLight(s)) {
    return DitherLevels(levels, width, height, threshold, s.dither, s.serpentine, control);
  }
  // Levels and threshold must change scale together, or the comparison would mix sRGB and linear
  // values.
  const std::vector<float> linear = LinearLevels(levels);
  return DitherLevels(linear, width, height, LinearThreshold(threshold, s.dither), s.dither,
                      s.serpentine, control);
}

DotMask ComputeDots(const GrayPicture& picture, const ImportSettings& s,
                    const DbsControl& control) {
  const std::vector<float> levels = DitherInputLevels(picture, s);
  return DotsAtThreshold(levels, picture.width, picture.height, EffectiveThreshold(levels, s), s,
                         control);
}
