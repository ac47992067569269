// SPDX-License-Identifier: GPL-3.0-or-later
// Span flood fill over the 96 x 31 dots.
#include "editing/fill_tool.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/pattern_painting.h"
#include "editing/tool_drawing.h"

namespace {

// Each dot by its own bit index: -1 where a fill cannot go, else whether it is set.
using DotStates = std::array<int8_t, kDotsX * kDotsY>;

void ReadStates(const Document& doc, DotStates& states) {
  const MemoryImage& m = doc.ScreenMemory;
  states.fill(-1);
  const DrawingMode mode = doc.settings.Mode;
  if (mode == kFrameMode) {
    const QRect area = WritableBounds(mode);
    for (int Y = area.top(); Y <= area.bottom(); ++Y) {
      for (int X = area.left(); X <= area.right(); ++X) {
        states[static_cast<size_t>(DotBit(X, Y))] =
            static_cast<int8_t>(GetBit(m, EditBit(mode, X, Y)));
      }
    }
  } else if (mode == kSingleLoopMode || mode == kFreeMode) {
    // The InputBlock's own bits in mode 2, every bit in mode 0.
    const int first = mode == kFreeMode ? 0 : kInputBlockFirst * 8;
    const int last = mode == kFreeMode ? kDotsX * kDotsY - 1 : kInputBlockLast * 8 + 7;
    for (int b = first / 8; b <= last / 8; ++b) {
      int8_t* s = &states[static_cast<size_t>(8 * b)];
      for (int n = 0; n < 8; ++n) s[n] = static_cast<int8_t>((m[b] >> (7 - n)) & 1);
    }
  }
  // The control characters' dots are walls.
  if (mode == kSingleLoopMode) {
    for (int bit = kFirstCtrlBit; bit < CtrlBitsEnd(doc.settings.UseThirdCtrlChar); ++bit) {
      states[static_cast<size_t>(bit)] = -1;
    }
  } else if (mode == kFrameMode) {
    for (int X = 65; X <= 96; ++X) {
      if (ControlDot(doc, X, 7)) states[static_cast<size_t>(DotBit(X, 7))] = -1;
    }
  }
}

// Visits the run of `state` dots around (X, Y) span by span (row y, columns left..right),
// looking for more in the rows above and below each span.
template <typename Visit>
void FloodSpans(DotStates& states, int X, int Y, int8_t state, Visit visit) {
  auto row_of = [&states](int y) { return &states[static_cast<size_t>((y - 1) * kDotsX)]; };
  // Known runs of `state`: row (1-based) and columns left..right (0-based); a run may reach
  // further either way.
  struct Run {
    int y, left, right;
  };
  std::vector<Run> runs{{Y, X - 1, X - 1}};
  runs.reserve(64);
  while (!runs.empty()) {
    const Run r = runs.back();
    runs.pop_back();
    int8_t* row = row_of(r.y);
    if (row[r.left] != state) continue;  // taken with its whole run meanwhile
    int left = r.left;
    int right = r.right;
    while (left > 0 && row[left - 1] == state) --left;
    while (right < kDotsX - 1 && row[right + 1] == state) ++right;
    std::memset(row + left, -1, static_cast<size_t>(right - left + 1));  // taken
    visit(r.y, left + 1, right + 1);
    for (const int ny : {r.y - 1, r.y + 1}) {
      if (ny < 1 || ny > kDotsY) continue;
      const int8_t* next = row_of(ny);
      int x = left;
      while (x <= right) {
        const void* hit = std::memchr(next + x, static_cast<unsigned char>(state),
                                      static_cast<size_t>(right - x + 1));
        if (!hit) break;
        const int start = static_cast<int>(static_cast<const int8_t*>(hit) - next);
        x = start + 1;
        while (x <= right && next[x] == state) ++x;
        runs.push_back({ny, start, x - 1});
      }
    }
  }
}

}  // namespace

DotList FloodRegion(const Document& doc, int X, int Y) {
  DotList region;
  if (!OnScreen(X, Y)) return region;
  DotStates states;
  ReadStates(doc, states);
  const int8_t state = states[static_cast<size_t>(DotBit(X, Y))];
  if (state < 0) return region;
  FloodSpans(states, X, Y, state, [&region](int y, int left, int right) {
    for (int x = left; x <= right; ++x) region.emplace_back(x, y);
  });
  return region;
}

void FillTool::Press(Document& doc, const ToolPoint& p) {
  if (p.button != kLeftButton && p.button != kRightButton) return;
  BeginToolDrag(doc, p);
  if (!OnScreen(p.X, p.Y)) return;
  const bool set = p.button == kLeftButton;
  if (set && doc.pattern != DotPattern::kSolid) {
    // The area under the pointer takes the pattern, its gaps cleared.
    PaintPattern(doc, FloodRegion(doc, p.X, p.Y), doc.pattern, true);
    doc.Refresh();
    return;
  }
  DotStates states;
  ReadStates(doc, states);
  const int8_t state = states[static_cast<size_t>(DotBit(p.X, p.Y))];
  if (state < 0 || state == static_cast<int8_t>(set)) return;
  DotTargets targets;
  ClearTargets(targets);
  const bool mirrored = doc.symmetry.vertical || doc.symmetry.horizontal;
  FloodSpans(states, p.X, p.Y, state, [&](int y, int left, int right) {
    if (!mirrored) {  // the span is writable already
      std::fill_n(&targets[static_cast<size_t>(DotBit(left, y))], right - left + 1,
                  static_cast<int8_t>(set));
      return;
    }
    for (int x = left; x <= right; ++x) AddTarget(doc, targets, x, y, set);
  });
  WriteTargets(doc, targets);
  doc.Refresh();
}

void FillTool::Release(Document& doc, const ToolPoint& p) {
  if (!doc.drag.active || p.button != doc.drag.button) return;
  doc.drag.active = false;
  CheckOnCommit(doc);
}
