// Mirroring, the writable-area filter and the overlay's contents.
#include "screen/tool_drawing.h"

#include <set>
#include <utility>

#include "screen/writable_area.h"

namespace {

// Carries a tool's dots to the picture or to the overlay. Both ways mirror the dots first and then
// drop those that are not writable; DrawToolDots writes the rest into the document, while
// PreviewToolDots passes them to RepaintOverlay. The overlay is rebuilt from nothing each time, in
// the order axes, selection, shape, so the shape ends on top.
constexpr QRgb kGuideColour = qRgba(0, 120, 215, 190);
constexpr QRgb kMarqueeColour = qRgba(0, 90, 255, 255);

QRgb Opaque(RgbColor c) { return qRgb(GetRed(c), GetGreen(c), GetBlue(c)); }

bool ShowsAxes(const Document& doc) {
  return (doc.symmetry.vertical || doc.symmetry.horizontal) && IsPictureMode(doc.settings.Mode) &&
         !doc.previewing;
}

void PaintAxes(Document& doc) {
  if (!ShowsAxes(doc)) return;
  const QRect area = WritableBounds(doc.settings.Mode);
  const Symmetry& s = doc.symmetry;
  CanvasOverlay& o = doc.overlay;
  // On a dot the line runs through its middle two pixel columns; between two dots over
  // the pixels either side of their border.
  if (s.vertical) {
    // An even axis_x2 lies on a dot: 20 is dot 10, pixels 36 to 39, and the line takes 37 and 38.
    // An odd one lies between dots: 21 gives 39 and 40, the last pixel of dot 10 and the first of
    // dot 11.
    const int x = s.axis_x2 % 2 == 0 ? 4 * (s.axis_x2 / 2) - 3 : 4 * (s.axis_x2 / 2) - 1;
    o.FillRect(kGuideColour, x, 4 * area.top() - 4, x + 1, 4 * area.bottom() - 1);
  }
  if (s.horizontal) {
    const int y = s.axis_y2 % 2 == 0 ? 4 * (s.axis_y2 / 2) - 3 : 4 * (s.axis_y2 / 2) - 1;
    o.FillRect(kGuideColour, 4 * area.left() - 4, y, 4 * area.right() - 1, y + 1);
  }
}

void PaintSelection(Document& doc) {
  const Selection& sel = doc.selection;
  if (!sel.active || sel.area.isEmpty()) return;
  CanvasOverlay& o = doc.overlay;
  if (sel.floating) {
    const QRgb ink = Opaque(doc.settings.DotColor);
    const QRgb back = Opaque(doc.settings.BackColor);
    const int w = sel.area.width();
    for (int r = 0; r < sel.area.height(); ++r) {
      for (int c = 0; c < w; ++c) {
        const size_t i = static_cast<size_t>(r * w + c);
        if (!sel.mask[i]) continue;
        o.PaintDot(sel.area.left() + c, sel.area.top() + r, sel.dots[i] ? ink : back);
      }
    }
  }
  // Dot N covers pixels 4N - 4 to 4N - 1, so the marquee runs along the outermost pixels inside
  // the selection; dots 1 to 96 give pixels 0 to 383.
  const int x1 = 4 * sel.area.left() - 4;
  const int y1 = 4 * sel.area.top() - 4;
  const int x2 = 4 * sel.area.right() - 1;
  const int y2 = 4 * sel.area.bottom() - 1;
  o.FillRect(kMarqueeColour, x1, y1, x2, y1);
  o.FillRect(kMarqueeColour, x1, y2, x2, y2);
  o.FillRect(kMarqueeColour, x1, y1, x1, y2);
  o.FillRect(kMarqueeColour, x2, y1, x2, y2);
}

}  // namespace

QRgb PreviewSetColour(const Document& doc) {
  const RgbColor c = doc.settings.DotColor;
  return qRgba(GetRed(c), GetGreen(c), GetBlue(c), 200);
}

QRgb PreviewClearColour(const Document& doc) {
  (void)doc;
  return qRgba(255, 255, 255, 150);
}

DotList MirroredDots(const Document& doc, const DotList& dots) {
  const Symmetry& s = doc.symmetry;
  if (!s.vertical && !s.horizontal) return dots;
  std::set<std::pair<int, int>> seen;
  DotList out;
  out.reserve(dots.size() * 4);
  auto add = [&](int X, int Y) {
    // A dot on an axis is its own mirror image, and both halves of a symmetric shape produce the
    // same dots; the set lets each through once, in order of first appearance.
    if (seen.emplace(X, Y).second) out.emplace_back(X, Y);
  };
  for (const QPoint& p : dots) {
    add(p.x(), p.y());
    if (s.vertical) add(s.axis_x2 - p.x(), p.y());
    if (s.horizontal) add(p.x(), s.axis_y2 - p.y());
    // With both axes on, a dot also needs the image through their crossing, so it yields up to
    // four dots.
    if (s.vertical && s.horizontal) add(s.axis_x2 - p.x(), s.axis_y2 - p.y());
  }
  return out;
}

void DrawToolDots(Document& doc, const DotList& dots, bool set) {
  for (const QPoint& p : MirroredDots(doc, dots)) {
    // Tested after mirroring, because a dot and its image can fall on different sides of the
    // area's edge.
    if (DotWritable(doc, p.x(), p.y())) WriteDot(doc, p.x(), p.y(), set);
  }
}

void RepaintOverlay(Document& doc, const DotList& shape, bool set) {
  // Clearing first removes the former shape; axes and selection must then be painted again.
  doc.overlay.Clear();
  PaintAxes(doc);
  PaintSelection(doc);
  const QRgb colour = set ? PreviewSetColour(doc) : PreviewClearColour(doc);
  for (const QPoint& p : shape) doc.overlay.PaintDot(p.x(), p.y(), colour);
  doc.RefreshOverlay();
}

void PreviewToolDots(Document& doc, const DotList& dots, bool set) {
  DotList shown;
  for (const QPoint& p : MirroredDots(doc, dots)) {
    if (DotWritable(doc, p.x(), p.y())) shown.push_back(p);
  }
  RepaintOverlay(doc, shown, set);
}

// The default empty shape leaves just the axes and the selection, where shown.
void ClearToolPreview(Document& doc) { RepaintOverlay(doc); }
