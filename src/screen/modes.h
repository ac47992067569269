// The four drawing modes: switching between them, the clearing rules, and the writable-area
// set-up (control bytes and outlines).
#pragma once

#include "document/document.h"

// Option1 (0) to (3) and the mode value each selects.
constexpr int kModeOfButton[4] = {1, 2, 0, 4};
int ButtonOfMode(int mode);

// Writes the control bytes, optionally redraws the whole canvas, draws the gray outline of
// the InputBlock and the green outline of the frame, and refreshes the canvas.
void AvaiArea(Document& doc, bool Redraw);

// Rule A: clears everything outside the InputBlock.
void ClearRuleA(MemoryImage& memory);
// Rule B: clears bytes 0 to 127 and the first 8 bytes of byte rows 19 to 30.
void ClearRuleB(MemoryImage& memory);

// Selects mode button `button` (0 to 3) and runs SwitchMode. Selecting the button that is
// already selected does nothing.
void SelectModeButton(Document& doc, int button);
// The mode switch for the button in controls.mode_button: leaves the preview, clears what the
// new mode does not keep, and sets the mode's controls.
void SwitchMode(Document& doc);

// Writes Settings.CtrlChars into bytes 180, 181 and (with three control characters) 182.
void WriteCtrlBytes(Document& doc);
// Sets the control bytes to 0.
void ZeroCtrlBytes(Document& doc);
