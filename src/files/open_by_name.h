// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a file named on the command line or dropped on the window: screen-memory files
// are opened, pictures start an import.
#pragma once

#include <QString>
#include <optional>

#include "document/document.h"

enum class FileKind { kMemory, kPicture };

// By extension: .ldm, .ram and .dmp are screen-memory files, the picture extensions of the
// import are pictures; any other file is a picture when it decodes as one.
FileKind KindOfFile(const QString& path);
// The kind the extension tells; nothing for any other name, whose kind only a decode tells.
std::optional<FileKind> KindByName(const QString& path);

// Opens or imports `path`, with the message the menu command would show on failure.
// Returns whether it worked.
bool OpenFileByName(Document& doc, const QString& path);
