// SPDX-License-Identifier: GPL-3.0-or-later
// Typeable-only dithering over the bytes a placed result reaches.
#include "files/typeable_dither.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "files/picture_placement.h"
#include "files/shown_diffusion.h"
#include "files/typeable_search.h"
#include "picture/error_diffusion.h"
#include "picture/picture_filters.h"
#include "picture/riemersma.h"

TypeableLayout::TypeableLayout(const MemoryImage& memory, const Settings& settings,
                               DrawingMode mode, int width, int height, int X, int Y,
                               const std::vector<float>* alpha)
    : allowed_(AllowedBytes::For(settings)), chooser_(allowed_) {
  byte_of_cell_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
  left_out_.assign(byte_of_cell_.size(), 0);
  if (!IsBlockMode(mode)) return;
  const std::vector<int> bits = PlacedBits(settings, mode, width, height, X, Y);
  std::array<int, kMemorySize> index{};
  index.fill(-1);
  bytes_.reserve(kInputBlockLast - kInputBlockFirst + 1);
  for (size_t cell = 0; cell < bits.size(); ++cell) {
    const int bit = bits[cell];
    if (bit < 0) continue;
    const int byte = bit >> 3;
    if (byte < kInputBlockFirst || byte > kInputBlockLast) continue;
    if (alpha && (*alpha)[cell] <= 0.0f) {
      left_out_[cell] = 1;
      continue;
    }
    int& slot = index[static_cast<size_t>(byte)];
    if (slot < 0) {
      slot = static_cast<int>(bytes_.size());
      ReachedByte reached;
      reached.byte = byte;
      reached.existing = memory[static_cast<size_t>(byte)];
      bytes_.push_back(reached);
    }
    bytes_[static_cast<size_t>(slot)].cell[static_cast<size_t>(bit & 7)] = static_cast<int>(cell);
    byte_of_cell_[cell] = slot;
  }
  // The dots reached, marked after the cells so that the cells of one byte, which follow
  // each other, do not wait for each other's marks.
  for (ReachedByte& reached : bytes_) {
    for (int k = 0; k < 8; ++k) {
      if (reached.cell[static_cast<size_t>(k)] >= 0) {
        reached.covered = static_cast<uint8_t>(reached.covered | (0x80 >> k));
      }
    }
  }
}

namespace {

// For each pattern, the allowed value nearest to it by the blurred error when no dot is
// held (-1 when there is none), for the allowed values of one fill character: worked out
// once per fill character, since the bytes of every import ask for it again.
const std::array<int16_t, 256>& FreeNearest(const AllowedBytes& allowed) {
  static std::array<std::once_flag, 256> once;
  static std::array<std::array<int16_t, 256>, 256> nearest;
  const uint8_t fill = allowed.fill();
  std::call_once(once[fill], [&] {
    for (int wanted = 0; wanted < 256; ++wanted) {
      const std::optional<uint8_t> v =
          NearestAllowedByte(allowed, static_cast<uint8_t>(wanted), NearestBy::kBlurredError);
      nearest[fill][static_cast<size_t>(wanted)] = v ? static_cast<int16_t>(*v) : int16_t{-1};
    }
  });
  return nearest[fill];
}

}  // namespace

uint8_t TypeableLayout::ValueForDots(const ReachedByte& byte, uint8_t dots) const {
  const uint8_t laid = static_cast<uint8_t>(byte.existing | (dots & byte.covered));
  if (allowed_.Allows(laid)) return laid;
  const ByteConstraint constraint = byte.Constraint();
  if (constraint.must_set == 0 && constraint.must_clear == 0) {
    const int16_t nearest = FreeNearest(allowed_)[laid];
    return nearest >= 0 ? static_cast<uint8_t>(nearest) : byte.existing;
  }
  return NearestAllowedByte(allowed_, laid, NearestBy::kBlurredError, constraint)
      .value_or(byte.existing);
}

uint8_t TypeableLayout::ValueForInk(const ReachedByte& byte,
                                    const std::array<float, 8>& ink) const {
  return chooser_.Choose(ink, byte.Constraint()).value_or(byte.existing);
}

void TypeableLayout::Apply(const ReachedByte& byte, uint8_t value, DotMask& mask) {
  for (int k = 0; k < 8; ++k) {
    const int cell = byte.cell[static_cast<size_t>(k)];
    if (cell >= 0) mask.dots[static_cast<size_t>(cell)] = (value >> (7 - k)) & 1;
  }
}

