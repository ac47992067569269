// SPDX-License-Identifier: GPL-3.0-or-later
// Filters between the reduction and the dithering: an unsharp mask, and the change of the
// gray levels to linear light, in which the dots' blurred brightness is the picture's.
#pragma once

#include <vector>

// `levels` (width x height, 0 to 255) sharpened by `percent` (0 to 200) with an unsharp mask
// of sigma 0.8 cells: each level moves away from its blurred neighbourhood, clamped to 0..255.
// A flat area, and a white cell next to darker ones, stay as they are.
std::vector<float> Sharpened(const std::vector<float>& levels, int width, int height, int percent);

// An sRGB level (0 to 255) as linear light on the same scale, and back.
float LinearFromSrgb(float level);
float SrgbFromLinear(float linear);
// LinearFromSrgb of every level, in one loop over the curve's table.
std::vector<float> LinearLevels(const std::vector<float>& levels);
