// SPDX-License-Identifier: GPL-3.0-or-later
// Edits made on the document alone, without a window: each is one undo step in the
// document's own history, checked on commit only when the edit asks for it.
#include "document/edit_scope.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "document/autosave.h"
#include "document/canvas_render.h"
#include "document/dots.h"
#include "document/validation.h"
#include "editing/canvas_input.h"
#include "editing/edit_restore.h"
#include "editing/editing.h"
#include "editing/invert_picture.h"
#include "editing/modes.h"
#include "support/document_fixture.h"

namespace {

// Written into the InputBlock, this value gives the check something to mark.
constexpr uint8_t kUntypeable = 16;  // has a name but no keys

class EditScopeTest : public DocumentTest {
 protected:
  // Canvas pixel position of the middle of dot (X, Y).
  static double Px(int X) { return 4 * X - 2; }
};

// One row of the command test. The commands open and commit their own edits, so the test only
// calls them and then looks at the history.
struct CommandCase {
  const char* name;
  int button;  // mode button to start from
  std::function<void(Document&)> command;
  int mode_after;
};

TEST_F(EditScopeTest, EachCommandIsOneStepThatUndoAndRedoPutBack) {
  const CommandCase cases[] = {
      {"shift left", 1, [](Document& d) { ShiftPicture(d, -1, 0); }, kSingleLoopMode},
      {"invert", 2, [](Document& d) { InvertPicture(d); }, kFreeMode},
      {"clear", 2, [](Document& d) { ClearPicture(d); }, kFreeMode},
      {"switch to the frame", 2, [](Document& d) { SelectModeButton(d, 0); }, kFrameMode},
      {"two commands in one edit", 1,
       [](Document& d) {
         // While the outer scope is open, the scopes of the two shifts join it. The step is
         // recorded when `outer` ends, so one undo takes back both shifts.
         EditScope outer(d);
         ShiftPicture(d, 1, 0);
         ShiftPicture(d, 0, 1);
       },
       kSingleLoopMode},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, c.button);
    DrawDot(doc, 20, 15);
    DrawDot(doc, 21, 16);
    // Forgets the mode switch and the two dots, so that a history emptied by one undo proves the
    // command made exactly one step.
    doc.history.Clear();
    const MemoryImage before = doc.ScreenMemory;
    const DrawingMode mode_before = settings.Mode;

    c.command(doc);
    const MemoryImage after = doc.ScreenMemory;
    // A command that changed nothing would make the undo and redo checks below pass without
    // meaning.
    EXPECT_NE(MemoryDiff(after, before), "");
    EXPECT_EQ(settings.Mode, c.mode_after);
    EXPECT_FALSE(EditOpen(doc));
    ASSERT_TRUE(doc.history.CanUndo());

    UndoEdit(doc);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
    EXPECT_EQ(settings.Mode, mode_before);
    EXPECT_FALSE(doc.history.CanUndo()) << "one step only";
    EXPECT_TRUE(Bit(20, 15));

    RedoEdit(doc);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, after), "");
    EXPECT_EQ(settings.Mode, c.mode_after);
    EXPECT_FALSE(doc.history.CanRedo());
  }
}

TEST_F(EditScopeTest, AStrokeRunsFromTheFirstPressToTheLastRelease) {
  SelectModeButton(doc, 2);
  doc.history.Clear();
  // The press opens the edit, which then stays open across the moves. Px(10) is 38, within the
  // pixels 36 to 39 of dot 10.
  ScreenMouseDown(doc, kLeftButton, Px(10), Px(10));
  for (int X = 11; X <= 30; ++X) ScreenMouseMove(doc, kLeftButton, Px(X), Px(10));
  // The right button went down during the drag and comes up first.
  ScreenMouseUp(doc, kRightButton, Px(30), Px(10), kOtherButtonHeld);
  // A release that reports another button still held must not commit: the left drag goes on, and
  // nothing is in the history yet.
  EXPECT_TRUE(EditOpen(doc));
  EXPECT_FALSE(doc.history.CanUndo());
  ScreenMouseUp(doc, kLeftButton, Px(30), Px(10));
  EXPECT_FALSE(EditOpen(doc));
  EXPECT_TRUE(Bit(10, 10));
  EXPECT_TRUE(Bit(30, 10));

  UndoEdit(doc);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, MemoryImage{}), "");
  EXPECT_FALSE(doc.history.CanUndo());
  // Dot (20, 10) lies in the middle of the stroke, so its colour shows that undo repainted the
  // canvas too, not just the memory.
  EXPECT_EQ(DotColour(20, 10), Back());
}

