// SPDX-License-Identifier: GPL-3.0-or-later
// The four drawing modes and switching between them.
#pragma once

#include "document/document.h"
#include "document/writable_area.h"

// Option1 (0) to (3) and the mode value each selects.
constexpr DrawingMode kModeOfButton[4] = {kFrameMode, kSingleLoopMode, kFreeMode, kLetteringMode};
int ButtonOfMode(int mode);

// Selects mode button `button` (0 to 3) and runs SwitchMode. Selecting the button that is
// already selected does nothing.
void SelectModeButton(Document& doc, int button);
// The mode switch for the button in controls.mode_button: leaves the preview, clears what the
// new mode does not keep, and sets the mode's controls.
void SwitchMode(Document& doc);
