// SPDX-License-Identifier: GPL-3.0-or-later
// Mirroring, the writable-area filter and the overlay's contents.
#include "editing/tool_drawing.h"

#include <algorithm>
#include <cstring>

#include "document/lettering_marks.h"
#include "document/writable_area.h"

namespace {

// Turns a tool's dots into memory bits and screen pixels, or into an overlay preview. Dots pass
// through the mirror step and the writable-area filter; large sets are collected in a DotTargets
// array that WriteTargets commits in one pass, while small ones go through WriteDot. The overlay
// is rebuilt from the document on each repaint, so a preview lasts only until the next one.
// Drawing does not refresh the canvas; that is left to the caller.
constexpr QRgb kGuideColour = qRgba(0, 120, 215, 190);
constexpr QRgb kMarqueeColour = qRgba(0, 90, 255, 255);

bool ShowsAxes(const Document& doc) {
  return (doc.symmetry.vertical || doc.symmetry.horizontal) && IsPictureMode(doc.settings.Mode) &&
         !doc.previewing;
}

void PaintAxes(Document& doc) {
  if (!ShowsAxes(doc)) return;
  const QRect area = WritableBounds(doc.settings.Mode);
  const Symmetry& s = doc.symmetry;
  CanvasOverlay& o = doc.overlay;
  // On a dot the line runs through its middle two pixel columns; between two dots over
  // the pixels either side of their border.
  if (s.vertical) {
    // Dot X covers pixels 4X - 4 to 4X - 1. A doubled position of 6 is dot 3 (pixels 8 to 11) and
    // gives 9 and 10; a position of 7 gives 11 and 12, astride dots 3 and 4.
    const int x = s.axis_x2 % 2 == 0 ? 4 * (s.axis_x2 / 2) - 3 : 4 * (s.axis_x2 / 2) - 1;
    o.FillRect(kGuideColour, x, 4 * area.top() - 4, x + 1, 4 * area.bottom() - 1);
  }
  if (s.horizontal) {
    const int y = s.axis_y2 % 2 == 0 ? 4 * (s.axis_y2 / 2) - 3 : 4 * (s.axis_y2 / 2) - 1;
    o.FillRect(kGuideColour, 4 * area.left() - 4, y, 4 * area.right() - 1, y + 1);
  }
}

void PaintSelection(Document& doc) {
  const Selection& sel = doc.selection;
  if (!sel.active || sel.area.isEmpty()) return;
  CanvasOverlay& o = doc.overlay;
  const int x1 = 4 * sel.area.left() - 4;
  const int y1 = 4 * sel.area.top() - 4;
  const int x2 = 4 * sel.area.right() - 1;
  const int y2 = 4 * sel.area.bottom() - 1;
  o.FillRect(kMarqueeColour, x1, y1, x2, y1);
  o.FillRect(kMarqueeColour, x1, y2, x2, y2);
  o.FillRect(kMarqueeColour, x1, y1, x1, y2);
  o.FillRect(kMarqueeColour, x2, y1, x2, y2);
}

}  // namespace

QRgb PreviewSetColour(const Document& doc) {
  const RgbColor c = doc.settings.DotColor;
  return qRgba(GetRed(c), GetGreen(c), GetBlue(c), 200);
}

QRgb PreviewClearColour(const Document& doc) {
  (void)doc;
  return qRgba(255, 255, 255, 150);
}

namespace {

// Calls `add` for (X, Y) and its mirror images.
template <typename Add>
void ForImages(const Symmetry& s, int X, int Y, Add add) {
  // An image is the doubled axis minus the coordinate: with axis 7, dot 3 maps to 4; with axis 6
  // it maps to itself, so callers must cope with repeats and with results off the screen.
  add(X, Y);
  if (s.vertical) add(s.axis_x2 - X, Y);
  if (s.horizontal) add(X, s.axis_y2 - Y);
  if (s.vertical && s.horizontal) add(s.axis_x2 - X, s.axis_y2 - Y);
}

size_t IndexOf(int X, int Y) { return static_cast<size_t>(DotBit(X, Y)); }

}  // namespace

