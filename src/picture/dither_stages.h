// SPDX-License-Identifier: GPL-3.0-or-later
// The levels the dithering works on, kept between changes of the import's settings: the tone
// and sharpening run again only when the picture or one of their settings changed, linear
// light only when those levels did, so that a new threshold or method re-runs the dithering
// alone. Every result equals the one the stages give when worked out afresh.
#pragma once

#include <vector>

#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"

class DitherStages {
 public:
  // Forgets what was kept: call it whenever the picture passed in changes.
  void Reset();

  // ToneLevels(picture, s).
  const std::vector<float>& Tone(const GrayPicture& picture, const ImportSettings& s);
  // DitherInputLevels(picture, s).
  const std::vector<float>& Levels(const GrayPicture& picture, const ImportSettings& s);
  // LinearLevels(Levels(picture, s)).
  const std::vector<float>& Linear(const GrayPicture& picture, const ImportSettings& s);

  // ComputeDots(picture, s, control), into `out`.
  void Dots(const GrayPicture& picture, const ImportSettings& s, DotMask& out,
            const DbsControl& control = {});

 private:
  static bool SameTone(const ImportSettings& a, const ImportSettings& b);

  bool have_tone_ = false;
  bool have_levels_ = false;
  bool have_linear_ = false;
  ImportSettings tone_for_;  // the tone settings `tone_` was made with
  int sharpened_by_ = 0;     // the sharpening of the levels (0: the tone levels themselves)
  std::vector<float> tone_;
  std::vector<float> levels_;  // the tone levels sharpened
  std::vector<float> linear_;
};
