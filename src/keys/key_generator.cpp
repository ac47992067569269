// SPDX-License-Identifier: GPL-3.0-or-later
// Item forms, the picture and lettering lists, and the "输出按键" command.
#include "keys/key_generator.h"

#include <initializer_list>

#include "document/validation.h"
#include "editing/editing.h"
#include "editing/startup.h"
#include "keys/stale_output.h"
#include "lettering/char_table.h"

// Builds the calculator's entry lists from the InputBlock bytes or the lettering grid and puts
// them in the output box. Items are collected in typing order, then joined with the separator.
// GenerateKeys writes the lettering list, leaves a running preview, or enters one and lists the
// memory it then finds; GeneratePictureKeysQuietly lays the control characters over a copy
// instead. Both picture routes end in WritePictureOutput, and each write of the box is followed by
// MarkOutputFresh, which lets staleness be judged later.
QString CharacterItem(uint8_t b) {
  const CharTable& table = TheCharTable();
  if (b == 0 || table.Typeable(b)) return table.Name(b);
  // If codes 20 and 19 had no keys and 18 had, b = 20 would stop at k = 2.
  int k = 1;
  while (!table.Typeable(b - k)) ++k;  // code 1 is typeable, so this stops
  return table.Name(b) + QStringLiteral("  = [") + table.Name(b - k) + QStringLiteral("] + ") +
         QString::number(k);
}

QString JoinItems(const QStringList& items, const QString& separator) {
  QString text;
  for (const QString& item : items) {
    text += item;
    text += separator;
  }
  return text;
}

QString ShortenConstConv(QString text) {
  // The trailing space is part of the match, so "CONST 18" becomes "K18", also inside the brackets
  // of a nearest-code item.
  text.replace(QStringLiteral("CONST "), QStringLiteral("K"), Qt::CaseSensitive);
  text.replace(QStringLiteral("CONV "), QStringLiteral("D"), Qt::CaseSensitive);
  return text;
}

bool InputBlockTypeable(const MemoryImage& memory) {
  const CharTable& table = TheCharTable();
  for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
    // Zero bytes are skipped, so a true result says nothing about whether the fill character has
    // keys.
    if (memory[i] != 0 && !table.Typeable(memory[i])) return false;
  }
  return true;
}

MemoryImage WithCtrlChars(MemoryImage memory, const Settings& settings) {
  memory[kCtrlByte] = settings.CtrlChars[0];
  memory[kCtrlByte + 1] = settings.CtrlChars[1];
  // With two control characters in use, the third byte keeps its picture dots.
  if (settings.UseThirdCtrlChar) memory[kCtrlByte + 2] = settings.CtrlChars[2];
  return memory;
}

QStringList PictureKeyItems(const MemoryImage& memory, uint8_t fill) {
  const CharTable& table = TheCharTable();
  QStringList items;
  items.reserve(kInputBlockSize);
  for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
    // A code without keys still takes its place in the list, so item j stays byte j of the block.
    items.append(table.Keys(memory[i] != 0 ? memory[i] : fill));
  }
  return items;
}

QStringList PictureNameItems(const MemoryImage& memory, uint8_t fill) {
  QStringList items;
  items.reserve(kInputBlockSize);
  for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
    // An empty byte is the fill character's bare name, even when it has no keys.
    items.append(memory[i] != 0 ? CharacterItem(memory[i]) : TheCharTable().Name(fill));
  }
  return items;
}

QString PictureKeyList(const MemoryImage& memory, const Settings& settings, bool key_font) {
  if (key_font) {
    return JoinItems(PictureKeyItems(memory, settings.FillChar), settings.KeySeparator);
  }
  QString text = JoinItems(PictureNameItems(memory, settings.FillChar), settings.KeySeparator);
  if (settings.ShortConstConv) text = ShortenConstConv(text);
  return text;
}

bool LetteringRowUsed(const TextPage& grid, int r) {
  for (int c = 0; c < kTextCols; ++c) {
    const uint8_t b = grid.At(c, r);
    // These codes count as blank; AddRow writes 0 and 32 as code 14.
    if (b != 0 && b != 14 && b != 32) return true;
  }
  return false;
}

namespace {

// The 16 cell entries of row r; blank cells are "CONST 14", whose glyph is blank.
void AddRow(std::vector<LetteringEntry>& entries, const TextPage& grid, int r) {
  for (int c = 0; c < kTextCols; ++c) {
    const uint8_t b = grid.At(c, r);
    entries.push_back({b == 0 || b == 32 ? TheCharTable().Name(14) : CharacterItem(b), c, r});
  }
}

void Add(std::vector<LetteringEntry>& entries, std::initializer_list<QString> items) {
  // No grid cell stands behind a fixed entry, hence -1 for both column and row.
  for (const QString& item : items) entries.push_back({item, -1, -1});
}

}  // namespace

