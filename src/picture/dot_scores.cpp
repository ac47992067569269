// SPDX-License-Identifier: GPL-3.0-or-later
// Separable Gaussian blurs and the error and SSIM sums of ScoreDots.
#include "picture/dot_scores.h"

#include <algorithm>
#include <cmath>

#include "picture/picture_filters.h"

namespace {

// Scores dots by turning them into an image of levels 0 and 255 and comparing it with the wanted
// levels in two ways. For the errors, the difference of the two is blurred by the eye kernel,
// squared and averaged. For the similarity, both images are blurred by the eye kernel first, and a
// second, wider window then gives the local means, variances and covariance that SSIM needs. One
// separable blur, with kernels that sum to 1, serves all of these.
std::vector<double> Kernel(double sigma, int radius) {
  std::vector<double> k(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) {
    k[static_cast<size_t>(i + radius)] = std::exp(-i * i / (2 * sigma * sigma));
    sum += k[static_cast<size_t>(i + radius)];
  }
  // The sampled weights do not sum to 1 by themselves (about 2.507 for sigma 1), and without this
  // a flat area would change its level when blurred.
  for (double& v : k) v /= sum;
  return k;
}

// `v` (w x h) blurred; outside it the nearest cell's value, or 0 with `zero_outside`.
std::vector<double> Blur(const std::vector<double>& v, int w, int h, const std::vector<double>& k,
                         bool zero_outside) {
  const int r = static_cast<int>(k.size() / 2);
  const auto at = [w](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x);
  };
  std::vector<double> across(v.size()), out(v.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double s = 0;
      for (int i = -r; i <= r; ++i) {
        const int q = x + i;
        // The weights that fall outside are not made up for, so the result fades towards the edge
        // as if zeros lay there.
        if (zero_outside && (q < 0 || q >= w)) continue;
        s += k[static_cast<size_t>(i + r)] * v[at(std::clamp(q, 0, w - 1), y)];
      }
      across[at(x, y)] = s;
    }
  }
  // The second pass runs down the columns of the finished first one. Two passes of 2r + 1 taps
  // give the same blur as a square kernel of (2r + 1)² taps.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double s = 0;
      for (int i = -r; i <= r; ++i) {
        const int q = y + i;
        if (zero_outside && (q < 0 || q >= h)) continue;
        s += k[static_cast<size_t>(i + r)] * across[at(x, std::clamp(q, 0, h - 1))];
      }
      out[at(x, y)] = s;
    }
  }
  return out;
}

// The blurred error's energy per cell, the spill past the edge included. The blur is linear,
// so the error is blurred once, padded with the kernel's reach of zeros on each side.
double BlurredMse(const std::vector<double>& error, int w, int h, const std::vector<double>& k) {
  const int r = static_cast<int>(k.size() / 2);
  // The blur returns as many cells as it gets, so the spill needs room of its own: with r = 4, a
  // 10 x 6 picture is blurred as 18 x 14.
  const int pw = w + 2 * r, ph = h + 2 * r;
  std::vector<double> padded(static_cast<size_t>(pw) * static_cast<size_t>(ph), 0.0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      padded[static_cast<size_t>(y + r) * static_cast<size_t>(pw) + static_cast<size_t>(x + r)] =
          error[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
  }
  const std::vector<double> b = Blur(padded, pw, ph, k, true);
  double sum = 0;
  for (const double e : b) sum += e * e;
  // Divided by the picture's own cells, not the padded ones, so the margin adds energy without
  // diluting the mean.
  return sum / (static_cast<double>(w) * h);
}

}  // namespace

DotScores ScoreDots(const std::vector<uint8_t>& dots, const std::vector<float>& levels, int width,
                    int height) {
  return ScoreDots(dots, levels, levels, width, height);
}

DotScores ScoreDots(const std::vector<uint8_t>& dots, const std::vector<float>& levels,
                    const std::vector<float>& linear_levels, int width, int height) {
  DotScores out;
  // An empty picture gets the default scores, no error and similarity 1, and the divisions by the
  // cell count are never reached.
  if (width <= 0 || height <= 0) return out;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  static const std::vector<double> kEye = Kernel(1.0, 4);
  static const std::vector<double> kWindow = Kernel(1.5, 5);
  std::vector<double> shown(n), wanted(n), error_srgb(n), error_linear(n);
  for (size_t i = 0; i < n; ++i) {
    shown[i] = dots[i] ? 0.0 : 255.0;
    wanted[i] = levels[i];
    // The sign matters: at level 100 a dot gives -100 and a blank cell 155, and neighbours of
    // opposite sign cancel in the blur before anything is squared.
    error_srgb[i] = shown[i] - wanted[i];
    error_linear[i] = (dots[i] ? 0.0 : 1.0) - LinearFromSrgb(linear_levels[i]) / 255.0;
  }
  out.mse_srgb = BlurredMse(error_srgb, width, height, kEye);
  out.mse_linear = BlurredMse(error_linear, width, height, kEye);

  const std::vector<double> a = Blur(wanted, width, height, kEye, false);
  const std::vector<double> b = Blur(shown, width, height, kEye, false);
  std::vector<double> aa(n), bb(n), ab(n);
  for (size_t i = 0; i < n; ++i) {
    aa[i] = a[i] * a[i];
    bb[i] = b[i] * b[i];
    ab[i] = a[i] * b[i];
  }
  const std::vector<double> ma = Blur(a, width, height, kWindow, false);
  const std::vector<double> mb = Blur(b, width, height, kWindow, false);
  const std::vector<double> saa = Blur(aa, width, height, kWindow, false);
  const std::vector<double> sbb = Blur(bb, width, height, kWindow, false);
  const std::vector<double> sab = Blur(ab, width, height, kWindow, false);
  // The usual SSIM constants for a range of 255, about 6.5 and 58.5. They keep the quotient
  // defined where both images are black or flat.
  constexpr double c1 = (0.01 * 255) * (0.01 * 255);
  constexpr double c2 = (0.03 * 255) * (0.03 * 255);
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    // The mean of the squares less the square of the mean, under the same window; this holds as a
    // variance only because the weights sum to 1.
    const double va = saa[i] - ma[i] * ma[i];
    const double vb = sbb[i] - mb[i] * mb[i];
    const double cov = sab[i] - ma[i] * mb[i];
    // Two equal flat areas give exactly 1 up to rounding; flat black against flat white gives c1 /
    // (255² + c1), about 0.0001.
    sum += ((2 * ma[i] * mb[i] + c1) * (2 * cov + c2)) /
           ((ma[i] * ma[i] + mb[i] * mb[i] + c1) * (va + vb + c2));
  }
  out.ssim = sum / static_cast<double>(n);
  return out;
}
