// SPDX-License-Identifier: GPL-3.0-or-later
// Flood fill: the 4-connected run of dots that share the pressed dot's state, within the
// writable area, is set (left button) or cleared (right button).
#pragma once

#include "editing/canvas_tool.h"
#include "screen/dot_shapes.h"

// The dots reached from (X, Y) through writable dots of the same state, 4-connected (the
// control characters' dots are walls); empty when (X, Y) is not writable.
DotList FloodRegion(const Document& doc, int X, int Y);

class FillTool : public CanvasTool {
 public:
  void Press(Document& doc, const ToolPoint& p) override;
  void Release(Document& doc, const ToolPoint& p) override;
};
