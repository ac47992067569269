// SPDX-License-Identifier: GPL-3.0-or-later
// Snapshot-based undo stack.
#include "document/edit_history.h"

#include "document/document.h"
#include "document/writable_area.h"

// Stores whole states rather than differences, so undo and redo only hand back a snapshot for the
// caller to restore. An edit runs from Begin to Commit, or to Drop when abandoned, and a step
// moves between the two stacks as the user goes back and forth.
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
  s.mode = doc.settings.Mode;
  return s;
}

void EditHistory::Begin(const Document& doc) {
  if (!open_) open_ = CaptureEdit(doc);
}

bool EditHistory::Commit(const Document& doc) {
  if (!open_) return false;
  EditSnapshot after = CaptureEdit(doc);
  // The cursor is left out of the comparison: moving it alone makes no step, though each snapshot
  // carries it.
  const bool changed =
      after.memory != open_->memory || !(after.text == open_->text) || after.mode != open_->mode;
  if (changed) {
    // Serials are not reused: after steps 1 and 2, an undo and a new edit give 3, so a document
    // saved at 2 still counts as modified.
    undo_.push_back({*open_, std::move(after), next_serial_++});
    redo_.clear();
  }
  open_.reset();
  return changed;
}

std::optional<EditSnapshot> EditHistory::StepBack() {
  if (undo_.empty()) return std::nullopt;
  open_.reset();
  Step step = undo_.back();
  undo_.pop_back();
  // Copied out before the step is moved to the redo stack.
  EditSnapshot before = step.before;
  redo_.push_back(std::move(step));
  return before;
}

std::optional<EditSnapshot> EditHistory::StepForward() {
  if (redo_.empty()) return std::nullopt;
  open_.reset();
  Step step = redo_.back();
  redo_.pop_back();
  EditSnapshot after = step.after;
  undo_.push_back(std::move(step));
  return after;
}

std::optional<EditSnapshot> EditHistory::Drop() {
  std::optional<EditSnapshot> before = std::move(open_);
  // Moving from an optional leaves it engaged, and the next Begin would then keep this stale
  // state.
  open_.reset();
  return before;
}

void EditHistory::Clear() {
  // Must be read before the stacks are emptied, since Position depends on them. Serials start at
  // 1, so -1 matches no position.
  const bool was_modified = Modified();
  undo_.clear();
  redo_.clear();
  open_.reset();
  // Position 0 again: still modified when it was, never equal to an old step.
  saved_ = was_modified ? -1 : 0;
}
