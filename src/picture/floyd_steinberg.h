// SPDX-License-Identifier: GPL-3.0-or-later
// Floyd-Steinberg error diffusion on its own loop: the next row's three shares of each error
// are carried in registers and stored once, and two rows of work space are reused between
// calls. The dots are those of the generic kernel loop with the same kernel, bit for bit.
#pragma once

#include <cstdint>
#include <vector>

// Sets dots[y * width + x] to 1 where a dot is set, 0 elsewhere, for `levels` (width x height,
// row by row) at `threshold`; with `serpentine` the odd rows run right to left. `rows` is
// work space, grown as needed and kept by the caller.
void FloydSteinbergDots(const float* levels, int width, int height, float threshold,
                        bool serpentine, std::vector<float>& rows, uint8_t* dots);
