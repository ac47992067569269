// SPDX-License-Identifier: GPL-3.0-or-later
// Inverting the writable area.
#include "editing/invert_picture.h"

#include "document/edit_scope.h"
#include "document/writable_area.h"
#include "editing/selection.h"

// Inverts in place: each dot that PictureDot accepts is read and rewritten once, so no copy of the
// picture is needed.
void InvertPicture(Document& doc) {
  if (!IsPictureMode(doc.settings.Mode) || doc.previewing) return;
  EditScope edit(doc, EditCheck::kValidate);
  // A floating selection left in place would later write back its remembered dots uninverted.
  DropSelection(doc);
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      if (PictureDot(doc, X, Y)) WriteDot(doc, X, Y, !ReadDot(doc, X, Y));
    }
  }
  doc.Refresh();
}
