// SPDX-License-Identifier: GPL-3.0-or-later
// The content-based start: a histogram of the shrunk picture in 16 bands, and the scores of
// the candidate starts against the plain threshold on the picture itself.
#include "picture/import_start.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "picture/dot_scores.h"
#include "picture/picture_dots.h"

namespace {

// Gamma factors tried for a photo in linear light: plain first, then lighter middle grays.
// Linear light gives the dots the picture's light, but sRGB levels blurred the same way
// judge its middle grays too dark; a little lightening satisfies both.
constexpr double kGammaSteps[] = {1.0, 1.15, 1.3, 1.5, 1.75};
// How far above the plain threshold a photo's start must score on the picture's own cells,
// so that it also does where the calculator shows the fill character in empty bytes.
constexpr double kMarginDb = 1.0;
constexpr double kMarginSsim = 0.02;

bool ScoresAbove(const DotScores& a, const DotScores& plain) {
  const double f = std::pow(10.0, kMarginDb / 10);
  return a.mse_srgb * f <= plain.mse_srgb && a.mse_linear * f <= plain.mse_linear &&
         a.ssim >= plain.ssim + kMarginSsim;
}

}  // namespace

bool FewGrayLevels(const GrayPicture& picture) {
  if (picture.level.empty()) return false;
  std::array<size_t, 16> bands{};
  for (const float v : picture.level) {
    ++bands[static_cast<size_t>(std::clamp(static_cast<int>(v) / 16, 0, 15))];
  }
  std::sort(bands.begin(), bands.end(), std::greater<size_t>());
  return 4 * (bands[0] + bands[1] + bands[2]) >= 3 * picture.level.size();
}

ImportSettings ContentStart(const GrayPicture& picture, ImportSettings s, const Reduction& reduce) {
  const ImportSettings given = s;
  s.serpentine = false;
  s.sharpen = 0;
  s.auto_threshold = false;
  s.threshold = 128;
  s.linear = false;
  s.keep_lines = false;
  s.dither = DitherMethod::kNone;
  const ImportSettings plain = s;
  // The reductions the candidates get: plain, in linear light, with keep-lines.
  std::map<std::pair<bool, bool>, GrayPicture> reductions;
  const auto reduction_for = [&](const ImportSettings& trial) -> const GrayPicture& {
    if (!reduce || trial.SameGeometry(given)) return picture;
    const auto key = std::make_pair(trial.linear, trial.keep_lines);
    auto found = reductions.find(key);
    if (found == reductions.end()) {
      ImportSettings geometry = plain;
      geometry.linear = trial.linear;
      geometry.keep_lines = trial.keep_lines;
      GrayPicture reduced = reduce(geometry);
      // Another size would not be the same picture: then the given reduction stands in.
      if (reduced.width != picture.width || reduced.height != picture.height) reduced = picture;
      found = reductions.emplace(key, std::move(reduced)).first;
    }
    return found->second;
  };
  // Every start is weighed against threshold 128 without dithering, on the picture's cells:
  // its sRGB levels as averaged, its light as averaged in linear light.
  const GrayPicture& plain_picture = reduction_for(plain);
  const std::vector<float> wanted = DitherInputLevels(plain_picture, plain);
  ImportSettings linear_geometry = plain;
  linear_geometry.linear = true;
  const std::vector<float> wanted_linear = DitherInputLevels(reduction_for(linear_geometry), plain);
  const auto score = [&](const ImportSettings& trial) {
    return ScoreDots(ComputeDots(reduction_for(trial), trial).dots, wanted, wanted_linear,
                     picture.width, picture.height);
  };
  const DotScores plain_scores = score(plain);
  if (FewGrayLevels(plain_picture)) {
    // Keep-lines is kept for its lines. The automatic threshold only where it scores no
    // worse than 128 by any measure.
    s.keep_lines = true;
    ImportSettings automatic = s;
    automatic.auto_threshold = true;
    const DotScores a = score(automatic);
    if (a.mse_srgb <= plain_scores.mse_srgb && a.mse_linear <= plain_scores.mse_linear &&
        a.ssim >= plain_scores.ssim) {
      s.auto_threshold = true;
    }
    return s;
  }
  s.keep_lines = false;
  ImportSettings trial = s;
  trial.linear = true;
  trial.dither = DitherMethod::kFloydSteinberg;
  for (const double step : kGammaSteps) {
    trial.gamma = std::clamp(s.gamma * step, 0.1, 10.0);
    if (ScoresAbove(score(trial), plain_scores)) return trial;
  }
  // A picture that thresholds better than any of these (a silhouette, say): the plain start.
  return s;
}
