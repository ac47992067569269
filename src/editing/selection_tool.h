// SPDX-License-Identifier: GPL-3.0-or-later
// The rectangular selection tool: dragging outside the selection marks out a new one,
// dragging inside it moves it. Only the left button selects.
#pragma once

#include "editing/canvas_tool.h"

class SelectionTool : public CanvasTool {
 public:
  void Press(Document& doc, const ToolPoint& p) override;
  void Move(Document& doc, const ToolPoint& p) override;
  void Release(Document& doc, const ToolPoint& p) override;
  // A selection being marked out is dropped; one being moved stays where it is.
  void Cancel(Document& doc) override;
};
