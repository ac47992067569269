// SPDX-License-Identifier: GPL-3.0-or-later
// CharTable: name, keys and glyph name of each of the 256 calculator character codes.
#pragma once
#include <QString>
#include <array>

// The 256 calculator character codes: name, keys that type it (empty = not typeable), glyph name.
class CharTable {
 public:
  const QString& Name(int code) const { return name_[code & 0xFF]; }
  const QString& Keys(int code) const { return keys_[code & 0xFF]; }
  const QString& Glyph(int code) const { return glyph_[code & 0xFF]; }
  bool Typeable(int code) const { return !keys_[code & 0xFF].isEmpty(); }

 private:
  friend void BuildCharTable(CharTable& table);
  std::array<QString, 256> name_, keys_, glyph_;
};

// Fills every cell of the table.
void BuildCharTable(CharTable& table);

// The process-wide table, built on first use (thread-safe static).
const CharTable& TheCharTable();
