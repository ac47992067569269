// SPDX-License-Identifier: GPL-3.0-or-later
// The read screen placed as the picture.
#include "readback/reading_as_picture.h"

#include <QCoreApplication>

#include "document/canvas_render.h"
#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/selection.h"

// Puts a screen read from a photo into the document as its picture. OpenReadingAsPicture does
// nothing unless the mode check passes, lets PictureFromScreen pick the bits the mode keeps, then
// stores and redraws them within one edit scope.
bool CanOpenReadingAsPicture(const Document& doc) { return IsPictureMode(doc.settings.Mode); }

MemoryImage PictureFromScreen(const MemoryImage& screen, DrawingMode mode) {
  if (mode == kFreeMode) return screen;
  MemoryImage out{};
  if (mode == kFrameMode) {
    // On the 96 x 31 screen this covers 32 x 25 = 800 dots. Each is read at its screen bit but set
    // at its FrameBit.
    for (int Y = 7; Y <= kDotsY; ++Y) {
      for (int X = 65; X <= kDotsX; ++X) {
        if (GetBit(screen, DotBit(X, Y))) SetBit(out, FrameBit(X, Y));
      }
    }
  } else if (mode == kSingleLoopMode) {
    for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) out[i] = screen[i];
  }
  return out;
}

void OpenReadingAsPicture(Document& doc, const MemoryImage& screen) {
  if (!CanOpenReadingAsPicture(doc)) return;
  EditScope scope(doc);
  DropSelection(doc);
  doc.ScreenMemory = PictureFromScreen(screen, doc.settings.Mode);
  MemRedraw(doc, 0);
  if (IsBlockMode(doc.settings.Mode)) AvaiArea(doc, false);
  doc.Refresh();
  doc.ShowStatus(QCoreApplication::translate("ReadingAsPicture", "已从照片读取屏幕"));
}
