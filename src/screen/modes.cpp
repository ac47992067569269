// Mode switch and writable area.
#include "screen/modes.h"

#include <algorithm>

#include "lettering/typing.h"
#include "screen/canvas_render.h"
#include "screen/editing.h"
#include "screen/validation.h"

// Switches between the drawing modes and keeps the control bytes, outlines and controls in line
// with the current one. SelectModeButton stores the button and SwitchMode does the work: it leaves
// the preview under the old mode, then clears and redraws for the new one. AvaiArea and the two
// clearing rules are shared with the editing commands. A mode value without a button maps to
// button 0.
int ButtonOfMode(int mode) {
  for (int i = 0; i < 4; ++i) {
    if (kModeOfButton[i] == mode) return i;
  }
  return 0;
}

void WriteCtrlBytes(Document& doc) {
  doc.ScreenMemory[180] = doc.settings.CtrlChars[0];
  doc.ScreenMemory[181] = doc.settings.CtrlChars[1];
  if (doc.settings.UseThirdCtrlChar) doc.ScreenMemory[182] = doc.settings.CtrlChars[2];
}

void ZeroCtrlBytes(Document& doc) {
  doc.ScreenMemory[180] = 0;
  doc.ScreenMemory[181] = 0;
  if (doc.settings.UseThirdCtrlChar) doc.ScreenMemory[182] = 0;
}

void AvaiArea(Document& doc, bool Redraw) {
  WriteCtrlBytes(doc);
  // Byte 182 is redrawn even with two control characters, though its value is then left alone.
  RedrawArea(doc, 180, 182);
  // The full redraw comes before the outlines, which are painted on top of the dots.
  if (Redraw) MemRedraw(doc, 0);
  PixelCanvas& c = doc.Screen;
  // Outline of the InputBlock at its own position.
  c.FillRect(kBlockOutlineColor, 0, 43, 0, 75);
  c.FillRect(kBlockOutlineColor, 255, 39, 255, 43);
  c.FillRect(kBlockOutlineColor, 383, 39, 383, 43);
  c.FillRect(kBlockOutlineColor, 0, 43, 255, 43);
  c.FillRect(kBlockOutlineColor, 256, 39, 383, 39);
  c.FillRect(kBlockOutlineColor, 0, 75, 383, 75);
  // Outline of the frame, open at the bottom.
  c.FillRect(kFrameOutlineColor, 255, 27, 255, 123);
  c.FillRect(kFrameOutlineColor, 383, 27, 383, 123);
  c.FillRect(kFrameOutlineColor, 256, 27, 383, 27);
  doc.Refresh();
}

void ClearRuleA(MemoryImage& memory) {
  std::fill(memory.begin(), memory.begin() + kInputBlockFirst, 0);
  // The end of the block is inclusive, so clearing resumes at byte 228. The control bytes lie
  // inside the block and survive.
  std::fill(memory.begin() + kInputBlockLast + 1, memory.end(), 0);
}

void ClearRuleB(MemoryImage& memory) {
  std::fill(memory.begin(), memory.begin() + kInputBlockFirst, 0);
  for (int i = 0; i < 12; ++i) {
    // Byte 228 starts row 20. Eight bytes are dots 1 to 64, so the last four of each row, such as
    // 236 to 239, keep dots 65 to 96.
    std::fill_n(memory.begin() + 228 + 12 * i, 8, 0);
  }
}

void SelectModeButton(Document& doc, int button) {
  if (button < 0 || button > 3 || button == doc.controls.mode_button) return;
  doc.controls.mode_button = button;
  SwitchMode(doc);
}

void SwitchMode(Document& doc) {
  if (doc.observer) doc.observer->HideCharInputWindow();

  // Leave the preview, whether or not it is shown.
  doc.controls.command5_tag = QStringLiteral("1");
  // Tag "1" forces the leaving branch. settings.Mode still holds the old mode here, so the old
  // mode's clearing rule applies.
  TogglePreview(doc);

  MainControls& ctl = doc.controls;
  // mode_button is used unchecked as an index and must be 0 to 3.
  const int mode = kModeOfButton[ctl.mode_button];
  if (mode == 1 || mode == 2) {
    ClearRuleA(doc.ScreenMemory);
    doc.settings.Mode = static_cast<uint8_t>(mode);
    AvaiArea(doc, true);
    ctl.check2_enabled = ctl.preview_enabled = ctl.generate_enabled = ctl.import_enabled = true;
    ctl.timer_running = false;
    if (doc.AutoCheck) Valid(doc, true);
  } else if (mode == 0) {
    // Leaving the preview has just written the control bytes through AvaiArea; here they must go
    // again.
    ZeroCtrlBytes(doc);
    doc.settings.Mode = 0;
    ctl.check2_enabled = false;
    // Modes 0 and 4 switch checking off; returning to mode 1 or 2 enables the box again but does
    // not tick it.
    doc.AutoCheck = false;
    ctl.check2_checked = false;
    MemRedraw(doc, 0);
    doc.Refresh();
    ctl.preview_enabled = ctl.generate_enabled = false;
    ctl.import_enabled = true;
    ctl.timer_running = false;
  } else {
    doc.settings.Mode = 4;
    ctl.check2_enabled = false;
    doc.AutoCheck = false;
    ctl.check2_checked = false;
    ClearCanvas(doc);
    doc.ScreenMemory.fill(0);
    doc.TextGrid.Clear();
    ctl.preview_enabled = ctl.import_enabled = false;
    ctl.generate_enabled = true;
    ctl.timer_running = true;
    doc.CursorCol = doc.CursorRow = 0;
    if (doc.observer) doc.observer->FocusCanvas();
    DrawScreenC(doc);
    if (doc.observer) doc.observer->ShowCharInputWindow();
  }
  doc.NotifyControls();
}
