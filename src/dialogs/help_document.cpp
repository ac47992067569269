// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the help document.
#include "dialogs/help_document.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList HelpCandidates(Platform& platform) {
  const QString folder = platform.ProgramFolder();
  // Set by the build from the install folders, normally "../share/lumidot".
  const QString data = QStringLiteral(LUMIDOT_DATA_FROM_BIN);
  // The help in the interface's language first (the English catalogue names its own file),
  // then the Chinese one.
  QStringList names{QCoreApplication::translate("HelpDocument", "Lumidot-help.pdf",
                                                "file name of the help in this language")};
  if (names.first() != kHelpFileName) names.append(kHelpFileName);
  QStringList candidates;
  for (const QString& name : names) {
    candidates << folder + QLatin1Char('/') + name
               << QDir::cleanPath(folder + QLatin1Char('/') + data + QLatin1Char('/') + name);
  }
  return candidates;
}

QString HelpPath(Platform& platform) {
  for (const QString& path : HelpCandidates(platform)) {
    const QFileInfo info(path);
    // A folder, a hidden file or nothing at all counts as missing.
    if (info.isFile() && !info.isHidden()) return path;
  }
  return {};
}

void OpenHelp(Platform& platform) {
  const QString path = HelpPath(platform);
  if (path.isEmpty()) {
    platform.MessageBox(QCoreApplication::translate("HelpDocument", "找不到帮助文件。"),
                        MessageIcon::kWarning, QStringLiteral("Lumidot"));
    return;
  }
  // Without a PDF viewer the user can still open the file by hand.
  if (!platform.OpenDocument(path)) {
    platform.MessageBoxWithCopy(
        QCoreApplication::translate("HelpDocument", "无法打开帮助文件，请用 PDF 阅读器打开："),
        path);
  }
}
