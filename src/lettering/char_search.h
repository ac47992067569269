// SPDX-License-Identifier: GPL-3.0-or-later
// What the special-character window shows and types, kept apart from its widgets: the list
// a search text finds, its lines, the glyph preview, the code "<<" types, the window's
// place beside the main window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "screen/pixel_canvas.h"
#include "settings/settings.h"

using GlyphNames = std::array<QString, 256>;

// CharTable.Glyph of every code.
const GlyphNames& TheGlyphNames();

// The codes listed for search text `query`, top line first. Empty text: all 256 in order.
// Otherwise codes 255 down to 0 are placed by their name: an exact (case-sensitive) match
// goes to the top, a name beginning with the text (any case) below the current top line,
// one containing it further on to the end; a number of at most three characters that reads
// as a code adds that code's line last.
std::vector<int> BuildCharSearchList(const QString& query, const GlyphNames& names);
std::vector<int> BuildCharSearchList(const QString& query);

// "065  A": the code in three digits, two spaces, the glyph name.
QString ListLine(int code);
// The code of a list line, read from its first three characters (-1 if they are no code).
int LineCode(const QString& line);

// The lowest code whose glyph name equals `text` exactly, or 0.
int LookupNum(const QString& text);

// What "<<" types: the selected line's code, else the first character of the search text
// when it fits in one byte, else nothing.
std::optional<int> CodeToType(const QString& search_text, std::optional<int> selected_code);

// Size of the preview box, and its background before any colour-scheme change.
constexpr int kPreviewWidth = 24;
constexpr int kPreviewHeight = 28;
constexpr RgbColor kPreviewInitialBack = kEsBackColor;

// Clears the preview to `back` and paints the set dots of `code`'s glyph as 4 x 4 squares
// in `dot`; the 6 x 7 glyph fills the 24 x 28 box.
void DrawPreviewChr(PixelCanvas& preview, int code, RgbColor back, RgbColor dot);

// Top-left corner of the window: 12 twips right of the main window's right edge, 1000 twips
// below its top, at 15 twips to a pixel.
QPoint CharInputWindowPos(const QRect& main_frame);

// That place, kept on the screen: when the window of `size` does not fit right of the main
// window it goes to its left, and when it fits on neither side, inside the screen's right
// edge; vertically it is kept inside too. An empty `available` keeps the first place.
QPoint CharInputWindowPosOnScreen(const QRect& main_frame, const QSize& size,
                                  const QRect& available);

// The width the window starts at: `wanted`, narrowed to the room right of the main window
// where that is less, but never below `minimum`. An empty `available` gives `wanted`.
int CharInputWindowWidth(const QRect& main_frame, int wanted, int minimum, const QRect& available);
