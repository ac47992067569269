// SPDX-License-Identifier: GPL-3.0-or-later
// Making the typed block typeable: every byte the calculator cannot type takes the allowed
// value that changes the fewest dots of what the calculator shows. A pure function, for the
// window's command and the command line alike.
#pragma once

#include <QPoint>
#include <QString>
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

// Makes the document's block typeable as one edit (leaving a preview first) and repaints the
// canvas; in the free and lettering modes changes nothing and gives an empty fix.
TypeableFix MakeDocumentTypeable(Document& doc);

// Where the dots that `fix` changed in `before` show on the canvas in `mode`: at their own
// place in the single loop, through the frame in the frame mode.
std::vector<QPoint> ChangedDotPositions(const MemoryImage& before, const TypeableFix& fix,
                                        DrawingMode mode);

// The status-bar note for `fix`: how many bytes and dots changed, and an untypeable control
// character.
QString TypeableFixNote(const TypeableFix& fix);
