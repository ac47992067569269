// SPDX-License-Identifier: GPL-3.0-or-later
// Error diffusion that counts the fill character's dots in the bytes it leaves empty.
#include "files/shown_diffusion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "picture/blue_noise.h"
#include "picture/error_diffusion.h"

namespace {

// The cell of `byte` (the last one decided is `last`, on a row running `step`) for the one
// dot it shows: where the working level `seen` is darkest, among the cells whose one dot
// can be typed and whose error can still reach a cell to decide (on the last row only the
// last cell's can); between equal levels (white) where the blue-noise map ranks first, so
// that white bytes do not line their dots up. -1 when no cell can take it.
int DotCell(const ReachedByte& byte, const std::array<float, 8>& seen, int last,
            const AllowedBytes& allowed, const std::vector<DiffusionTap>& taps, int step, int width,
            int height) {
  const int y = last / width;
  const auto reaches = [&](int c) {
    if (c == last) return true;
    for (const DiffusionTap& tap : taps) {
      const int to = c % width + step * tap.dx;
      if (to < 0 || to >= width) continue;
      if (tap.dy > 0 ? y + tap.dy < height : (to - last % width) * step > 0) return true;
    }
    return false;
  };
  const auto rank = [&](int c) {
    return BlueNoiseRanks()[static_cast<size_t>((c / width) % kBlueNoiseSide * kBlueNoiseSide +
                                                (c % width) % kBlueNoiseSide)];
  };
  // Only a dot the calculator can type: an empty byte is typed as the fill character.
  const auto typeable = [&](size_t d) { return allowed.Allows(static_cast<uint8_t>(0x80 >> d)); };
  int best = -1;
  float best_level = 0;
  for (size_t d = 0; d < 8; ++d) {
    if (byte.cell[d] == last && typeable(d)) {
      best = last;
      best_level = seen[d];
    }
  }
  for (size_t d = 0; d < 8; ++d) {
    const int c = byte.cell[d];
    if (c < 0 || c == last || !typeable(d) || !reaches(c)) continue;
    if (best < 0 || seen[d] < best_level || (seen[d] == best_level && rank(c) < rank(best))) {
      best = c;
      best_level = seen[d];
    }
  }
  return best;
}

}  // namespace

