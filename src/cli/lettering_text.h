// SPDX-License-Identifier: GPL-3.0-or-later
// The text of the "text" command: up to 4 lines of up to 16 characters, each an ASCII
// character, a calculator character in UTF-8 or \NNN for any code, read into the character
// codes typed on each line.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

using TextLine = std::vector<uint8_t>;

// The lines of `text`. Lines end with LF or CR LF; a last line break ends the text. "\NNN"
// (three digits, 000 to 255) is that code, "\\" a backslash and "\n" a line break. A
// character in UTF-8 that the calculator has under a code of its own is that code (é is 4),
// as typed in the window. Any other byte outside printable ASCII is refused, as are more
// than 4 lines and lines longer than 16 characters: the result is then the reason.
std::variant<std::vector<TextLine>, QString> ReadLetteringText(const QByteArray& text);
