// Opening the help document.
#include "dialogs/help_document.h"

#include <QFileInfo>

QString HelpPath(Platform& platform) {
  return platform.ProgramFolder() + QLatin1Char('/') + kHelpFileName;
}

void OpenHelp(Platform& platform) {
  const QString path = HelpPath(platform);
  const QFileInfo info(path);
  // A folder, a hidden file or nothing at all counts as missing.
  if (!info.isFile() || info.isHidden()) {
    platform.MessageBox(QStringLiteral("找不到帮助文件。"), MessageIcon::kWarning,
                        QStringLiteral("Lumidot"));
    return;
  }
  // Without a PDF viewer the user can still open the file by hand.
  if (!platform.OpenDocument(path)) {
    platform.MessageBoxWithCopy(QStringLiteral("无法打开帮助文件，请用 PDF 阅读器打开："), path);
  }
}
