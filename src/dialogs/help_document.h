// The help document beside the program, opened in the system's viewer.
#pragma once

#include <QString>

#include "platform/platform.h"

inline const QString kHelpFileName = QStringLiteral("Lumidot-help.pdf");

// The help document's path in the program's folder.
QString HelpPath(Platform& platform);

// Opens the help document, or says "找不到帮助文件。" when no regular file is there; when no
// viewer opens it, a message names its path with a button to copy it.
void OpenHelp(Platform& platform);
