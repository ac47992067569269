// The allowed byte values and the nearest-value rule.
#include "keys/allowed_bytes.h"

#include <bitset>
#include <limits>

#include "keys/char_table.h"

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
  // Blur is linear, so the error of the difference is the difference's energy; dots set in
  // a only count +1, in b only -1, which the pair sum handles through the signs.
  const uint8_t plus = static_cast<uint8_t>(a & ~b);
  const uint8_t minus = static_cast<uint8_t>(b & ~a);
  const auto& energy = EnergyTable();
  int cross = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((plus >> i) & 1)) continue;
    for (int j = 0; j < 8; ++j) {
      const int d = i > j ? i - j : j - i;
      if (d <= kReach && ((minus >> j) & 1)) cross += kPairWeight[d];
    }
  }
  return energy[plus] + energy[minus] - 2 * cross;
}

std::optional<uint8_t> NearestAllowedByte(const AllowedBytes& allowed, uint8_t wanted, NearestBy by,
                                          ByteConstraint constraint) {
  std::optional<uint8_t> best;
  long best_cost = std::numeric_limits<long>::max();
  for (const uint8_t v : allowed.Values()) {
    if (!constraint.Admits(v)) continue;
    const uint8_t shown = allowed.Shown(v);
    const long blurred = BlurredDotError(shown, wanted);
    // Blurred errors stay below 100000, so a changed dot outweighs any of them.
    const long cost = by == NearestBy::kFewestDots
                          ? 100000L * PopCount(static_cast<uint8_t>(shown ^ wanted)) + blurred
                          : blurred;
    if (cost < best_cost) {
      best_cost = cost;
      best = v;
    }
  }
  return best;
}

std::optional<uint8_t> LevelChooser::Choose(const std::array<float, 8>& ink,
                                            ByteConstraint constraint) const {
  // With dot i at bit 7 - i, the blurred error of shown dots s against `ink` is, up to a
  // constant, 255² E(s) - 2 * 255 * sum over dots of s of w, with w the ink row blurred
  // twice. Sums of w over each half of the byte come from two tables of 16.
  std::array<float, 8> w{};
  for (int i = 0; i < 8; ++i) {
    float sum = 0;
    for (int j = 0; j < 8; ++j) {
      const int d = i > j ? i - j : j - i;
      if (d <= kReach) sum += static_cast<float>(kPairWeight[d]) * ink[static_cast<size_t>(j)];
    }
    w[static_cast<size_t>(i)] = sum;
  }
  std::array<float, 16> high{}, low{};
  for (int n = 0; n < 16; ++n) {
    for (int k = 0; k < 4; ++k) {
      if (!((n >> (3 - k)) & 1)) continue;
      high[static_cast<size_t>(n)] += w[static_cast<size_t>(k)];
      low[static_cast<size_t>(n)] += w[static_cast<size_t>(k + 4)];
    }
  }
  const auto& energy = EnergyTable();
  std::optional<uint8_t> best;
  float best_cost = std::numeric_limits<float>::max();
  for (const uint8_t v : allowed_.Values()) {
    if (!constraint.Admits(v)) continue;
    const uint8_t s = allowed_.Shown(v);
    const float cost =
        255.0f * static_cast<float>(energy[s]) -
        2.0f * (high[static_cast<size_t>(s >> 4)] + low[static_cast<size_t>(s & 15)]);
    if (cost < best_cost) {
      best_cost = cost;
      best = v;
    }
  }
  return best;
}
