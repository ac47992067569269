// SPDX-License-Identifier: GPL-3.0-or-later
// "导出 PNG": the dots of the screen as a picture for sharing, at 1 to 16 pixels a dot, in
// the screen's colours or black on white, either as edited or as the preview shows them.
#pragma once

#include <QImage>
#include <QString>

#include "document/canvas_render.h"
#include "document/document.h"
#include "settings/settings.h"

constexpr int kPngScaleMin = 1;
constexpr int kPngScaleMax = 16;
constexpr RgbColor kPaperInk = Rgb(0, 0, 0);
constexpr RgbColor kPaperBack = Rgb(255, 255, 255);

struct PngExportOptions {
  int scale = 4;  // pixels a dot, kPngScaleMin to kPngScaleMax
  // The calculator's screen as the preview shows it: the InputBlock repeated, empty bytes as
  // the fill character.
  bool preview = false;
  bool black_on_white = false;
};

// 96 x 31 dots of `scale` x `scale` pixels each, `ink` where `dots` is set, else `back`.
QImage DotsPicture(const ScreenDots& dots, int scale, RgbColor ink, RgbColor back);

// The picture the export writes: the dots of memory as the canvas shows them (no outlines,
// grids, marks or cursor), or with `preview` (or while the preview is shown) the preview's.
QImage PngPicture(const Document& doc, const PngExportOptions& options);

// Writes PngPicture to `path` as a PNG file; false when it cannot be written (an existing
// file then stays whole, and doc.LastWriteError says why).
bool ExportPngFile(Document& doc, const QString& path, const PngExportOptions& options);

// "导出 PNG": asks for a file name and writes the dots as shown at 4 pixels a dot.
void ExportPng(Document& doc);
