// SPDX-License-Identifier: GPL-3.0-or-later
// What the program remembers across runs (window place and zoom, the current tool, the last
// folder, recent files, the last import settings), in one INI file. The settings record of
// the settings dialog is not kept here: it starts from its defaults at every run.
#pragma once

#include <QSettings>
#include <QString>

// The one store. Its file is the user's configuration folder's lumidot.ini unless
// UseSettingsFile chose another.
QSettings& SettingsStore();

// Points the store at `path` (tests use a temporary file). Drops the store in use, writing
// out what it holds first.
void UseSettingsFile(const QString& path);

// The file the store reads and writes.
QString SettingsFilePath();
