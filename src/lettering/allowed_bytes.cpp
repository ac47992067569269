// SPDX-License-Identifier: GPL-3.0-or-later
// The allowed byte values and the nearest-value rule.
#include "lettering/allowed_bytes.h"

#include <algorithm>
#include <bitset>
#include <limits>

#include "lettering/char_table.h"

namespace {

// The blur's kernel 1 4 6 4 1 (a Gaussian of about one dot) applied twice gives the weight
// of two dots d apart in the squared sum.
constexpr int kReach = 4;
constexpr int kPairWeight[kReach + 1] = {70, 56, 28, 8, 1};

// The squared sum of the blurred row of `bits`, in units of one dot: sum over pairs.
int BlurredEnergy(uint8_t bits) {
  int total = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((bits >> i) & 1)) continue;
    for (int j = 0; j < 8; ++j) {
      const int d = i > j ? i - j : j - i;
      if (d <= kReach && ((bits >> j) & 1)) total += kPairWeight[d];
    }
  }
  return total;
}

const std::array<int, 256>& EnergyTable() {
  static const std::array<int, 256> table = [] {
    std::array<int, 256> t{};
    for (int v = 0; v < 256; ++v)
      t[static_cast<size_t>(v)] = BlurredEnergy(static_cast<uint8_t>(v));
    return t;
  }();
  return table;
}

// The cost of a pattern that no allowed value shows: it never wins.
constexpr float kNever = std::numeric_limits<float>::max() / 4;

int PopCount(uint8_t v) { return static_cast<int>(std::bitset<8>(v).count()); }

}  // namespace

AllowedBytes::AllowedBytes(uint8_t fill_char) : fill_(fill_char) {
  const CharTable& table = TheCharTable();
  for (int v = 0; v < 256; ++v) {
    const bool ok = v == 0 ? table.Typeable(fill_char) : table.Typeable(v);
    allowed_[static_cast<size_t>(v)] = ok;
    if (ok) values_.push_back(static_cast<uint8_t>(v));
  }
}

int BlurredDotError(uint8_t a, uint8_t b) {
  // Blur is linear, so the error is the energy of the difference: +1 where only a has a dot,
  // -1 where only b has. For disjoint p and m, E(p | m) = E(p) + E(m) + 2 cross(p, m), and
  // the signed energy E(p) + E(m) - 2 cross(p, m) follows from the table alone.
  const uint8_t plus = static_cast<uint8_t>(a & ~b);
  const uint8_t minus = static_cast<uint8_t>(b & ~a);
  const auto& energy = EnergyTable();
  return 2 * (energy[plus] + energy[minus]) - energy[plus | minus];
}

namespace {

// The 256 masks of a byte ordered by how many dots they hold.
const std::array<uint8_t, 256>& MasksByDots() {
  static const std::array<uint8_t, 256> masks = [] {
    std::array<uint8_t, 256> m{};
    size_t n = 0;
    for (int dots = 0; dots <= 8; ++dots) {
      for (int v = 0; v < 256; ++v) {
        if (PopCount(static_cast<uint8_t>(v)) == dots) m[n++] = static_cast<uint8_t>(v);
      }
    }
    return m;
  }();
  return masks;
}

// Fewest dots first: the patterns one, two, ... dots away from `wanted`, each level searched
// whole for the least blurred error (then the smaller value) before the next.
std::optional<uint8_t> NearestByFewestDots(const AllowedBytes& allowed, uint8_t wanted,
                                           ByteConstraint constraint) {
  const std::array<uint8_t, 256>& masks = MasksByDots();
  std::optional<uint8_t> best;
  int best_error = std::numeric_limits<int>::max();
  int level = 0;
  for (const uint8_t mask : masks) {
    const int dots = PopCount(mask);
    if (dots != level) {
      if (best) return best;
      level = dots;
    }
    const uint8_t shown = static_cast<uint8_t>(wanted ^ mask);
    const int error = BlurredDotError(shown, wanted);
    const auto consider = [&](uint8_t v) {
      if (!allowed.Allows(v) || !constraint.Admits(v)) return;
      if (error < best_error || (error == best_error && v < *best)) {
        best_error = error;
        best = v;
      }
    };
    // The values that show `shown`: itself, and 0 when it is the fill character's.
    if (shown != 0) consider(shown);
    if (shown == allowed.fill()) consider(0);
  }
  return best;
}

}  // namespace

