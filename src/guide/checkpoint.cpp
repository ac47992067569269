// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoint memories and their pictures.
#include "guide/checkpoint.h"

#include <algorithm>
#include <bitset>

#include "lettering/glyph_font.h"

namespace {

// Dots count from 1 and each covers 4 x 4 pixels, both corners included: dot (1, 1) fills pixels 0
// to 3 each way, and dot (96, 31) ends at (383, 123), the last pixel of the canvas.
void PaintDot(PixelCanvas& canvas, int X, int Y, RgbColor colour) {
  canvas.FillRect(colour, 4 * X - 4, 4 * Y - 4, 4 * X - 1, 4 * Y - 1);
}

}  // namespace

MemoryImage CheckpointMemory(const GuideList& list, int k) {
  MemoryImage memory{};
  for (int i = 0; i < k && i < list.Count(); ++i) {
    const GuideEntry& entry = list.entries[static_cast<size_t>(i)];
    // An entry without a byte holds -1, which must not be used as an index. The value comes from
    // list.block, where an empty byte is already replaced by the fill character.
    if (entry.byte >= 0) memory[entry.byte] = list.block[entry.byte];
  }
  return memory;
}

MemoryImage PreviewLayout(const MemoryImage& memory) {
  MemoryImage screen{};
  for (int i = 0; i < kMemorySize; ++i) {
    // In C++ the remainder of a negative number is negative, so 100 is added before the second %:
    // byte 0 gives -28 and then place 72. Bytes 28, 128, 228 and 328 all show place 0.
    screen[i] = memory[kInputBlockFirst + ((i - 28) % 100 + 100) % 100];
  }
  return screen;
}

void PaintCheckpoint(PixelCanvas& canvas, const GuideList& list, int k, RgbColor back, RgbColor ink,
                     bool mark, int block_first, int block_last) {
  canvas.Resize(PixelCanvas::kCanvasWidth, PixelCanvas::kCanvasHeight, back);
  const MemoryImage screen = PreviewLayout(CheckpointMemory(list, k));
  int marked = -1;  // InputBlock offset of entry k
  if (mark && k >= 1 && k <= list.Count()) {
    marked = list.entries[static_cast<size_t>(k - 1)].byte;
  }
  std::array<bool, kInputBlockSize> in_block{};
  // Starting at 1 or later keeps n - 1 a valid index, and the default range 0 to 0 runs no pass,
  // so no byte gets the block background.
  for (int n = std::max(block_first, 1); n <= block_last && n <= list.Count(); ++n) {
    const int byte = list.entries[static_cast<size_t>(n - 1)].byte;
    if (byte >= kInputBlockFirst) in_block[static_cast<size_t>(byte - kInputBlockFirst)] = true;
  }
  for (int b = 0; b < kMemorySize; ++b) {
    // This must stay the same mapping as in PreviewLayout, or the marks would land on other bytes
    // than the dots they belong to.
    const int place = ((b - 28) % 100 + 100) % 100;
    const bool mark = marked >= 0 && kInputBlockFirst + place == marked;
    const bool block = in_block[static_cast<size_t>(place)];
    for (int n = 7; n >= 0; --n) {
      // Bit 7 is the leftmost dot: for byte 13, n = 7 gives X = 9 and n = 0 gives X = 16, both on
      // row 2.
      const int X = (b % kBytesPerRow) * 8 + 8 - n;
      const int Y = b / kBytesPerRow + 1;
      const bool set = (screen[b] >> n) & 1;
      // The mark is tested first because entry k also lies in its own block. It paints set and
      // clear dots alike, so even a byte without set dots stands out.
      if (mark) {
        PaintDot(canvas, X, Y, set ? kGuideMarkInk : kGuideMarkBack);
      } else if (set) {
        PaintDot(canvas, X, Y, ink);
      } else if (block) {
        PaintDot(canvas, X, Y, kGuideBlockBack);
      }
    }
  }
}

