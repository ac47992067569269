// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup over CharTable.Name and CharTable.Glyph.
#include "lettering/lookup.h"

#include <QCoreApplication>
#include <optional>

#include "lettering/char_table.h"
#include "lettering/code_number.h"

namespace {

// Produces the text of a character lookup. LookupChr settles the query, asking the user when it is
// empty, and LookupText builds the headings and one section per table column. Section takes the
// column as a function from code to text, so names and glyph names go through the same matching.
const QString kCrLf = QStringLiteral("\r\n");

QString Line(int code, const QString& text) {
  return QStringLiteral("%1\t").arg(code, 3, 10, QLatin1Char('0')) + text + kCrLf;
}

// The code line, then the containment lines, over one column of the table.
template <typename Column>
QString Section(const QString& query, Column column) {
  QString out;
  // This line is added besides the matches below, so a code can appear twice: "5" lists 005 here
  // and again because "CONST 05" contains it.
  if (const std::optional<int> v = ReadCodeNumber(query)) out += Line(*v, column(*v));
  const QString q = query.toLower();
  for (int c = 0; c < 256; ++c) {
    const QString& name = column(c);
    // An empty name contains nothing, not even the empty query.
    if (!name.isEmpty() && name.toLower().contains(q)) out += Line(c, name);
  }
  return out;
}

}  // namespace

QString LookupChr(Platform& platform, QString query, bool with_glyphs) {
  if (query.isEmpty()) {
    const std::optional<QString> answer = platform.InputBox(
        QCoreApplication::translate("Lookup", "字符查询"),
        QCoreApplication::translate("Lookup", "请输入编号或名称：") + kCrLf +
            QCoreApplication::translate("Lookup", "（不必完全相同，空为全部列出）"));
    // Cancelling ends with no text at all, while confirming an empty box goes on and lists
    // everything.
    if (!answer) return QString();
    query = *answer;
  }
  return LookupText(query, with_glyphs);
}

QString LookupText(const QString& query, bool with_glyphs) {
  const CharTable& table = TheCharTable();
  QString out = QCoreApplication::translate("Lookup", "查询结果：") + kCrLf +
                QCoreApplication::translate("Lookup", "编号\t字符") + kCrLf;
  // The explicit reference return type avoids copying a string for each code visited.
  out += Section(query, [&table](int c) -> const QString& { return table.Name(c); });
  if (with_glyphs) {
    out += QStringLiteral("============") + kCrLf +
           QCoreApplication::translate("Lookup", "编号\tASCII") + kCrLf;
    out += Section(query, [&table](int c) -> const QString& { return table.Glyph(c); });
  }
  return out;
}
