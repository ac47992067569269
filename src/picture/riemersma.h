// SPDX-License-Identifier: GPL-3.0-or-later
// Riemersma dithering: error diffusion along a Hilbert curve, which visits every cell once
// and stays local, so the error has no row direction to streak along.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The cells of a width x height grid (index y * width + x) in the order of the Hilbert curve
// over the smallest power-of-two square that holds the grid, cells outside it left out.
std::vector<int> HilbertOrder(int width, int height);

// The dots (1 = dot) for `levels` (0 black to 255 white): along the curve a cell is a dot
// when its level plus the last 16 errors (weighted from 1 for the newest down to 1/16 for the
// oldest, scaled to sum to 1) is below `threshold`; its own error joins them.
// `decide`, when given, is called at every cell after its dot is set, with the cell's level
// plus the errors carried to it: it may change the dots of this and earlier cells and returns
// the change of their errors (255 for each dot taken away, -255 for each dot added, less any
// error it drops), passed on with the cell's own.
using RiemersmaDecide = std::function<float(int cell, float value, std::vector<uint8_t>& dots)>;
std::vector<uint8_t> RiemersmaDots(const std::vector<float>& levels, int width, int height,
                                   double threshold, const RiemersmaDecide& decide = {});
