// SPDX-License-Identifier: GPL-3.0-or-later
// The file commands of a headless session: opening memory files, importing pictures and
// exporting the canvas, through the editor's plain operations.
#include "cli/session.h"
#include "files/bitmap_export.h"
#include "files/memory_file.h"
#include "files/open_by_name.h"
#include "files/picture_import.h"

// Opens, imports, exports and saves by passing the session's document to plain file functions. For
// opening, exporting and saving, a true result becomes nullopt and a false one a general failure
// text. Picture import has two routes: load and then place at a dot, or hand a filled ImportChoice
// to ImportPictureWith.
std::optional<QString> Session::OpenMemory(const QString& path) {
  if (LoadMemoryFile(doc_, path)) return std::nullopt;
  return OpenFailedText();
}

std::optional<QString> Session::ImportPictureAt(const QString& path, int X, int Y,
                                                DecodeStatus* status, const DecodeLimits& limits) {
  QString failure;
  // Placing works on the picture this call leaves pending, so a failed load returns the loader's
  // message before anything is placed.
  if (!LoadPendingPicture(doc_, path, &failure, status, limits)) return failure;
  PlacePendingPictureAt(doc_, X, Y);
  return std::nullopt;
}

std::optional<QString> Session::ImportPicture(const QString& path, const ImportOptions& options,
                                              DecodeStatus* status) {
  // The direct route needs both plain options and a position. Plain options without a position
  // still go through the pipeline, with choice.at left unset.
  if (options.Plain() && options.at) {
    return ImportPictureAt(path, options.at->X, options.at->Y, status, options.limits);
  }
  ImportChoice choice;
  choice.settings = options.settings;
  if (options.at) choice.at = QPoint(options.at->X, options.at->Y);
  choice.fewest_untypeable = options.fewest_untypeable;
  choice.content_start = options.suggest;
  choice.limits = options.limits;
  return ImportPictureWith(doc_, path, choice, status);
}

std::optional<QString> Session::ExportBitmapTo(const QString& path) {
  if (ExportBitmapFile(doc_, path)) return std::nullopt;
  return SaveFailedText();
}

std::optional<QString> Session::ExportPngTo(const QString& path, const PngExportOptions& options) {
  if (ExportPngFile(doc_, path, options)) return std::nullopt;
  return SaveFailedText();
}

std::optional<QString> Session::SaveMemoryTo(const QString& path) {
  if (SaveMemoryFileTo(doc_, path)) return std::nullopt;
  return SaveFailedText();
}

bool IsPictureFile(const QString& path) { return KindOfFile(path) == FileKind::kPicture; }
