// SPDX-License-Identifier: GPL-3.0-or-later
// The generator's inputs and the staleness of the list shown.
#include "keys/stale_output.h"

#include <algorithm>

#include "keys/key_generator.h"

// Takes a snapshot of the inputs that shape the list, stores it when the box is written and
// compares it with a new one later.
GeneratorInputs CurrentGeneratorInputs(const Document& doc) {
  GeneratorInputs in;
  const Settings& s = doc.settings;
  in.separator = s.KeySeparator;
  if (s.Mode == kLetteringMode) {
    in.lettering = true;
    in.grid = doc.TextGrid;
    return in;
  }
  // The control characters go over a copy, so entering the preview, which writes them too, does
  // not itself make the list stale.
  const MemoryImage memory = WithCtrlChars(doc.ScreenMemory, s);
  std::copy_n(memory.begin() + kInputBlockFirst, kInputBlockSize, in.block.begin());
  in.fill = s.FillChar;
  in.short_const_conv = s.ShortConstConv;
  in.use_key_font = s.UseKeyFont;
  in.key_font_present = doc.KeyFontPresent;
  return in;
}

void MarkOutputFresh(Document& doc) { doc.Text2.made_from = CurrentGeneratorInputs(doc); }

bool OutputStale(const Document& doc) {
  return doc.Text2.made_from && *doc.Text2.made_from != CurrentGeneratorInputs(doc);
}
