// SPDX-License-Identifier: GPL-3.0-or-later
// The four drawing modes and switching between them.
#pragma once

#include "document/document.h"
#include "document/writable_area.h"

// Selects mode button `button` (0 to 3) and switches to its mode. Selecting the button that
// is already selected does nothing.
void SelectModeButton(Document& doc, int button);
// Selects the button of `mode` and switches to it, as SelectModeButton.
void SelectMode(Document& doc, DrawingMode mode);
// The mode switch: selects the mode's button, leaves the preview, clears what the new mode
// does not keep, and sets the mode's controls; one edit, checked in modes 1 and 2.
void SwitchToMode(Document& doc, DrawingMode mode);
// SwitchToMode for the button in controls.mode_button, also when it is the current mode's.
void SwitchMode(Document& doc);

// The dots set in `before` that `after` no longer holds, leaving out the control characters
// (two, or three with `use_third`) when `before_mode` is a block mode. The switch tells this
// number in the status bar.
int ClearedDots(const MemoryImage& before, const MemoryImage& after, DrawingMode before_mode,
                bool use_third);
