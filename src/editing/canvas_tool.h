// SPDX-License-Identifier: GPL-3.0-or-later
// The interface of a canvas tool: press, move, release and cancel on dot coordinates. The
// canvas's mouse handlers only pass each event to the tool in charge (canvas_input.h).
#pragma once

#include "document/document.h"

// One mouse event as a tool sees it.
struct ToolPoint {
  int X = 0;  // dot under the pointer; may lie off the screen
  int Y = 0;
  double x = 0;  // canvas pixel position
  double y = 0;
  int button = 0;  // kLeftButton, kRightButton, or another value that draws nothing
  bool shift = false;
};

// Starts a fresh drag of `p`'s button on its dot, as every tool's press does.
inline void BeginToolDrag(Document& doc, const ToolPoint& p) {
  doc.drag = ToolDrag();
  doc.drag.active = true;
  doc.drag.button = p.button;
  doc.drag.start = doc.drag.last = QPoint(p.X, p.Y);
}

class CanvasTool {
 public:
  virtual ~CanvasTool() = default;
  // A button went down.
  virtual void Press(Document& doc, const ToolPoint& p) {
    (void)doc;
    (void)p;
  }
  // The pointer moved; `p.button` is the one button held, or 0.
  virtual void Move(Document& doc, const ToolPoint& p) {
    (void)doc;
    (void)p;
  }
  // A button came up; `p.button` is the button released.
  virtual void Release(Document& doc, const ToolPoint& p) {
    (void)doc;
    (void)p;
  }
  // Drops an unfinished use without drawing it, and what it shows.
  virtual void Cancel(Document& doc) { (void)doc; }
  // A key on the canvas (virtual key codes of editing/typing.h) while the tool has the
  // canvas to itself; returns whether the tool took it (false: the key goes on).
  virtual bool KeyDown(Document& doc, int key) {
    (void)doc;
    (void)key;
    return false;
  }
};
