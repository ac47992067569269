// SPDX-License-Identifier: GPL-3.0-or-later
// The unsharp mask and the sRGB transfer curve.
#include "picture/picture_filters.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr int kRadius = 3;  // past 3 sigma the Gaussian's weight is negligible

std::array<float, 2 * kRadius + 1> BlurWeights() {
  std::array<float, 2 * kRadius + 1> w{};
  float sum = 0;
  for (int k = -kRadius; k <= kRadius; ++k) {
    const float v = std::exp(-static_cast<float>(k * k) / (2 * 0.8f * 0.8f));
    w[static_cast<size_t>(k + kRadius)] = v;
    sum += v;
  }
  for (float& v : w) v /= sum;
  return w;
}

}  // namespace

std::vector<float> Sharpened(const std::vector<float>& levels, int width, int height, int percent) {
  if (percent <= 0 || width <= 0 || height <= 0) return levels;
  static const std::array<float, 2 * kRadius + 1> kWeights = BlurWeights();
  const auto at = [width](int x, int y) {
    return static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
  };
  // Separable blur, the edges repeated outwards.
  std::vector<float> across(levels.size()), blurred(levels.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float v = 0;
      for (int k = -kRadius; k <= kRadius; ++k) {
        v += kWeights[static_cast<size_t>(k + kRadius)] *
             levels[at(std::clamp(x + k, 0, width - 1), y)];
      }
      across[at(x, y)] = v;
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float v = 0;
      for (int k = -kRadius; k <= kRadius; ++k) {
        v += kWeights[static_cast<size_t>(k + kRadius)] *
             across[at(x, std::clamp(y + k, 0, height - 1))];
      }
      blurred[at(x, y)] = v;
    }
  }
  const float amount = static_cast<float>(std::min(percent, 200)) / 100.0f;
  std::vector<float> out(levels.size());
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = std::clamp(levels[i] + amount * (levels[i] - blurred[i]), 0.0f, 255.0f);
  }
  return out;
}

namespace {

double ExactLinear(double level) {
  const double c = level / 255.0;
  return 255.0 * (c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
}

// The curve at every quarter level, exact at the whole levels the reduction gives.
constexpr int kSteps = 4;
const std::array<float, 255 * kSteps + 2>& LinearSteps() {
  static const std::array<float, 255 * kSteps + 2> table = [] {
    std::array<float, 255 * kSteps + 2> t{};
    for (size_t i = 0; i < t.size(); ++i) {
      t[i] = static_cast<float>(ExactLinear(std::min(255.0, static_cast<double>(i) / kSteps)));
    }
    return t;
  }();
  return table;
}

}  // namespace

namespace {

inline float LinearFromSteps(const std::array<float, 255 * kSteps + 2>& t, float level) {
  // Between the quarter levels the curve is straight to better than 0.001 of a level.
  const float v = std::clamp(level, 0.0f, 255.0f) * kSteps;
  // v is never negative: the signed conversion truncates it as the unsigned one would,
  // without the unsigned one's branches.
  const int whole = static_cast<int>(v);
  const size_t i = static_cast<size_t>(whole);
  const float f = v - static_cast<float>(whole);
  return t[i] + f * (t[i + 1] - t[i]);
}

}  // namespace

float LinearFromSrgb(float level) { return LinearFromSteps(LinearSteps(), level); }

std::vector<float> LinearLevels(const std::vector<float>& levels) {
  const auto& t = LinearSteps();
  std::vector<float> out(levels.size());
  for (size_t i = 0; i < levels.size(); ++i) out[i] = LinearFromSteps(t, levels[i]);
  return out;
}

float SrgbFromLinear(float linear) {
  const double l = std::clamp(linear, 0.0f, 255.0f) / 255.0;
  const double c = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055;
  return static_cast<float>(255.0 * c);
}
