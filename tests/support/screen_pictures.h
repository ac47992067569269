// SPDX-License-Identifier: GPL-3.0-or-later
// Screen memories for the read-back tests, built in code: a busy picture (a solid block, a
// checkerboard, scattered dots, blank rows and columns) and its negative, mostly ink.
#pragma once

#include <cstdint>

#include "screen/screen_memory.h"

namespace screen_pictures {

inline MemoryImage Busy() {
  MemoryImage m{};
  uint32_t state = 12345;
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      bool ink = false;
      if (X <= 20) {
        ink = Y >= 3 && Y <= 28 && X >= 2;  // a solid block
      } else if (X >= 24 && X <= 50) {
        ink = Y >= 2 && Y <= 30 && (X + Y) % 2 == 0;  // one-dot checkerboard
      } else if (X >= 54) {
        state = state * 1103515245u + 12345u;
        ink = Y != 16 && ((state >> 16) % 100) < 40;  // scattered, one blank row
      }
      if (ink) SetBit(m, DotBit(X, Y));
    }
  }
  // The corner dots, which place the grid's edges.
  SetBit(m, DotBit(1, 1));
  SetBit(m, DotBit(96, 31));
  return m;
}

inline MemoryImage Negative(const MemoryImage& m) {
  MemoryImage out{};
  for (int i = 0; i < kMemorySize; ++i) out[i] = static_cast<uint8_t>(~m[i]);
  return out;
}

inline int DotsDiffering(const MemoryImage& a, const MemoryImage& b) {
  int n = 0;
  for (int i = 0; i < kMemorySize; ++i) n += __builtin_popcount(a[i] ^ b[i]);
  return n;
}

}  // namespace screen_pictures
