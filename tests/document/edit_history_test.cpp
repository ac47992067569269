// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo over the edits a user makes: each restores memory, text and canvas exactly.
#include "document/edit_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "document/dots.h"
#include "editing/canvas_input.h"
#include "editing/edit_restore.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "editing/typing.h"
#include "support/document_fixture.h"

namespace {

class EditHistoryTest : public DocumentTest {
 protected:
  // Everything an undo has to bring back. Two of these are compared after each step, so a field
  // added here needs a check in ExpectState as well.
  struct State {
    MemoryImage memory;
    TextPage text;
    int mode;
    QImage canvas;
  };
  State Now() const {
    // copy() gives the snapshot pixels of its own, so later painting on the screen cannot reach
    // it.
    return {doc.ScreenMemory, doc.TextGrid, settings.Mode, doc.Screen.Image().copy()};
  }
  void ExpectState(const State& s, const char* what) {
    EXPECT_EQ(doc.ScreenMemory, s.memory) << what;
    EXPECT_TRUE(doc.TextGrid == s.text) << what;
    EXPECT_EQ(settings.Mode, s.mode) << what;
    EXPECT_EQ(doc.Screen.Image(), s.canvas) << what;
    // Comparing canvases alone would pass if both had lost the cell lines, so in lettering mode
    // the lines are also checked on their own.
    if (s.mode == 4) {
      EXPECT_EQ(CellLinePixelsNotWhite(), 0) << what;
    }
  }
  // The lettering mode's white lines between the 6 x 8 dot character cells: down the whole
  // canvas after every 24 pixels, across it below every 32.
  int CellLinePixelsNotWhite() const {
    const RgbColor white = Rgb(255, 255, 255);
    int wrong = 0;
    // A cell is 6 dots wide, 24 pixels, and its line lies on the first pixel column of the next
    // cell, at 24, 48 and so on.
    for (int x : {24, 48, 72, 96, 120, 144, 168, 192, 216, 240, 264, 288, 312, 336, 360}) {
      for (int y = 0; y < 124; ++y) wrong += doc.Screen.Pixel(x, y) != white;
    }
    // A cell is 8 dots high, 32 pixels, but here the line lies on the cell's own last pixel row:
    // 31, not 32.
    for (int y : {31, 63, 95}) {
      for (int x = 0; x < 384; ++x) wrong += doc.Screen.Pixel(x, y) != white;
    }
    return wrong;
  }
  EditHistory history;
};

// One row of the undo test. `prepare` may be null; it runs before the history is cleared, so only
// `edit` is there to be undone.
struct EditCase {
  const char* name;
  int start_button;  // mode button before the edit
  std::function<void(Document&)> prepare;
  std::function<void(Document&)> edit;
};

TEST_F(EditHistoryTest, UndoAndRedoRestoreEveryEditExactly) {
  const auto some_dots = [](Document& d) {
    // The columns passed here run from 65 to 92 in steps of 3.
    for (int x = 60; x < 90; x += 3) DrawDotR(d, x + 5, 12);
    for (int x = 1; x < 96; x += 7) DrawDot(d, x, 14);
  };
  const EditCase cases[] = {
      {"left drag stroke", 0, some_dots,
       [](Document& d) {
         // At 4 pixels a dot, x = 260 is dot 66 and y = 100 is row 26. The release at 380 ends the
         // stroke at dot 96.
         for (double x = 260; x < 380; x += 4) ScreenMouseMove(d, kLeftButton, x, 100);
         ScreenMouseUp(d, kLeftButton, 380, 100);
       }},
      {"right release", 1, some_dots, [](Document& d) { ScreenMouseUp(d, kRightButton, 1, 52); }},
      {"shift left", 2, some_dots, [](Document& d) { ShiftPicture(d, -1, 0); }},
      {"shift down in the frame", 0, some_dots, [](Document& d) { ShiftPicture(d, 0, 1); }},
      {"clear", 2, some_dots, [](Document& d) { ClearPicture(d); }},
      {"clear during a preview", 1, some_dots,
       [](Document& d) {
         // The preview is switched on inside the edit, so the undo has to bring back the picture
         // from before the preview as well as from before the clear.
         TogglePreview(d);
         ClearPicture(d);
       }},
      {"switch from free drawing to the frame", 2, some_dots,
       [](Document& d) { SelectModeButton(d, 0); }},
      {"switch to lettering", 1, some_dots, [](Document& d) { SelectModeButton(d, 3); }},
      {"typed characters", 3, nullptr,
       [](Document& d) {
         ScreenKeyPress(d, 'H');
         ScreenKeyPress(d, 'i');
       }},
      {"backspace", 3,
       [](Document& d) {
         ScreenKeyPress(d, 'A');
         ScreenKeyPress(d, 'B');
       },
       [](Document& d) { ScreenKeyPress(d, 8); }},
      {"inserted special character", 3, nullptr, [](Document& d) { InsertChr(d, 192); }},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    // All rows share one document, so it is started up again and its button reset; otherwise a row
    // would begin in the mode the last one ended in.
    StartUp(doc);
    doc.controls.mode_button = 0;
    SelectModeButton(doc, c.start_button);
    if (c.prepare) c.prepare(doc);
    // Start from a canvas repainted from memory, as undo repaints it.
    RestoreEdit(doc, CaptureEdit(doc));
    // Drops what the preparation may have recorded. Only then does an empty undo list after one
    // undo show that the edit was a single step.
    history.Clear();
    const State before = Now();
    ASSERT_TRUE(history.Record(doc, [&] { c.edit(doc); }));
    // Redo repaints from memory, so the expected canvas is taken after the same repaint and not as
    // the edit's own drawing left it.
    RestoreEdit(doc, CaptureEdit(doc));
    const State after = Now();
    UndoEdit(doc, history);
    ExpectState(before, "after undo");
    EXPECT_FALSE(history.CanUndo());
    ASSERT_TRUE(history.CanRedo());
    RedoEdit(doc, history);
    ExpectState(after, "after redo");
  }
}

TEST_F(EditHistoryTest, AStrokeIsOneStepAndNoChangeIsNoStep) {
  SelectModeButton(doc, 2);
  // Begin and Commit bracket a stroke that spans many calls; Record does the same around one
  // callback. However many moves lie between, the commit adds one step.
  history.Begin(doc);
  for (double x = 0; x < 380; x += 4) ScreenMouseMove(doc, kLeftButton, x, 10);
  ScreenMouseUp(doc, kLeftButton, 380, 10);
  EXPECT_TRUE(history.Commit(doc));
  // With no button held the move draws nothing, so Record finds no change and reports that it
  // added no step.
  EXPECT_FALSE(history.Record(doc, [&] { ScreenMouseMove(doc, 0, 10, 10); }));
  UndoEdit(doc, history);
  EXPECT_EQ(doc.ScreenMemory, MemoryImage{});
  EXPECT_FALSE(history.CanUndo());
}

TEST_F(EditHistoryTest, ANewEditDropsTheRedoSteps) {
  SelectModeButton(doc, 2);
  history.Record(doc, [&] { DrawDot(doc, 5, 5); });
  UndoEdit(doc, history);
  ASSERT_TRUE(history.CanRedo());
  // The undone dot (5, 5) could still be redone up to here. Recording another edit drops it, since
  // it no longer follows from the current picture.
  history.Record(doc, [&] { DrawDot(doc, 6, 6); });
  EXPECT_FALSE(history.CanRedo());
  EXPECT_TRUE(Bit(6, 6));
  EXPECT_FALSE(Bit(5, 5));
}

TEST_F(EditHistoryTest, UndoLeavesThePreviewFirst) {
  SelectModeButton(doc, 1);
  history.Record(doc, [&] { DrawDot(doc, 10, 13); });
  // The preview is switched on outside the history, so undo has to end it by itself before it puts
  // back the earlier memory.
  TogglePreview(doc);
  ASSERT_TRUE(doc.Previewing());
  UndoEdit(doc, history);
  EXPECT_FALSE(doc.Previewing());
  EXPECT_TRUE(doc.controls.canvas_enabled);
  EXPECT_FALSE(Bit(10, 13));
  // Byte 180 begins at bit 1440, where the first control character stands; it must hold its value
  // again after the preview and the undo.
  EXPECT_EQ(doc.ScreenMemory[180], 104);
}

}  // namespace
