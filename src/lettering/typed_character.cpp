// SPDX-License-Identifier: GPL-3.0-or-later
// The table of characters typed under another code.
#include "lettering/typed_character.h"

#include <QHash>

#include "lettering/char_table.h"

namespace {

const QHash<char16_t, uint8_t>& Table() {
  static const QHash<char16_t, uint8_t> table = [] {
    const CharTable& chars = TheCharTable();
    QHash<char16_t, int> seen;
    for (int code = 0; code < 256; ++code) {
      const QString& glyph = chars.Glyph(code);
      if (glyph.size() == 1) seen[glyph.at(0).unicode()] += 1;
    }
    QHash<char16_t, uint8_t> out;
    for (int code = 0; code < 256; ++code) {
      const QString& glyph = chars.Glyph(code);
      if (glyph.size() != 1) continue;
      const char16_t c = glyph.at(0).unicode();
      // Printable ASCII (the space and the "*" placeholder among it) keeps its own codes.
      if (c >= 32 && c <= 126) continue;
      if (seen.value(c) == 1) out.insert(c, static_cast<uint8_t>(code));
    }
    return out;
  }();
  return table;
}

}  // namespace

std::optional<uint8_t> CalculatorCodeFor(char16_t c) {
  const auto it = Table().constFind(c);
  if (it == Table().constEnd()) return std::nullopt;
  return it.value();
}
