// SPDX-License-Identifier: GPL-3.0-or-later
// The two key exports as files: the save dialog, the writing and its messages.
#include "files/key_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <optional>

#include "editing/editing.h"
#include "files/bitmap_export.h"
#include "files/dialog_folder.h"
#include "files/file_writing.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"

namespace {

std::optional<QString> AskExportPath(Document& doc) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("KeyFiles", "保存文件...");
  request.filters = QStringList{QCoreApplication::translate("KeyFiles", "文本文件 (*.txt)")};
  request.default_suffix = QStringLiteral("txt");
  request.confirm_overwrite = true;
  std::optional<QString> path = AskSaveFileName(doc.platform, request, UserFolder::kDocuments);
  if (path && path->isEmpty()) return std::nullopt;
  return path;
}

// In modes 0 and 4 the preview would overwrite the picture (its return clears most of the
// screen), so there the exports work on a copy and leave the window as it was.
bool ExportKeepsPicture(const Document& doc) {
  return doc.settings.Mode == kFreeMode || doc.settings.Mode == kLetteringMode;
}

}  // namespace

void ExportKeysText(Document& doc) {
  const std::optional<QString> path = AskExportPath(doc);
  if (!path) return;
  // The box keeps the list on failure, so it can still be copied.
  if (!ExportKeysTextTo(doc, *path)) {
    // The box keeps the list, so it can still be copied.
    doc.platform.MessageBox(SaveFailedText(), MessageIcon::kNone);
    return;
  }
  doc.ShowStatus(QCoreApplication::translate("KeyFiles", "按键已导出：") +
                 QFileInfo(*path).fileName());
}

bool ExportKeysTextTo(Document& doc, const QString& path) {
  const bool keeps_picture = ExportKeepsPicture(doc);
  if (doc.settings.Mode == kFreeMode) {
    if (!doc.previewing) GeneratePictureKeysQuietly(doc);
  } else {
    GenerateKeys(doc);  // mode 4 takes the lettering path, which leaves the picture alone
  }
  doc.LastWriteError.clear();
  const bool saved = ReplaceFile(path, TextExportBytes(doc.Text2.text), &doc.LastWriteError);
  if (!keeps_picture) TogglePreview(doc);
  if (saved) {
    doc.Text2.text.clear();
    doc.Text2.made_from.reset();
    doc.NotifyControls();
  }
  return saved;
}

void ExportKeysFont(Document& doc) {
  const bool keeps_picture = ExportKeepsPicture(doc);
  if (!keeps_picture) TogglePreview(doc);
  const uint8_t f = doc.settings.FillChar;
  const std::optional<QString> path = AskExportPath(doc);
  if (!path) return;
  // Either way of the toggle leaves the block with the control characters written.
  const MemoryImage memory =
      keeps_picture ? WithCtrlChars(doc.ScreenMemory, doc.settings) : doc.ScreenMemory;
  doc.LastWriteError.clear();
  if (!ReplaceFile(*path, KeyFontExportBytes(memory, f), &doc.LastWriteError)) {
    doc.platform.MessageBox(SaveFailedText(), MessageIcon::kNone);
    return;
  }
  doc.ShowStatus(QCoreApplication::translate("KeyFiles", "按键(ES03)已导出：") +
                 QFileInfo(*path).fileName());
}
