// SPDX-License-Identifier: GPL-3.0-or-later
// Pattern writes and their typeable bytes.
#include "editing/pattern_painting.h"

#include <algorithm>
#include <vector>

#include "document/canvas_render.h"
#include "document/writable_area.h"
#include "editing/tool_drawing.h"
#include "lettering/allowed_bytes.h"

int ByteOfDot(const Document& doc, int X, int Y) {
  if (!DotWritable(doc, X, Y)) return -1;
  // In frame mode, dots from column 65 and row 7 on are addressed through FrameBit instead of
  // their screen position. Dropping the low three bits then gives the byte: bits 8 to 15 all lie
  // in byte 1.
  const int bit =
      doc.settings.Mode == kFrameMode && X > 64 && Y > 6 ? FrameBit(X, Y) : DotBit(X, Y);
  return bit >> 3;
}

// Works in two passes, because a byte holds eight dots and can only be judged typeable once all of
// them are written.
void PaintPattern(Document& doc, const DotList& dots, DotPattern pattern, bool clear_gaps) {
  std::vector<int> written;
  for (const QPoint& p : MirroredDots(doc, dots)) {
    if (!PictureDot(doc, p.x(), p.y())) continue;
    const bool on = PatternSetsDot(pattern, p.x(), p.y());
    if (!on && !clear_gaps) continue;
    WriteDot(doc, p.x(), p.y(), on);
    written.push_back(ByteOfDot(doc, p.x(), p.y()));
  }
  if (pattern == DotPattern::kSolid || !IsBlockMode(doc.settings.Mode)) return;
  std::sort(written.begin(), written.end());
  // Dots of one byte were recorded separately; sorting brings the equal numbers together so that
  // each byte is corrected once.
  written.erase(std::unique(written.begin(), written.end()), written.end());
  const AllowedBytes allowed = AllowedBytes::For(doc.settings);
  for (const int b : written) {
    if (b < kInputBlockFirst || b > kInputBlockLast || allowed.Allows(doc.ScreenMemory[b])) {
      continue;
    }
    // The blurred error keeps the pattern's tone where its exact dots cannot be typed.
    if (const std::optional<uint8_t> v = NearestAllowedByte(allowed, doc.ScreenMemory[b])) {
      // This can also change dots of the byte that the pattern never touched, so the whole byte is
      // repainted.
      doc.ScreenMemory[b] = *v;
      RedrawArea(doc, b, b);
    }
  }
}
