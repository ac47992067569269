// SPDX-License-Identifier: GPL-3.0-or-later
// How every tool writes and previews its dots: mirrored by the symmetry axes, kept to the
// writable area of the mode, written the way the pen writes them.
#pragma once

#include <array>
#include <cstdint>

#include "document/document.h"
#include "screen/dot_shapes.h"

// What a tool use writes, dot by dot, indexed by the dot's own bit index (DotBit - as laid
// out on the screen): -1 untouched, 0 clear, 1 set.
using DotTargets = std::array<int8_t, kDotsX * kDotsY>;
inline void ClearTargets(DotTargets& t) { t.fill(-1); }

// Marks dot (X, Y) and its mirror images that lie in the writable area to be set or
// cleared.
void AddTarget(const Document& doc, DotTargets& targets, int X, int Y, bool set);
// Writes every marked dot the way WriteDot does (the control characters' dots stay), all in
// one pass, and paints each row's run of changed dots at once. Does not refresh.
void WriteTargets(Document& doc, const DotTargets& targets);

// `dots` with their mirror images about the axes that are on, each screen dot once; dots
// off the screen are dropped.
DotList MirroredDots(const Document& doc, const DotList& dots);

// Sets (or clears) each of `dots` and its mirror images that lies in the writable area.
// Paints them; does not refresh.
void DrawToolDots(Document& doc, const DotList& dots, bool set);

// DrawToolDots for the filled rectangle with corners `a` and `b`, row by row.
void DrawToolRectangle(Document& doc, QPoint a, QPoint b, bool set);

// Shows `dots` (mirrored, writable ones only) in the overlay as the shape that a release
// would draw, replacing the shape shown before; refreshes the overlay.
void PreviewToolDots(Document& doc, const DotList& dots, bool set);
// Withdraws the shape shown by PreviewToolDots; refreshes the overlay.
void ClearToolPreview(Document& doc);

// Repaints the overlay from what the document holds: the mirror axes, the selection and
// `shape` (already mirrored and kept to the writable area) in the colour of `set`.
void RepaintOverlay(Document& doc, const DotList& shape = {}, bool set = true);

// Overlay colours.
QRgb PreviewSetColour(const Document& doc);
QRgb PreviewClearColour(const Document& doc);
