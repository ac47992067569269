// Decoding of imported pictures, keeping only the top-left part that can reach the screen.
// PNG rows are read with libpng and reading stops after the last row needed; JPEG is
// decoded clipped; other formats through Qt's readers with the allocation limit raised to
// what the picture needs.
#pragma once

#include <QImage>
#include <QString>
#include <optional>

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