DotList MirroredDots(const Document& doc, const DotList& dots) {
  std::array<bool, kDotsX * kDotsY> seen{};
  DotList out;
  out.reserve(dots.size());
  for (const QPoint& p : dots) {
    ForImages(doc.symmetry, p.x(), p.y(), [&](int X, int Y) {
      // OnScreen has to come first: the short circuit keeps an off-screen position from indexing
      // the array.
      if (!OnScreen(X, Y) || seen[IndexOf(X, Y)]) return;
      seen[IndexOf(X, Y)] = true;
      out.emplace_back(X, Y);
    });
  }
  return out;
}

void AddTarget(const Document& doc, DotTargets& targets, int X, int Y, bool set) {
  const int8_t value = set ? 1 : 0;
  const auto& writable = WritableDots(doc.settings.Mode);
  auto add = [&](int x, int y) {
    if (OnScreen(x, y) && writable[IndexOf(x, y)]) targets[IndexOf(x, y)] = value;
  };
  if (!doc.symmetry.vertical && !doc.symmetry.horizontal) {
    add(X, Y);
    return;
  }
  ForImages(doc.symmetry, X, Y, add);
}

void WriteTargets(Document& doc, const DotTargets& marked) {
  const DrawingMode mode = doc.settings.Mode;
  // Works on a copy, because refused dots are set back to -1 below, which keeps them out of both
  // the memory write and the painting.
  DotTargets t = marked;
  // The dots of the control characters that the dot procedures refuse stay as they are.
  if (mode == kSingleLoopMode) {
    for (int bit = kFirstCtrlBit; bit < CtrlBitsEnd(doc.settings.UseThirdCtrlChar); ++bit) {
      t[static_cast<size_t>(bit)] = -1;
    }
  } else if (mode == kFrameMode) {
    for (int X = 65; X <= 96; ++X) {
      if (ControlDot(doc, X, 7)) t[IndexOf(X, 7)] = -1;
    }
  }
  MemoryImage& m = doc.ScreenMemory;
  if (mode == kFrameMode) {
    // In this mode only dots from X = 65 and Y = 7 on reach memory, each through EditBit, because
    // their bit positions are not the plain DotBit order that the byte-wise branch relies on.
    for (int Y = 7; Y <= kDotsY; ++Y) {
      for (int X = 65; X <= kDotsX; ++X) {
        const int8_t v = t[IndexOf(X, Y)];
        if (v >= 0) v ? SetBit(m, EditBit(mode, X, Y)) : ClearBit(m, EditBit(mode, X, Y));
      }
    }
  } else {
    // A dot's own bit index is its index here: eight targets make one byte. Each target
    // byte is -1 (0xFF, keep), 0 (clear) or 1 (set): its top bit says keep, its low bit
    // set-or-keep; the multiplication gathers one bit of each of the eight bytes, the first
    // byte's into the highest bit.
    constexpr uint64_t kLowBits = 0x0101010101010101ULL;
    // The first target must sit in the lowest byte of x for this order to hold, which is how
    // memcpy loads it on a little-endian machine. That byte's bit 0 times the factor's bit 63
    // lands in bit 7 of the result.
    constexpr uint64_t kGather = 0x8040201008040201ULL;
    for (int b = 0; b < kMemorySize; ++b) {
      uint64_t x = 0;
      std::memcpy(&x, &t[static_cast<size_t>(8 * b)], sizeof x);
      const uint64_t keep = (x >> 7) & kLowBits;
      // A keep byte is 0xFF and so has its low bit set too; without ~keep, untouched dots would be
      // set.
      const uint64_t set = x & kLowBits & ~keep;
      const auto keep_mask = static_cast<uint8_t>((keep * kGather) >> 56);
      const auto set_mask = static_cast<uint8_t>((set * kGather) >> 56);
      // Targets 1, 0 and six times -1 give set_mask 0x80 and keep_mask 0x3F, so a byte 0x55
      // becomes 0x15 | 0x80 = 0x95.
      m[b] = static_cast<uint8_t>((m[b] & keep_mask) | set_mask);
    }
  }
  // Each row's runs of written dots, one fill per run.
  const RgbColor colours[2] = {doc.settings.BackColor, doc.settings.DotColor};
  for (int Y = 1; Y <= kDotsY; ++Y) {
    // Relies on a row's dots having consecutive indices. The pointer starts at dot 1, so row[X] is
    // dot X + 1.
    const int8_t* row = &t[IndexOf(1, Y)];
    int X = 0;
    while (X < kDotsX) {
      if (row[X] < 0) {
        ++X;
        continue;
      }
      const int8_t v = row[X];
      int end = X;
      while (end + 1 < kDotsX && row[end + 1] == v) ++end;
      // X and end count from 0: a run from 2 to 4 in row 1 is dots 3 to 5 and fills pixels 8 to 19
      // across, 0 to 3 down.
      doc.Screen.FillRect(colours[v], 4 * X, 4 * Y - 4, 4 * end + 3, 4 * Y - 1);
      X = end + 1;
    }
  }
}

