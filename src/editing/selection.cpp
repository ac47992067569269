// SPDX-License-Identifier: GPL-3.0-or-later
// Selection editing over the writable area.
#include "editing/selection.h"

#include <algorithm>

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/tool_drawing.h"

namespace {

// Blocks are stored row by row with c and r counted from 0: in a block 5 dots wide, column 2 of
// row 1 is element 7.
size_t Index(const DotBlock& b, int c, int r) { return static_cast<size_t>(r * b.width + c); }

// With the mask all 0 no dot takes part yet; callers mark the ones they fill in.
DotBlock EmptyBlock(int width, int height) {
  DotBlock b;
  b.width = width;
  b.height = height;
  b.set.assign(static_cast<size_t>(width * height), 0);
  b.mask.assign(static_cast<size_t>(width * height), 0);
  return b;
}

// The picture's dots under `area`.
DotBlock ReadBlock(const Document& doc, const QRect& area) {
  DotBlock b = EmptyBlock(area.width(), area.height());
  for (int r = 0; r < b.height; ++r) {
    for (int c = 0; c < b.width; ++c) {
      const int X = area.left() + c;
      const int Y = area.top() + r;
      // Such a dot keeps mask 0, so writing the block back later leaves it alone.
      if (!PictureDot(doc, X, Y)) continue;
      b.mask[Index(b, c, r)] = 1;
      b.set[Index(b, c, r)] = ReadDot(doc, X, Y);
    }
  }
  return b;
}

// Writes the masked dots of `b` with its top-left dot at `at`, where the picture takes them.
void WriteBlock(Document& doc, const DotBlock& b, QPoint at) {
  for (int r = 0; r < b.height; ++r) {
    for (int c = 0; c < b.width; ++c) {
      if (!b.mask[Index(b, c, r)]) continue;
      const int X = at.x() + c;
      const int Y = at.y() + r;
      // The test is made at the destination. A dot that lands outside the picture is not written
      // but stays in the block, so it reappears when the selection moves back.
      if (PictureDot(doc, X, Y)) WriteDot(doc, X, Y, b.set[Index(b, c, r)]);
    }
  }
}

// Makes the selection float: its dots stay where they are, and what lies beneath them is
// empty picture, which a move leaves behind.
void Lift(Document& doc) {
  Selection& s = doc.selection;
  // Reading a floating selection again would lose its dots that lie outside the picture and mix in
  // picture dots that its mask leaves out.
  if (s.floating) return;
  s.content = ReadBlock(doc, s.area);
  // Copying the content keeps its mask, so writing this block clears exactly the dots that were
  // lifted.
  s.beneath = s.content;
  std::fill(s.beneath.set.begin(), s.beneath.set.end(), 0);
  s.floating = true;
}

// Writes the floating content at `area`, keeping what it covers.
void Land(Document& doc, const QRect& area) {
  // The caller must already have put the old covered dots back, or the selection's own dots would
  // be read here as part of the picture beneath it. For the same reason the reading comes before
  // the writing.
  Selection& s = doc.selection;
  s.area = area;
  s.beneath = ReadBlock(doc, area);
  WriteBlock(doc, s.content, area.topLeft());
}

void Finish(Document& doc) {
  doc.Refresh();
  RepaintOverlay(doc);
}

}  // namespace

bool HasSelection(const Document& doc) { return doc.selection.active; }

void SelectArea(Document& doc, const QRect& area) {
  DropSelection(doc);
  // A drag up or to the left can give a negative width or height, so the rectangle is put in order
  // before it is clipped.
  const QRect kept = area.normalized() & WritableBounds(doc.settings.Mode);
  if (kept.isEmpty()) return;
  doc.selection.active = true;
  doc.selection.area = kept;
  RepaintOverlay(doc);
}

void SelectWritableArea(Document& doc) {
  EditScope edit(doc);
  SelectArea(doc, WritableBounds(doc.settings.Mode));
}

void DropSelection(Document& doc) {
  if (!doc.selection.active) return;
  // Nothing is written here: floating dots are already in the picture and simply become part of
  // it. The covered dots, and any content outside the picture, are forgotten for good.
  doc.selection = Selection();
  RepaintOverlay(doc);
}

void MoveSelectionTo(Document& doc, QPoint top_left) {
  Selection& s = doc.selection;
  if (!s.active || top_left == s.area.topLeft()) return;
  // At least one dot of it stays on the screen, where it can be taken hold of again.
  top_left.setX(std::clamp(top_left.x(), 2 - s.area.width(), kDotsX));
  // For a selection 5 dots high the smallest top row is 2 - 5 + 1 - 1 = -3, which covers rows -3
  // to 1 and keeps row 1 in sight. At the other end its top row may rest on the last row of the
  // screen. Columns follow the same rule.
  top_left.setY(std::clamp(top_left.y(), 2 - s.area.height(), kDotsY));
  Lift(doc);
  // The old place is restored before the new one is read, because the two overlap in a short move
  // and the restored dots then belong to what the selection covers next.
  WriteBlock(doc, s.beneath, s.area.topLeft());
  Land(doc, QRect(top_left, s.area.size()));
  Finish(doc);
}

void MoveSelectionBy(Document& doc, int dx, int dy) {
  MoveSelectionTo(doc, doc.selection.area.topLeft() + QPoint(dx, dy));
}

