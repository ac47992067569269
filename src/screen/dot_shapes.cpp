// SPDX-License-Identifier: GPL-3.0-or-later
// Bresenham lines, rectangles and the ellipse inscribed in a rectangle.
#include "screen/dot_shapes.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

// dy is kept negative, so err balances the two axes in one number. From (0, 0) to (3, 1), dx = 3,
// dy = -1 and err starts at 2; the dots are (0, 0), (1, 0), (2, 1), (3, 1).
DotList LineDots(QPoint a, QPoint b) {
  DotList dots;
  int x = a.x();
  int y = a.y();
  const int dx = std::abs(b.x() - x);
  const int dy = -std::abs(b.y() - y);
  const int sx = x < b.x() ? 1 : -1;
  const int sy = y < b.y() ? 1 : -1;
  int err = dx + dy;
  dots.reserve(static_cast<size_t>(std::max(dx, -dy) + 1));
  for (;;) {
    dots.emplace_back(x, y);
    if (x == b.x() && y == b.y()) break;
    // Both tests below use this one value, taken before either step changes err; when both hold,
    // the step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return dots;
}

// An offset of (10, 4) gives 8000 <= 8280 and becomes level, (10, 0); an offset of (10, 5) passes
// both tests and becomes (10, 10). When a == b the first test holds and a comes back.
QPoint ConstrainLine(QPoint a, QPoint b) {
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  const int ax = std::abs(dx);
  const int ay = std::abs(dy);
  // tan(22.5 degrees) is about 0.414: below it the line is level, above 2.414 upright.
  if (2 * ay * 1000 <= 828 * ax) return {b.x(), a.y()};
  if (2 * ax * 1000 <= 828 * ay) return {a.x(), b.y()};
  // The longer distance wins, so the result can lie beyond b, and nothing here clips it to the
  // screen.
  const int n = std::max(ax, ay);
  return {a.x() + (dx < 0 ? -n : n), a.y() + (dy < 0 ? -n : n)};
}

QPoint ConstrainSquare(QPoint a, QPoint b) {
  const int dx = b.x() - a.x();
  const int dy = b.y() - a.y();
  const int n = std::max(std::abs(dx), std::abs(dy));
  // A distance of 0 counts as positive: an offset of (0, -5) becomes (5, -5).
  return {a.x() + (dx < 0 ? -n : n), a.y() + (dy < 0 ? -n : n)};
}

DotList RectangleDots(QPoint a, QPoint b, bool filled) {
  const int x0 = std::min(a.x(), b.x());
  const int x1 = std::max(a.x(), b.x());
  const int y0 = std::min(a.y(), b.y());
  const int y1 = std::max(a.y(), b.y());
  DotList dots;
  dots.reserve(static_cast<size_t>(filled ? (x1 - x0 + 1) * (y1 - y0 + 1)
                                          : 2 * (x1 - x0 + 1) + 2 * (y1 - y0 + 1)));
  for (int y = y0; y <= y1; ++y) {
    if (filled || y == y0 || y == y1) {
      for (int x = x0; x <= x1; ++x) dots.emplace_back(x, y);
    } else {
      dots.emplace_back(x0, y);
      // In a rectangle one column wide both sides are the same dot, which must be listed once.
      if (x1 != x0) dots.emplace_back(x1, y);
    }
  }
  return dots;
}

DotList EllipseDots(QPoint a, QPoint b, bool filled) {
  long x0 = std::min(a.x(), b.x());
  long x1 = std::max(a.x(), b.x());
  long y0 = std::min(a.y(), b.y());
  long y1 = std::max(a.y(), b.y());
  const long w = x1 - x0;
  const long h = y1 - y0;
  std::set<std::pair<int, int>> outline;  // (y, x), so rows come out in order
  auto plot = [&outline](long x, long y) {
    outline.emplace(static_cast<int>(y), static_cast<int>(x));
  };
  // Integer midpoint steps over the four quadrants at once, for even and odd sizes alike.
  long b1 = h & 1;
  double dx = 4.0 * (1.0 - static_cast<double>(w)) * static_cast<double>(h * h);
  double dy = 4.0 * static_cast<double>(b1 + 1) * static_cast<double>(w * w);
  double err = dx + dy + static_cast<double>(b1 * w * w);
  // The walk starts at the middle and moves outwards, y0 down the screen and y1 up. For h = 4 both
  // start on row 2 of the box; for h = 5 they start on rows 3 and 2.
  y0 += (h + 1) / 2;
  y1 = y0 - b1;
  const double step_x = 8.0 * static_cast<double>(h * h);
  const double step_y = 8.0 * static_cast<double>(w * w);
  do {
    plot(x1, y0);
    plot(x0, y0);
    plot(x0, y1);
    plot(x1, y1);
    const double e2 = 2 * err;
    if (e2 <= dy) {
      ++y0;
      --y1;
      // dy is raised first and the new value is then added to err.
      err += dy += step_y;
    }
    // e2 is the error before the row step, while 2 * err already includes it.
    if (e2 >= dx || 2 * err > dy) {
      ++x0;
      --x1;
      err += dx += step_x;
    }
  } while (x0 <= x1);
  // Flat ellipses stop early: finish their tips.
  while (y0 - y1 <= h) {
    // x0 and x1 have crossed by now, so one step back gives the last columns. With w = 0 and h = 4
    // the loop above plots only the middle row, and this one adds the others, making a column of
    // five dots.
    plot(x0 - 1, y0);
    plot(x1 + 1, y0++);
    plot(x0 - 1, y1);
    plot(x1 + 1, y1--);
  }
  DotList dots;
  if (!filled) {
    for (const auto& [y, x] : outline) dots.emplace_back(x, y);
    return dots;
  }
  std::map<int, std::pair<int, int>> rows;  // y -> leftmost, rightmost x
  for (const auto& [y, x] : outline) {
    auto [it, inserted] = rows.emplace(y, std::make_pair(x, x));
    if (!inserted) {
      it->second.first = std::min(it->second.first, x);
      it->second.second = std::max(it->second.second, x);
    }
  }
  // Each row is filled between its outermost outline dots, so the filled shape has exactly the
  // outline's extent.
  for (const auto& [y, span] : rows) {
    for (int x = span.first; x <= span.second; ++x) dots.emplace_back(x, y);
  }
  return dots;
}
