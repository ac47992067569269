// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding of imported pictures, reading only what the import needs: the top-left part
// that can reach the screen at one pixel per dot, or the whole picture reduced while it is
// read for the fit modes. Memory is bounded; a picture that would need more is refused.
#pragma once

#include <QImage>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "picture/import_settings.h"
#include "picture/picture_reduction.h"
#include "picture/picture_rows.h"

struct DecodedPicture {
  // At most kDotsX x kDotsY pixels from the picture's top-left corner, alpha kept.
  QImage top_left;
  // The whole picture's size.
  int width = 0;
  int height = 0;
};

// The picture in the file at `path`, whatever its name says; nothing when the file cannot
// be read, is not a picture of a known format, is damaged, or does not fit in memory.
std::optional<DecodedPicture> DecodePicture(const QString& path);

// The top-left part as DecodePicture keeps it, with the reason when there is none.
DecodeOutcome DecodeTopLeft(const QString& path, DecodedPicture& out,
                            const DecodeLimits& limits = {});

// The gray picture of the import with `settings` in drawing mode `mode`.
DecodeOutcome DecodeReduced(const QString& path, const ImportSettings& settings, DrawingMode mode,
                            GrayPicture& out, const DecodeLimits& limits = {});

// Reductions of one file, each kept once decoded: the content-based start weighs them, and
// the one it proposes is then at hand.
class FileReductions {
 public:
  FileReductions(const QString& path, DrawingMode mode, const DecodeLimits& limits = {})
      : path_(path), mode_(mode), limits_(limits) {}
  // The reduction for `settings`; an empty picture when it cannot be decoded.
  GrayPicture operator()(const ImportSettings& settings);
  // The reduction decoded for `settings`' geometry, if it was.
  const GrayPicture* Kept(const ImportSettings& settings) const;

 private:
  QString path_;
  DrawingMode mode_;
  DecodeLimits limits_;
  std::vector<std::pair<ImportSettings, GrayPicture>> kept_;
};

// The message for a picture that is too large: "图片太大" with its size in pixels.
QString TooLargeMessage(int width, int height);
