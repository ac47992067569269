// SPDX-License-Identifier: GPL-3.0-or-later
// The tone and dithering stages of the import: gray cells to the dots to set. Error diffusion
// uses one kernel table per method, ordered dithering one threshold matrix; both work on the
// tone-adjusted gray level, 0 black to 255 white.
#pragma once

#include <cstdint>
#include <vector>

#include "picture/direct_binary_search.h"
#include "picture/error_diffusion.h"
#include "picture/import_settings.h"
#include "picture/picture_reduction.h"

struct DotMask {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> dots;  // 1 where a dot is set, row by row

  bool At(int x, int y) const {
    return dots[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] != 0;
  }
};

// The gray level of each cell after brightness, contrast, gamma and invert, which change the
// picture's own colours only: transparent parts stay white.
std::vector<float> ToneLevels(const GrayPicture& picture, const ImportSettings& settings);

// A threshold from the histogram of `levels` (Otsu's method): levels below it are dots.
int AutoThreshold(const std::vector<float>& levels);

// The dots for `levels` (width x height) with `threshold` and `method`. kBest runs direct
// binary search, which `control` can stop and follow.
DotMask DitherLevels(const std::vector<float>& levels, int width, int height, double threshold,
                     DitherMethod method, bool serpentine, const DbsControl& control = {});

// The side of an ordered-dithering method's matrix (2, 4 or 8); 0 for the others.
int BayerSide(DitherMethod method);
// The gray level below which a cell of matrix rank `rank` (of `cells`) is a dot.
double OrderedThreshold(int rank, int cells, int threshold);

// The ordered-dithering matrix of side 2, 4 or 8: values 0 to side² - 1, row by row.
std::vector<int> BayerMatrix(int side);

// The threshold the settings stand for on `levels`: the automatic one or the chosen one.
int EffectiveThreshold(const std::vector<float>& levels, const ImportSettings& settings);

// The levels the threshold and the dithering work on: tone, then sharpening.
std::vector<float> DitherInputLevels(const GrayPicture& picture, const ImportSettings& settings);

// Whether `settings` dither in linear light (a plain threshold gives the same dots on either
// scale), and `threshold` (an sRGB level) on that scale for their method.
bool DithersInLinearLight(const ImportSettings& settings);
double LinearThreshold(int threshold, DitherMethod method);

// The dots of those levels at `threshold` (an sRGB level) by the settings' method, dithered in
// linear light when the settings ask for it.
DotMask DotsAtThreshold(const std::vector<float>& levels, int width, int height, int threshold,
                        const ImportSettings& settings, const DbsControl& control = {});

// The whole chain: tone, sharpening, threshold, dithering.
DotMask ComputeDots(const GrayPicture& picture, const ImportSettings& settings,
                    const DbsControl& control = {});
