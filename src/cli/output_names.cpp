// SPDX-License-Identifier: GPL-3.0-or-later
// Output names for many FILEs converted in one run.
#include "cli/output_names.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// The FILE's name without its last extension: "photo.v2.jpg" gives "photo.v2".
QString StemOf(const QString& file) { return QFileInfo(file).completeBaseName(); }

// The same file whatever way it is named, as far as the names tell.
QString SameFileKey(const QString& path) {
  // Works on the path text and does not follow links: "a/../b.bmp" and "b.bmp" give the same key,
  // but a link and its target do not.
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

}  // namespace

std::optional<QString> OutputPaths(const QStringList& files, const OutputChoice& choice,
                                   QStringList& outputs) {
  outputs.clear();
  if (choice.suffix) {
    if (!choice.o.isEmpty()) return QStringLiteral("give -o or --suffix, not both");
    // A '/' could move the output out of the FILE's folder.
    if (choice.suffix->isEmpty() || choice.suffix->contains(QLatin1Char('/'))) {
      return QStringLiteral("--suffix needs a text without '/', e.g. --suffix %1")
          .arg(choice.extension);
    }
    for (const QString& file : files) {
      // The suffix takes the place of the extension: photos/a.v2.jpg with "-x.bmp" gives
      // photos/a.v2-x.bmp.
      outputs << QDir(QFileInfo(file).path()).filePath(StemOf(file) + *choice.suffix);
    }
  } else if (files.size() == 1) {
    // The path goes on as given, even when empty, and the caller decides what that means.
    outputs << choice.o;
    return std::nullopt;
  } else {
    if (choice.o.isEmpty()) return QStringLiteral("more than one FILE needs -o FOLDER or --suffix");
    if (!QFileInfo(choice.o).isDir()) {
      return QStringLiteral("-o %1 must be an existing folder for more than one FILE")
          .arg(choice.o);
    }
    for (const QString& file : files) {
      outputs << QDir(choice.o).filePath(StemOf(file) + choice.extension);
    }
  }
  // All FILEs are gathered first, so an output that would overwrite a later FILE is caught too.
  QSet<QString> inputs;
  for (const QString& file : files) inputs.insert(SameFileKey(file));
  QSet<QString> taken;
  for (int i = 0; i < outputs.size(); ++i) {
    const QString key = SameFileKey(outputs[i]);
    if (inputs.contains(key)) {
      return QStringLiteral("%1 would overwrite a FILE given").arg(outputs[i]);
    }
    // With -o FOLDER, a/x.png and b/x.jpg both become FOLDER/x plus the extension; the second one
    // stops here.
    if (taken.contains(key)) {
      return QStringLiteral("two FILEs would both write %1").arg(outputs[i]);
    }
    taken.insert(key);
  }
  return std::nullopt;
}
