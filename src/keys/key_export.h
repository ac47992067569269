// Taking the key list out of the program: copying the output box to the clipboard, saving
// the list as UTF-16LE text, and saving the keys of the 100 picture bytes for the key font.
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

// "导出按键(文本)": asks for a file, then ExportKeysTextTo; "保存失败!" when it fails.
void ExportKeysText(Document& doc);
// Regenerates the list and saves the output box's text to `path` (emptying the box when
// saved); false when the file cannot be written, the box then keeping the list.
bool ExportKeysTextTo(Document& doc, const QString& path);

// "导出按键(ES03)": saves the keys of the 100 picture bytes, one per line.
void ExportKeysFont(Document& doc);
