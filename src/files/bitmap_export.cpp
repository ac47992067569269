// SPDX-License-Identifier: GPL-3.0-or-later
// BMP encoding of the canvas and the export command.
#include "files/bitmap_export.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdint>

#include "files/dialog_folder.h"
#include "files/file_writing.h"

namespace {

// Builds the BMP in memory first, then hands the finished bytes to ReplaceFile, so the encoder
// knows nothing of files or dialogs. ExportBitmap asks for the path and reports the outcome;
// ExportBitmapFile does the work without any user interface and leaves the reason for a failure in
// LastWriteError.
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMeter = 3780;  // 96 dpi: one file pixel per screen pixel

// BMP fields are little-endian, so the low byte goes first whatever the machine's own order.
void Put16(QByteArray& out, int at, uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}

void Put32(QByteArray& out, int at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

QByteArray EncodeBmp24(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const int width = rgb.width();
  const int height = rgb.height();
  // Integer division rounds up to a multiple of 4: a width of 5 needs 15 bytes and gets 18 / 4 * 4
  // = 16.
  const int row_size = (width * 3 + 3) / 4 * 4;
  const int offset = kFileHeaderSize + kInfoHeaderSize;
  const int image_size = row_size * height;
  // The zero fill matters: row padding and the header fields not written below, such as the
  // reserved bytes and colour counts, stay 0.
  QByteArray out(offset + image_size, '\0');

  out[0] = 'B';
  out[1] = 'M';
  Put32(out, 2, static_cast<uint32_t>(offset + image_size));
  Put32(out, 10, offset);
  Put32(out, 14, kInfoHeaderSize);
  Put32(out, 18, static_cast<uint32_t>(width));
  Put32(out, 22, static_cast<uint32_t>(height));  // positive: rows bottom-up
  Put16(out, 26, 1);                              // planes
  Put16(out, 28, 24);                             // bits per pixel
  Put32(out, 30, 0);                              // BI_RGB, uncompressed
  Put32(out, 34, static_cast<uint32_t>(image_size));
  Put32(out, 38, kPixelsPerMeter);
  Put32(out, 42, kPixelsPerMeter);

  char* pixels = out.data() + offset;
  for (int y = 0; y < height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    // Image row 0 goes to the last row of the file, matching the positive height in the header.
    char* row = pixels + static_cast<qsizetype>(height - 1 - y) * row_size;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<char>(qBlue(line[x]));
      row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
      row[3 * x + 2] = static_cast<char>(qRed(line[x]));
    }
  }
  return out;
}

void ExportBitmap(Document& doc) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("BitmapExport", "保存显示图片");
  request.filters = {QCoreApplication::translate("BitmapExport", "位图文件 (*.bmp)")};
  request.default_suffix = QStringLiteral("bmp");
  request.confirm_overwrite = true;
  const std::optional<QString> path = AskSaveFileName(doc.platform, request, UserFolder::kPictures);
  // A cancelled dialog ends here without a message.
  if (!path || path->isEmpty()) return;
  if (!ExportBitmapFile(doc, *path)) {
    doc.platform.MessageBox(SaveFailedText(), MessageIcon::kNone);
    return;
  }
  doc.ShowStatus(QCoreApplication::translate("BitmapExport", "位图已导出：") +
                 QFileInfo(*path).fileName());
}

bool ExportBitmapFile(Document& doc, const QString& path) {
  doc.Refresh();
  // Cleared so that an error text from an earlier write cannot be taken for this one's.
  doc.LastWriteError.clear();
  return ReplaceFile(path, EncodeBmp24(doc.Screen.Image()), &doc.LastWriteError);
}
