// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide settings store, opened on first use.
#include "settings/settings_store.h"

#include <QDir>
#include <QStandardPaths>
#include <memory>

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
  if (!Store()) Store() = std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat);
  return *Store();
}

void UseSettingsFile(const QString& path) {
  Store().reset();
  ChosenPath() = path;
}
