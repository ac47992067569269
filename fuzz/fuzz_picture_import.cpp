// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: importing a picture file (decoding) and placing it on a dot as a click would,
// in the frame, the single loop or the free mode. The dot and the mode follow from the
// input's size, so the picture's bytes stay as they are.
#include <QFile>
#include <QImageReader>
#include <cstdio>
#include <cstdlib>

#include "editing/editing.h"
#include "editing/modes.h"
#include "files/picture_import.h"
#include "fuzz_input.h"

namespace {

// Pictures that claim more than this many pixels are decoded whole by Qt's readers, which
// may rightly take gigabytes; the tests cover those with real pictures.
constexpr qint64 kMaxWholePixels = qint64{1} << 24;

bool ClaimsHugeWholeDecode(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  if (file.peek(4) == QByteArray("\x89PNG", 4)) return false;  // read row by row
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  if (reader.supportsOption(QImageIOHandler::ClipRect)) return false;  // decoded clipped
  const QSize size = reader.size();
  return size.isValid() && qint64{size.width()} * size.height() > kMaxWholePixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = InputFile(data, size, "input.png");
  if (ClaimsHugeWholeDecode(path)) return 0;
  FuzzEditor editor;
  SelectModeButton(editor.doc, static_cast<int>(size / (96 * 31) % 3));
  if (!ImportPictureFile(editor.doc, path)) return 0;
  const int X = static_cast<int>(size % 96) + 1;
  const int Y = static_cast<int>(size / 96 % 31) + 1;
  PlacePendingPictureAt(editor.doc, X, Y);
  if (editor.doc.PlacingPicture) {  // placing always ends the pending state
    std::fprintf(stderr, "ERROR: the picture is still pending after placing it on dot (%d, %d)\n",
                 X, Y);
    std::abort();
  }
  return 0;
}
