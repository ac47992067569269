// SPDX-License-Identifier: GPL-3.0-or-later
// Riemersma dithering: error diffusion along a Hilbert curve, which visits every cell once
// and stays local, so the error has no row direction to streak along.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// The cells of a width x height grid (index y * width + x) in the order of the Hilbert curve
// over the smallest power-of-two square that holds the grid, cells outside it left out.
std::vector<int> HilbertOrder(int width, int height);

// The dots (1 = dot) for `levels` (0 black to 255 white): along the curve a cell is a dot
// when its level plus the last 16 errors (weighted from 1 for the newest down to 1/16 for the
// oldest, scaled to sum to 1) is below `threshold`; its own error joins them.
std::vector<uint8_t> RiemersmaDots(const std::vector<float>& levels, int width, int height,
                                   double threshold);

// Cells that take their dots together, up to 8 to a group.
struct RiemersmaGroups {
  // For each cell (row by row): 8 times its group plus its place in the group (0 to 7), or
  // -1 for a cell on its own.
  std::vector<int> place;
  int count = 0;  // the number of groups
};
// Called when the curve reaches the last cell of `group`, with the level plus the errors
// carried to each of the group's cells by place (0 where it has none) and `own`, the error
// the last cell passes on by the rule above: sets the group's dots and returns the change of
// the error passed on (255 for each dot taken away, -255 for each dot added, less any error
// it drops).
using RiemersmaDecide = std::function<float(int group, const std::array<float, 8>& values,
                                            float own, std::vector<uint8_t>& dots)>;
// The same with the cells of `groups` decided by `decide`: the other cells of a group pass
// no error on, so each group is chosen from the errors of the cells around it.
std::vector<uint8_t> RiemersmaDots(const std::vector<float>& levels, int width, int height,
                                   double threshold, const RiemersmaGroups& groups,
                                   const RiemersmaDecide& decide);
