// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of picture and text edits: each step keeps the state before and after an
// edit (display memory, text grid, cursor and mode), a few hundred bytes.
#pragma once

#include <optional>
#include <vector>

#include "lettering/text_page.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

struct Document;

struct EditSnapshot {
  MemoryImage memory{};
  TextPage text;
  uint8_t cursor_col = 0;
  uint8_t cursor_row = 0;
  DrawingMode mode = kFrameMode;

  bool operator==(const EditSnapshot& o) const {
    return memory == o.memory && text == o.text && cursor_col == o.cursor_col &&
           cursor_row == o.cursor_row && mode == o.mode;
  }
  bool operator!=(const EditSnapshot& o) const { return !(*this == o); }
};

// The document's state as editing sees it; during a preview, the state its return gives.
EditSnapshot CaptureEdit(const Document& doc);

class EditHistory {
 public:
  // Remembers the state before an edit. A Begin while one is open keeps the first.
  void Begin(const Document& doc);
  // Ends the edit: records a step when the state changed. Returns whether it did.
  bool Commit(const Document& doc);
  // Runs `edit` between Begin and Commit.
  template <typename Edit>
  bool Record(Document& doc, Edit&& edit) {
    Begin(doc);
    edit();
    return Commit(doc);
  }

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  // Moves one step back (forward): returns the state to put back (RestoreEdit), nothing
  // when there is no step.
  std::optional<EditSnapshot> StepBack();
  std::optional<EditSnapshot> StepForward();
  // Ends an edit without a step: the state from its Begin, nothing when none is open.
  std::optional<EditSnapshot> Drop();
  void Clear();

  // Which step the history stands at: equal positions are equal states of the document.
  int Position() const { return undo_.empty() ? 0 : undo_.back().serial; }
  // The document was opened or saved at the current step.
  void MarkSaved() { saved_ = Position(); }
  // The history stands at another step than at the last open or save.
  bool Modified() const { return Position() != saved_; }

 private:
  struct Step {
    EditSnapshot before;
    EditSnapshot after;
    int serial = 0;
  };
  std::vector<Step> undo_;
  std::vector<Step> redo_;
  std::optional<EditSnapshot> open_;
  int next_serial_ = 1;
  int saved_ = 0;
};
