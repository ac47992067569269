// SPDX-License-Identifier: GPL-3.0-or-later
// Where the file dialogs start: the folder of the last file chosen in any of them (kept
// across runs), else the user's documents or pictures folder, else the home folder.
#pragma once

#include <QString>
#include <optional>

#include "platform/platform.h"

// The start folder; `first` says which of documents and pictures is tried first.
QString StartFolder(Platform& platform, UserFolder first);

// Remembers the folder holding `chosen_path`.
void RememberFolderOf(const QString& chosen_path);

// The platform's dialogs, started in StartFolder; the answer's folder is remembered.
std::optional<QString> AskOpenFileName(Platform& platform, FileDialogRequest request,
                                       UserFolder first = UserFolder::kDocuments);
std::optional<QString> AskSaveFileName(Platform& platform, FileDialogRequest request,
                                       UserFolder first = UserFolder::kDocuments);
