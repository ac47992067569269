// SPDX-License-Identifier: GPL-3.0-or-later
// The values a byte of the typed block may take so that the calculator can type it: every
// code with keys, and 0 while the fill character has keys (the calculator then shows the
// fill character's dots there). One rule picks the allowed value nearest to the dots
// wanted, for every command that writes many bytes at once.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/settings.h"

class AllowedBytes {
 public:
  // The allowed values with `fill_char` written for empty bytes.
  explicit AllowedBytes(uint8_t fill_char);
  static AllowedBytes For(const Settings& settings) { return AllowedBytes(settings.FillChar); }

  bool Allows(uint8_t value) const { return allowed_[value]; }
  // Every allowed value, ascending.
  const std::vector<uint8_t>& Values() const { return values_; }
  // The dots the calculator shows for `value`: the fill character's for 0.
  uint8_t Shown(uint8_t value) const { return value == 0 ? fill_ : value; }
  uint8_t fill() const { return fill_; }

 private:
  uint8_t fill_;
  std::array<bool, 256> allowed_{};
  std::vector<uint8_t> values_;
};

// Which values a byte may take besides being allowed: the dots of `must_set` stay set and
// those of `must_clear` stay clear (the user's own dots beside a picture, for instance).
struct ByteConstraint {
  uint8_t must_set = 0;
  uint8_t must_clear = 0;
  bool Admits(uint8_t value) const {
    return (value & must_set) == must_set && (value & must_clear) == 0;
  }
};

// How NearestAllowedByte weighs a candidate against the dots wanted.
enum class NearestBy {
  // Fewest dots that change, then the blurred error.
  kFewestDots,
  // The blurred error only: a shifted pattern of the same tone is near.
  kBlurredError,
};

// The blurred error between two rows of 8 dots (high bit leftmost): the squared sum of their
// difference smoothed with the kernel 1 4 6 4 1, dots beside the byte counted as equal. A
// single dot changed costs 70, a dot moved to its neighbour 28.
int BlurredDotError(uint8_t a, uint8_t b);

// The allowed value (admitted by `constraint`) whose shown dots are nearest to `wanted`,
// with ties going to the smaller value; nothing when no allowed value is admitted.
std::optional<uint8_t> NearestAllowedByte(const AllowedBytes& allowed, uint8_t wanted,
                                          NearestBy by = NearestBy::kBlurredError,
                                          ByteConstraint constraint = {});

// Chooses among allowed values by gray levels: `ink[i]` is how dark dot i (0 leftmost) is
// wanted, 0 white to 255 black. Tables made once for all candidates let error diffusion ask
// once per byte.
class LevelChooser {
 public:
  // Keeps a reference to `allowed`, which must outlive it.
  explicit LevelChooser(const AllowedBytes& allowed);
  // The admitted allowed value whose shown dots, blurred, come nearest to `ink` blurred;
  // nothing when none is admitted.
  std::optional<uint8_t> Choose(const std::array<float, 8>& ink, ByteConstraint constraint) const;

 private:
  const AllowedBytes& allowed_;
  // For each pattern of 8 dots, 255 times its blurred energy; huge when no allowed value
  // shows it.
  std::array<float, 256> base_{};
};
