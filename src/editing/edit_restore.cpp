// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a state of the history back on the document.
#include "editing/edit_restore.h"

#include <QFileInfo>

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "editing/tool_drawing.h"
#include "editing/typing.h"
#include "platform/native_path.h"

void RestoreEdit(Document& doc, const EditSnapshot& snapshot) {
  BeginEdit(doc);
  DropSelection(doc);
  if (doc.previewing) TogglePreview(doc);
  if (doc.settings.Mode != snapshot.mode) SwitchToMode(doc, snapshot.mode);
  const int mode = doc.settings.Mode;
  if (mode == kLetteringMode && doc.canvas_has_focus) HideCursorBar(doc);
  doc.ScreenMemory = snapshot.memory;
  doc.TextGrid = snapshot.text;
  doc.CursorCol = snapshot.cursor_col;
  doc.CursorRow = snapshot.cursor_row;
  RepaintCanvas(doc);
  RepaintOverlay(doc);  // the lettering marks of the text put back
  if (mode == kLetteringMode && doc.canvas_has_focus) ShowCursorBar(doc);
  doc.Refresh();
  doc.NotifyControls();
  CommitEdit(doc, IsBlockMode(doc.settings.Mode) ? EditCheck::kValidate : EditCheck::kNone);
}

namespace {

// Puts back a state the history hands out, as an edit that records no step.
void MoveThroughHistory(Document& doc, const std::optional<EditSnapshot>& state) {
  if (!state) return;
  BeginHistoryMove(doc);
  RestoreEdit(doc, *state);
  CommitEdit(doc);
}

}  // namespace

void UndoEdit(Document& doc, EditHistory& history) { MoveThroughHistory(doc, history.StepBack()); }

void RedoEdit(Document& doc, EditHistory& history) {
  MoveThroughHistory(doc, history.StepForward());
}

void UndoEdit(Document& doc) { UndoEdit(doc, doc.history); }

void RedoEdit(Document& doc) { RedoEdit(doc, doc.history); }

void RestoreAutosave(Document& doc, const AutosaveContent& content) {
  RestoreEdit(doc, content.state);
  doc.CurrentFile = content.current_file;
  doc.controls.caption =
      content.current_file.isEmpty()
          ? QStringLiteral("Lumidot")
          : QStringLiteral("Lumidot - ") + ShownPath(QFileInfo(content.current_file).fileName());
  doc.NotifyControls();
  // Not yet in this run's file: the next autosave writes it.
  doc.autosaved_position = -1;
}
