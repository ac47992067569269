// SPDX-License-Identifier: GPL-3.0-or-later
// GIF read line by line with giflib: the first image only, as a still picture, on the
// logical screen (transparent where the image does not cover it). Reading stops after the
// last needed row; an interlaced image stops in its last pass.
#include <gif_lib.h>

#include <algorithm>
#include <vector>

#include "picture/picture_reduction.h"
#include "picture/picture_rows.h"

namespace {

int ReadFromFile(GifFileType* gif, GifByteType* data, int length) {
  auto* file = static_cast<QFile*>(gif->UserData);
  const qint64 n = file->read(reinterpret_cast<char*>(data), length);
  return n < 0 ? 0 : static_cast<int>(n);
}

struct GifCloser {
  GifFileType* gif = nullptr;
  ~GifCloser() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
  }
};

// Transparent pixels as Qt's reader gives them.
constexpr QRgb kTransparent = 0x00FFFFFF;

}  // namespace

namespace picture_rows {

DecodeOutcome DecodeGifRows(QFile& file, RowSink& sink, const DecodeLimits& limits) {
  DecodeOutcome outcome;
  int error = 0;
  GifCloser closer;
  closer.gif = DGifOpen(&file, ReadFromFile, &error);
  GifFileType* gif = closer.gif;
  if (!gif) return outcome;
  if (gif->SWidth <= 0 || gif->SHeight <= 0) {
    file.seek(0);
    return DecodeQtRows(file, sink, limits);
  }
  outcome.width = gif->SWidth;
  outcome.height = gif->SHeight;
  if (TooManyPixels(limits, outcome.width, outcome.height)) {
    outcome.status = DecodeStatus::kTooLarge;
    return outcome;
  }
  int transparent = NO_TRANSPARENT_COLOR;
  for (;;) {
    GifRecordType type;
    if (DGifGetRecordType(gif, &type) == GIF_ERROR) return outcome;
    if (type == TERMINATE_RECORD_TYPE) return outcome;  // no image at all
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return outcome;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        GraphicsControlBlock gcb;
        if (DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK) transparent = gcb.TransparentColor;
      }
      while (ext) {
        if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return outcome;
      }
      continue;
    }
    if (type != IMAGE_DESC_RECORD_TYPE) continue;
    if (DGifGetImageDesc(gif) == GIF_ERROR) return outcome;
    break;
  }
  const GifImageDesc& desc = gif->Image;
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || desc.Width <= 0 || desc.Height <= 0) {
    file.seek(0);
    return DecodeQtRows(file, sink, limits);
  }
  std::vector<QRgb> palette(256, kTransparent);
  for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
    const GifColorType& c = map->Colors[i];
    palette[static_cast<size_t>(i)] = qRgb(c.Red, c.Green, c.Blue);
  }
  if (transparent >= 0 && transparent < 256)
    palette[static_cast<size_t>(transparent)] = kTransparent;

  const QRect needed = sink.Begin(outcome.width, outcome.height);
  std::vector<GifPixelType> line(static_cast<size_t>(desc.Width));
  std::vector<QRgb> row(static_cast<size_t>(outcome.width), 0);
  // Rows the image leaves uncovered are transparent.
  std::vector<QRgb> empty(static_cast<size_t>(outcome.width), 0);
  const QRect frame = QRect(desc.Left, desc.Top, desc.Width, desc.Height) &
                      QRect(0, 0, outcome.width, outcome.height);
  for (int y = needed.top(); y <= needed.bottom(); ++y) {
    if (y < frame.top() || y > frame.bottom()) sink.Row(y, empty.data(), 0, 0, 1);
  }
  // A line that covers the whole width in opaque colours goes as palette indices with their
  // gray levels to a sink that needs no more. A line is opaque when all its indices are below
  // the palette's size and none is the transparent one.
  std::vector<uint8_t> gray_of(256, 0);
  for (size_t i = 0; i < 256; ++i) {
    gray_of[i] =
        static_cast<uint8_t>(GrayOf(qRed(palette[i]), qGreen(palette[i]), qBlue(palette[i])));
  }
  const int colours = std::min(map->ColorCount, 256);
  const bool has_transparent = transparent >= 0 && transparent < colours;
  const auto transparent_index = static_cast<GifPixelType>(has_transparent ? transparent : 0);
  const bool full_width = sink.TakesGray() && frame.left() == 0 && frame.width() == outcome.width;
  auto hand_line = [&](int image_row) {
    const int y = desc.Top + image_row;
    if (y < needed.top() || y > needed.bottom() || y > frame.bottom()) return;
    if (full_width) {
      GifPixelType top = 0;
      uint8_t hits = 0;
      for (int x = 0; x < outcome.width; ++x) {
        const GifPixelType index = line[static_cast<size_t>(x)];
        top = std::max(top, index);
        hits |= index == transparent_index;
      }
      if (top < colours && !(has_transparent && hits)) {
        sink.IndexedGrayRow(y, line.data(), gray_of.data(), 0, outcome.width, 0, 1);
        return;
      }
    }
    std::fill(row.begin(), row.end(), 0);
    for (int x = frame.left(); x <= frame.right(); ++x) {
      row[static_cast<size_t>(x)] = palette[line[static_cast<size_t>(x - desc.Left)]];
    }
    sink.Row(y, row.data(), 0, 0, 1);
  };
  const int last_needed = needed.bottom() - desc.Top;  // in image rows
  if (!desc.Interlace) {
    for (int r = 0; r < desc.Height && r <= last_needed; ++r) {
      if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return outcome;
      hand_line(r);
      if ((r & 255) == 255 && Cancelled(limits, double(r) / (last_needed + 1))) {
        outcome.status = DecodeStatus::kCancelled;
        return outcome;
      }
    }
  } else {
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    int done = 0;
    for (int pass = 0; pass < 4; ++pass) {
      for (int r = kStart[pass]; r < desc.Height; r += kStep[pass]) {
        if (pass == 3 && r > last_needed) break;
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR) return outcome;
        hand_line(r);
        if ((++done & 255) == 0 && Cancelled(limits, double(done) / desc.Height)) {
          outcome.status = DecodeStatus::kCancelled;
          return outcome;
        }
      }
    }
  }
  outcome.status = DecodeStatus::kOk;
  return outcome;
}

}  // namespace picture_rows
