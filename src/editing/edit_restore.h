// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo as commands: the history hands back a state, these put it back on the
// document and repaint.
#pragma once

#include "document/autosave.h"
#include "document/document.h"
#include "document/edit_history.h"

// Leaves a preview, then puts back the snapshot's mode, memory, text and cursor and repaints
// the canvas from them; one edit (edit_scope.h) that checks the InputBlock in modes 1 and 2.
void RestoreEdit(Document& doc, const EditSnapshot& snapshot);
// One step back or forward in `history` (the document's own when none is given), as an edit
// that records no step and checks the InputBlock in modes 1 and 2; nothing happens at its
// end.
void UndoEdit(Document& doc, EditHistory& history);
void RedoEdit(Document& doc, EditHistory& history);
void UndoEdit(Document& doc);
void RedoEdit(Document& doc);
// Puts back the state an earlier run's autosave file kept, as one undo step, with its file
// name and caption.
void RestoreAutosave(Document& doc, const AutosaveContent& content);
