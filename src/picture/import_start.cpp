// SPDX-License-Identifier: GPL-3.0-or-later
// The content-based start: a histogram of the shrunk picture in 16 bands.
#include "picture/import_start.h"

#include <algorithm>
#include <array>
#include <functional>

bool FewGrayLevels(const GrayPicture& picture) {
  if (picture.level.empty()) return false;
  std::array<size_t, 16> bands{};
  for (const float v : picture.level) {
    ++bands[static_cast<size_t>(std::clamp(static_cast<int>(v) / 16, 0, 15))];
  }
  std::sort(bands.begin(), bands.end(), std::greater<size_t>());
  return 4 * (bands[0] + bands[1] + bands[2]) >= 3 * picture.level.size();
}

ImportSettings ContentStart(const GrayPicture& picture, ImportSettings s) {
  s.serpentine = false;
  s.sharpen = 0;
  if (FewGrayLevels(picture)) {
    s.auto_threshold = true;
    s.keep_lines = true;
    s.linear = false;
    s.dither = DitherMethod::kNone;
  } else {
    s.auto_threshold = false;
    s.threshold = 128;
    s.keep_lines = false;
    s.linear = true;
    s.dither = DitherMethod::kFloydSteinberg;
  }
  return s;
}
