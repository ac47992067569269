// SPDX-License-Identifier: GPL-3.0-or-later
// The 372-byte display-memory image and the two ways of addressing its dots:
// a dot's own position on the screen, and its position in the 32 x 25 frame.
#pragma once

#include <array>
#include <cstdint>

constexpr int kMemorySize = 372;
constexpr int kDotsX = 96;
constexpr int kDotsY = 31;
constexpr int kBytesPerRow = 12;
constexpr int kInputBlockFirst = 128;  // bytes 128 to 227 are typed as characters
constexpr int kInputBlockLast = 227;
constexpr int kInputBlockSize = 100;
constexpr int kCtrlByte = 180;  // control characters at 180, 181 (and 182)

using MemoryImage = std::array<uint8_t, kMemorySize>;

// Bit index 0 to 2975 of dot (X, Y), X 1..96, Y 1..31.
constexpr int DotBit(int X, int Y) { return kDotsX * (Y - 1) + (X - 1); }

constexpr bool OnScreen(int X, int Y) { return X >= 1 && X <= kDotsX && Y >= 1 && Y <= kDotsY; }

// Memory bit behind frame dot (X, Y) (X 65..96, Y 7..31).
constexpr int FrameBit(int X, int Y) { return ((DotBit(X, Y) - 224) % 800) + 1024; }

// Maps an InputBlock dot at its own position to its frame position; false (and X, Y
// unchanged) when the dot lies outside the block.
constexpr bool BlockDotToFrame(int& X, int& Y) {
  const int n = kDotsX * (Y - 1) + X;
  if (n < 1025 || n > 1824) return false;
  if (Y <= 19 && X >= 65) {
    // rows 11 to 19 of dots 65..96 stay where they are
  } else if (X >= 33) {
    X += 32;
    Y += 8;
  } else if (Y <= 15) {
    X += 64;
    Y += 16;
  } else {
    X += 64;
    Y -= 9;
  }
  return true;
}

// One past the last refused control bit: 1464 with three control characters, 1456 with two.
constexpr int CtrlBitsEnd(bool use_third) { return (kCtrlByte + (use_third ? 3 : 2)) * 8; }

inline bool GetBit(const MemoryImage& m, int bit) { return (m[bit >> 3] >> (7 - (bit & 7))) & 1; }
inline void SetBit(MemoryImage& m, int bit) {
  m[bit >> 3] = static_cast<uint8_t>(m[bit >> 3] | (0x80 >> (bit & 7)));
}
inline void ClearBit(MemoryImage& m, int bit) {
  m[bit >> 3] = static_cast<uint8_t>(m[bit >> 3] & ~(0x80 >> (bit & 7)));
}
