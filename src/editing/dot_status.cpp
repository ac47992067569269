// SPDX-License-Identifier: GPL-3.0-or-later
// Status texts of the dot under the mouse.
#include "editing/dot_status.h"

#include <QCoreApplication>

#include "lettering/char_table.h"
#include "screen/mode_area.h"

DotInfo InfoAtDot(const Document& doc, int X, int Y) {
  DotInfo info;
  info.X = X;
  info.Y = Y;
  int bit = -1;
  const DrawingMode mode = doc.settings.Mode;
  if (doc.Previewing()) {
    bit = DotBit(X, Y);  // the whole screen as the calculator shows it
  } else if (IsPictureMode(mode)) {
    if (DotWritableInMode(mode, X, Y)) bit = EditBit(mode, X, Y);
  } else {
    info.col = (X - 1) / 6;
    info.row = (Y - 1) / 8;
    info.code = doc.TextGrid.At(info.col, info.row);
    return info;
  }
  if (bit >= 0) {
    info.byte = bit >> 3;
    info.bit = 7 - (bit & 7);
    info.code = doc.ScreenMemory[info.byte];
    // The preview shows block byte (byte - 28) mod 100 everywhere; the editing modes 1 and
    // 2 the block itself.
    if (doc.Previewing()) {
      info.entry = ((info.byte - 28) % 100 + 100) % 100 + 1;
    } else if (IsBlockMode(doc.settings.Mode)) {
      info.entry = info.byte - kInputBlockFirst + 1;
    }
  }
  return info;
}

QString DotStatusText(const Document& doc, int X, int Y) {
  const DotInfo info = InfoAtDot(doc, X, Y);
  QString text = QStringLiteral("(%1, %2)").arg(X).arg(Y);
  if (info.col >= 0) {
    text += QCoreApplication::translate("DotStatus", "  第 %1 行第 %2 列")
                .arg(info.row + 1)
                .arg(info.col + 1);
  } else if (info.byte >= 0) {
    text +=
        QCoreApplication::translate("DotStatus", "  字节 %1 第 %2 位").arg(info.byte).arg(info.bit);
    if (info.entry > 0)
      text += QCoreApplication::translate("DotStatus", "（第 %1 条）").arg(info.entry);
  } else {
    return text;
  }
  const QString code = QStringLiteral("%1").arg(info.code, 3, 10, QLatin1Char('0'));
  if (info.code == 0) {
    text += QCoreApplication::translate("DotStatus", "  代码 %1（空）").arg(code);
    return text;
  }
  // The glyph name says what the screen shows; the key name how that code is typed.
  const CharTable& table = TheCharTable();
  text +=
      QCoreApplication::translate("DotStatus", "  代码 %1 %2").arg(code, table.Glyph(info.code));
  text +=
      table.Typeable(info.code)
          ? QCoreApplication::translate("DotStatus", "  可输入（%1）").arg(table.Name(info.code))
          : QCoreApplication::translate("DotStatus", "  不可输入");
  return text;
}

int CountUntypeable(const MemoryImage& memory) {
  const CharTable& table = TheCharTable();
  int count = 0;
  for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) {
    if (memory[b] != 0 && !table.Typeable(memory[b])) ++count;
  }
  return count;
}
