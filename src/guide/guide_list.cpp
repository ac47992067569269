// SPDX-License-Identifier: GPL-3.0-or-later
// Building the guide's entries from the generator's item lists.
#include "guide/guide_list.h"

#include <QCryptographicHash>

#include "keys/key_generator.h"
#include "lettering/char_table.h"

namespace {

// Hashes the path name and then each item behind a line break. The break keeps item borders in the
// key, so "A", "BC" and "AB", "C" differ, and the path name keeps picture and lettering lists
// apart.
QString ContentKey(const char* path, const QStringList& items) {
  QCryptographicHash hash(QCryptographicHash::Sha1);
  hash.addData(QByteArray(path));
  for (const QString& item : items) {
    hash.addData(QByteArrayView("\n"));
    hash.addData(item.toUtf8());
  }
  return QString::fromLatin1(hash.result().toHex());
}

}  // namespace

GuideList PictureGuideList(const MemoryImage& memory, const Settings& settings) {
  const MemoryImage written = WithCtrlChars(memory, settings);
  const QStringList items = PictureNameItems(written, settings.FillChar);
  GuideList list;
  list.path = GuidePath::kPicture;
  list.frame = settings.Mode == kFrameMode;
  // The key ignores the K / D shortening: the same keys, written shorter.
  list.key = ContentKey("picture", items);
  // Items and InputBlock bytes run in step, so entry n (from 1) writes place n - 1.
  for (int i = 0; i < kInputBlockSize; ++i) {
    const int byte = kInputBlockFirst + i;
    // The fill character goes into both the entry and list.block, so checkpoints and check values
    // show what is really typed.
    const uint8_t code = written[byte] != 0 ? written[byte] : settings.FillChar;
    list.block[byte] = code;
    GuideEntry entry;
    entry.item = settings.ShortConstConv ? ShortenConstConv(items[i]) : items[i];
    entry.code = code;
    entry.byte = byte;
    // The keys are worked out from the unshortened item, whatever form entry.item shows.
    entry.keying = KeyingForCode(code, items[i]);
    list.entries.push_back(std::move(entry));
  }
  return list;
}

GuideList LetteringGuideList(const TextPage& grid) {
  GuideList list;
  list.path = GuidePath::kLettering;
  list.page = grid;
  QStringList items;
  for (const LetteringEntry& e : LetteringEntries(grid)) {
    items.append(e.item);
    GuideEntry entry;
    entry.item = e.item;
    entry.col = e.col;
    entry.row = e.row;
    // Entries without a cell are set-up steps: their code stays -1 and their keys come from the
    // text alone.
    if (e.col >= 0) {
      const uint8_t b = grid.At(e.col, e.row);
      entry.code = b == 0 || b == 32 ? 14 : b;  // a blank cell is typed as CONST 14
      entry.keying = KeyingForCode(entry.code, e.item);
    } else {
      entry.keying = KeyingForText(e.item);
    }
    list.entries.push_back(std::move(entry));
  }
  // Made after the loop, since the loop gathers the items it hashes.
  list.key = ContentKey("lettering", items);
  return list;
}

GuideList GuideListFor(const Document& doc) {
  if (doc.settings.Mode == kLetteringMode) return LetteringGuideList(doc.TextGrid);
  return PictureGuideList(doc.ScreenMemory, doc.settings);
}