void DrawToolRectangle(Document& doc, QPoint a, QPoint b, bool set) {
  // Mirror images need the dot-by-dot path; the loops below handle only the plain rectangle.
  if (doc.symmetry.vertical || doc.symmetry.horizontal) {
    DrawToolDots(doc, RectangleDots(a, b, true), set);
    return;
  }
  // The corners may come in any order. A rectangle wholly off the screen ends up with its start
  // past its end, so the loops do not run.
  const int x0 = std::max(std::min(a.x(), b.x()), 1);
  const int x1 = std::min(std::max(a.x(), b.x()), kDotsX);
  const int y0 = std::max(std::min(a.y(), b.y()), 1);
  const int y1 = std::min(std::max(a.y(), b.y()), kDotsY);
  DotTargets targets;
  ClearTargets(targets);
  const auto& writable = WritableDots(doc.settings.Mode);
  const int8_t value = set ? 1 : 0;
  for (int Y = y0; Y <= y1; ++Y) {
    for (int X = x0; X <= x1; ++X) {
      if (writable[IndexOf(X, Y)]) targets[IndexOf(X, Y)] = value;
    }
  }
  WriteTargets(doc, targets);
}

void DrawToolDots(Document& doc, const DotList& dots, bool set) {
  // A few dots go one by one; many at once, row by row.
  if (dots.size() < 64) {
    for (const QPoint& p : MirroredDots(doc, dots)) {
      if (DotWritable(doc, p.x(), p.y())) WriteDot(doc, p.x(), p.y(), set);
    }
    return;
  }
  DotTargets targets;
  ClearTargets(targets);
  if (doc.symmetry.vertical || doc.symmetry.horizontal) {
    // No duplicate check is needed here: marking a dot twice stores the same value.
    for (const QPoint& p : dots) AddTarget(doc, targets, p.x(), p.y(), set);
  } else {
    const auto& writable = WritableDots(doc.settings.Mode);
    const int8_t value = set ? 1 : 0;
    for (const QPoint& p : dots) {
      if (OnScreen(p.x(), p.y()) && writable[IndexOf(p.x(), p.y())]) {
        targets[IndexOf(p.x(), p.y())] = value;
      }
    }
  }
  WriteTargets(doc, targets);
}

void RepaintOverlay(Document& doc, const DotList& shape, bool set) {
  // Everything is wiped, so the axes, selection and lettering marks must be painted again each
  // time; the shape comes last, over them.
  doc.overlay.Clear();
  PaintAxes(doc);
  PaintSelection(doc);
  PaintLetteringMarks(doc);
  const QRgb colour = set ? PreviewSetColour(doc) : PreviewClearColour(doc);
  for (const QPoint& p : shape) doc.overlay.PaintDot(p.x(), p.y(), colour);
  doc.RefreshOverlay();
}

void PreviewToolDots(Document& doc, const DotList& dots, bool set) {
  const auto& writable = WritableDots(doc.settings.Mode);
  DotList shown;
  shown.reserve(dots.size());
  const bool mirrored = doc.symmetry.vertical || doc.symmetry.horizontal;
  // With no axis on, the conditional yields a copy of the list, not a reference, since its other
  // branch is a temporary; the loop keeps it alive.
  for (const QPoint& p : mirrored ? MirroredDots(doc, dots) : dots) {
    if (OnScreen(p.x(), p.y()) && writable[IndexOf(p.x(), p.y())]) shown.push_back(p);
  }
  RepaintOverlay(doc, shown, set);
}

void ClearToolPreview(Document& doc) { RepaintOverlay(doc); }
