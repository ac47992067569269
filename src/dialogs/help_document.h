// SPDX-License-Identifier: GPL-3.0-or-later
// The help document, opened in the system's viewer: beside the program, or in the data
// folder of an installation.
#pragma once

#include <QString>
#include <QStringList>

#include "platform/platform.h"

inline const QString kHelpFileName = QStringLiteral("Lumidot-help.pdf");

// The places the help document is looked for, in order: the program's folder (a build
// tree, or a program kept together with its help), then the installed data folder
// (<prefix>/share/lumidot for a program in <prefix>/bin); with English chosen, the English
// help (Lumidot-help-en.pdf) in both places comes before the Chinese one.
QStringList HelpCandidates(Platform& platform);

// The first candidate that is an ordinary file, or an empty string when there is none.
QString HelpPath(Platform& platform);

// Opens the help document, or says "找不到帮助文件。" when no ordinary file is found; when no
// viewer opens it, a message names its path with a button to copy it.
void OpenHelp(Platform& platform);
