// SPDX-License-Identifier: GPL-3.0-or-later
// Taking the key list out of the program: copying the output box to the clipboard, and the
// bytes of the list as UTF-16LE text and of the keys of the 100 picture bytes for the key
// font (files/key_files.h saves them).
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "document/document.h"

// FF FE, then the UTF-16 code units of `text`, little-endian; nothing added.
QByteArray TextExportBytes(const QString& text);

// FF FE and 100 UTF-16LE lines, each ended by CR LF: the keys of InputBlock byte j, or of
// `fill` when that byte is 0; an untypeable code gives an empty line.
QByteArray KeyFontExportBytes(const MemoryImage& memory, uint8_t fill);

// "复制所有文本": the whole output box onto the clipboard; a stale list says so in the status
// bar.
void CopyAllText(Document& doc);
