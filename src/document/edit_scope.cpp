// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, joining and ending edits; the after-edit steps.
#include "document/edit_scope.h"

#include "document/validation.h"
#include "document/writable_area.h"

namespace {

// The one check of the InputBlock after an edit.
void CheckAfterEdit(Document& doc) {
  if (doc.AutoCheck) Valid(doc, true);
}

void NotifyHistory(Document& doc) {
  if (doc.observer) doc.observer->HistoryChanged();
}

}  // namespace

void BeginEdit(Document& doc) {
  // Only the outermost call resets the flags; a joining one just raises the depth.
  if (doc.edit.depth++ > 0) return;
  doc.edit.check = false;
  doc.edit.records = true;
  doc.history.Begin(doc);
}

void BeginHistoryMove(Document& doc) {
  // Inside an open edit the records flag stays as it was, so the outer edit still decides whether
  // a step is made.
  if (doc.edit.depth++ > 0) return;
  doc.edit.check = false;
  doc.edit.records = false;
}

bool CommitEdit(Document& doc, EditCheck check) {
  if (doc.edit.depth == 0) return false;
  // Noted before the depth is tested, so an inner part's request survives until the outermost
  // commit.
  if (check == EditCheck::kValidate) doc.edit.check = true;
  if (--doc.edit.depth > 0) return false;
  // Before the state is taken: with the outlines the check writes the control bytes again.
  if (doc.edit.check) CheckAfterEdit(doc);
  doc.edit.check = false;
  doc.Refresh();
  // A history move never called Begin, so the history's Commit is skipped for it.
  const bool recorded = doc.edit.records && doc.history.Commit(doc);
  doc.edit.records = true;
  NotifyHistory(doc);
  return recorded;
}

void RollbackEdit(Document& doc) {
  if (doc.edit.depth == 0) return;
  // An inner rollback restores nothing: if the outer edit then commits, the inner changes are part
  // of its step.
  if (--doc.edit.depth > 0) return;
  doc.edit.check = false;
  doc.edit.records = true;
  const std::optional<EditSnapshot> before = doc.history.Drop();
  if (!before) return;
  // Nothing to put back, so the repaint is saved.
  if (doc.ScreenMemory == before->memory && doc.TextGrid == before->text &&
      doc.CursorCol == before->cursor_col && doc.CursorRow == before->cursor_row) {
    return;
  }
  doc.ScreenMemory = before->memory;
  doc.TextGrid = before->text;
  doc.CursorCol = before->cursor_col;
  doc.CursorRow = before->cursor_row;
  // Comes last because it has to draw the restored memory and text.
  RepaintCanvas(doc);
}

void CheckOnCommit(Document& doc) {
  // Ignored when no edit is open, as the next BeginEdit would clear the flag anyway.
  if (doc.edit.depth > 0) doc.edit.check = true;
}

bool EditOpen(const Document& doc) { return doc.edit.depth > 0; }

EditScope::EditScope(Document& doc, EditCheck check) : doc_(doc), check_(check) { BeginEdit(doc_); }

EditScope::~EditScope() {
  if (open_) CommitEdit(doc_, check_);
}

bool EditScope::Commit() {
  if (!open_) return false;
  // Cleared first so that the destructor does not end the edit again; a second end would lower the
  // depth of an enclosing edit and could close it early.
  open_ = false;
  return CommitEdit(doc_, check_);
}

void EditScope::Rollback() {
  if (!open_) return;
  open_ = false;
  RollbackEdit(doc_);
}
