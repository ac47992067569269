// SPDX-License-Identifier: GPL-3.0-or-later
// The blue-noise map, compiled in from the generated table.
#include "picture/blue_noise.h"

const std::array<uint16_t, kBlueNoiseSide * kBlueNoiseSide>& BlueNoiseRanks() {
  static const std::array<uint16_t, kBlueNoiseSide* kBlueNoiseSide> kRanks = {
#include "picture/blue_noise_map.inc"
  };
  return kRanks;
}
