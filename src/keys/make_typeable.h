// SPDX-License-Identifier: GPL-3.0-or-later
// Making the typed block typeable: every byte the calculator cannot type takes the allowed
// value that changes the fewest dots of what the calculator shows. A pure function, for the
// window's command and the command line alike.
#pragma once

#include <vector>

#include "document/document.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

// The block's bytes (memory indices, ascending) that are not allowed values, the control
// bytes aside: a zero byte counts while the fill character cannot be typed.
std::vector<int> UntypeableBlockBytes(const MemoryImage& memory, const Settings& settings);

// Whether the control bytes (180, 181, and 182 while three are used) are at `index`.
bool IsCtrlByte(int index, const Settings& settings);

struct TypeableFix {
  MemoryImage memory{};
  std::vector<int> bytes;  // the memory indices changed, ascending
  int dots = 0;            // the dots changed, counted on what the calculator shows
  // A control character the calculator cannot type: reported, never changed.
  bool ctrl_untypeable = false;
};

// `memory` with every untypeable block byte replaced by the allowed value with the fewest
// changed dots on what the calculator shows (a zero byte shows the fill character), ties
// going to the least blurred error and then the smaller value.
TypeableFix MakeTypeable(const MemoryImage& memory, const Settings& settings);

// Writes the fixed bytes of `fix` into the document's memory and repaints the canvas; in the
// free and lettering modes changes nothing and gives an empty fix.
TypeableFix MakeDocumentTypeable(Document& doc);