std::optional<uint8_t> NearestAllowedByte(const AllowedBytes& allowed, uint8_t wanted, NearestBy by,
                                          ByteConstraint constraint) {
  if (by == NearestBy::kFewestDots) return NearestByFewestDots(allowed, wanted, constraint);
  std::optional<uint8_t> best;
  int best_cost = std::numeric_limits<int>::max();
  const std::array<int, 256>& energy = EnergyTable();
  for (const uint8_t v : allowed.Values()) {
    if (!constraint.Admits(v)) continue;
    const uint8_t shown = allowed.Shown(v);
    const uint8_t plus = static_cast<uint8_t>(shown & ~wanted);
    const uint8_t minus = static_cast<uint8_t>(wanted & ~shown);
    const int cost = 2 * (energy[plus] + energy[minus]) - energy[plus | minus];
    if (cost < best_cost) {
      best_cost = cost;
      best = v;
    }
  }
  return best;
}

LevelChooser::LevelChooser(const AllowedBytes& allowed) : allowed_(allowed) {
  for (size_t s = 0; s < 256; ++s) {
    const bool shown = (s != 0 && allowed.Allows(static_cast<uint8_t>(s))) ||
                       (s == allowed.fill() && allowed.Allows(0));
    base_[s] = shown ? 255.0f * static_cast<float>(EnergyTable()[s]) : kNever;
  }
}

std::optional<uint8_t> LevelChooser::Choose(const std::array<float, 8>& ink,
                                            ByteConstraint constraint) const {
  // The blurred error of shown dots s against `ink` is, up to a constant,
  // 255² E(s) - 2 * 255 * (the sum over the dots of s of w), with w the ink row blurred
  // twice. Sums of w over each half of the byte come from two tables of 16; the costs of all
  // 256 patterns then take one short loop per high half.
  static const std::array<std::array<float, 8>, 8> kPair = [] {
    std::array<std::array<float, 8>, 8> m{};
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 8; ++j) {
        const int d = i > j ? i - j : j - i;
        m[static_cast<size_t>(i)][static_cast<size_t>(j)] =
            d <= kReach ? static_cast<float>(kPairWeight[d]) : 0.0f;
      }
    }
    return m;
  }();
  std::array<float, 8> w{};
  for (size_t i = 0; i < 8; ++i) {
    float sum = 0;
    for (size_t j = 0; j < 8; ++j) sum += kPair[i][j] * ink[j];
    w[i] = 2.0f * sum;
  }
  // Nibble n's sum is that of n without its lowest dot plus that dot's weight.
  std::array<float, 16> high{}, low{};
  for (int n = 1; n < 16; ++n) {
    int bit = 0;
    while (!((n >> bit) & 1)) ++bit;
    const size_t rest = static_cast<size_t>(n & (n - 1));
    high[static_cast<size_t>(n)] = high[rest] + w[static_cast<size_t>(3 - bit)];
    low[static_cast<size_t>(n)] = low[rest] + w[static_cast<size_t>(7 - bit)];
  }
  std::array<float, 256> cost;
  // Eight running minima side by side with where each was first met, which the compiler
  // keeps in vector registers.
  std::array<float, 8> lane;
  lane.fill(std::numeric_limits<float>::max());
  std::array<int32_t, 8> at{};
  for (int32_t h = 0; h < 16; ++h) {
    const float* base = base_.data() + 16 * h;
    float* row = cost.data() + 16 * h;
    for (size_t l = 0; l < 16; ++l) row[l] = base[l] - low[l] - high[static_cast<size_t>(h)];
    for (int32_t half = 0; half < 16; half += 8) {
      for (int32_t l = 0; l < 8; ++l) {
        const float c = row[half + l];
        const bool better = c < lane[static_cast<size_t>(l)];
        lane[static_cast<size_t>(l)] = better ? c : lane[static_cast<size_t>(l)];
        at[static_cast<size_t>(l)] = better ? 16 * h + half + l : at[static_cast<size_t>(l)];
      }
    }
  }
  if (constraint.must_set == 0 && constraint.must_clear == 0) {
    // The least cost, on a tie the smallest pattern; 0 (showing the fill character) comes
    // before every other value, which each show themselves.
    float least = lane[0];
    int32_t first = at[0];
    for (size_t l = 1; l < 8; ++l) {
      if (lane[l] < least || (lane[l] == least && at[l] < first)) {
        least = lane[l];
        first = at[l];
      }
    }
    if (least >= kNever) return std::nullopt;
    if (allowed_.Allows(0) && cost[allowed_.fill()] == least) return uint8_t{0};
    return static_cast<uint8_t>(first);
  }
  std::optional<uint8_t> best;
  float best_cost = std::numeric_limits<float>::max();
  for (const uint8_t v : allowed_.Values()) {
    const float c = cost[allowed_.Shown(v)];
    if (c < best_cost && constraint.Admits(v)) {
      best_cost = c;
      best = v;
    }
  }
  return best;
}
