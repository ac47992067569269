// SPDX-License-Identifier: GPL-3.0-or-later
// The eye model, the error bookkeeping and the passes of direct binary search.
//
// With e the per-cell error (shown brightness minus target) and c the autocorrelation of the
// eye's kernel, the blurred error is E = sum e·(c * e). A change of the shown brightness by a_i
// at cells p_i changes it by 2·sum a_i·(c * e)(p_i) + sum a_i·a_j·c(p_j - p_i), so every
// candidate move is priced from the kept c * e without blurring again.
#include "picture/direct_binary_search.h"

#include <algorithm>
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

// The autocorrelation with zeros around it, so that pricing a move (two bytes side by side hold
// cells up to 15 apart) and blurring a few cells at once read it without bounds checks.
constexpr int kPadRadius = 18;
constexpr int kPadSide = 2 * kPadRadius + 1;

const std::vector<double>& PaddedCorr() {
  static const std::vector<double> padded = [] {
    std::vector<double> p(kPadSide * kPadSide, 0.0);
    const std::vector<double>& c = Corr();
    for (int dy = -kCorrRadius; dy <= kCorrRadius; ++dy) {
      for (int dx = -kCorrRadius; dx <= kCorrRadius; ++dx) {
        p[static_cast<size_t>((dy + kPadRadius) * kPadSide + dx + kPadRadius)] =
            c[static_cast<size_t>((dy + kCorrRadius) * kCorrSide + dx + kCorrRadius)];
      }
    }
    return p;
  }();
  return padded;
}

struct Change {
  int cell;
  int x, y;      // of the cell, kept so that pricing divides nothing
  double delta;  // of the shown brightness, times whether the cell is scored
};

// The shown changes of one move: at most two bytes of 8 dots.
struct Changes {
  std::array<Change, 16> at;
  size_t size = 0;

  void clear() { size = 0; }
  void push_back(const Change& c) { at[size++] = c; }
  const Change* begin() const { return at.data(); }
  const Change* end() const { return at.data() + size; }
};

// Moves change the error blurred by the autocorrelation up to kCorrRadius cells away, and
// pricing a cell reads its byte and its neighbours' bytes: a move can alter the price of
// the units this far from the cells it changed, and no others.
// Without bytes a cell's price reads only its own and its neighbours' dots and errors.
constexpr int kReachBytesX = kCorrRadius + 16;
constexpr int kReachX = kCorrRadius + 1;
constexpr int kReachY = kCorrRadius + 1;
// Moves are remembered per block of cells, so that a unit whose surroundings have not
// changed since it last found no better move is not priced again: it would find none.
constexpr int kBlock = 4;