namespace {

// Whether all eight dots of `byte` are reached, by cells side by side in one row of a result
// `width` cells wide.
bool IsRowOfEight(const ReachedByte& byte, int width) {
  if (byte.covered != 0xFF || byte.cell[0] % width > width - 8) return false;
  for (int d = 1; d < 8; ++d) {
    if (byte.cell[static_cast<size_t>(d)] != byte.cell[0] + d) return false;
  }
  return true;
}

DotMask DiffuseTypeable(const std::vector<float>& levels, int width, int height, double threshold,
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
  // The taps' offsets in the work rows going forwards and backwards.
  std::vector<int> forwards, backwards;
  float total_part = 0;
  for (const DiffusionTap& tap : taps) {
    forwards.push_back(tap.dy * stride + tap.dx);
    backwards.push_back(tap.dy * stride - tap.dx);
    total_part += tap.part;
  }
  const size_t tap_count = taps.size();
  const float t = static_cast<float>(threshold);
  std::vector<uint8_t> decided(layout.Bytes().size(), 0);
  // Which taps of each dot of a byte land inside it (the byte's own cells are chosen, so the
  // error goes to the others) and what part of the whole the rest carry, for each pattern of
  // reached dots and each direction, worked out when first needed.
  struct DotSpread {
    uint32_t inside = 0;
    float kept = 0;
  };
  std::vector<std::array<DotSpread, 8>> spreads;
  std::array<int, 512> spread_of;
  spread_of.fill(-1);
  const auto spread_index = [&](uint8_t covered, bool back) {
    int& slot = spread_of[static_cast<size_t>(covered) * 2 + (back ? 1 : 0)];
    if (slot >= 0) return slot;
    std::array<DotSpread, 8> dots{};
    for (int d = 0; d < 8; ++d) {
      DotSpread& spread = dots[static_cast<size_t>(d)];
      spread.kept = total_part;
      for (size_t i = 0; i < tap_count; ++i) {
        if (taps[i].dy != 0) continue;
        const int to = back ? d - taps[i].dx : d + taps[i].dx;
        if (to >= 0 && to < 8 && (covered >> (7 - to)) & 1) {
          spread.inside |= 1u << i;
          spread.kept -= taps[i].part;
        }
      }
    }
    slot = static_cast<int>(spreads.size());
    spreads.push_back(dots);
    return slot;
  };

  for (int y = 0; y < height; ++y) {
    const bool back = serpentine && (y % 2 == 1);
    const int* offsets = back ? backwards.data() : forwards.data();
    float* row = work.data() + static_cast<size_t>(y) * static_cast<size_t>(stride) + kMargin;
    for (int k = 0; k < width; ++k) {
      const int x = back ? width - 1 - k : k;
      const int cell = y * width + x;
      const int b = layout.ByteOfCell(cell);
      if (b < 0) {
        // Not placed: the plain rule, so the error around it flows as without the option.
        const float v = row[x];
        const bool dot = v < t;
        mask.dots[static_cast<size_t>(cell)] = dot ? 1 : 0;
        const float error = dot ? v : v - 255.0f;
        if (error == 0.0f) continue;
        for (size_t i = 0; i < tap_count; ++i) row[x + offsets[i]] += error * taps[i].part;
        continue;
      }
      if (decided[static_cast<size_t>(b)]) continue;
      decided[static_cast<size_t>(b)] = 1;
      const ReachedByte& byte = layout.Bytes()[static_cast<size_t>(b)];
      // The byte's gray levels, clamped so that an error the allowed values cannot carry
      // does not pile up; the threshold shifts what counts as dark.
      std::array<float, 8> level{}, ink{};
      for (size_t d = 0; d < 8; ++d) {
        const int c = byte.cell[d];
        if (c < 0) {
          ink[d] = (byte.existing >> (7 - d)) & 1 ? 255.0f : 0.0f;
          continue;
        }
        const float v = std::clamp(row[c - y * width], 0.0f, 255.0f);
        level[d] = v;
        ink[d] = std::clamp(255.0f - v + (t - 128.0f), 0.0f, 255.0f);
      }
      const uint8_t value = layout.ValueForInk(byte, ink);
      TypeableLayout::Apply(byte, value, mask);
      const uint8_t shown = layout.Allowed().Shown(value);
      // Each dot's error goes to the taps outside the byte (its own cells are chosen); the
      // parts of those inside go to the others.
      const std::array<DotSpread, 8>& dot_spreads =
          spreads[static_cast<size_t>(spread_index(byte.covered, back))];
      if (IsRowOfEight(byte, width)) {
        // The common byte, eight cells side by side: its shares go out in one unrolled pass.
        std::array<float, 8> spread{};
        for (size_t d = 0; d < 8; ++d) {
          const float v = level[d];
          const float error = (shown >> (7 - d)) & 1 ? v : v - 255.0f;
          const DotSpread& to = dot_spreads[d];
          if (error != 0.0f && to.kept > 0) spread[d] = error * total_part / to.kept;
        }
        SpreadAroundEight(method, back, row + (byte.cell[0] - y * width), stride, spread);
        continue;
      }
      for (int d = 0; d < 8; ++d) {
        const int c = byte.cell[static_cast<size_t>(d)];
        if (c < 0) continue;
        const float v = level[static_cast<size_t>(d)];
        const float error = (shown >> (7 - d)) & 1 ? v : v - 255.0f;
        if (error == 0.0f) continue;
        const DotSpread& to = dot_spreads[static_cast<size_t>(d)];
        if (to.kept <= 0) continue;
        const float spread = error * total_part / to.kept;
        const int cx = c - y * width;
        for (size_t i = 0; i < tap_count; ++i) {
          if (!((to.inside >> i) & 1)) row[cx + offsets[i]] += spread * taps[i].part;
        }
      }
    }
  }
  return mask;
}

// Riemersma along the Hilbert curve, each reached byte decided when the curve reaches the
// last of its cells: its other cells pass no error on but keep the level carried to them, so
// the byte is chosen from the errors of the cells around it, and its error goes on from there.
DotMask RiemersmaTypeable(const std::vector<float>& levels, int width, int height, double threshold,
                          const TypeableLayout& layout) {
  const std::vector<ReachedByte>& bytes = layout.Bytes();
  RiemersmaGroups groups;
  groups.count = static_cast<int>(bytes.size());
  groups.place.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
  for (size_t b = 0; b < bytes.size(); ++b) {
    for (size_t d = 0; d < 8; ++d) {
      const int c = bytes[b].cell[d];
      if (c >= 0) groups.place[static_cast<size_t>(c)] = static_cast<int>(8 * b + d);
    }
  }
  const float t = static_cast<float>(threshold);
  const RiemersmaDecide decide = [&](int b, const std::array<float, 8>& seen, float own,
                                     std::vector<uint8_t>& dots) {
    const ReachedByte& byte = bytes[static_cast<size_t>(b)];
    // The byte's levels, clamped so that an error the allowed values cannot carry (white
    // bytes that must show a dot) does not pile up; the threshold shifts what counts as dark.
    std::array<float, 8> level{}, ink{};
    for (size_t d = 0; d < 8; ++d) {
      if (byte.cell[d] < 0) {
        ink[d] = (byte.existing >> (7 - d)) & 1 ? 255.0f : 0.0f;
        continue;
      }
      level[d] = std::clamp(seen[d], 0.0f, 255.0f);
      ink[d] = std::clamp(255.0f - level[d] + (t - 128.0f), 0.0f, 255.0f);
    }
    const uint8_t value = layout.ValueForInk(byte, ink);
    const uint8_t shown = layout.Allowed().Shown(value);
    // The error the curve gave the last cell is taken back: the byte's goes on instead.
    float error = -own;
    for (size_t d = 0; d < 8; ++d) {
      const int c = byte.cell[d];
      if (c < 0) continue;
      error += level[d] - ((shown >> (7 - d)) & 1 ? 0.0f : 255.0f);
      dots[static_cast<size_t>(c)] = (value >> (7 - d)) & 1;
    }
    return error;
  };
  DotMask mask;
  mask.width = width;
  mask.height = height;
  mask.dots = RiemersmaDots(levels, width, height, threshold, groups, decide);
  return mask;
}

}  // namespace

