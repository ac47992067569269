// SPDX-License-Identifier: GPL-3.0-or-later
// Validation of the InputBlock against the calculator's character set: untypeable bytes are
// painted dark red (set dots) and pink (clear dots). Memory is never changed.
#pragma once

#include "document/document.h"

// True when every non-zero byte of the InputBlock is typeable. With Avai, the writable
// area is set up again afterwards. Refreshes the canvas.
bool Valid(Document& doc, bool Avai);

// Paints byte Pos in the marking colours (in mode 1 at its frame positions).
void RedArea(Document& doc, int Pos);

// The "自动检验" box was clicked; `checked` is its new state.
void Check2Clicked(Document& doc, bool checked);
