// SPDX-License-Identifier: GPL-3.0-or-later
// "导出位图": the canvas, exactly as shown, as an uncompressed 24-bit BMP file.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>

#include "document/document.h"

// A BMP file (file header, BITMAPINFOHEADER, rows bottom-up padded to 4 bytes) of `image`
// at 24 bits per pixel. Alpha is dropped.
QByteArray EncodeBmp24(const QImage& image);

// The message shown when a file cannot be written.
inline QString SaveFailedText() { return QCoreApplication::translate("FileWriting", "保存失败!"); }

// Writes the canvas, as shown, to `path` as a BMP file; false when it cannot be written (an
// existing file then stays whole).
bool ExportBitmapFile(Document& doc, const QString& path);
// "导出位图": asks for a file name and writes the canvas there; SaveFailedText() on failure.
void ExportBitmap(Document& doc);