std::vector<LetteringEntry> LetteringEntries(const TextPage& grid) {
  const QString times13 = QStringLiteral("[13]\u00D7");
  const QString log = QStringLiteral("log(");
  const QString root = QStringLiteral("\u221A(");
  const QString pi = QStringLiteral("\u03C0");
  std::vector<LetteringEntry> e;
  // A used row 1 selects a fixed layout with all four rows, blank ones included, so rows 2 and 3
  // are not tested: 64 cells and 9 fixed entries make 73.
  if (LetteringRowUsed(grid, 1)) {
    Add(e, {QStringLiteral("123456")});
    AddRow(e, grid, 0);
    Add(e, {QStringLiteral("3")});
    AddRow(e, grid, 1);
    Add(e, {QStringLiteral("9")});
    AddRow(e, grid, 2);
    Add(e, {QStringLiteral("7")});
    AddRow(e, grid, 3);
    Add(e, {QStringLiteral("45678981234567899123456"), QStringLiteral("4"), QStringLiteral("sin("),
            QStringLiteral("4"), QStringLiteral("sin(")});
    return e;
  }
  const bool row2 = LetteringRowUsed(grid, 2);
  const bool row3 = LetteringRowUsed(grid, 3);
  // Row 0 is listed even when blank; rows 2 and 3 appear only when used, and the fixed entries
  // around them change to match.
  AddRow(e, grid, 0);
  if (row2) {
    AddRow(e, grid, 2);
    Add(e, {times13 + QStringLiteral("10")});
  } else {
    Add(e, {times13 + QStringLiteral("18")});
  }
  Add(e, {log, root, log, root});
  if (row3) {
    Add(e, {times13 + QStringLiteral("6")});
    AddRow(e, grid, 3);
  } else {
    Add(e, {times13 + QStringLiteral("14")});
  }
  Add(e, {QStringLiteral("\u00D7 5 \u00D7 5")});
  // The tail depends on both rows together. With only row 3 used it has four entries, and the
  // whole list is 16 + 1 + 4 + 17 + 1 + 4 = 43 entries.
  if (!row2 && !row3) {
    Add(e, {times13 + QStringLiteral("6")});
  } else if (!row2) {
    Add(e, {QStringLiteral("13"), QStringLiteral("(-)"), pi, times13 + QStringLiteral("4")});
  } else if (!row3) {
    Add(e, {QStringLiteral("Ran#"), QStringLiteral("Ans"), times13 + QStringLiteral("5")});
  } else {
    Add(e, {QStringLiteral("Ran#"), QStringLiteral("Ans"), QStringLiteral("(-)"), pi,
            times13 + QStringLiteral("4")});
  }
  return e;
}

QStringList LetteringItems(const TextPage& grid) {
  QStringList items;
  for (const LetteringEntry& entry : LetteringEntries(grid)) items.append(entry.item);
  return items;
}

QString LetteringKeyList(const TextPage& grid, const Settings& settings) {
  return JoinItems(LetteringItems(grid), settings.KeySeparator);
}

namespace {

// The key-font permission and the output box for memory that holds the previewed block.
void WritePictureOutput(Document& doc, const MemoryImage& memory, bool ok) {
  doc.controls.check3_enabled = ok && doc.KeyFontPresent;
  // Reads the permission set just above, so the user's choice of the key font counts only while
  // the block passed and the font is present.
  const bool key_font = doc.settings.UseKeyFont && doc.controls.check3_enabled;
  doc.Text2.font_name = key_font ? kKeyFontFamily : kNameFontFamily;
  doc.Text2.text = PictureKeyList(memory, doc.settings, key_font);
  MarkOutputFresh(doc);
  doc.NotifyControls();
}

}  // namespace

void GenerateKeys(Document& doc) {
  if (doc.settings.Mode == kLetteringMode) {
    doc.Text2.font_name = kNameFontFamily;
    doc.Text2.text = LetteringKeyList(doc.TextGrid, doc.settings);
    MarkOutputFresh(doc);
    doc.NotifyControls();
    return;
  }
  // A second call only leaves the preview, without building a list or marking the output fresh.
  if (doc.Previewing()) {
    TogglePreview(doc);  // back to editing; the box keeps its text
    return;
  }
  // The preview has to come first: it writes the control characters into ScreenMemory, and
  // PictureKeyList expects them there.
  TogglePreview(doc);
  const bool ok = Valid(doc, false);
  WritePictureOutput(doc, doc.ScreenMemory, ok);
}

void GeneratePictureKeysQuietly(Document& doc) {
  const MemoryImage memory = WithCtrlChars(doc.ScreenMemory, doc.settings);
  // Judges the bytes directly instead of calling Valid, which keeps validation marks out of this
  // route.
  WritePictureOutput(doc, memory, InputBlockTypeable(memory));
}
