// SPDX-License-Identifier: GPL-3.0-or-later
// The threshold map of the blue-noise dither: 64 x 64 ranks from a void-and-cluster search
// (tools/make_blue_noise.py), which tiles the plane without a visible seam or period.
#pragma once

#include <array>
#include <cstdint>

constexpr int kBlueNoiseSide = 64;

// Ranks 0 to 4095, each once, row by row: a level below (rank + 0.5) / 4096 of white is a dot.
const std::array<uint16_t, kBlueNoiseSide * kBlueNoiseSide>& BlueNoiseRanks();
