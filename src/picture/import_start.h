// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a fitted picture starts with, chosen by what it shows: a picture of few gray
// levels (a logo, text, line art) reads best thresholded, a photo dithered in linear light.
#pragma once

#include <functional>

#include "picture/import_settings.h"
#include "picture/picture_reduction.h"

// Whether most cells of `picture` (3 in 4) fall into three bands of 16 gray levels, as they
// do for drawings of a few flat colours even after shrinking.
bool FewGrayLevels(const GrayPicture& picture);

// The same picture reduced for other settings (linear light, keep-lines change the average);
// an empty picture when it cannot be had.
using Reduction = std::function<GrayPicture(const ImportSettings&)>;

// `settings` with tone and dithering proposed for `picture` (reduced with `settings`), each
// weighed against threshold 128 without dithering by ScoreDots on the picture's cells, every
// candidate dithered from the reduction it will get (from `reduce`; without it, from
// `picture`) and judged against the picture's plain average, its light against the average
// in linear light. Few gray levels: keep-lines, and the automatic threshold where it scores
// no worse than 128. Otherwise Floyd-Steinberg in linear light, its gamma raised by the first
// of a few steps that makes it score at least 1 dB and 0.02 SSIM above, on sRGB levels and
// in linear light alike; where none does, the plain threshold. Size, orientation,
// brightness, contrast and invert stay as given.
ImportSettings ContentStart(const GrayPicture& picture, ImportSettings settings,
                            const Reduction& reduce = {});
