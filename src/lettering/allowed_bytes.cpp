// SPDX-License-Identifier: GPL-3.0-or-later
// The allowed byte values and the nearest-value rule.
#include "lettering/allowed_bytes.h"

#include <algorithm>
#include <bitset>
#include <cstring>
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

namespace {

// Four floats or ints side by side, which GCC and Clang keep in one vector register.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = int32_t __attribute__((vector_size(16)));

Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

Float4 Splat4(float f) { return Float4{f, f, f, f}; }

// The weight of dots i and j in the twice blurred row, kPairs[i][j] (which equals
// kPairs[j][i]).
constexpr std::array<std::array<float, 8>, 8> kPairs = [] {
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

// The sums of the weights `w0` to `w3` (leftmost dot first) over the dots of each nibble,
// lane l of quarter q for nibble 4q + l, each added from the leftmost dot on as the nibble
// is read (an absent dot adds a zero, which changes no sum).
void NibbleSums(float w0, float w1, float w2, float w3, Float4 (&sums)[4]) {
  const float top[4] = {0.0f, 0.0f + w1, 0.0f + w0, (0.0f + w0) + w1};
  const Float4 third{0.0f, 0.0f, w2, w2};
  const Float4 fourth{0.0f, w3, 0.0f, w3};
  for (int q = 0; q < 4; ++q) sums[q] = (Splat4(top[q]) + third) + fourth;
}

}  // namespace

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
  // 256 patterns then take two subtractions each, four at a time. Each sum is added in one
  // fixed order whatever the lane, so the choice does not depend on how the work is laid
  // out.
  // w for dots 0 to 3 and 4 to 7, summed over j in order (zero weights included, which
  // changes no sum).
  Float4 w_left{}, w_right{};
  for (size_t j = 0; j < 8; ++j) {
    const Float4 dot = Splat4(ink[j]);
    w_left += Load4(kPairs[j].data()) * dot;
    w_right += Load4(kPairs[j].data() + 4) * dot;
  }
  w_left *= 2.0f;
  w_right *= 2.0f;
  Float4 high[4], low[4];
  NibbleSums(w_left[0], w_left[1], w_left[2], w_left[3], high);
  NibbleSums(w_right[0], w_right[1], w_right[2], w_right[3], low);
  const auto cost = [&](uint8_t s) {
    return base_[s] - low[(s & 15) >> 2][s & 3] - high[s >> 6][(s >> 4) & 3];
  };
  if (constraint.must_set == 0 && constraint.must_clear == 0) {
    // The least cost, on a tie the smallest pattern; 0 (showing the fill character) comes
    // before every other value, which each show themselves. Every cost is kept, with sixteen
    // running minima side by side, one per low nibble; the first pattern at the least of
    // them is then looked up, four at a time.
    Float4 costs[64];
    Float4 least[4];
    for (Float4& l : least) l = Splat4(std::numeric_limits<float>::max());
    for (int h = 0; h < 16; ++h) {
      const Float4 high_sum = Splat4(high[h >> 2][h & 3]);
      const float* row = base_.data() + 16 * h;
      for (int q = 0; q < 4; ++q) {
        const Float4 c = Load4(row + 4 * q) - low[q] - high_sum;
        costs[4 * h + q] = c;
        least[q] = c < least[q] ? c : least[q];
      }
    }
    float best = std::numeric_limits<float>::max();
    for (const Float4& l : least) {
      for (int i = 0; i < 4; ++i) best = l[i] < best ? l[i] : best;
    }
    if (best >= kNever) return std::nullopt;
    if (allowed_.Allows(0) && cost(allowed_.fill()) == best) return uint8_t{0};
    const Float4 target = Splat4(best);
    for (int h = 0; h < 16; ++h) {
      const Float4* row = costs + 4 * h;
      const Int4 hit =
          (row[0] == target) | (row[1] == target) | (row[2] == target) | (row[3] == target);
      if ((hit[0] | hit[1] | hit[2] | hit[3]) == 0) continue;
      for (int i = 0; i < 16; ++i) {
        if (row[i / 4][i % 4] == best) return static_cast<uint8_t>(16 * h + i);
      }
    }
    return std::nullopt;  // not reached: the least is one of the costs
  }
  // Only the values with the held dots: the set ones with each subset of the free ones, in
  // ascending order as Values() has them (an edge byte of one free dot has two).
  std::optional<uint8_t> best;
  float best_cost = std::numeric_limits<float>::max();
  const uint8_t free = static_cast<uint8_t>(~(constraint.must_set | constraint.must_clear));
  uint8_t subset = 0;
  do {
    const uint8_t v = static_cast<uint8_t>(constraint.must_set | subset);
    if (allowed_.Allows(v) && constraint.Admits(v)) {
      const float c = cost(allowed_.Shown(v));
      if (c < best_cost) {
        best_cost = c;
        best = v;
      }
    }
    subset = static_cast<uint8_t>((subset - free) & free);
  } while (subset != 0);
  return best;
}