DotMask DitherTypeable(const std::vector<float>& levels, int width, int height, double threshold,
                       DitherMethod method, bool serpentine, const TypeableLayout& layout) {
  if (!DiffusionTaps(method).empty() && !layout.Bytes().empty()) {
    return DiffuseTypeable(levels, width, height, threshold, method, serpentine, layout);
  }
  if (method == DitherMethod::kRiemersma && !layout.Bytes().empty()) {
    return RiemersmaTypeable(levels, width, height, threshold, layout);
  }
  DotMask mask = DitherLevels(levels, width, height, threshold, method, serpentine);
  for (const ReachedByte& byte : layout.Bytes()) {
    uint8_t dots = 0;
    for (int d = 0; d < 8; ++d) {
      const int c = byte.cell[static_cast<size_t>(d)];
      if (c >= 0 && mask.dots[static_cast<size_t>(c)])
        dots = static_cast<uint8_t>(dots | (0x80 >> d));
    }
    TypeableLayout::Apply(byte, layout.ValueForDots(byte, dots), mask);
  }
  return mask;
}

const TypeableLayout& PlacementStages::Layout(const MemoryImage& memory, const Settings& settings,
                                              DrawingMode mode, int width, int height, int X, int Y,
                                              const std::vector<float>* alpha) {
  Key key{memory,
          settings.FillChar,
          settings.UseThirdCtrlChar,
          mode,
          width,
          height,
          X,
          Y,
          alpha ? *alpha : std::vector<float>()};
  if (!layout_ || !(key == key_)) {
    layout_ =
        std::make_shared<const TypeableLayout>(memory, settings, mode, width, height, X, Y, alpha);
    key_ = std::move(key);
  }
  return *layout_;
}

