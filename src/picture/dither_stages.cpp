// SPDX-License-Identifier: GPL-3.0-or-later
// The kept stages of the dithering.
#include "picture/dither_stages.h"

#include <algorithm>

#include "picture/picture_filters.h"

// Keeps the results of a chain of stages, tone, then sharpening, then linear light, and reruns a
// stage only when its own settings or an earlier stage changed. Each stage first calls the one
// before it, which clears the flags of the stages after it when it has to work again. Reset only
// lowers the flags, and the next call then refills the vectors.
void DitherStages::Reset() { have_tone_ = have_levels_ = have_linear_ = false; }

bool DitherStages::SameTone(const ImportSettings& a, const ImportSettings& b) {
  return a.brightness == b.brightness && a.contrast == b.contrast && a.gamma == b.gamma &&
         a.invert == b.invert;
}

const std::vector<float>& DitherStages::Tone(const GrayPicture& picture, const ImportSettings& s) {
  if (!have_tone_ || !SameTone(tone_for_, s)) {
    tone_ = ToneLevels(picture, s);
    tone_for_ = s;
    have_tone_ = true;
    // Both later stages were made from the old tone, so they go stale with it.
    have_levels_ = have_linear_ = false;
  }
  return tone_;
}

const std::vector<float>& DitherStages::Levels(const GrayPicture& picture,
                                               const ImportSettings& s) {
  const std::vector<float>& tone = Tone(picture, s);
  const int sharpen = std::max(s.sharpen, 0);
  // With sharpening 0, `levels_` keeps its old contents, which are not handed out. Going from 3 to
  // 0 and back to 3 sharpens again, as `sharpened_by_` was 0 in between.
  if (!have_levels_ || sharpened_by_ != sharpen) {
    if (sharpen > 0) levels_ = Sharpened(tone, picture.width, picture.height, sharpen);
    sharpened_by_ = sharpen;
    have_levels_ = true;
    have_linear_ = false;
  }
  return sharpen > 0 ? levels_ : tone;
}

const std::vector<float>& DitherStages::Linear(const GrayPicture& picture,
                                               const ImportSettings& s) {
  // Has to run before the flag is tested, since it may clear `have_linear_`.
  const std::vector<float>& levels = Levels(picture, s);
  if (!have_linear_) {
    linear_ = LinearLevels(levels);
    have_linear_ = true;
  }
  return linear_;
}

void DitherStages::Dots(const GrayPicture& picture, const ImportSettings& s, DotMask& out,
                        const DbsControl& control) {
  const std::vector<float>& levels = Levels(picture, s);
  // Worked out on the sRGB levels even when dithering in linear light; it is converted below to
  // match the input.
  const int threshold = EffectiveThreshold(levels, s);
  const bool linear = DithersInLinearLight(s);
  const std::vector<float>& input = linear ? Linear(picture, s) : levels;
  const double t = linear ? LinearThreshold(threshold, s.dither) : threshold;
  out = DitherLevels(input, picture.width, picture.height, t, s.dither, s.serpentine, control);
}
