// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses between Open and picture import for a file given by name.
#include "files/open_by_name.h"

#include <QFileInfo>
#include <QStringList>

#include "files/memory_file.h"
#include "files/picture_import.h"
#include "picture/picture_decoder.h"

std::optional<FileKind> KindByName(const QString& path) {
  // suffix() is the part after the last dot, so "a.ldm.PNG" gives "png" and counts as a picture. A
  // name without a dot gives an empty suffix, which is in neither list.
  const QString suffix = QFileInfo(path).suffix().toLower();
  static const QStringList memory = {QStringLiteral("ldm"), QStringLiteral("ram"),
                                     QStringLiteral("dmp")};
  static const QStringList pictures = {
      QStringLiteral("bmp"), QStringLiteral("dib"), QStringLiteral("png"),  QStringLiteral("gif"),
      QStringLiteral("jpg"), QStringLiteral("jpe"), QStringLiteral("jpeg"), QStringLiteral("ico")};
  if (memory.contains(suffix)) return FileKind::kMemory;
  if (pictures.contains(suffix)) return FileKind::kPicture;
  return std::nullopt;
}

FileKind KindOfFile(const QString& path) {
  // The extension wins over the contents: a picture named .ldm is opened as memory, and no decode
  // is tried.
  if (const std::optional<FileKind> kind = KindByName(path)) return *kind;
  // Whatever does not decode, even a missing file, counts as memory, so OpenMemoryFileAt gets to
  // explain the failure.
  return DecodePicture(path) ? FileKind::kPicture : FileKind::kMemory;
}

bool OpenFileByName(Document& doc, const QString& path) {
  // For a picture, true means that it is pending, not yet placed.
  return KindOfFile(path) == FileKind::kPicture ? ImportPictureFile(doc, path)
                                                : OpenMemoryFileAt(doc, path);
}
