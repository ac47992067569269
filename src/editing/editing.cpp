// SPDX-License-Identifier: GPL-3.0-or-later
// Grid, clear, preview and shift commands.
#include "editing/editing.h"

#include "document/canvas_render.h"
#include "document/dots.h"
#include "document/edit_scope.h"
#include "document/validation.h"
#include "editing/selection.h"
#include "editing/tool_drawing.h"
#include "editing/typing.h"

// Carries out the commands that act on the whole picture: the guide grid, clearing, the preview
// and shifting. They change ScreenMemory first where needed, then repaint the canvas, and lay
// outlines, cell lines or marks on top, since a repaint would cover them. Clearing and shifting
// open an edit of their own; the grid and the preview do not. DrawMemO is the step that puts a
// shifted image back dot by dot.
void DrawGuideGrid(Document& doc) {
  if (doc.settings.Mode == kLetteringMode) {
    DrawScreenC(doc);
    return;
  }
  if (doc.grid_shown) {
    // Pressed again: the picture as it was shown before, without the grid.
    if (doc.previewing) {
      // The preview was painted with FillChar, so taking the grid away has to use it too.
      MemRedraw(doc, doc.settings.FillChar);
    } else {
      MemRedraw(doc, 0);
      if (IsBlockMode(doc.settings.Mode)) AvaiArea(doc, false);
      if (doc.AutoCheck) Valid(doc, true);
    }
    doc.Refresh();
    return;
  }
  DrawScreen5(doc);
  if (doc.settings.Mode == kFrameMode || doc.settings.Mode == kSingleLoopMode) AvaiArea(doc, false);
  doc.grid_shown = true;
}

void ClearPicture(Document& doc) {
  EditScope edit(doc);
  DropSelection(doc);
  // A preview is left without applying a clearing rule, as the whole memory is zeroed just below.
  doc.previewing = false;
  doc.controls.canvas_enabled = true;
  ClearCanvas(doc);
  doc.ScreenMemory.fill(0);
  doc.TextGrid.Clear();
  const int mode = doc.settings.Mode;
  if (mode == 1 || mode == 2) {
    // Writes the control characters back, so in these modes a cleared picture still holds their
    // bytes.
    AvaiArea(doc, false);
  } else if (mode == 4) {
    DrawScreenC(doc);
    RepaintOverlay(doc);  // no marks left
    doc.CursorCol = doc.CursorRow = 0;
    if (doc.observer) doc.observer->FocusCanvas();
  }
  doc.Refresh();
  doc.NotifyControls();
}

void TogglePreview(Document& doc) {
  DropSelection(doc);
  MainControls& ctl = doc.controls;
  MemoryImage& m = doc.ScreenMemory;
  if (!doc.previewing) {
    // The control bytes lie inside the block, so they must be in place before it is copied around
    // the screen.
    WriteCtrlBytes(doc);
    // The InputBlock repeats every 100 bytes over the whole screen.
    for (int i = 0; i < kMemorySize; ++i) {
      if (i >= kInputBlockFirst && i <= kInputBlockLast) continue;
      // C++ remainders keep the sign, hence the added 100: i = 0 gives -28, then 72, and copies
      // byte 200; i = 228 gives 0 and copies byte 128. Sources always lie in the block, which the
      // loop skips, so copying in place is sound.
      m[i] = m[kInputBlockFirst + ((i - 28) % 100 + 100) % 100];
    }
    MemRedraw(doc, doc.settings.FillChar);
    doc.Refresh();
    ctl.canvas_enabled = false;
    doc.previewing = true;
  } else {
    ctl.canvas_enabled = true;
    if (doc.settings.Mode == kSingleLoopMode) {
      // Mode 2 keeps the block alone. Otherwise rule B also leaves the repeated bytes at the right
      // of byte rows 19 to 30.
      ClearRuleA(m);
    } else {
      ClearRuleB(m);
    }
    AvaiArea(doc, true);
    doc.previewing = false;
  }
  RepaintOverlay(doc);  // the mirror axes are not shown over the preview
  doc.NotifyControls();
}

void ShiftPicture(Document& doc, int DX, int DY) {
  EditScope edit(doc, EditCheck::kValidate);
  DropSelection(doc);
  if (doc.settings.Mode == kLetteringMode) {
    MoveTextCursor(doc, DX, DY);
    return;
  }
  const bool block_mode = IsBlockMode(doc.settings.Mode);
  // Zeroed before the copy is taken, or the control characters would be shifted as if they were
  // picture dots; AvaiArea puts them back at the end.
  if (block_mode) ZeroCtrlBytes(doc);
  // DrawMemO writes into ScreenMemory as it goes, so it has to read from a separate copy.
  const MemoryImage copy = doc.ScreenMemory;
  ClearCanvas(doc);
  doc.ScreenMemory.fill(0);
  DrawMemO(doc, copy, DX, DY, true);
  if (block_mode) AvaiArea(doc, false);
  doc.Refresh();
}

// With WriteOver the dots go into memory as well; without it they are only painted. Dots are only
// ever set here, so a caller that wants a clean result empties ScreenMemory first, as ShiftPicture
// does.
void DrawMemO(Document& doc, const MemoryImage& DataB, int DX, int DY, bool WriteOver) {
  ClearCanvas(doc);
  const DrawingMode mode = doc.settings.Mode;
  // The lettering mode never shifts; any mode but 1 and 2 keeps every dot on the screen.
  const DrawingMode area = IsBlockMode(mode) ? mode : kFreeMode;
  for (int b = 0; b < kMemorySize; ++b) {
    if (DataB[b] == 0) continue;
    for (int n = 7; n >= 0; --n) {
      if (!((DataB[b] >> n) & 1)) continue;
      int X = (b % kBytesPerRow) * 8 + 8 - n;
      int Y = b / kBytesPerRow + 1;
      // Moves the dot to its frame position before the shift, so that DX and DY count in frame
      // dots and the area test sees the place shown.
      if (mode == kFrameMode) DotRedirect(doc, X, Y, 4);
      X += DX;
      Y += DY;
      // Dots pushed past the edge are dropped, not wrapped, so shifting back does not bring them
      // back.
      if (!DotWritableInMode(area, X, Y)) continue;
      if (WriteOver) {
        WriteDotAs(doc, area, X, Y, true);
      } else {
        PaintDot(doc, X, Y, doc.settings.DotColor);
      }
    }
  }
}
