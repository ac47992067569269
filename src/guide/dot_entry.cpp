// SPDX-License-Identifier: GPL-3.0-or-later
// Mapping screen dots to the entries that write them.
#include "guide/dot_entry.h"

#include "screen/screen_memory.h"

int BlockPlaceOfDot(int X, int Y) { return BlockPlaceOfScreenByte(DotBit(X, Y) / 8); }

std::vector<int> ScreenBytesOfPlace(int place) {
  std::vector<int> bytes;
  // Place 0 gives bytes 28, 128, 228 and 328; place 71 gives only 99, 199 and 299, as 399 is past
  // the screen.
  for (int b = (place + 28) % 100; b < kMemorySize; b += 100) bytes.push_back(b);
  return bytes;
}

TextCell TextCellOfDot(int X, int Y) { return TextCell{(X - 1) / 6, (Y - 1) / 8}; }

int EntryOfDot(const GuideList& list, int X, int Y) {
  // The mappings below expect dots counted from 1, so dots off the screen are turned away first.
  if (!OnScreen(X, Y)) return 0;
  if (list.path == GuidePath::kLettering) {
    const TextCell cell = TextCellOfDot(X, Y);
    for (int i = 0; i < list.Count(); ++i) {
      const GuideEntry& e = list.entries[static_cast<size_t>(i)];
      // Set-up entries hold -1 here and so match no cell.
      if (e.col == cell.col && e.row == cell.row) return i + 1;
    }
    return 0;
  }
  const int byte = kInputBlockFirst + BlockPlaceOfDot(X, Y);
  for (int i = 0; i < list.Count(); ++i) {
    if (list.entries[static_cast<size_t>(i)].byte == byte) return i + 1;
  }
  return 0;
}
