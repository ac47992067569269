// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo as commands: the history hands back a state, these put it back on the
// document and repaint.
#pragma once

#include "document/document.h"
#include "document/edit_history.h"

// Leaves a preview, then puts back the snapshot's mode, memory, text and cursor and repaints
// the canvas from them.
void RestoreEdit(Document& doc, const EditSnapshot& snapshot);
// One step back or forward in `history`; nothing happens at its end.
void UndoEdit(Document& doc, EditHistory& history);
void RedoEdit(Document& doc, EditHistory& history);
