// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a state of the history back on the document.
#include "editing/edit_restore.h"

#include "document/validation.h"
#include "document/writable_area.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "editing/typing.h"

void RestoreEdit(Document& doc, const EditSnapshot& snapshot) {
  DropSelection(doc);
  if (doc.previewing) TogglePreview(doc);
  if (doc.controls.mode_button != snapshot.mode_button) {
    SelectModeButton(doc, snapshot.mode_button);
  }
  const int mode = doc.settings.Mode;
  if (mode == kLetteringMode && doc.canvas_has_focus) HideCursorBar(doc);
  doc.ScreenMemory = snapshot.memory;
  doc.TextGrid = snapshot.text;
  doc.CursorCol = snapshot.cursor_col;
  doc.CursorRow = snapshot.cursor_row;
  RepaintCanvas(doc);
  if (IsBlockMode(doc.settings.Mode) && doc.AutoCheck) Valid(doc, true);
  if (mode == kLetteringMode && doc.canvas_has_focus) ShowCursorBar(doc);
  doc.Refresh();
  doc.NotifyControls();
}

void UndoEdit(Document& doc, EditHistory& history) {
  if (const std::optional<EditSnapshot> s = history.StepBack()) RestoreEdit(doc, *s);
}

void RedoEdit(Document& doc, EditHistory& history) {
  if (const std::optional<EditSnapshot> s = history.StepForward()) RestoreEdit(doc, *s);
}