DotMask DotsForPlacement(const GrayPicture& picture, const ImportSettings& import,
                         const MemoryImage& memory, const Settings& settings, DrawingMode mode,
                         int X, int Y, const DbsControl& control) {
  PlacementStages stages;
  DotMask dots;
  DotsForPlacement(stages, picture, import, memory, settings, mode, X, Y, dots, control);
  return dots;
}

namespace {

// Transparent cells on the block take no dot, whatever the method gave them, so that the
// bytes keep the values chosen for them.
void ClearLeftOut(const TypeableLayout& layout, DotMask& mask) {
  for (size_t c = 0; c < mask.dots.size(); ++c) {
    if (layout.LeftOut(static_cast<int>(c))) mask.dots[c] = 0;
  }
}

}  // namespace

void DotsForPlacement(PlacementStages& placement, const GrayPicture& picture,
                      const ImportSettings& import, const MemoryImage& memory,
                      const Settings& settings, DrawingMode mode, int X, int Y, DotMask& out,
                      const DbsControl& control) {
  DitherStages& stages = placement.dither;
  const std::vector<float>* alpha =
      picture.alpha.size() == picture.level.size() ? &picture.alpha : nullptr;
  const bool best = import.dither == DitherMethod::kBest;
  if (!IsBlockMode(mode)) {
    stages.Dots(picture, import, out, control);
    return;
  }
  if (!import.typeable_only && !best) {
    // Error diffusion in linear light counts what an empty byte shows, the fill character.
    if (DiffusionTaps(import.dither).empty() || !DithersInLinearLight(import)) {
      stages.Dots(picture, import, out, control);
      return;
    }
    const std::vector<float>& srgb = stages.Levels(picture, import);
    const TypeableLayout& layout =
        placement.Layout(memory, settings, mode, picture.width, picture.height, X, Y, alpha);
    const int srgb_threshold = EffectiveThreshold(srgb, import);
    out = DiffuseAsShown(stages.Linear(picture, import), picture.width, picture.height,
                         LinearThreshold(srgb_threshold, import.dither), import.dither,
                         import.serpentine, layout);
    ClearLeftOut(layout, out);
    return;
  }
  const std::vector<float>& srgb = stages.Levels(picture, import);
  const TypeableLayout& layout =
      placement.Layout(memory, settings, mode, picture.width, picture.height, X, Y, alpha);
  const int srgb_threshold = EffectiveThreshold(srgb, import);
  double threshold = srgb_threshold;
  const bool linear = DithersInLinearLight(import);
  // The choice and its error in linear light, as the dithers without the option make them.
  const std::vector<float>& levels = linear ? stages.Linear(picture, import) : srgb;
  if (linear) {
    // Typeable-only takes the threshold as a shift of what counts as dark from the middle
    // of the light (the ordered maps' reading), at most white.
    threshold = std::min(255.0, LinearThreshold(srgb_threshold, DitherMethod::kBayer4));
  }
  if (!import.typeable_only) {
    // What the calculator shows: an empty byte shows the fill character's dots. The search
    // works on the scale its start was dithered on.
    ImportSettings start = import;
    start.dither = DitherMethod::kFloydSteinberg;
    DotMask first;
    stages.Dots(picture, start, first);
    out = SearchTypeable(levels, first, layout, control, true);
    ClearLeftOut(layout, out);
    return;
  }
  if (best) {
    // The search from the typeable Floyd-Steinberg start, between allowed values only.
    const DotMask first = DitherTypeable(levels, picture.width, picture.height, threshold,
                                         DitherMethod::kFloydSteinberg, import.serpentine, layout);
    out = SearchTypeable(levels, first, layout, control);
    ClearLeftOut(layout, out);
    return;
  }
  out = DitherTypeable(levels, picture.width, picture.height, threshold, import.dither,
                       import.serpentine, layout);
  ClearLeftOut(layout, out);
}
