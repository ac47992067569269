// SPDX-License-Identifier: GPL-3.0-or-later
// The slow method ("best") in the block modes: direct binary search judged on what the
// calculator shows, from the typeable Floyd-Steinberg start with every byte the picture
// reaches moving only between the allowed values that keep the dots already drawn, or
// without typeable-only from the plain Floyd-Steinberg start, toggling and swapping dots.
#pragma once

#include <vector>

#include "files/typeable_dither.h"
#include "picture/direct_binary_search.h"

// `start` (from DitherTypeable) improved for `levels` (0 black to 255 white); cells the layout
// does not reach keep their dots. With `any_value` every byte may take any value that keeps
// its existing dots (the search still scores an empty byte as the fill character's dots).
DotMask SearchTypeable(const std::vector<float>& levels, DotMask start,
                       const TypeableLayout& layout, const DbsControl& control = {},
                       bool any_value = false);
