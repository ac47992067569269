// SPDX-License-Identifier: GPL-3.0-or-later
// The typing guide's list: the entries the generator writes for the picture or the
// lettering page, each with the character it types, where that character lands and the
// keys to press. Computed from the memory or text and the settings, never from the
// output box.
#pragma once

#include <QString>
#include <vector>

#include "document/document.h"
#include "guide/key_caps.h"
#include "lettering/text_page.h"
#include "screen/screen_memory.h"
#include "settings/settings.h"

enum class GuidePath { kPicture, kLettering };

struct GuideEntry {
  QString item;   // the entry as the list writes it
  int code = -1;  // the character it types; -1 for a set-up entry of the lettering list
  int byte = -1;  // picture list: the InputBlock byte it writes
  int col = -1;   // lettering list: the cell it types
  int row = -1;
  EntryKeying keying;
};

struct GuideList {
  GuidePath path = GuidePath::kPicture;
  // A picture list made in 图框模式, whose picture the user sees in the 32 x 25 frame.
  bool frame = false;
  std::vector<GuideEntry> entries;
  // Picture list: the InputBlock as the entries write it (an empty byte as the fill
  // character), every other byte 0.
  MemoryImage block{};
  // Lettering list: the text page.
  TextPage page;
  // Names the list by its content, for remembering the place reached in it.
  QString key;

  int Count() const { return static_cast<int>(entries.size()); }
};

// The picture list of the InputBlock of `memory` with the control characters written as
// the preview writes them; K / D shortening as the settings say.
GuideList PictureGuideList(const MemoryImage& memory, const Settings& settings);
GuideList LetteringGuideList(const TextPage& grid);
// The list of the current mode: lettering in mode 4, the picture otherwise.
GuideList GuideListFor(const Document& doc);
