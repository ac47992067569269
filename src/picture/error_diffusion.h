// SPDX-License-Identifier: GPL-3.0-or-later
// Error diffusion with the kernels fixed at compile time: Floyd-Steinberg, Atkinson, Jarvis,
// Stucki and Sierra.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/import_settings.h"

// One tap of an error-diffusion kernel: the part of a cell's error that goes dx cells on
// (against the direction of a backwards row) and dy rows down.
struct DiffusionTap {
  int dx;
  int dy;
  float part;
};
// The taps of an error-diffusion method, row by row and left to right; none for the others.
std::vector<DiffusionTap> DiffusionTaps(DitherMethod method);

// The work rows of a diffusion: `levels` (width x height) with kDiffusionMargin cells of
// margin on each side and as many rows below, so that the taps need no bounds checks; what
// lands in the margin is dropped. Row y starts at y * DiffusionStride(width) + the margin.
constexpr int kDiffusionMargin = 2;
constexpr int DiffusionStride(int width) { return width + 2 * kDiffusionMargin; }
std::vector<float> DiffusionWorkRows(const std::vector<float>& levels, int width, int height);

// Sets `dots` (width x height, 1 for a dot) from `levels` by `method`'s error diffusion,
// rows going backwards every other row when `serpentine`. False, touching nothing, when the
// method is no error diffusion.
bool DiffuseError(const std::vector<float>& levels, int width, int height, float threshold,
                  DitherMethod method, bool serpentine, std::vector<uint8_t>& dots);

// Adds the shares `spread` of eight cells side by side in a row (leftmost first) to the cells
// around them by `method`'s taps, leaving the eight alone: their own values are chosen
// together. `cell` is the leftmost, `stride` floats on is the next row, and the two cells
// on each side and the two rows below must exist. Rows going backwards mirror the taps.
// Each cell takes its shares leftmost source first, as a loop over the eight would add them.
// False, touching nothing, when the method is no error diffusion.
bool SpreadAroundEight(DitherMethod method, bool backwards, float* cell, std::ptrdiff_t stride,
                       const std::array<float, 8>& spread);

// Adds `error` times each part of `method`'s kernel to the cell its tap reaches from `cell`
// (`stride` floats to the next row; taps mirrored on a row going backwards). False, touching
// nothing, when the method is no error diffusion.
bool SpreadFromCell(DitherMethod method, bool backwards, float* cell, std::ptrdiff_t stride,
                    float error);
