// SPDX-License-Identifier: GPL-3.0-or-later
// Placement of the import's dots and the typeability search.
#include "files/picture_placement.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "document/dots.h"
#include "document/writable_area.h"
#include "keys/key_generator.h"
#include "lettering/char_table.h"

namespace {

// A picture pending when the lettering mode was chosen is placed as in free drawing.
DrawingMode PlacementMode(DrawingMode mode) { return mode == kLetteringMode ? kFreeMode : mode; }

// Calls fn(X, Y) for every dot of `mask` at (X, Y) that the placement may set in `mode`.
template <typename Fn>
void ForEachPlacedDot(DrawingMode mode, const DotMask& mask, int X, int Y, Fn fn) {
  mode = PlacementMode(mode);
  const int last_row = mode == kSingleLoopMode ? 19 : kDotsY;
  const auto& writable = WritableDots(mode);
  // The mask's columns that land on the screen.
  const int first = std::max(0, 1 - X);
  // With X = 95 and a 10 wide mask, end is 2, so columns 0 and 1 land on dots 95 and 96; with X =
  // -1, first is 2, which lands on dot 1. A mask wholly beside the screen gives end <= first, and
  // the inner loop does nothing.
  const int end = std::min(mask.width, kDotsX + 1 - X);
  for (int i = 0; i < mask.height; ++i) {
    const int y = Y + i;
    if (y < 1) continue;
    // Rows only grow downwards, so the first one past last_row ends the walk, while rows above the
    // screen are skipped until row 1 is reached.
    if (y > last_row) break;
    const uint8_t* row =
        mask.dots.data() + static_cast<size_t>(i) * static_cast<size_t>(mask.width);
    for (int j = first; j < end; ++j) {
      if (row[j] && writable[static_cast<size_t>(DotBit(X + j, y))]) fn(X + j, y);
    }
  }
}

// Callers ask this only in a block mode, and with the bit from EditBit, the one the dot would be
// stored in.
bool RefusedCtrlBit(const Settings& s, int bit) { return ControlBit(bit, s.UseThirdCtrlChar); }

}  // namespace

// Clips and tests the writable area as ForEachPlacedDot does, but for each cell whether or not it
// is a dot. The two must change together, or the cut test in FewestUntypeable judges cells
// differently from the placement.
std::vector<int> PlacedBits(const Settings& settings, DrawingMode mode, int width, int height,
                            int X, int Y) {
  std::vector<int> bits(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
  mode = PlacementMode(mode);
  const int last_row = mode == kSingleLoopMode ? 19 : kDotsY;
  const auto& writable = WritableDots(mode);
  for (int i = 0; i < height; ++i) {
    const int y = Y + i;
    if (y < 1 || y > last_row) continue;
    for (int j = 0; j < width; ++j) {
      const int x = X + j;
      if (x < 1 || x > kDotsX || !writable[static_cast<size_t>(DotBit(x, y))]) continue;
      // The writable area is looked up by DotBit, but the bit handed back is EditBit's, the one
      // MemoryWithDots sets.
      const int bit = EditBit(mode, x, y);
      if (IsBlockMode(mode) && RefusedCtrlBit(settings, bit)) continue;
      bits[static_cast<size_t>(i) * static_cast<size_t>(width) + static_cast<size_t>(j)] = bit;
    }
  }
  return bits;
}

void PlaceDots(Document& doc, const DotMask& mask, int X, int Y) {
  const DrawingMode mode = PlacementMode(doc.settings.Mode);
  // The resolved mode is passed on because doc.settings.Mode may still be the lettering mode.
  ForEachPlacedDot(mode, mask, X, Y,
                   [&doc, mode](int x, int y) { WriteDotAs(doc, mode, x, y, true); });
}

MemoryImage MemoryWithDots(const MemoryImage& memory, const Settings& settings, DrawingMode mode,
                           const DotMask& mask, int X, int Y) {
  MemoryImage out = memory;
  ForEachPlacedDot(mode, mask, X, Y, [&](int x, int y) {
    const int bit = EditBit(mode, x, y);
    if (IsBlockMode(mode) && RefusedCtrlBit(settings, bit)) return;
    SetBit(out, bit);
  });
  return out;
}

std::vector<QPoint> PlacedDotPositions(const Settings& settings, DrawingMode mode,
                                       const DotMask& mask, int X, int Y) {
  std::vector<QPoint> out;
  PlacedDotPositions(settings, mode, mask, X, Y, out);
  return out;
}

void PlacedDotPositions(const Settings& settings, DrawingMode mode, const DotMask& mask, int X,
                        int Y, std::vector<QPoint>& out) {
  // Clearing keeps the vector's capacity, so repeated calls with the same vector need not allocate
  // again.
  out.clear();
  mode = PlacementMode(mode);
  const bool block = IsBlockMode(mode);
  ForEachPlacedDot(mode, mask, X, Y, [&](int x, int y) {
    if (block && RefusedCtrlBit(settings, EditBit(mode, x, y))) return;
    out.emplace_back(x, y);
  });
}

// Checks neither the writable area nor control characters: PlacedDotPositions has already dropped
// those dots, so the positions must come from it for the same mode.
MemoryImage MemoryWithPositions(const MemoryImage& memory, DrawingMode mode,
                                const std::vector<QPoint>& positions) {
  MemoryImage out = memory;
  mode = PlacementMode(mode);
  for (const QPoint& p : positions) SetBit(out, EditBit(mode, p.x(), p.y()));
  return out;
}

TypeabilityCount CountTypeability(const MemoryImage& memory, const Settings& settings) {
  // The control characters go in before counting, so their bytes are judged as they will be typed
  // and not as `memory` holds them.
  const MemoryImage typed = WithCtrlChars(memory, settings);
  const CharTable& table = TheCharTable();
  TypeabilityCount count;
  for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
    if (typed[static_cast<size_t>(i)] != 0 && !table.Typeable(typed[static_cast<size_t>(i)])) {
      ++count.untypeable;
    }
  }
  // One entry for each byte of the block, empty ones written as the fill character.
  count.entries = kInputBlockSize;
  return count;
}

