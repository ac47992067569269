// Snapshot-based undo stack.
#include "document/edit_history.h"

#include "document/validation.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "editing/typing.h"

EditSnapshot CaptureEdit(const Document& doc) {
  EditSnapshot s;
  s.memory = doc.ScreenMemory;
  if (doc.previewing) {
    // What the preview's return leaves in memory.
    if (doc.settings.Mode == kSingleLoopMode) {
      ClearRuleA(s.memory);
    } else {
      ClearRuleB(s.memory);
    }
    s.memory[180] = doc.settings.CtrlChars[0];
    s.memory[181] = doc.settings.CtrlChars[1];
    if (doc.settings.UseThirdCtrlChar) s.memory[182] = doc.settings.CtrlChars[2];
  }
  s.text = doc.TextGrid;
  s.cursor_col = doc.CursorCol;
  s.cursor_row = doc.CursorRow;
  s.mode_button = doc.controls.mode_button;
  return s;
}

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

void EditHistory::Begin(const Document& doc) {
  if (!open_) open_ = CaptureEdit(doc);
}

bool EditHistory::Commit(const Document& doc) {
  if (!open_) return false;
  EditSnapshot after = CaptureEdit(doc);
  const bool changed = after.memory != open_->memory || !(after.text == open_->text) ||
                       after.mode_button != open_->mode_button;
  if (changed) {
    undo_.push_back({*open_, std::move(after), next_serial_++});
    redo_.clear();
  }
  open_.reset();
  return changed;
}

void EditHistory::Undo(Document& doc) {
  if (undo_.empty()) return;
  open_.reset();
  Step step = undo_.back();
  undo_.pop_back();
  RestoreEdit(doc, step.before);
  redo_.push_back(std::move(step));
}

void EditHistory::Redo(Document& doc) {
  if (redo_.empty()) return;
  open_.reset();
  Step step = redo_.back();
  redo_.pop_back();
  RestoreEdit(doc, step.after);
  undo_.push_back(std::move(step));
}

void EditHistory::Clear() {
  const bool was_modified = Modified();
  undo_.clear();
  redo_.clear();
  open_.reset();
  // Position 0 again: still modified when it was, never equal to an old step.
  saved_ = was_modified ? -1 : 0;
}
