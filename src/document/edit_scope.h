// SPDX-License-Identifier: GPL-3.0-or-later
// One edit of the document, opened by whoever edits: a tool from the press to the release, a
// command while it runs. An edit opened while another is open joins it, so the outermost
// one becomes one undo step. Its commit runs the after-edit steps once: the check of the
// InputBlock when 自动检验 is on and the edit asks for it, the repaint notice, the undo step,
// and the notice that the history (and with it the modified flag) changed.
#pragma once

#include "document/document.h"

// Whether an edit checks the InputBlock on commit when 自动检验 is on. The shifts, invert,
// the drawing tools, the switch into modes 1 and 2, undo and redo check; clearing, opening a
// file, placing a picture and typing do not.
enum class EditCheck { kNone, kValidate };

// Opens an edit of `doc`, or joins the one already open.
void BeginEdit(Document& doc);
// Opens an edit that moves through the history (undo, redo): it commits like any other but
// records no step; joins an edit already open.
void BeginHistoryMove(Document& doc);
// Ends what BeginEdit opened; the outermost commit runs the after-edit steps with `check`
// (or the check an inner part asked for). Returns whether it recorded an undo step.
bool CommitEdit(Document& doc, EditCheck check = EditCheck::kNone);
// Ends what BeginEdit opened; the outermost rollback puts back the memory, text and cursor
// the edit began with (the mode stays) and records nothing.
void RollbackEdit(Document& doc);
// The open edit checks the InputBlock when it commits (a tool's release that drew).
void CheckOnCommit(Document& doc);
// Whether an edit is open.
bool EditOpen(const Document& doc);

// An edit made in one call: opens on construction and commits when it goes out of scope,
// unless Commit or Rollback ended it first.
class EditScope {
 public:
  explicit EditScope(Document& doc, EditCheck check = EditCheck::kNone);
  ~EditScope();
  EditScope(const EditScope&) = delete;
  EditScope& operator=(const EditScope&) = delete;

  bool Commit();
  void Rollback();

 private:
  Document& doc_;
  EditCheck check_;
  bool open_ = true;
};
