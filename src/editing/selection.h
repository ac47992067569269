// SPDX-License-Identifier: GPL-3.0-or-later
// Rectangular selections of the writable area: choosing, moving, flipping, deleting, copying,
// cutting, pasting and dropping them. The picture always holds what the canvas shows; a
// floating selection remembers the dots it covers and puts them back when it moves on.
#pragma once

#include <QImage>
#include <QPoint>
#include <optional>

#include "document/document.h"

bool HasSelection(const Document& doc);

// Selects the dots of `area` (1-based dot rectangle) that lie in the writable area's bounds;
// an empty result selects nothing. A selection there before is dropped first.
void SelectArea(Document& doc, const QRect& area);
// Ctrl+A: the whole writable area.
void SelectWritableArea(Document& doc);
// Escape, and before a preview, a generation, a mode switch or an open: the selection is
// forgotten; the picture keeps what it shows.
void DropSelection(Document& doc);

// Moves the selection so that its top-left dot is `top_left`, lifting it first.
void MoveSelectionTo(Document& doc, QPoint top_left);
void MoveSelectionBy(Document& doc, int dx, int dy);
// Mirrors the selected dots left to right (`horizontal`) or top to bottom, in place.
void FlipSelection(Document& doc, bool horizontal);
// Clears the selected dots (a floating selection gives back the dots it covered) and drops
// the selection.
void DeleteSelection(Document& doc);

// Keeps the selected dots for Paste and puts them on the clipboard as a picture.
void CopySelection(Document& doc);
void CutSelection(Document& doc);
// The dots copied last, floating with their top-left dot at `at` (the dot under the pointer)
// or, without it, 2 dots right of and below where they were copied from; at the top-left of
// the writable area when that place lies outside it. With doc.transparent_paste only the set
// dots are written.
void PasteSelection(Document& doc, std::optional<QPoint> at = std::nullopt);
// What Ctrl+V pastes: the dots copied here while the clipboard still holds their picture (or
// no picture at all), another program's picture through the import, or nothing.
enum class PasteSource { kNothing, kOwnCopy, kPicture };
PasteSource WhatPasteTakes(const Document& doc, const QImage& clipboard);

// The block as a picture for other programs: 4 x 4 pixels a dot in the canvas colours.
QImage DotBlockPicture(const Document& doc, const DotBlock& block);
