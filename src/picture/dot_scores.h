// SPDX-License-Identifier: GPL-3.0-or-later
// How close dots come to a gray picture as the eye sees them: both blurred with a Gaussian of
// sigma 1 cell, compared on sRGB levels and in linear light, and by structural similarity.
#pragma once

#include <cstdint>
#include <vector>

struct DotScores {
  double mse_srgb = 0;    // per cell, levels 0 to 255
  double mse_linear = 0;  // per cell, light 0 to 1
  double ssim = 1;        // mean SSIM of the blurred sRGB images (window sigma 1.5)
};

// The scores of `dots` (1 = dot, width x height) against `levels` (0 black to 255 white). The
// error is zero around the picture, and the blurred error that spills past its edge counts.
DotScores ScoreDots(const std::vector<uint8_t>& dots, const std::vector<float>& levels, int width,
                    int height);
// The same with the wanted light taken from `linear_levels`, the sRGB levels of the picture
// averaged in linear light, while sRGB levels and similarity are judged against `levels`.
DotScores ScoreDots(const std::vector<uint8_t>& dots, const std::vector<float>& levels,
                    const std::vector<float>& linear_levels, int width, int height);
