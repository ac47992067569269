// SPDX-License-Identifier: GPL-3.0-or-later
// The about box's texts; the version numbers come from the build.
#include "dialogs/about_text.h"

#include <QCoreApplication>

// Supplies the about box's caption, version line and description; the wording is looked up for
// translation under the AboutText context, while the program title is appended untranslated.
ProgramVersion TheProgramVersion() {
  return {LUMIDOT_VERSION_MAJOR, LUMIDOT_VERSION_MINOR, LUMIDOT_VERSION_PATCH};
}

QString AboutCaption() { return QCoreApplication::translate("AboutText", "关于 ") + kProgramTitle; }

QString VersionText(const ProgramVersion& version) {
  // Each arg call fills the lowest-numbered marker left, so the order must stay major, minor,
  // revision: 2, 0 and 75 end in 2.0.75.
  return QCoreApplication::translate("AboutText", "版本 %1.%2.%3")
      .arg(version.major)
      .arg(version.minor)
      .arg(version.revision);
}

QStringList DescriptionLines() {
  return {
      QCoreApplication::translate("AboutText", "用于CASIO fx-991ES Plus"),
      QCoreApplication::translate("AboutText", "拼图/字的按键自动生成程序。"),
      QString(),
      QCoreApplication::translate("AboutText", "作者：Lumidot 开发组"),
      QString(),
      QCoreApplication::translate("AboutText", "2013年8月 v2重新修正"),
      QString(),
      QCoreApplication::translate("AboutText", "Tarnwick 荣誉出品"),
  };
}
