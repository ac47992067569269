// SPDX-License-Identifier: GPL-3.0-or-later
// The lettering text: 4 rows of 16 character codes; 0 is an empty cell.
#pragma once

#include <array>
#include <cstdint>

constexpr int kTextCols = 16;
constexpr int kTextRows = 4;

struct TextPage {
  std::array<std::array<uint8_t, kTextCols>, kTextRows> cells{};

  uint8_t& At(int col, int row) { return cells[row][col]; }
  uint8_t At(int col, int row) const { return cells[row][col]; }
  void Clear() { cells = {}; }
  bool operator==(const TextPage& other) const { return cells == other.cells; }
};