void FlipSelection(Document& doc, bool horizontal) {
  Selection& s = doc.selection;
  if (!s.active) return;
  EditScope edit(doc);
  Lift(doc);
  DotBlock& b = s.content;
  DotBlock flipped = EmptyBlock(b.width, b.height);
  for (int r = 0; r < b.height; ++r) {
    for (int c = 0; c < b.width; ++c) {
      // In a block 5 dots wide, column 0 goes to column 4 and column 2 stays. The mask is mirrored
      // along with the dots, so gaps in the selection move too.
      const int fc = horizontal ? b.width - 1 - c : c;
      const int fr = horizontal ? r : b.height - 1 - r;
      flipped.set[Index(b, fc, fr)] = b.set[Index(b, c, r)];
      flipped.mask[Index(b, fc, fr)] = b.mask[Index(b, c, r)];
    }
  }
  b = flipped;
  // Needed although the area stays the same: a mirrored mask may no longer cover some dots, and
  // those must show the picture beneath again.
  WriteBlock(doc, s.beneath, s.area.topLeft());
  Land(doc, s.area);
  Finish(doc);
}

void DeleteSelection(Document& doc) {
  Selection& s = doc.selection;
  if (!s.active) return;
  EditScope edit(doc);
  if (s.floating) {
    WriteBlock(doc, s.beneath, s.area.topLeft());
  } else {
    // Read only for its mask, so that the clearing skips whatever is not a picture dot.
    DotBlock clear = ReadBlock(doc, s.area);
    std::fill(clear.set.begin(), clear.set.end(), 0);
    WriteBlock(doc, clear, s.area.topLeft());
  }
  doc.Refresh();
  DropSelection(doc);
}

void CopySelection(Document& doc) {
  const Selection& s = doc.selection;
  if (!s.active) return;
  // A floating selection is copied from its content, since the picture under its area lacks the
  // dots pushed outside and holds foreign dots where the mask is 0.
  doc.copied = s.floating ? s.content : ReadBlock(doc, s.area);
  doc.copied_at = s.area.topLeft();
  // The picture is kept as it was drawn, so WhatPasteTakes still recognises it after the canvas
  // colours change.
  doc.copied_picture = DotBlockPicture(doc, doc.copied);
  doc.platform.SetClipboardImage(doc.copied_picture);
}

PasteSource WhatPasteTakes(const Document& doc, const QImage& clipboard) {
  const bool own_copy = !doc.copied.Empty();
  if (clipboard.isNull()) return own_copy ? PasteSource::kOwnCopy : PasteSource::kNothing;
  // The clipboard may hand the picture back in another format.
  if (own_copy && clipboard.convertToFormat(QImage::Format_RGB32) ==
                      doc.copied_picture.convertToFormat(QImage::Format_RGB32)) {
    return PasteSource::kOwnCopy;
  }
  return PasteSource::kPicture;
}

void CutSelection(Document& doc) {
  if (!doc.selection.active) return;
  EditScope edit(doc);
  CopySelection(doc);
  DeleteSelection(doc);
}

void PasteSelection(Document& doc, std::optional<QPoint> at) {
  if (doc.copied.Empty()) return;
  EditScope edit(doc);
  DropSelection(doc);
  const QRect bounds = WritableBounds(doc.settings.Mode);
  if (bounds.isEmpty()) return;
  // Away from the copy, so that the paste is seen to happen.
  QRect area(at ? *at : doc.copied_at + QPoint(2, 2), QSize(doc.copied.width, doc.copied.height));
  // A place that touches the bounds in even one dot is kept, and the dots outside are not written.
  if (!area.intersects(bounds)) area.moveTopLeft(bounds.topLeft());
  Selection& s = doc.selection;
  s.active = true;
  // Marked as floating at once, so that the next move skips Lift and puts back the dots that Land
  // records.
  s.floating = true;
  s.content = doc.copied;
  // A clear dot has set 0, so its mask becomes 0 and it is neither written nor remembered as
  // covered.
  if (doc.transparent_paste) {
    // Only the set dots are written; the clear ones let the picture show through.
    for (size_t i = 0; i < s.content.mask.size(); ++i) s.content.mask[i] &= s.content.set[i];
  }
  Land(doc, area);
  Finish(doc);
}

QImage DotBlockPicture(const Document& doc, const DotBlock& block) {
  // An empty block still gives a 4 x 4 picture of the background, as a QImage without size would
  // be null. The dot in column 2 of row 1 fills pixels 8 to 11 across and 4 to 7 down.
  QImage image(std::max(block.width, 1) * 4, std::max(block.height, 1) * 4, QImage::Format_RGB32);
  const RgbColor ink = doc.settings.DotColor;
  const RgbColor back = doc.settings.BackColor;
  image.fill(qRgb(GetRed(back), GetGreen(back), GetBlue(back)));
  for (int r = 0; r < block.height; ++r) {
    for (int c = 0; c < block.width; ++c) {
      if (!block.set[Index(block, c, r)]) continue;
      for (int y = 4 * r; y < 4 * r + 4; ++y) {
        for (int x = 4 * c; x < 4 * c + 4; ++x) {
          image.setPixel(x, y, qRgb(GetRed(ink), GetGreen(ink), GetBlue(ink)));
        }
      }
    }
  }
  return image;
}
