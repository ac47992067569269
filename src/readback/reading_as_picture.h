// SPDX-License-Identifier: GPL-3.0-or-later
// A screen read from a photo made the picture: in the free mode the whole screen, in the
// block modes the InputBlock read from where the calculator shows it, the control bytes then
// written as on opening a file.
#pragma once

#include "document/document.h"

// Whether the current mode can take a read screen as its picture (not the lettering page).
bool CanOpenReadingAsPicture(const Document& doc);

// The memory that `screen`, the dots the calculator shows, gives in `mode`: the whole screen
// in the free mode; in the frame mode each frame dot's InputBlock bit; in the single-loop mode
// the InputBlock's dots at their own place (dot rows 11 to 19). Nothing outside the block in
// the block modes.
MemoryImage PictureFromScreen(const MemoryImage& screen, DrawingMode mode);

// Replaces the picture with PictureFromScreen of `screen` as opening a file does (the
// control bytes written, the canvas repainted), keeping the current file; one undo step.
void OpenReadingAsPicture(Document& doc, const MemoryImage& screen);
