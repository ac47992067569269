// Scan-free flood fill over the 96 x 31 dots.
#include "screen/fill_tool.h"

#include <array>

#include "screen/tool_drawing.h"
#include "screen/validation.h"
#include "screen/writable_area.h"

// Fills the connected area of equal dots around a click. FloodRegion collects the area without
// changing the document, stepping left, right, up and down but not diagonally; Press hands the
// result to DrawToolDots, which mirrors and writes it. The drag state carries the button from
// Press to Release, where the check runs.
DotList FloodRegion(const Document& doc, int X, int Y) {
  DotList region;
  if (!DotWritable(doc, X, Y)) return region;
  const bool state = ReadDot(doc, X, Y);
  std::array<bool, kDotsX * kDotsY> seen{};
  auto index = [](int x, int y) { return static_cast<size_t>((y - 1) * kDotsX + (x - 1)); };
  DotList stack{QPoint(X, Y)};
  seen[index(X, Y)] = true;
  while (!stack.empty()) {
    const QPoint p = stack.back();
    stack.pop_back();
    region.push_back(p);
    const QPoint next[4] = {
        {p.x() + 1, p.y()}, {p.x() - 1, p.y()}, {p.x(), p.y() + 1}, {p.x(), p.y() - 1}};
    for (const QPoint& n : next) {
      // DotWritable is tested first, so a rejected neighbour is never used as an index.
      if (!DotWritable(doc, n.x(), n.y()) || seen[index(n.x(), n.y())]) continue;
      if (ReadDot(doc, n.x(), n.y()) != state) continue;
      // Marked when pushed, not when popped, so no dot enters the stack twice.
      seen[index(n.x(), n.y())] = true;
      stack.push_back(n);
    }
  }
  return region;
}

void FillTool::Press(Document& doc, const ToolPoint& p) {
  if (p.button != kLeftButton && p.button != kRightButton) return;
  const bool set = p.button == kLeftButton;
  // A dot already in the wanted state starts no fill.
  if (DotWritable(doc, p.X, p.Y) && ReadDot(doc, p.X, p.Y) != set) {
    DrawToolDots(doc, FloodRegion(doc, p.X, p.Y), set);
    doc.Refresh();
  }
  doc.drag = ToolDrag();
  doc.drag.active = true;
  doc.drag.button = p.button;
}

void FillTool::Release(Document& doc, const ToolPoint& p) {
  if (!doc.drag.active || p.button != doc.drag.button) return;
  doc.drag.active = false;
  if (doc.AutoCheck) Valid(doc, true);
}
