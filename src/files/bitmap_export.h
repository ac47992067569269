// "导出位图": the canvas, exactly as shown, as an uncompressed 24-bit BMP file.
#pragma once

#include <QByteArray>
#include <QImage>

#include "document/document.h"

// A BMP file (file header, BITMAPINFOHEADER, rows bottom-up padded to 4 bytes) of `image`
// at 24 bits per pixel. Alpha is dropped.
QByteArray EncodeBmp24(const QImage& image);

// Asks for a file name and writes the canvas there; a failure keeps an existing file whole.
void ExportBitmap(Document& doc);
