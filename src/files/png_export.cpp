// SPDX-License-Identifier: GPL-3.0-or-later
// The PNG export of the dots.
#include "files/png_export.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

#include "files/bitmap_export.h"
#include "files/dialog_folder.h"
#include "files/file_writing.h"

// Turns the document's screen memory into an RGB image and writes it as a PNG. ExportPng asks for
// a path, ExportPngFile has PngPicture choose the dots and colours, DotsPicture enlarges them to
// pixels, and the encoded bytes go to ReplaceFile. The screen memory is only read along the way.
// LastWriteError is cleared at the start of each write, so after a failure it speaks of that write
// alone.
QImage DotsPicture(const ScreenDots& dots, int scale, RgbColor ink, RgbColor back) {
  scale = std::clamp(scale, kPngScaleMin, kPngScaleMax);
  QImage image(kDotsX * scale, kDotsY * scale, QImage::Format_RGB32);
  const QRgb values[2] = {PixelCanvas::ToQRgb(back), PixelCanvas::ToQRgb(ink)};
  for (int Y = 0; Y < kDotsY; ++Y) {
    auto* first = reinterpret_cast<QRgb*>(image.scanLine(Y * scale));
    for (int X = 0; X < kDotsX; ++X) {
      std::fill_n(first + X * scale, scale, values[dots[static_cast<size_t>(Y * kDotsX + X)] != 0]);
    }
    for (int k = 1; k < scale; ++k) {
      // Each row of dots is painted once and copied down: at scale 4, dot row 2 fills pixel row 8,
      // then 9, 10 and 11.
      std::copy_n(first, image.width(), reinterpret_cast<QRgb*>(image.scanLine(Y * scale + k)));
    }
  }
  return image;
}

QImage PngPicture(const Document& doc, const PngExportOptions& options) {
  const Settings& s = doc.settings;
  // The preview's memory is laid out already; laying it out again changes nothing.
  const bool preview = options.preview || doc.previewing;
  const ScreenDots dots = preview
                              ? ShownDots(PreviewMemory(doc.ScreenMemory, s), s.Mode, s.FillChar)
                              : ShownDots(doc.ScreenMemory, s.Mode, 0);
  return options.black_on_white ? DotsPicture(dots, options.scale, kPaperInk, kPaperBack)
                                : DotsPicture(dots, options.scale, s.DotColor, s.BackColor);
}

bool ExportPngFile(Document& doc, const QString& path, const PngExportOptions& options) {
  doc.LastWriteError.clear();
  QByteArray data;
  QBuffer buffer(&data);
  // The PNG is encoded in memory first, so a failure here returns before the file at `path` is
  // touched.
  if (!buffer.open(QIODevice::WriteOnly) || !PngPicture(doc, options).save(&buffer, "PNG")) {
    doc.LastWriteError = QStringLiteral("PNG encoding failed");
    return false;
  }
  return ReplaceFile(path, data, &doc.LastWriteError);
}

void ExportPng(Document& doc) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("PngExport", "导出 PNG 图片");
  request.filters = {QCoreApplication::translate("PngExport", "PNG 图片 (*.png)")};
  request.default_suffix = QStringLiteral("png");
  request.confirm_overwrite = true;
  const std::optional<QString> path = AskSaveFileName(doc.platform, request, UserFolder::kPictures);
  if (!path || path->isEmpty()) return;
  // The default options give 4 pixels a dot, so the 96 x 31 dots become 384 x 124 pixels.
  if (!ExportPngFile(doc, *path, PngExportOptions())) {
    doc.platform.MessageBox(SaveFailedText(), MessageIcon::kNone);
    return;
  }
  doc.ShowStatus(QCoreApplication::translate("PngExport", "PNG 图片已导出：") +
                 QFileInfo(*path).fileName());
}
