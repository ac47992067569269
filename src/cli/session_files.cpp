// The file commands of a headless session: opening memory files, importing pictures and
// exporting the canvas, each through the editor's own command as it runs after its dialog.
#include "cli/session.h"
#include "files/bitmap_export.h"
#include "files/memory_file.h"
#include "files/open_by_name.h"
#include "files/picture_import.h"
#include "screen/editing.h"

std::optional<QString> Session::OpenMemory(const QString& path) {
  OpenMemoryFileAt(doc_, path);
  return LastMessage();
}

std::optional<QString> Session::ImportPictureAt(const QString& path, int X, int Y) {
  ImportPictureFile(doc_, path);
  if (std::optional<QString> message = LastMessage()) return message;
  // The click comes later than the half second in which a release does not place.
  platform_.Wait(500);
  ScreenMouseUp(doc_, kLeftButton, 4.0 * (X - 1) + 2, 4.0 * (Y - 1) + 2);
  return std::nullopt;
}

std::optional<QString> Session::ImportPicture(const QString& path, const ImportOptions& options) {
  if (options.Plain() && options.at) return ImportPictureAt(path, options.at->X, options.at->Y);
  ImportChoice choice;
  choice.settings = options.settings;
  if (options.at) choice.at = QPoint(options.at->X, options.at->Y);
  choice.fewest_untypeable = options.fewest_untypeable;
  ImportPictureWith(doc_, path, choice);
  return LastMessage();
}

std::optional<QString> Session::ExportBitmapTo(const QString& path) {
  platform_.AnswerNextSave(path);
  ExportBitmap(doc_);
  return LastMessage();
}

bool IsPictureFile(const QString& path) { return KindOfFile(path) == FileKind::kPicture; }
