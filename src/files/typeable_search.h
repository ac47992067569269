// SPDX-License-Identifier: GPL-3.0-or-later
// The slow method ("best") with typeable-only: direct binary search from the typeable
// Floyd-Steinberg start in which every byte the picture reaches moves only between the
// allowed values that keep the dots already drawn, judged on what the calculator shows.
#pragma once

#include <vector>

#include "files/typeable_dither.h"
#include "picture/direct_binary_search.h"

// `start` (from DitherTypeable) improved for `levels` (0 black to 255 white); cells the layout
// does not reach keep their dots.
DotMask SearchTypeable(const std::vector<float>& levels, DotMask start,
                       const TypeableLayout& layout, const DbsControl& control = {});
