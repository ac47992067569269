// SPDX-License-Identifier: GPL-3.0-or-later
// Error diffusion in the block modes that weighs what the calculator shows: a byte of the
// block left empty shows the fill character's dots, and those dots are part of the error.
#pragma once

#include <vector>

#include "files/typeable_dither.h"
#include "picture/picture_dots.h"

// The dots `method`'s error diffusion gives for `levels` (0 black to 255 white, width x
// height) at `threshold`, dot by dot as DitherLevels decides them, except where the last cell
// of a byte that `layout` reaches would leave the byte empty: the byte then shows the fill
// character's dots, so the choice is between those and one dot of its own, whichever leaves
// the smaller error of light, and the error of what is shown goes on to the cells not yet
// decided. The one dot goes on the byte's cell of the darkest working level whose one dot can
// be typed and whose error can still reach an undecided cell, between equal cells where the
// blue-noise map ranks first, so that white bytes do not line their dots up. White cells in the
// block pass no light on (the dot of a white byte would otherwise carry its error on through the
// white). Cells the layout does not reach are dithered as without it.
DotMask DiffuseAsShown(const std::vector<float>& levels, int width, int height, double threshold,
                       DitherMethod method, bool serpentine, const TypeableLayout& layout);