CellMarks TypedCells(const GuideList& list, int k) {
  CellMarks marks{};
  for (int i = 0; i < k && i < list.Count(); ++i) {
    const GuideEntry& entry = list.entries[static_cast<size_t>(i)];
    if (entry.col >= 0) marks[entry.row][entry.col] = true;
  }
  return marks;
}

void PaintLetteringPage(PixelCanvas& canvas, const GuideList& list, int k, RgbColor back,
                        RgbColor ink) {
  canvas.Resize(PixelCanvas::kCanvasWidth, PixelCanvas::kCanvasHeight, back);
  const CellMarks typed = TypedCells(list, k);
  // With k at 0, or at an entry that types no cell, these stay -1 and no cell counts as current.
  int mark_col = -1;
  int mark_row = -1;
  if (k >= 1 && k <= list.Count()) {
    mark_col = list.entries[static_cast<size_t>(k - 1)].col;
    mark_row = list.entries[static_cast<size_t>(k - 1)].row;
  }
  const GlyphFont& font = TheGlyphFont();
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      const bool current = c == mark_col && r == mark_row;
      RgbColor cell_back = back;
      if (current) {
        cell_back = kGuideMarkBack;
      } else if (typed[r][c]) {
        cell_back = kGuideTypedBack;
      }
      const RgbColor cell_ink = current ? kGuideMarkInk : ink;
      // The whole 6 x 8 dot cell (the last text line has 7 rows).
      canvas.FillRect(cell_back, 24 * c, 32 * r, 24 * c + 23, std::min(32 * r + 31, 123));
      uint8_t code = list.page.At(c, r);
      if (code == 0 || code == 32) code = 14;  // typed as CONST 14, whose glyph is blank
      for (int i = 0; i < 7; ++i) {
        for (int col = 0; col < 6; ++col) {
          if (font.Dot(code, i, col)) PaintDot(canvas, 6 * c + 1 + col, 8 * r + 1 + i, cell_ink);
        }
      }
    }
  }
}

EntryBlock BlockOfEntry(const GuideList& list, int k) {
  if (k < 1 || list.Count() == 0) return {};
  k = std::min(k, list.Count());
  // Integer division finds the start of the ten: k = 30 gives 29 / 10 * 10 + 1 = 21. In a list of
  // 25 entries the block of k = 23 is 21 to 25.
  const int first = (k - 1) / 10 * 10 + 1;
  return EntryBlock{first, std::min(first + 9, list.Count())};
}

int BlockCheckValue(const GuideList& list, int first, int last) {
  int dots = 0;
  const GlyphFont& font = TheGlyphFont();
  for (int n = std::max(first, 1); n <= last && n <= list.Count(); ++n) {
    const GuideEntry& entry = list.entries[static_cast<size_t>(n - 1)];
    if (entry.byte >= 0) {
      // Counts the byte as typed, fill character included, so 0xF0 adds 4.
      dots += static_cast<int>(std::bitset<8>(list.block[entry.byte]).count());
    } else if (entry.col >= 0) {
      for (int i = 0; i < 7; ++i) {
        for (int col = 0; col < 6; ++col) dots += font.Dot(entry.code, i, col) ? 1 : 0;
      }
    }
  }
  return dots;
}

void PaintGuideCheckpoint(PixelCanvas& canvas, const GuideList& list, int k, RgbColor back,
                          RgbColor ink) {
  if (list.path == GuidePath::kLettering) {
    PaintLetteringPage(canvas, list, k, back, ink);
  } else {
    const EntryBlock block = BlockOfEntry(list, k);
    PaintCheckpoint(canvas, list, k, back, ink, true, block.first, block.last);
  }
}

void PaintFinalScreen(PixelCanvas& canvas, const GuideList& list, RgbColor back, RgbColor ink) {
  if (list.path == GuidePath::kLettering) {
    // With k = 0 no cell is typed or current, so the whole page shows on the plain background.
    PaintLetteringPage(canvas, list, 0, back, ink);
  } else {
    PaintCheckpoint(canvas, list, list.Count(), back, ink, false);
  }
}
