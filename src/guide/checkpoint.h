// SPDX-License-Identifier: GPL-3.0-or-later
// Checkpoints of the typing guide: the screen the calculator should show after the first k
// entries of a picture list, and for the lettering page the cells typed so far.
#pragma once

#include <array>

#include "guide/guide_list.h"
#include "screen/pixel_canvas.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

// Entry k's dots on the checkpoint screen, and the current cell of the lettering page.
constexpr RgbColor kGuideMarkInk = Rgb(200, 60, 0);
constexpr RgbColor kGuideMarkBack = Rgb(255, 224, 150);
// Cells of the lettering page that are typed already.
constexpr RgbColor kGuideTypedBack = Rgb(200, 220, 240);
// The bytes of the current block of ten entries on a picture checkpoint.
constexpr RgbColor kGuideBlockBack = Rgb(255, 244, 200);

// The InputBlock after entries 1 to k (0 to Count()) of a picture list: the bytes those
// entries write, every other byte 0.
MemoryImage CheckpointMemory(const GuideList& list, int k);

// The screen as the preview lays memory out: byte i shows InputBlock byte (i - 28) mod 100.
MemoryImage PreviewLayout(const MemoryImage& memory);

// Paints the checkpoint after entry k of a picture list onto a 384 x 124 canvas: the
// preview layout of CheckpointMemory, every byte at its own place, a zero byte blank, and
// the dots of every byte showing entry k in the mark colours unless `mark` is false. The
// bytes of entries `block_first` to `block_last` (none when 0) get the block background.
void PaintCheckpoint(PixelCanvas& canvas, const GuideList& list, int k, RgbColor back, RgbColor ink,
                     bool mark = true, int block_first = 0, int block_last = 0);

// The block of ten entries that entry k belongs to, as the check steps cut the list: entries
// 21 to 30 for k 21 to 30; nothing (0, 0) for k 0.
struct EntryBlock {
  int first = 0;
  int last = 0;
};
EntryBlock BlockOfEntry(const GuideList& list, int k);

// The check value of entries `first` to `last`, to compare with the calculator by counting:
// the set dots of the bytes they write (each byte once), or on the lettering page the glyph
// dots of the cells they type.
int BlockCheckValue(const GuideList& list, int first, int last);

// Lettering list: the cells that entries 1 to k type, [row][col].
using CellMarks = std::array<std::array<bool, kTextCols>, kTextRows>;
CellMarks TypedCells(const GuideList& list, int k);

// Paints the text page of a lettering list in the glyph font with the cells typed by
// entries 1 to k on the typed background, and entry k's cell in the mark colours.
void PaintLetteringPage(PixelCanvas& canvas, const GuideList& list, int k, RgbColor back,
                        RgbColor ink);

// The checkpoint of either list after entry k; on a picture list with the bytes of k's
// block of ten on the block background.
void PaintGuideCheckpoint(PixelCanvas& canvas, const GuideList& list, int k, RgbColor back,
                          RgbColor ink);
// What the calculator shows when every entry is typed, without marks.
void PaintFinalScreen(PixelCanvas& canvas, const GuideList& list, RgbColor back, RgbColor ink);
