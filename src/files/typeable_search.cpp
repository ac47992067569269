// SPDX-License-Identifier: GPL-3.0-or-later
// The typeable search: the result laid out in whole bytes for the search, and back.
#include "files/typeable_search.h"

DotMask SearchTypeable(const std::vector<float>& levels, DotMask start,
                       const TypeableLayout& layout, const DbsControl& control, bool any_value) {
  const int w = start.width;
  const int h = start.height;
  if (layout.Bytes().empty() || w <= 0 || h <= 0) return start;
  // The column, within its byte, of the result's first column.
  int phase = 0;
  for (const ReachedByte& byte : layout.Bytes()) {
    for (int d = 0; d < 8; ++d) {
      const int c = byte.cell[static_cast<size_t>(d)];
      if (c >= 0) phase = ((d - c % w) % 8 + 8) % 8;
    }
  }
  // The grid padded to whole bytes: padding and unreached cells keep their dots unscored.
  const int gw = (phase + w + 7) / 8 * 8;
  DbsProblem problem;
  problem.width = gw;
  problem.height = h;
  problem.byte_phase = 0;
  problem.fill = layout.Allowed().fill();
  std::array<bool, 256> allowed{};
  for (int v = 0; v < 256; ++v) allowed[static_cast<size_t>(v)] = layout.Allowed().Allows(v);
  if (!any_value) problem.allowed = &allowed;
  const size_t n = static_cast<size_t>(gw) * static_cast<size_t>(h);
  problem.target.assign(n, 1.0f);
  problem.free.assign(n, 0);
  problem.scored.assign(n, 0);
  std::vector<uint8_t> dots(n, 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t c = static_cast<size_t>(y * w + x);
      dots[static_cast<size_t>(y * gw + x + phase)] = start.dots[c];
    }
  }
  for (const ReachedByte& byte : layout.Bytes()) {
    for (int d = 0; d < 8; ++d) {
      const int c = byte.cell[static_cast<size_t>(d)];
      if (c < 0) continue;
      const size_t g = static_cast<size_t>((c / w) * gw + c % w + phase);
      problem.scored[g] = 1;
      problem.target[g] = levels[static_cast<size_t>(c)] / 255.0f;
      // The dots already drawn stay.
      problem.free[g] = (byte.existing & (0x80 >> d)) ? 0 : 1;
    }
    // Dots of the byte beside the result: as they are in memory.
    for (int d = 0; d < 8; ++d) {
      if (byte.cell[static_cast<size_t>(d)] >= 0 || !(byte.existing & (0x80 >> d))) continue;
      for (int k = 0; k < 8; ++k) {
        const int c = byte.cell[static_cast<size_t>(k)];
        if (c < 0) continue;
        const int gx = c % w + phase - k + d;
        if (gx >= 0 && gx < gw) dots[static_cast<size_t>((c / w) * gw + gx)] = 1;
        break;
      }
    }
  }
  DirectBinarySearch(problem, dots, control);
  for (const ReachedByte& byte : layout.Bytes()) {
    for (int d = 0; d < 8; ++d) {
      const int c = byte.cell[static_cast<size_t>(d)];
      if (c < 0) continue;
      start.dots[static_cast<size_t>(c)] = dots[static_cast<size_t>((c / w) * gw + c % w + phase)];
    }
  }
  return start;
}