DotMask DiffuseAsShown(const std::vector<float>& levels, int width, int height, double threshold,
                       DitherMethod method, bool serpentine, const TypeableLayout& layout) {
  const std::vector<DiffusionTap> taps = DiffusionTaps(method);
  DotMask mask;
  mask.width = width;
  mask.height = height;
  mask.dots.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // Work rows with margins, as DitherLevels keeps them: what lands there is dropped.
  constexpr int kMargin = kDiffusionMargin;
  const int stride = DiffusionStride(width);
  std::vector<float> work = DiffusionWorkRows(levels, width, height);
  float total_part = 0;
  for (const DiffusionTap& tap : taps) total_part += tap.part;
  const std::vector<ReachedByte>& bytes = layout.Bytes();
  const uint8_t fill = layout.Allowed().fill();
  // Per reached byte: its covered cells still to decide (counted while it is empty), and
  // whether it holds a dot.
  std::vector<int> left(bytes.size(), 0);
  std::vector<uint8_t> inked(bytes.size(), 0);
  // Which dot of its byte each reached cell is.
  std::vector<uint8_t> dot_of_cell(mask.dots.size(), 0);
  for (size_t b = 0; b < bytes.size(); ++b) {
    for (size_t d = 0; d < 8; ++d) {
      const int c = bytes[b].cell[d];
      if (c < 0) continue;
      ++left[b];
      dot_of_cell[static_cast<size_t>(c)] = static_cast<uint8_t>(d);
    }
    inked[b] = bytes[b].existing != 0 ? 1 : 0;
  }
  // Away from the picture's edges every tap lands in the picture, and only the taps along
  // the row (the first ones) can land in the cell's own byte: the part going outside the
  // byte for each set of those that do, summed in the order of the taps.
  size_t row_taps = 0;
  while (row_taps < taps.size() && taps[row_taps].dy == 0) ++row_taps;
  const bool by_table = row_taps <= 2;
  int reach_x = 0, reach_y = 0;
  for (const DiffusionTap& tap : taps) {
    reach_x = std::max(reach_x, std::abs(tap.dx));
    reach_y = std::max(reach_y, tap.dy);
  }
  std::array<float, 4> outside_of{};
  for (unsigned inside = 0; inside < 4; ++inside) {
    for (size_t i = 0; i < taps.size(); ++i) {
      if (i >= row_taps || !((inside >> i) & 1)) outside_of[inside] += taps[i].part;
    }
  }
  // The level each covered cell of a byte was decided at, leftmost first.
  std::vector<std::array<float, 8>> seen(bytes.size());
  // The error each byte's cells have passed on to cells outside it so far: what the byte's
  // light still owes.
  std::vector<float> passed(bytes.size(), 0.0f);
  const float t = static_cast<float>(threshold);

  for (int y = 0; y < height; ++y) {
    const bool back = serpentine && (y % 2 == 1);
    const int step = back ? -1 : 1;
    float* row = work.data() + static_cast<size_t>(y) * static_cast<size_t>(stride) + kMargin;
    // Spreads `error` from cell x of this row over the taps that land on cells still to be
    // decided (the cells of this row up to `last` are decided).
    const auto spread_from = [&](int x, int last, float error) {
      float kept = total_part;
      for (const DiffusionTap& tap : taps) {
        const int to = x + step * tap.dx;
        if (tap.dy == 0 && to >= 0 && to < width && (to - last) * step <= 0) kept -= tap.part;
      }
      if (kept <= 0) return;
      const float scaled = error * total_part / kept;
      for (const DiffusionTap& tap : taps) {
        const int to = x + step * tap.dx;
        if (tap.dy == 0 && (to - last) * step <= 0) continue;
        row[to + tap.dy * stride] += scaled * tap.part;
      }
    };
    for (int k = 0; k < width; ++k) {
      const int x = back ? width - 1 - k : k;
      const int cell = y * width + x;
      const int b = layout.ByteOfCell(cell);
      // A white cell of the picture in the block passes no light on: the dot a white byte
      // must show would otherwise pile its error onto what follows the white. A transparent
      // cell is not the picture's: it takes no dot either.
      const bool left_out = layout.LeftOut(cell);
      const float v = left_out || (b >= 0 && levels[static_cast<size_t>(cell)] >= 255.0f)
                          ? std::min(row[x], 255.0f)
                          : row[x];
      bool dot = v < t && !left_out;
      float error = dot ? v : v - 255.0f;
      // A byte that holds a dot shows it: only the cells of bytes still empty need more.
      if (b >= 0 && !inked[static_cast<size_t>(b)]) {
        const size_t bi = static_cast<size_t>(b);
        const ReachedByte& byte = bytes[bi];
        const bool last = --left[bi] == 0;
        seen[bi][dot_of_cell[static_cast<size_t>(cell)]] = v;
        // The part of this cell's error that goes to cells of the picture outside the byte:
        // error that leaves the picture is dropped, and owed to no one.
        float outside = 0;
        if (by_table && x >= reach_x && x < width - reach_x && y + reach_y < height) {
          unsigned inside = 0;
          for (size_t i = 0; i < row_taps; ++i) {
            if (layout.ByteOfCell(cell + step * taps[i].dx) == b) inside |= 1u << i;
          }
          outside = outside_of[inside];
        } else {
          for (const DiffusionTap& tap : taps) {
            const int to = x + step * tap.dx;
            if (to < 0 || to >= width || y + tap.dy >= height) continue;
            if (tap.dy != 0 || layout.ByteOfCell(y * width + to) != b) outside += tap.part;
          }
        }
        if (last && !dot) {
          // Left white, the byte shows the fill character's dots on its covered cells; with
          // one dot of its own it shows that dot alone. The nearer in light wins (this cell's
          // error counted whole, as the diffusion weighs it), ties to the empty byte.
          int shown = 0;
          for (size_t d = 0; d < 8; ++d) {
            if (byte.cell[d] >= 0 && (fill >> (7 - d)) & 1) ++shown;
          }
          const float with_dot = passed[bi] + v * total_part;
          const float empty = with_dot + 255.0f * static_cast<float>(shown - 1) * total_part;
          const int dot_cell =
              shown > 1 && std::fabs(with_dot) < std::fabs(empty)
                  ? DotCell(byte, seen[bi], cell, layout.Allowed(), taps, step, width, height)
                  : -1;
          if (dot_cell >= 0) {
            if (dot_cell == cell) {
              dot = true;
              error = v;
            } else {
              mask.dots[static_cast<size_t>(cell)] = 0;
              spread_from(x, x, v - 255.0f);
              mask.dots[static_cast<size_t>(dot_cell)] = 1;
              spread_from(dot_cell - y * width, x, 255.0f);
              continue;
            }
          } else if (shown > 0) {
            // Empty: the error of this cell as white, then the fill's dots, each from its cell.
            mask.dots[static_cast<size_t>(cell)] = 0;
            spread_from(x, x, v - 255.0f);
            for (size_t d = 0; d < 8; ++d) {
              const int c = byte.cell[d];
              if (c >= 0 && (fill >> (7 - d)) & 1) spread_from(c - y * width, x, 255.0f);
            }
            continue;
          }
        }
        if (dot) inked[bi] = 1;
        passed[bi] += error * outside;
      }
      mask.dots[static_cast<size_t>(cell)] = dot ? 1 : 0;
      if (error == 0.0f) continue;
      SpreadFromCell(method, back, row + x, stride, error);
    }
  }
  return mask;
}
