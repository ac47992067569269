// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a fitted picture starts with, chosen by what it shows: a picture of few gray
// levels (a logo, text, line art) reads best thresholded, a photo dithered in linear light.
#pragma once

#include "picture/import_settings.h"
#include "picture/picture_reduction.h"

// Whether most cells of `picture` (3 in 4) fall into three bands of 16 gray levels, as they
// do for drawings of a few flat colours even after shrinking.
bool FewGrayLevels(const GrayPicture& picture);

// `settings` with tone and dithering proposed for `picture`, each weighed against threshold
// 128 without dithering by ScoreDots on the picture's cells. Few gray levels: keep-lines, and
// the automatic threshold where it scores no worse than 128. Otherwise Floyd-Steinberg in
// linear light, its gamma raised by the first of a few steps that makes it score at least
// 1 dB and 0.02 SSIM above, on sRGB levels and in linear light alike; where none does, the
// plain threshold. Size, orientation, brightness, contrast and invert stay as given.
ImportSettings ContentStart(const GrayPicture& picture, ImportSettings settings);
