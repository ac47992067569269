// How every tool writes and previews its dots: mirrored by the symmetry axes, kept to the
// writable area of the mode, written the way the pen writes them.
#pragma once

#include "document/document.h"
#include "screen/dot_shapes.h"

// `dots` with their mirror images about the axes that are on (duplicates removed).
DotList MirroredDots(const Document& doc, const DotList& dots);

// Sets (or clears) each of `dots` and its mirror images that lies in the writable area.
// Paints them; does not refresh.
void DrawToolDots(Document& doc, const DotList& dots, bool set);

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
