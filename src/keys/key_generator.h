// SPDX-License-Identifier: GPL-3.0-or-later
// The key sequence generator: turns the InputBlock (picture modes) or the lettering grid into
// the list of calculator entries shown in the output box. The list building is pure; the
// command GenerateKeys adds the preview, the validation marks and the output box.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "document/document.h"
#include "lettering/text_page.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

// The font of the output box for name output.
inline const QString kNameFontFamily = QStringLiteral("Arial");

// Name of code b; for a code without keys (b >= 1) also the nearest typeable code below it
// and the distance: "□  = [CONST 18] + 2".
QString CharacterItem(uint8_t b);

// Every item followed by the separator, the last one too.
QString JoinItems(const QStringList& items, const QString& separator);

// "CONST " becomes "K" and "CONV " becomes "D" (case-sensitive).
QString ShortenConstConv(QString text);

// True when every non-zero byte of the InputBlock is typeable.
bool InputBlockTypeable(const MemoryImage& memory);

// `memory` with the control characters of `settings` written into bytes 180 to 182, as the
// preview writes them.
MemoryImage WithCtrlChars(MemoryImage memory, const Settings& settings);

// Keys of the 100 InputBlock bytes, a zero byte taken as `fill` (empty for untypeable codes).
QStringList PictureKeyItems(const MemoryImage& memory, uint8_t fill);
// Character items of the 100 InputBlock bytes, a zero byte written as the name of `fill`.
QStringList PictureNameItems(const MemoryImage& memory, uint8_t fill);

// The picture list for `memory` (which already holds the control characters): key-font
// output with `key_font`, else name output, shortened when Settings.ShortConstConv is on.
QString PictureKeyList(const MemoryImage& memory, const Settings& settings, bool key_font);

// Whether row r of the grid holds a code other than 0, 14 and 32.
bool LetteringRowUsed(const TextPage& grid, int r);
// One item of the lettering list and the cell whose code it types; col and row are -1 for
// the fixed set-up entries.
struct LetteringEntry {
  QString item;
  int col = -1;
  int row = -1;
};
// The lettering list: the four rows between the fixed set-up entries.
std::vector<LetteringEntry> LetteringEntries(const TextPage& grid);
// The items of LetteringEntries.
QStringList LetteringItems(const TextPage& grid);
QString LetteringKeyList(const TextPage& grid, const Settings& settings);

// "输出按键": in mode 4 the lettering list; in the other modes the preview toggle, and when
// it entered the preview, validation, the key-font permission and the picture list.
void GenerateKeys(Document& doc);

// The picture list for the InputBlock with the control characters written, as GenerateKeys
// would make it from editing, but leaving memory, canvas and preview state alone: sets the
// key-font permission and the output box. For commands that must not disturb the picture.
void GeneratePictureKeysQuietly(Document& doc);
