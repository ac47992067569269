// SPDX-License-Identifier: GPL-3.0-or-later
// The writable area of each mode as dots and as a bounding rectangle.
#include "screen/mode_area.h"

// Decides dot by dot where a mode allows writing, and offers the same rule as a lookup table and
// as a bounding rectangle. WritableDots is computed from DotWritableInMode, but the numbers in
// WritableBounds are separate and must be changed along with it.
bool DotWritableInMode(DrawingMode mode, int X, int Y) {
  if (!OnScreen(X, Y)) return false;
  switch (mode) {
    case kFrameMode:
      return InFrame(X, Y);
    case kSingleLoopMode: {
      const int n = kDotsX * (Y - 1) + X;
      return n >= 1025 && n <= 1824;
    }
    case kFreeMode:
      return true;
    default:
      return false;
  }
}

const std::array<bool, kDotsX * kDotsY>& WritableDots(DrawingMode mode) {
  using Table = std::array<bool, kDotsX * kDotsY>;
  // Built once, on the first call; index 3 has no case of its own and stays all false.
  static const std::array<Table, 5> tables = [] {
    std::array<Table, 5> t{};
    for (int m = 0; m < 5; ++m) {
      for (int Y = 1; Y <= kDotsY; ++Y) {
        for (int X = 1; X <= kDotsX; ++X) {
          t[static_cast<size_t>(m)][static_cast<size_t>(DotBit(X, Y))] =
              DotWritableInMode(static_cast<DrawingMode>(m), X, Y);
        }
      }
    }
    return t;
  }();
  return tables[static_cast<size_t>(mode) % 5];
}

QRect WritableBounds(DrawingMode mode) {
  switch (mode) {
    case kFrameMode:
      return QRect(QPoint(65, 7), QPoint(96, 31));
    case kSingleLoopMode:
      // Larger than the area itself: dots 1 to 64 of row 11 are inside but not writable.
      return QRect(QPoint(1, 11), QPoint(96, 19));
    case kFreeMode:
      return QRect(QPoint(1, 1), QPoint(96, 31));
    default:
      return QRect();
  }
}
