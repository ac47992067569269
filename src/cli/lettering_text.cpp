// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the lettering text of the "text" command.
#include "cli/lettering_text.h"

#include <optional>

#include "lettering/text_page.h"
#include "lettering/typed_character.h"

namespace {

// Reads lettering text byte by byte into lines of calculator codes, or stops at the first thing it
// cannot read and gives a message naming the line. A byte is tried as a line break, then as a
// backslash escape, then as the start of a UTF-8 character, and last as printable ASCII. The row
// and column limits are checked after the whole text has been read, so an unreadable character is
// reported before a text that is too long.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

struct Utf8Character {
  char32_t c = 0;
  int length = 0;
};

// The character of the UTF-8 sequence at text[i]; nothing when the bytes there are no
// UTF-8 (a byte of another encoding, a sequence cut short, overlong or a surrogate).
std::optional<Utf8Character> Utf8At(const QByteArray& text, qsizetype i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  Utf8Character out;
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2. For é, C3
  // A9, the lead leaves 3 and the next byte makes it (3 << 6) | 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) {
    out = {static_cast<char32_t>(lead & 0x1F), 2};
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    out = {static_cast<char32_t>(lead & 0x0F), 3};
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    out = {static_cast<char32_t>(lead & 0x07), 4};
  } else {
    return std::nullopt;
  }
  if (i + out.length > text.size()) return std::nullopt;
  for (int k = 1; k < out.length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    out.c = (out.c << 6) | (next & 0x3F);
  }
  if ((out.length == 3 && out.c < 0x800) || (out.length == 4 && out.c < 0x10000) ||
      out.c > 0x10FFFF || (out.c >= 0xD800 && out.c <= 0xDFFF)) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::variant<std::vector<TextLine>, QString> ReadLetteringText(const QByteArray& text) {
  // One line exists from the start, so lines.back() is valid and an empty text gives one empty
  // line.
  std::vector<TextLine> lines(1);
  int line_number = 1;
  auto where = [&] { return QStringLiteral("line %1: ").arg(line_number); };
  auto new_line = [&] {
    lines.emplace_back();
    ++line_number;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR without LF after it falls through and is refused below as byte 0x0d.
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      if (c == '\r') ++i;
      new_line();
      continue;
    }
    if (c == '\\') {
      if (i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == 'n')) {
        if (text[++i] == 'n') {
          new_line();
        } else {
          lines.back().push_back('\\');
        }
        continue;
      }
      if (i + 3 >= text.size() || !IsDigit(text[i + 1]) || !IsDigit(text[i + 2]) ||
          !IsDigit(text[i + 3])) {
        return where() + QStringLiteral(
                             "a backslash must be followed by three digits (\\065), "
                             "\\\\ or \\n");
      }
      const int code = (text[i + 1] - '0') * 100 + (text[i + 2] - '0') * 10 + (text[i + 3] - '0');
      if (code > 255) {
        return where() + QStringLiteral("\\%1 is not a character code (000 to 255)").arg(code);
      }
      lines.back().push_back(static_cast<uint8_t>(code));
      i += 3;
      continue;
    }
    const auto u = static_cast<unsigned char>(c);
    // A character the calculator has under a code of its own, as the window types it (é is
    // code 4).
    if (const std::optional<Utf8Character> typed = u >= 0x80 ? Utf8At(text, i) : std::nullopt) {
      // A character above FFFF must not reach the cast, which would cut it down to some other
      // character.
      const std::optional<uint8_t> code =
          typed->c <= 0xFFFF ? CalculatorCodeFor(static_cast<char16_t>(typed->c)) : std::nullopt;
      if (!code) {
        return where() +
               QStringLiteral("'%1' is not a calculator character; write \\NNN for a code")
                   .arg(QString::fromUcs4(&typed->c, 1));
      }
      lines.back().push_back(*code);
      i += typed->length - 1;
      continue;
    }
    // High bytes that Utf8At turned down end here as well, so a lone é in Latin-1 is reported as
    // byte 0xe9.
    if (u < 32 || u > 126) {
      return where() +
             QStringLiteral("byte 0x%1 is not a printable ASCII character; write \\NNN for a code")
                 .arg(u, 2, 16, QLatin1Char('0'));
    }
    lines.back().push_back(static_cast<uint8_t>(u));
  }
  // A line break at the very end closes the last line rather than starting another.
  if (lines.size() > 1 && lines.back().empty() && text.endsWith('\n')) lines.pop_back();
  // The check above looks for a real LF, so a text ending in an escaped \n keeps its empty last
  // line and that line counts here.
  if (lines.size() > static_cast<size_t>(kTextRows)) {
    return QStringLiteral("%1 lines of text, at most %2 fit on the screen")
        .arg(lines.size())
        .arg(kTextRows);
  }
  // Sizes count codes rather than bytes: é takes two bytes but one column.
  for (size_t r = 0; r < lines.size(); ++r) {
    if (lines[r].size() > static_cast<size_t>(kTextCols)) {
      return QStringLiteral("line %1: %2 characters, at most %3 fit on a line")
          .arg(r + 1)
          .arg(lines[r].size())
          .arg(kTextCols);
    }
  }
  return lines;
}
