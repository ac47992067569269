// SPDX-License-Identifier: GPL-3.0-or-later
// Inverting the picture within the writable area of the mode.
#pragma once

#include "document/document.h"

// Sets every clear dot of the writable area and clears every set one (control characters
// stay); refreshes the canvas.
void InvertPicture(Document& doc);
