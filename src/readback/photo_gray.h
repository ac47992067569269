// SPDX-License-Identifier: GPL-3.0-or-later
// A photo decoded to gray for reading the screen in it: whole when it is up to kMaxSide
// pixels on its long side, reduced while it is read when it is larger, so that memory stays
// bounded whatever the photo's size.
#pragma once

#include <QImage>
#include <QString>

#include "picture/picture_rows.h"

struct PhotoGray {
  static constexpr int kMaxSide = 4096;
  // Format_Grayscale8; at most kMaxSide pixels each way.
  QImage gray;
  // The photo's own size, and its pixels per pixel of `gray`.
  int width = 0;
  int height = 0;
  double scale = 1;
};

// Decodes the photo at `path` (any format the import reads) into `out`.
DecodeOutcome DecodePhotoGray(const QString& path, PhotoGray& out, const DecodeLimits& limits = {});