TEST_F(EditScopeTest, OnlyEditsThatAskAreCheckedAndOnlyWithTheBoxOn) {
  // Marks are expected only if the box is on and somebody asked, either the scope through `check`
  // or a part of the edit through CheckOnCommit.
  struct Case {
    const char* name;
    bool auto_check;
    EditCheck check;
    bool inner_asks;  // a part of the edit asks, as a tool's release does
    bool marked;
  };
  const Case cases[] = {
      {"a plain edit", true, EditCheck::kNone, false, false},
      {"an edit that checks", true, EditCheck::kValidate, false, true},
      {"a part that asks", true, EditCheck::kNone, true, true},
      {"the box off", false, EditCheck::kValidate, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, 1);  // the InputBlock at its own place: byte 150 is dots 49 to 56
    Check2Clicked(doc, c.auto_check);
    ASSERT_EQ(MarkedPixels(), 0);

    EditScope edit(doc, c.check);
    // Stored straight into memory, past the drawing functions, so the byte has to be redrawn by
    // hand before the canvas shows it.
    doc.ScreenMemory[150] = kUntypeable;
    RedrawArea(doc, 150, 150);
    // Asks for the check on behalf of the edit already open: a scope begun with kNone is then
    // checked at its commit after all.
    if (c.inner_asks) CheckOnCommit(doc);
    EXPECT_EQ(MarkedPixels(), 0) << "nothing is checked before the commit";
    // Committed by hand, since the marks have to be counted while `edit` is still in scope. It
    // returns true because byte 150 changed.
    EXPECT_TRUE(edit.Commit());
    EXPECT_EQ(MarkedPixels() > 0, c.marked);
  }
}

TEST_F(EditScopeTest, RollbackPutsBackWhatTheEditChangedAndRecordsNothing) {
  SelectModeButton(doc, 2);
  doc.history.Clear();
  {
    EditScope edit(doc);
    DrawDot(doc, 5, 5);
    DrawDot(doc, 6, 5);
    // The block ends after the rollback so that the scope's destructor has run as well: the checks
    // below show that it records nothing afterwards.
    edit.Rollback();
  }
  EXPECT_FALSE(Bit(5, 5));
  EXPECT_FALSE(Bit(6, 5));
  EXPECT_EQ(DotColour(5, 5), Back());
  EXPECT_FALSE(EditOpen(doc));
  EXPECT_FALSE(doc.history.CanUndo());
}

class HistorySpy : public DocumentObserver {
 public:
  void HistoryChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(EditScopeTest, TheModifiedFlagFollowsTheHistoryAndTheObserverHearsOfIt) {
  HistorySpy spy;
  doc.observer = &spy;
  SelectModeButton(doc, 2);
  // Makes the state after the mode switch the saved one. The count is reset next, so earlier
  // notices do not matter.
  doc.history.MarkSaved();
  spy.changes = 0;

  // The screen is empty, so no step is added, yet the end of the edit is still announced once.
  ShiftPicture(doc, 1, 0);  // nothing to shift: no step
  EXPECT_EQ(spy.changes, 1);
  EXPECT_FALSE(doc.history.Modified());

  InvertPicture(doc);
  EXPECT_EQ(spy.changes, 2);
  EXPECT_TRUE(doc.history.Modified());
  UndoEdit(doc);
  EXPECT_EQ(spy.changes, 3);
  EXPECT_FALSE(doc.history.Modified());
  // Redo moves away from the saved position, so the flag is set again until MarkSaved makes this
  // position the saved one.
  RedoEdit(doc);
  EXPECT_TRUE(doc.history.Modified());
  doc.history.MarkSaved();
  EXPECT_FALSE(doc.history.Modified());
  // The spy is a local that dies before the fixture's document, which must not keep a pointer to
  // it.
  doc.observer = nullptr;
}

// What AutosaveDocument does hangs on the history position: at the saved position there is no
// file, at a position already written it leaves the file alone, at a new one it writes.
TEST_F(EditScopeTest, TheAutosaveWritesOnlyWhenTheHistoryMoved) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  AutosaveSlot slot(dir.path());
  SelectModeButton(doc, 2);
  doc.history.MarkSaved();

  AutosaveDocument(doc, slot);
  EXPECT_TRUE(slot.FilePath().isEmpty() || !QFile::exists(slot.FilePath()))
      << "an unmodified document leaves no file";

  InvertPicture(doc);
  AutosaveDocument(doc, slot);
  ASSERT_TRUE(QFile::exists(slot.FilePath()));
  // Overwritten behind its back: the same history position is not written again.
  {
    // The single byte serves as a marker: if it survives the next autosave, nothing was written.
    QFile f(slot.FilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("x");
  }
  AutosaveDocument(doc, slot);
  QFile kept(slot.FilePath());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("x"));
  kept.close();

  // The inverted picture has dots to shift, so this adds a second step and gives the autosave a
  // new position to write.
  ShiftPicture(doc, 1, 0);
  AutosaveDocument(doc, slot);
  QFile rewritten(slot.FilePath());
  ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
  const std::optional<AutosaveContent> content = DecodeAutosave(rewritten.readAll());
  ASSERT_TRUE(content.has_value());
  EXPECT_EQ(MemoryDiff(content->state.memory, doc.ScreenMemory), "");

  // Two undos take back the shift and the inversion. That is the saved position again, so the
  // autosave removes its file.
  UndoEdit(doc);
  UndoEdit(doc);
  AutosaveDocument(doc, slot);
  EXPECT_FALSE(QFile::exists(slot.FilePath())) << "back at the saved state";
}

}  // namespace
