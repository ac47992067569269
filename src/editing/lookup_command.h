// SPDX-License-Identifier: GPL-3.0-or-later
// The character lookup as a command of the window: its result goes to the output box.
#pragma once

#include "document/document.h"

// "查表(&L)...": asks, looks up with the glyph section, and replaces the output box with the
// result.
void LookupIntoOutput(Document& doc);
