// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide settings store, opened on first use.
#include "settings/settings_store.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "platform/regular_file.h"

namespace {

QString& ChosenPath() {
  static QString path;
  return path;
}

std::unique_ptr<QSettings>& Store() {
  static std::unique_ptr<QSettings> store;
  return store;
}

}  // namespace

QString SettingsFilePath() {
  if (!ChosenPath().isEmpty()) return ChosenPath();
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return QDir(folder).filePath(QStringLiteral("lumidot/lumidot.ini"));
}

QSettings& SettingsStore() {
  if (!Store()) {
    QString path = SettingsFilePath();
    // A pipe or device in the file's place would stop the start for ever: the settings then
    // live in a file of this run only, and the thing in their place is left alone.
    if (!IsRegularOrMissing(path)) {
      static QTemporaryDir stand_in;
      path = stand_in.filePath(QStringLiteral("lumidot.ini"));
    }
    Store() = std::make_unique<QSettings>(path, QSettings::IniFormat);
  }
  return *Store();
}

void UseSettingsFile(const QString& path) {
  Store().reset();
  ChosenPath() = path;
}
