// SPDX-License-Identifier: GPL-3.0-or-later
// The last stage of the import: the dots of a result laid over the picture at a dot of the
// screen by the drawing mode's rules, what that does to the typed bytes, and the search for
// a nearby position and threshold that leaves fewer bytes that cannot be typed.
#pragma once

#include <QPoint>
#include <vector>

#include "document/document.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

// Sets the dots of `mask` with its top-left cell on dot (X, Y), as the placement click does
// in the current mode: only where the mode lets a picture draw, existing dots stay. Paints
// them; does not refresh.
void PlaceDots(Document& doc, const DotMask& mask, int X, int Y);

// The dots PlaceDots would set, in screen positions, for the overlay that previews them.
std::vector<QPoint> PlacedDotPositions(const Settings& settings, DrawingMode mode,
                                       const DotMask& mask, int X, int Y);
// The same into `out`, its storage reused.
void PlacedDotPositions(const Settings& settings, DrawingMode mode, const DotMask& mask, int X,
                        int Y, std::vector<QPoint>& out);

// The memory bit that each cell of a `width` x `height` result with its top-left cell on
// dot (X, Y) sets when it is a dot, row by row; -1 where the placement sets nothing (off
// the writable area, on a control character).
std::vector<int> PlacedBits(const Settings& settings, DrawingMode mode, int width, int height,
                            int X, int Y);

// `memory` with the dots at `positions` (from PlacedDotPositions) set as `mode` writes them.
MemoryImage MemoryWithPositions(const MemoryImage& memory, DrawingMode mode,
                                const std::vector<QPoint>& positions);

// `memory` with the dots of `mask` at (X, Y) set as PlaceDots would set them in `mode`.
MemoryImage MemoryWithDots(const MemoryImage& memory, const Settings& settings, DrawingMode mode,
                           const DotMask& mask, int X, int Y);

// How the typed part of `memory` (control characters written) fares: bytes that cannot be
// typed, and the entries the key list would have.
struct TypeabilityCount {
  int untypeable = 0;
  int entries = 0;
};
TypeabilityCount CountTypeability(const MemoryImage& memory, const Settings& settings);

// The setting found by FewestUntypeable.
struct UntypeableSearch {
  int X = 1;
  int Y = 1;
  int threshold = 128;
  int untypeable = 0;
};

// Tries the positions within 2 dots of (X, Y) and the thresholds within 16 of the
// settings' own, and gives the one with the fewest untypeable bytes over `memory`; on a tie
// the one closest to what was chosen (position first, then threshold). A position at which
// a dot that (X, Y) shows would fall off the writable area is not tried.
UntypeableSearch FewestUntypeable(const MemoryImage& memory, const Settings& settings,
                                  DrawingMode mode, const GrayPicture& picture,
                                  const ImportSettings& import, int X, int Y);

// The dot for the result's top-left cell that centres it in its fit target (the target's
// corner for a result as large).
QPoint CentredPosition(const GrayPicture& picture, FitMode fit, DrawingMode mode);
