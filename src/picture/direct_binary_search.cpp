// SPDX-License-Identifier: GPL-3.0-or-later
// The eye model, the error bookkeeping and the passes of direct binary search.
//
// With e the per-cell error (shown brightness minus target) and c the autocorrelation of the
// eye's kernel, the blurred error is E = sum e·(c * e). A change of the shown brightness by a_i
// at cells p_i changes it by 2·sum a_i·(c * e)(p_i) + sum a_i·a_j·c(p_j - p_i), so every
// candidate move is priced from the kept c * e without blurring again.
#include "picture/direct_binary_search.h"

#include <cmath>

namespace {

constexpr int kEyeRadius = 7;                // the 15 x 15 kernel
constexpr int kCorrRadius = 2 * kEyeRadius;  // its autocorrelation, 29 x 29
constexpr int kCorrSide = 2 * kCorrRadius + 1;

std::vector<double> EyeAutocorrelation() {
  constexpr int side = 2 * kEyeRadius + 1;
  std::vector<double> h(side * side);
  double sum = 0;
  for (int y = -kEyeRadius; y <= kEyeRadius; ++y) {
    for (int x = -kEyeRadius; x <= kEyeRadius; ++x) {
      const double r2 = x * x + y * y;
      const double v = std::exp(-r2 / (2 * 1.6 * 1.6)) + std::exp(-r2 / (2 * 0.6 * 0.6));
      h[static_cast<size_t>((y + kEyeRadius) * side + x + kEyeRadius)] = v;
      sum += v;
    }
  }
  for (double& v : h) v /= sum;
  std::vector<double> c(kCorrSide * kCorrSide, 0.0);
  for (int dy = -kCorrRadius; dy <= kCorrRadius; ++dy) {
    for (int dx = -kCorrRadius; dx <= kCorrRadius; ++dx) {
      double acc = 0;
      for (int y = -kEyeRadius; y <= kEyeRadius; ++y) {
        const int y2 = y + dy;
        if (y2 < -kEyeRadius || y2 > kEyeRadius) continue;
        for (int x = -kEyeRadius; x <= kEyeRadius; ++x) {
          const int x2 = x + dx;
          if (x2 < -kEyeRadius || x2 > kEyeRadius) continue;
          acc += h[static_cast<size_t>((y + kEyeRadius) * side + x + kEyeRadius)] *
                 h[static_cast<size_t>((y2 + kEyeRadius) * side + x2 + kEyeRadius)];
        }
      }
      c[static_cast<size_t>((dy + kCorrRadius) * kCorrSide + dx + kCorrRadius)] = acc;
    }
  }
  return c;
}

const std::vector<double>& Corr() {
  static const std::vector<double> c = EyeAutocorrelation();
  return c;
}

double CorrAt(int dx, int dy) {
  if (dx < -kCorrRadius || dx > kCorrRadius || dy < -kCorrRadius || dy > kCorrRadius) return 0;
  return Corr()[static_cast<size_t>((dy + kCorrRadius) * kCorrSide + dx + kCorrRadius)];
}

struct Change {
  int cell;
  double delta;  // of the shown brightness, times whether the cell is scored
};

class Search {
 public:
  Search(const DbsProblem& p, std::vector<uint8_t>& dots) : p_(p), dots_(dots) {
    const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    error_.assign(n, 0.0);
    blurred_.assign(n, 0.0);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const size_t i = Index(x, y);
        if (!p.scored[i]) continue;
        error_[i] = Bright(x, y) - p.target[i];
      }
    }
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const double e = error_[Index(x, y)];
        if (e != 0) Spread(static_cast<int>(Index(x, y)), e);
      }
    }
  }

  double Error() const {
    double e = 0;
    for (size_t i = 0; i < error_.size(); ++i) e += error_[i] * blurred_[i];
    return e;
  }

  // One pass over the grid; whether anything changed.
  bool Pass(const std::atomic<bool>* stop) {
    bool changed = false;
    for (int y = 0; y < p_.height; ++y) {
      if (stop && stop->load(std::memory_order_relaxed)) return false;
      if (p_.allowed && p_.byte_phase >= 0) {
        for (int first = -p_.byte_phase; first < p_.width; first += 8) {
          changed |= ImproveByte(first, y);
        }
      } else {
        for (int x = 0; x < p_.width; ++x) changed |= ImproveCell(x, y);
      }
    }
    return changed;
  }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(p_.width) + static_cast<size_t>(x);
  }
  bool Bytes() const { return p_.byte_phase >= 0; }
  // The first cell (may be negative) of the byte that holds cell x.
  int ByteStart(int x) const { return x - (x + p_.byte_phase) % 8; }
  int BitOf(int x) const { return 7 - (x + p_.byte_phase) % 8; }

  int ByteValue(int first, int y) const {
    int v = 0;
    for (int k = 0; k < 8; ++k) {
      const int x = first + k;
      if (x >= 0 && x < p_.width && dots_[Index(x, y)]) v |= 128 >> k;
    }
    return v;
  }
  bool ShownDark(int value, int bit) const {
    const int shown = value == 0 ? p_.fill : value;
    return (shown >> bit) & 1;
  }
  double Bright(int x, int y) const {
    if (!Bytes()) return dots_[Index(x, y)] ? 0.0 : 1.0;
    return ShownDark(ByteValue(ByteStart(x), y), BitOf(x)) ? 0.0 : 1.0;
  }

  // The shown changes of turning the byte starting at `first` from `from` to `to`.
  void ByteChanges(int first, int y, int from, int to, std::vector<Change>& out) const {
    for (int k = 0; k < 8; ++k) {
      const int x = first + k;
      if (x < 0 || x >= p_.width) continue;
      const size_t i = Index(x, y);
      if (!p_.scored[i]) continue;
      const double before = ShownDark(from, 7 - k) ? 0.0 : 1.0;
      const double after = ShownDark(to, 7 - k) ? 0.0 : 1.0;
      if (before != after) out.push_back({static_cast<int>(i), after - before});
    }
  }

  double Price(const std::vector<Change>& changes) const {
    double d = 0;
    for (const Change& a : changes) {
      d += 2 * a.delta * blurred_[static_cast<size_t>(a.cell)];
      const int ax = a.cell % p_.width, ay = a.cell / p_.width;
      for (const Change& b : changes) {
        d += a.delta * b.delta * CorrAt(b.cell % p_.width - ax, b.cell / p_.width - ay);
      }
    }
    return d;
  }

  void Spread(int cell, double delta) {
    const int cx = cell % p_.width, cy = cell / p_.width;
    const int y0 = std::max(0, cy - kCorrRadius), y1 = std::min(p_.height - 1, cy + kCorrRadius);
    const int x0 = std::max(0, cx - kCorrRadius), x1 = std::min(p_.width - 1, cx + kCorrRadius);
    for (int y = y0; y <= y1; ++y) {
      const double* c = &Corr()[static_cast<size_t>((y - cy + kCorrRadius) * kCorrSide +
                                                    (x0 - cx + kCorrRadius))];
      double* b = &blurred_[Index(x0, y)];
      for (int x = x0; x <= x1; ++x) *b++ += delta * *c++;
    }
  }

  void Apply(const std::vector<Change>& changes) {
    for (const Change& a : changes) {
      error_[static_cast<size_t>(a.cell)] += a.delta;
      Spread(a.cell, a.delta);
    }
  }

  // The changes of setting cell x to `dot`, given its byte's dots before.
  void CellChanges(int x, int y, bool dot, std::vector<Change>& out) const {
    if (!Bytes()) {
      const size_t i = Index(x, y);
      if (p_.scored[i]) out.push_back({static_cast<int>(i), dot ? -1.0 : 1.0});
      return;
    }
    const int first = ByteStart(x);
    const int from = ByteValue(first, y);
    const int mask = 128 >> (x - first);
    ByteChanges(first, y, from, dot ? (from | mask) : (from & ~mask), out);
  }

  bool ImproveCell(int x, int y) {
    const size_t i = Index(x, y);
    if (!p_.free[i]) return false;
    std::vector<Change> best, trial;
    double best_price = -1e-9;
    bool best_swap = false;
    int swap_x = 0, swap_y = 0;
    const bool dot = dots_[i] != 0;
    trial.clear();
    CellChanges(x, y, !dot, trial);
    if (const double price = Price(trial); price < best_price) {
      best_price = price;
      best = trial;
    }
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int qx = x + dx, qy = y + dy;
        if ((dx == 0 && dy == 0) || qx < 0 || qy < 0 || qx >= p_.width || qy >= p_.height) {
          continue;
        }
        const size_t q = Index(qx, qy);
        if (!p_.free[q] || (dots_[q] != 0) == dot) continue;
        trial.clear();
        SwapChanges(x, y, qx, qy, trial);
        if (const double price = Price(trial); price < best_price) {
          best_price = price;
          best = trial;
          best_swap = true;
          swap_x = qx;
          swap_y = qy;
        }
      }
    }
    if (best_price >= -1e-9) return false;
    dots_[i] = dot ? 0 : 1;
    if (best_swap) dots_[Index(swap_x, swap_y)] = dot ? 1 : 0;
    Apply(best);
    return true;
  }

  // The shown changes of swapping the dots of two cells, one set and one clear.
  void SwapChanges(int x, int y, int qx, int qy, std::vector<Change>& out) {
    if (!Bytes()) {
      CellChanges(x, y, !dots_[Index(x, y)], out);
      CellChanges(qx, qy, !dots_[Index(qx, qy)], out);
      return;
    }
    const int a = ByteStart(x), b = ByteStart(qx);
    const int before_a = ByteValue(a, y), before_b = ByteValue(b, qy);
    const size_t i = Index(x, y), q = Index(qx, qy);
    std::swap(dots_[i], dots_[q]);
    const int after_a = ByteValue(a, y), after_b = ByteValue(b, qy);
    std::swap(dots_[i], dots_[q]);
    if (a == b && y == qy) {
      ByteChanges(a, y, before_a, after_a, out);
    } else {
      ByteChanges(a, y, before_a, after_a, out);
      ByteChanges(b, qy, before_b, after_b, out);
    }
  }

  bool ImproveByte(int first, int y) {
    int keep_mask = 0;  // bits the search may not change
    bool any_free = false;
    for (int k = 0; k < 8; ++k) {
      const int x = first + k;
      if (x < 0 || x >= p_.width || !p_.free[Index(x, y)]) {
        keep_mask |= 128 >> k;
      } else {
        any_free = true;
      }
    }
    if (!any_free) return false;
    const int from = ByteValue(first, y);
    const bool must_move = !(*p_.allowed)[static_cast<size_t>(from)];
    std::vector<Change> best, trial;
    double best_price = must_move ? 1e300 : -1e-9;
    int best_value = -1;
    for (int to = 0; to < 256; ++to) {
      if (to == from || !(*p_.allowed)[static_cast<size_t>(to)]) continue;
      if ((to & keep_mask) != (from & keep_mask)) continue;
      trial.clear();
      ByteChanges(first, y, from, to, trial);
      if (const double price = Price(trial); price < best_price) {
        best_price = price;
        best = trial;
        best_value = to;
      }
    }
    if (best_value < 0) return false;
    for (int k = 0; k < 8; ++k) {
      const int x = first + k;
      if (x >= 0 && x < p_.width) dots_[Index(x, y)] = (best_value & (128 >> k)) ? 1 : 0;
    }
    Apply(best);
    return true;
  }

  const DbsProblem& p_;
  std::vector<uint8_t>& dots_;
  std::vector<double> error_;
  std::vector<double> blurred_;  // the autocorrelation applied to the error
};

}  // namespace

double DbsError(const DbsProblem& problem, const std::vector<uint8_t>& dots) {
  std::vector<uint8_t> copy = dots;
  return Search(problem, copy).Error();
}

int DirectBinarySearch(const DbsProblem& problem, std::vector<uint8_t>& dots,
                       const DbsControl& control) {
  if (problem.width <= 0 || problem.height <= 0) return 0;
  Search search(problem, dots);
  int passes = 0;
  while (!(control.stop && control.stop->load(std::memory_order_relaxed))) {
    const bool changed = search.Pass(control.stop);
    ++passes;
    if (control.progress) control.progress(passes);
    if (!changed) break;
  }
  return passes;
}
