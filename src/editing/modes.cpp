// SPDX-License-Identifier: GPL-3.0-or-later
// The mode switch.
#include "editing/modes.h"

#include <QCoreApplication>

#include "document/canvas_render.h"
#include "document/edit_scope.h"
#include "editing/editing.h"
#include "editing/selection.h"
#include "editing/symmetry.h"
#include "editing/tool_drawing.h"
#include "editing/typing.h"

void SelectModeButton(Document& doc, int button) {
  if (button < 0 || button > 3 || button == doc.controls.mode_button) return;
  SwitchToMode(doc, kModeOfButton[button]);
}

void SelectMode(Document& doc, DrawingMode mode) { SelectModeButton(doc, ButtonOfMode(mode)); }

void SwitchMode(Document& doc) { SwitchToMode(doc, kModeOfButton[doc.controls.mode_button]); }

void SwitchToMode(Document& doc, DrawingMode mode) {
  // Opened before the button changes, so that undo puts the mode back.
  EditScope edit(doc, IsBlockMode(mode) ? EditCheck::kValidate : EditCheck::kNone);
  doc.controls.mode_button = ButtonOfMode(mode);
  if (doc.observer) doc.observer->HideCharInputWindow();
  DropSelection(doc);
  doc.drag.active = false;

  // The picture before the switch: as edited, not the preview's repeated block.
  const bool was_previewing = doc.previewing;
  MemoryImage before = doc.ScreenMemory;
  const DrawingMode before_mode = doc.settings.Mode;
  // Leave the preview, whether or not it is shown.
  doc.previewing = true;
  TogglePreview(doc);
  if (was_previewing) before = doc.ScreenMemory;

  MainControls& ctl = doc.controls;
  if (IsBlockMode(mode)) {
    ClearRuleA(doc.ScreenMemory);
    doc.settings.Mode = mode;
    AvaiArea(doc, true);
    ctl.check2_enabled = ctl.preview_enabled = ctl.generate_enabled = ctl.import_enabled = true;
    ctl.timer_running = false;
  } else if (mode == kFreeMode) {
    ZeroCtrlBytes(doc);
    doc.settings.Mode = kFreeMode;
    ctl.check2_enabled = false;
    doc.AutoCheck = false;
    ctl.check2_checked = false;
    MemRedraw(doc, 0);
    doc.Refresh();
    ctl.preview_enabled = ctl.generate_enabled = false;
    ctl.import_enabled = true;
    ctl.timer_running = false;
  } else {
    doc.settings.Mode = kLetteringMode;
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
  // The mirror axes start again at the centre of the new writable area.
  doc.symmetry.placed = false;
  if (IsPictureMode(mode)) CentreSymmetryAxes(doc);
  RepaintOverlay(doc);
  doc.NotifyControls();
  if (const int cleared =
          ClearedDots(before, doc.ScreenMemory, before_mode, doc.settings.UseThirdCtrlChar)) {
    doc.ShowStatus(
        QCoreApplication::translate("Modes", "已清除 %1 个点，Ctrl+Z 可恢复", nullptr, cleared)
            .arg(cleared));
  }
}

int ClearedDots(const MemoryImage& before, const MemoryImage& after, DrawingMode before_mode,
                bool use_third) {
  const int last_ctrl = kCtrlByte + (use_third ? 2 : 1);
  int cleared = 0;
  for (int b = 0; b < kMemorySize; ++b) {
    // The control characters of the block modes are no dots of the picture.
    if (IsBlockMode(before_mode) && b >= kCtrlByte && b <= last_ctrl) continue;
    for (int n = 0; n < 8; ++n) cleared += ((before[b] & ~after[b]) >> n) & 1;
  }
  return cleared;
}
