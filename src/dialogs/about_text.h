// SPDX-License-Identifier: GPL-3.0-or-later
// What the about box says: the program's title, its version and the description.
#pragma once

#include <QString>
#include <QStringList>

inline const QString kProgramTitle = QStringLiteral("Lumidot");

struct ProgramVersion {
  int major;
  int minor;
  int revision;
};

// The version of this build (2.0.75 for this release).
ProgramVersion TheProgramVersion();

// "关于 Lumidot".
QString AboutCaption();
// "版本 " and the version, each number in plain decimal.
QString VersionText(const ProgramVersion& version = TheProgramVersion());
// The lines of the description, in order.
QStringList DescriptionLines();
