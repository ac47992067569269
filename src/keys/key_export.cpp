// SPDX-License-Identifier: GPL-3.0-or-later
// Copy of the output box and the bytes of the two key exports.
#include "keys/key_export.h"

#include <QCoreApplication>

#include "keys/key_generator.h"
#include "keys/stale_output.h"

// Turns key lists into UTF-16LE bytes behind a byte order mark, the key-font form joining its
// items with CR LF first, and copies the output box.
QByteArray TextExportBytes(const QString& text) {
  QByteArray bytes;
  bytes.reserve(2 + 2 * text.size());
  bytes.append('\xFF');
  bytes.append('\xFE');
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    bytes.append(static_cast<char>(u & 0xFF));
    // The high byte goes second: U+00D7 becomes D7 00.
    bytes.append(static_cast<char>(u >> 8));
  }
  return bytes;
}

QByteArray KeyFontExportBytes(const MemoryImage& memory, uint8_t fill) {
  return TextExportBytes(JoinItems(PictureKeyItems(memory, fill), QStringLiteral("\r\n")));
}

void CopyAllText(Document& doc) {
  doc.platform.SetClipboardText(doc.Text2.text);
  // A stale list is still copied; the status bar only warns.
  if (OutputStale(doc))
    doc.ShowStatus(QCoreApplication::translate("KeyExport", "复制的清单已过期，按 F6 重新生成"));
}