class Search {
 public:
  Search(const DbsProblem& p, std::vector<uint8_t>& dots)
      : p_(p), dots_(dots), corr_(Corr().data()), padded_(PaddedCorr().data()) {
    const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    error_.assign(n, 0.0);
    blurred_.assign(n, 0.0);
    blocks_x_ = (p.width + kBlock - 1) / kBlock;
    blocks_y_ = (p.height + kBlock - 1) / kBlock;
    moved_.assign(static_cast<size_t>(blocks_x_) * static_cast<size_t>(blocks_y_), 0);
    priced_.assign(n, -1);
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        const size_t i = Index(x, y);
        if (!p.scored[i]) continue;
        error_[i] = Bright(x, y) - p.target[i];
      }
    }
    BlurError();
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
          const int anchor = std::max(first, 0);
          if (!NeedsPricing(anchor, y)) continue;
          changed |= ImproveByte(first, y);
        }
      } else {
        for (int x = 0; x < p_.width; ++x) {
          if (!NeedsPricing(x, y)) continue;
          changed |= Bytes() ? ImproveCell(x, y) : ImproveDot(x, y);
        }
      }
    }
    return changed;
  }

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y) * static_cast<size_t>(p_.width) + static_cast<size_t>(x);
  }

  // Whether the unit whose first cell is (x, y) may find a better move than when it was last
  // priced; it is then priced now.
  bool NeedsPricing(int x, int y) {
    const size_t i = Index(x, y);
    const long long last = priced_[i];
    priced_[i] = moves_;
    return last < 0 || moved_[static_cast<size_t>(y / kBlock) * static_cast<size_t>(blocks_x_) +
                              static_cast<size_t>(x / kBlock)] > last;
  }
  // Records a move that changed the dots of cells x0..x1 of rows y0..y1.
  void Moved(int x0, int y0, int x1, int y1) {
    ++moves_;
    const int reach_x = Bytes() ? kReachBytesX : kReachX;
    const int bx0 = std::max(0, x0 - reach_x) / kBlock;
    const int bx1 = std::min(p_.width - 1, x1 + reach_x) / kBlock;
    const int by0 = std::max(0, y0 - kReachY) / kBlock;
    const int by1 = std::min(p_.height - 1, y1 + kReachY) / kBlock;
    for (int by = by0; by <= by1; ++by) {
      for (int bx = bx0; bx <= bx1; ++bx) {
        moved_[static_cast<size_t>(by) * static_cast<size_t>(blocks_x_) + static_cast<size_t>(bx)] =
            moves_;
      }
    }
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
  void ByteChanges(int first, int y, int from, int to, Changes& out) const {
    for (int k = 0; k < 8; ++k) {
      const int x = first + k;
      if (x < 0 || x >= p_.width) continue;
      const size_t i = Index(x, y);
      if (!p_.scored[i]) continue;
      const double before = ShownDark(from, 7 - k) ? 0.0 : 1.0;
      const double after = ShownDark(to, 7 - k) ? 0.0 : 1.0;
      if (before != after) out.push_back({static_cast<int>(i), x, y, after - before});
    }
  }

  double Price(const Changes& changes) const {
    double d = 0;
    for (const Change& a : changes) {
      d += 2 * a.delta * blurred_[static_cast<size_t>(a.cell)];
      const int base = (kPadRadius - a.y) * kPadSide + kPadRadius - a.x;
      for (const Change& b : changes) {
        d += a.delta * b.delta * padded_[static_cast<size_t>(base + b.y * kPadSide + b.x)];
      }
    }
    return d;
  }

  // Fills blurred_ with the autocorrelation applied to error_. Each cell gathers the errors
  // around it in row order, which adds the same products in the same order as spreading every
  // cell's error in turn would, so the sums are the same to the bit; a few cells side by side
  // share each error read, the padding's zeros standing in for errors out of their reach.
  void BlurError() {
    constexpr int kLanes = 4;
    static_assert(kCorrRadius + kLanes - 1 <= kPadRadius);
    const int w = p_.width, h = p_.height;
    for (int ty = 0; ty < h; ++ty) {
      const int sy0 = std::max(0, ty - kCorrRadius), sy1 = std::min(h - 1, ty + kCorrRadius);
      for (int tx0 = 0; tx0 < w; tx0 += kLanes) {
        double acc[kLanes] = {};
        const int sx0 = std::max(0, tx0 - kCorrRadius);
        const int sx1 = std::min(w - 1, tx0 + kLanes - 1 + kCorrRadius);
        for (int sy = sy0; sy <= sy1; ++sy) {
          const double* e = &error_[Index(0, sy)];
          const double* c = &padded_[static_cast<size_t>((ty - sy + kPadRadius) * kPadSide)];
          for (int sx = sx0; sx <= sx1; ++sx) {
            const double es = e[sx];
            const double* cs = c + (tx0 - sx + kPadRadius);
            for (int j = 0; j < kLanes; ++j) acc[j] += es * cs[j];
          }
        }
        for (int j = 0; j < kLanes && tx0 + j < w; ++j) blurred_[Index(tx0 + j, ty)] = acc[j];
      }
    }
  }

  void Spread(int cx, int cy, double delta) {
    const int y0 = std::max(0, cy - kCorrRadius), y1 = std::min(p_.height - 1, cy + kCorrRadius);
    const int x0 = std::max(0, cx - kCorrRadius), x1 = std::min(p_.width - 1, cx + kCorrRadius);
    for (int y = y0; y <= y1; ++y) {
      const double* __restrict c =
          &corr_[static_cast<size_t>((y - cy + kCorrRadius) * kCorrSide + (x0 - cx + kCorrRadius))];
      double* __restrict b = &blurred_[Index(x0, y)];
      // In pairs, which the compiler turns into vector operations; each sum is the same.
      const int n = x1 - x0 + 1;
      int k = 0;
      for (; k + 1 < n; k += 2) {
        b[k] += delta * c[k];
        b[k + 1] += delta * c[k + 1];
      }
      if (k < n) b[k] += delta * c[k];
    }
  }

  void Apply(const Changes& changes) {
    for (const Change& a : changes) {
      error_[static_cast<size_t>(a.cell)] += a.delta;
      Spread(a.x, a.y, a.delta);
    }
  }

  // The changes of setting cell x to `dot`, given its byte's dots before.
  void CellChanges(int x, int y, bool dot, Changes& out) const {
    if (!Bytes()) {
      const size_t i = Index(x, y);
      if (p_.scored[i]) out.push_back({static_cast<int>(i), x, y, dot ? -1.0 : 1.0});
      return;
    }
    const int first = ByteStart(x);
    const int from = ByteValue(first, y);
    const int mask = 128 >> (x - first);
    ByteChanges(first, y, from, dot ? (from | mask) : (from & ~mask), out);
  }

  // ImproveCell without bytes, where a move changes just the cells it names: the same prices,
  // added up in the same order, without building the changes of every candidate.
  bool ImproveDot(int x, int y) {
    const size_t i = Index(x, y);
    if (!p_.free[i]) return false;
    const bool dot = dots_[i] != 0;
    const bool scored = p_.scored[i] != 0;
    const double di = dot ? 1.0 : -1.0;  // the brightness change of toggling cell i
    const double c0 = padded_[static_cast<size_t>(kPadRadius * kPadSide + kPadRadius)];
    const double own = 2 * di * blurred_[i];
    double best_price = -1e-9;
    bool found = false;
    int partner = -1;  // the swapped cell, -1 for a toggle
    if (scored) {
      double price = 0;
      price += own;
      price += di * di * c0;
      if (price < best_price) {
        best_price = price;
        found = true;
      }
    }
    for (int dy = -1; dy <= 1; ++dy) {
      const int qy = y + dy;
      if (qy < 0 || qy >= p_.height) continue;
      for (int dx = -1; dx <= 1; ++dx) {
        const int qx = x + dx;
        if ((dx == 0 && dy == 0) || qx < 0 || qx >= p_.width) continue;
        const size_t q = Index(qx, qy);
        if (!p_.free[q] || (dots_[q] != 0) == dot) continue;
        const bool scored_q = p_.scored[q] != 0;
        const double dq = -di;
        double price = 0;
        if (scored) {
          price += own;
          price += di * di * c0;
          if (scored_q) {
            price += di * dq *
                     padded_[static_cast<size_t>((kPadRadius + dy) * kPadSide + kPadRadius + dx)];
          }
        }
        if (scored_q) {
          price += 2 * dq * blurred_[q];
          if (scored) {
            price += dq * di *
                     padded_[static_cast<size_t>((kPadRadius - dy) * kPadSide + kPadRadius - dx)];
          }
          price += dq * dq * c0;
        }
        if (price < best_price) {
          best_price = price;
          found = true;
          partner = static_cast<int>(q);
        }
      }
    }
    if (!found) return false;
    Changes changes;
    if (scored) changes.push_back({static_cast<int>(i), x, y, di});
    int px = x, py = y;
    if (partner >= 0) {
      px = partner % p_.width;
      py = partner / p_.width;
      dots_[static_cast<size_t>(partner)] = dot ? 1 : 0;
      if (p_.scored[static_cast<size_t>(partner)]) changes.push_back({partner, px, py, -di});
    }
    dots_[i] = dot ? 0 : 1;
    Apply(changes);
    Moved(std::min(x, px), std::min(y, py), std::max(x, px), std::max(y, py));
    return true;
  }

  bool ImproveCell(int x, int y) {
    const size_t i = Index(x, y);
    if (!p_.free[i]) return false;
    // The best move is remembered by its partner (none: a toggle) and its changes made again
    // once it is chosen, rather than copied at every better price.
    double best_price = -1e-9;
    bool found = false, best_swap = false;
    int swap_x = 0, swap_y = 0;
    const bool dot = dots_[i] != 0;
    Changes trial;
    CellChanges(x, y, !dot, trial);
    if (const double price = Price(trial); price < best_price) {
      best_price = price;
      found = true;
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
          found = true;
          best_swap = true;
          swap_x = qx;
          swap_y = qy;
        }
      }
    }
    if (!found) return false;
    trial.clear();
    if (best_swap) {
      SwapChanges(x, y, swap_x, swap_y, trial);
    } else {
      CellChanges(x, y, !dot, trial);
    }
    dots_[i] = dot ? 0 : 1;
    if (best_swap) dots_[Index(swap_x, swap_y)] = dot ? 1 : 0;
    Apply(trial);
    Moved(std::min(x, best_swap ? swap_x : x), std::min(y, best_swap ? swap_y : y),
          std::max(x, best_swap ? swap_x : x), std::max(y, best_swap ? swap_y : y));
    return true;
  }

  // The shown changes of swapping the dots of two cells, one set and one clear.
  void SwapChanges(int x, int y, int qx, int qy, Changes& out) {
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
    Changes trial;
    double best_price = must_move ? 1e300 : -1e-9;
    int best_value = -1;
    for (int to = 0; to < 256; ++to) {
      if (to == from || !(*p_.allowed)[static_cast<size_t>(to)]) continue;
      if ((to & keep_mask) != (from & keep_mask)) continue;
      trial.clear();
      ByteChanges(first, y, from, to, trial);
      if (const double price = Price(trial); price < best_price) {
        best_price = price;
        best_value = to;
      }
    }
    if (best_value < 0) return false;
    trial.clear();
    ByteChanges(first, y, from, best_value, trial);
    for (int k = 0; k < 8; ++k) {
      const int x = first + k;
      if (x >= 0 && x < p_.width) dots_[Index(x, y)] = (best_value & (128 >> k)) ? 1 : 0;
    }
    Apply(trial);
    Moved(std::max(first, 0), y, std::min(first + 7, p_.width - 1), y);
    return true;
  }

  const DbsProblem& p_;
  std::vector<uint8_t>& dots_;
  const double* corr_;
  const double* padded_;
  std::vector<double> error_;
  std::vector<double> blurred_;  // the autocorrelation applied to the error
  // Moves made so far; per block, the count after the last move near it; per unit, the
  // count when it was last priced (-1: never).
  long long moves_ = 0;
  int blocks_x_ = 0;
  int blocks_y_ = 0;
  std::vector<long long> moved_;
  std::vector<long long> priced_;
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
