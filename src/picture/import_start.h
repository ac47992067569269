// SPDX-License-Identifier: GPL-3.0-or-later
// The settings a fitted picture starts with, chosen by what it shows: a picture of few gray
// levels (a logo, text, line art) reads best thresholded, a photo dithered in linear light.
#pragma once

#include "picture/import_settings.h"
#include "picture/picture_reduction.h"

// Whether most cells of `picture` (3 in 4) fall into three bands of 16 gray levels, as they
// do for drawings of a few flat colours even after shrinking.
bool FewGrayLevels(const GrayPicture& picture);

// `settings` with tone and dithering proposed for `picture`: the automatic threshold and
// keep-lines for few gray levels, Floyd-Steinberg in linear light otherwise. Size,
// orientation, brightness, contrast, gamma and invert stay as given.
ImportSettings ContentStart(const GrayPicture& picture, ImportSettings settings);
