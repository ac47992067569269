// SPDX-License-Identifier: GPL-3.0-or-later
// Direct binary search: starting from a dithered result, toggles dots and swaps neighbouring
// dots while that lowers the error between the result and the picture as the eye sees
// them, blurred by the eye model exp(-r²/2·1.6²) + exp(-r²/2·0.6²) on a 15 x 15 kernel. It can
// score what the calculator shows (an empty byte shows the fill character's dots) and keep
// every byte to allowed values.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

struct DbsProblem {
  int width = 0;
  int height = 0;
  // Per cell, row by row: the wanted brightness, 0 black to 1 white.
  std::vector<float> target;
  // Per cell: whether the search may change it, and whether its error counts. Cells neither
  // free nor scored keep their dot and only decide whether their byte is empty.
  std::vector<uint8_t> free;
  std::vector<uint8_t> scored;

  // Bytes: with `byte_phase` 0 to 7, cells form bytes of 8 along a row, the cell x = 0 being
  // dot `byte_phase` (0 leftmost, value 128) of its byte. -1: no bytes, a dot is just a dot.
  int byte_phase = -1;
  // The value whose dots an empty byte shows (0: it shows none).
  uint8_t fill = 0;
  // When set, every byte that holds a free cell ends with one of these values.
  const std::array<bool, 256>* allowed = nullptr;
};

struct DbsControl {
  const std::atomic<bool>* stop = nullptr;  // checked between passes and rows
  std::function<void(int pass)> progress;   // after each pass
};

// The blurred squared error of `dots` (1 = dot) against the problem's target.
double DbsError(const DbsProblem& problem, const std::vector<uint8_t>& dots);

// Improves `dots` in place until no toggle or swap (no change of a byte to another allowed
// value, with `allowed`) lowers the error, or until stopped. Returns the passes made.
int DirectBinarySearch(const DbsProblem& problem, std::vector<uint8_t>& dots,
                       const DbsControl& control = {});