UntypeableSearch FewestUntypeable(const MemoryImage& memory, const Settings& settings,
                                  DrawingMode mode, const GrayPicture& picture,
                                  const ImportSettings& import, int X, int Y) {
  const std::vector<float> levels = DitherInputLevels(picture, import);
  const int own_threshold = EffectiveThreshold(levels, import);
  // The count starts one above the block size, more than CountTypeability can find, so the first
  // candidate that passes the checks replaces it. If none passes, this start value is returned.
  UntypeableSearch best{X, Y, own_threshold, kInputBlockSize + 1};
  std::tuple<int, int, int> best_key{kInputBlockSize + 1, 0, 0};
  // Which cells reach the screen at the chosen position and at each one tried: a position
  // that drops a dot the chosen one shows would cut the picture.
  const std::vector<int> own_bits = PlacedBits(settings, mode, picture.width, picture.height, X, Y);
  std::vector<std::vector<int>> tried_bits(25);
  for (int k = 0; k < 25; ++k) {
    // k runs row by row over the 5 x 5 offsets: k = 7 is dx = 0, dy = -1, and the lookup below
    // gets back to it as (-1 + 2) * 5 + 0 + 2.
    tried_bits[static_cast<size_t>(k)] =
        PlacedBits(settings, mode, picture.width, picture.height, X + k % 5 - 2, Y + k / 5 - 2);
  }
  for (int dt = -16; dt <= 16; ++dt) {
    const int t = own_threshold + dt;
    if (t < 0 || t > 255) continue;
    // The mask depends on the threshold alone, so one serves all 25 positions.
    const DotMask mask = DotsAtThreshold(levels, picture.width, picture.height, t, import);
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        const int x = X + dx;
        const int y = Y + dy;
        if (!OnScreen(x, y)) continue;
        const std::vector<int>& bits = tried_bits[static_cast<size_t>((dy + 2) * 5 + dx + 2)];
        bool cuts = false;
        for (size_t c = 0; c < bits.size() && !cuts; ++c) {
          // Only a cell that is a dot at this threshold and is placed at (X, Y) can be cut; dots
          // already lost there do not count against a shift. At dx = dy = 0 both lists are equal,
          // so nothing is cut.
          cuts = mask.dots[c] && own_bits[c] >= 0 && bits[c] < 0;
        }
        if (cuts) continue;
        const int bad =
            CountTypeability(MemoryWithDots(memory, settings, mode, mask, x, y), settings)
                .untypeable;
        const std::tuple<int, int, int> key{bad, std::abs(dx) + std::abs(dy), std::abs(dt)};
        // Tuples compare from the left: with 3 bad bytes each, the chosen position at dt = -16 has
        // key (3, 0, 16) and beats a shift of one dot at dt = 0 with (3, 1, 0). The strict
        // comparison keeps the earlier candidate on a full tie, so the lower threshold wins
        // between dt = -4 and dt = 4.
        if (key < best_key) {
          best_key = key;
          best = {x, y, t, bad};
        }
      }
    }
  }
  return best;
}

QPoint CentredPosition(const GrayPicture& picture, FitMode fit, DrawingMode mode) {
  const QRect area = FitTarget(fit, mode);
  // An odd remainder goes to the right: a 41 wide result in a 96 wide area starts 27 dots in and
  // leaves 28. The max keeps a result larger than the area at its left edge instead of moving it
  // outside.
  const int x = area.left() + std::max(0, (area.width() - picture.result_width) / 2);
  const int y = area.top() + std::max(0, (area.height() - picture.result_height) / 2);
  return QPoint(x, y);
}
