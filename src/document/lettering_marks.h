// SPDX-License-Identifier: GPL-3.0-or-later
// Marks over the lettering cells whose character the calculator cannot type: shown in the
// overlay above the glyphs, so that memory, text page and canvas keep their values.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "lettering/text_page.h"

// Whether the lettering list can type `code`: it has keys, or it is a blank cell (0 or 32),
// which the list types as CONST 14.
bool LetteringCodeTypeable(uint8_t code);

// How many cells of `page` hold a code the list cannot type.
int UntypeableCells(const TextPage& page);

// Adds the marks of the untypeable cells to the overlay (the lettering mode only): the
// glyph's dots in the marking colours. Does not refresh.
void PaintLetteringMarks(Document& doc);
