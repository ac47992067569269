// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the lettering text of the "text" command.
#include "cli/lettering_text.h"

#include "lettering/text_page.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::variant<std::vector<TextLine>, QString> ReadLetteringText(const QByteArray& text) {
  std::vector<TextLine> lines(1);
  int line_number = 1;
  auto where = [&] { return QStringLiteral("line %1: ").arg(line_number); };
  auto new_line = [&] {
    lines.emplace_back();
    ++line_number;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char c = text[i];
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
    if (u < 32 || u > 126) {
      return where() +
             QStringLiteral("byte 0x%1 is not a printable ASCII character; write \\NNN for a code")
                 .arg(u, 2, 16, QLatin1Char('0'));
    }
    lines.back().push_back(static_cast<uint8_t>(u));
  }
  // A line break at the very end closes the last line rather than starting another.
  if (lines.size() > 1 && lines.back().empty() && text.endsWith('\n')) lines.pop_back();
  if (lines.size() > static_cast<size_t>(kTextRows)) {
    return QStringLiteral("%1 lines of text, at most %2 fit on the screen")
        .arg(lines.size())
        .arg(kTextRows);
  }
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
