// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the import with choices, as the import panel and `lumidot-cli ldm --fit` make
// it: decoding reduced to the target size, tone, dithering and placement. The choices come
// from the input's last eight bytes, which stay part of the picture file, so the pictures of
// the import's corpus serve as seeds as they are.
#include <QFile>
#include <QImageReader>
#include <QPoint>
#include <cstdio>
#include <cstdlib>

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

const FitMode kFits[] = {FitMode::kScreen, FitMode::kArea, FitMode::kFill, FitMode::kStretch,
                         FitMode::kScale};
const DitherMethod kDithers[] = {
    DitherMethod::kNone,   DitherMethod::kFloydSteinberg, DitherMethod::kAtkinson,
    DitherMethod::kJarvis, DitherMethod::kStucki,         DitherMethod::kSierra,
    DitherMethod::kBayer2, DitherMethod::kBayer4,         DitherMethod::kBayer8};
const FlipMode kFlips[] = {FlipMode::kNone, FlipMode::kHorizontal, FlipMode::kVertical};

// The choices of the last eight bytes, each within the range the panel allows.
ImportChoice ChoiceOf(const uint8_t* b) {
  ImportChoice choice;
  ImportSettings& s = choice.settings;
  s.fit = kFits[b[0] % 5];
  s.scale_percent = 1 + (b[1] * 4 + (b[0] >> 3)) % 1000;
  s.rotate = 90 * (b[0] >> 5 & 3);
  s.flip = kFlips[(b[0] >> 7) + (b[2] & 1)];
  s.threshold = b[3];
  s.auto_threshold = (b[2] & 2) != 0;
  s.brightness = b[4] % 201 - 100;
  s.contrast = b[5] % 201 - 100;
  s.gamma = 0.1 + (b[6] % 100) / 10.0;
  s.invert = (b[2] & 4) != 0;
  s.dither = kDithers[(b[2] >> 3) % 9];
  s.serpentine = (b[2] & 128) != 0;
  if (b[7] & 1) choice.at = QPoint(1 + (b[7] >> 1) % 96, 1 + b[1] % 31);
  return choice;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const QString path = InputFile(data, size, "input.png");
  if (ClaimsHugeWholeDecode(path)) return 0;
  FuzzEditor editor;
  SelectModeButton(editor.doc, data[size - 8] % 3);
  const MemoryImage before = editor.doc.ScreenMemory;
  const std::optional<QString> failure =
      ImportPictureWith(editor.doc, path, ChoiceOf(data + size - 8));
  if (failure && editor.doc.ScreenMemory != before) {
    std::fprintf(stderr, "ERROR: a refused picture changed the memory\n");
    std::abort();
  }
  return 0;
}
