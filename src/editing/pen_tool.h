// SPDX-License-Identifier: GPL-3.0-or-later
// The freehand pen: the left button sets dots, the right clears them, and successive
// positions of one drag are joined by a straight dot line, so a fast drag leaves no gaps.
#pragma once

#include "editing/canvas_tool.h"

class PenTool : public CanvasTool {
 public:
  // The press only marks where the stroke starts; like the first move, it paints nothing
  // by itself.
  void Press(Document& doc, const ToolPoint& p) override;
  // With one button held, draws the line from the last position to this one. A move with
  // no press before it paints its own dot only.
  void Move(Document& doc, const ToolPoint& p) override;
  // Draws up to the release position with the released button; when that dot is writable,
  // refreshes and, with automatic checking on, validates.
  void Release(Document& doc, const ToolPoint& p) override;
  void Cancel(Document& doc) override;
};
