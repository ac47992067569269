// SPDX-License-Identifier: GPL-3.0-or-later
// Typing slips on the picture path: what the calculator shows when one entry was skipped,
// typed twice, swapped with the next one or typed wrong, and which slip best explains a
// screen the user saw, given whole (read back) or as dots the user marked as wrong.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <vector>

#include "guide/guide_list.h"
#include "screen/screen_memory.h"

enum class SlipKind { kSkipped, kDoubled, kSwapped, kWrong };

struct Slip {
  SlipKind kind = SlipKind::kWrong;
  int entry = 0;     // k (1-based); a swap exchanges k and k + 1
  uint8_t code = 0;  // kWrong: the byte typed instead

  bool operator==(const Slip& other) const {
    return kind == other.kind && entry == other.entry &&
           (kind != SlipKind::kWrong || code == other.code);
  }
};

// The screen after entries 1 to `typed` of a picture list, without a slip: the InputBlock
// as they write it (untyped bytes 0) in the preview layout.
MemoryImage ExpectedScreen(const GuideList& list, int typed);
// The same typing with `slip`: after a skipped entry the later ones land one byte early and
// the last typed byte stays 0; after a doubled one they land one byte late and whatever
// passes the end of the block is lost.
MemoryImage SlipScreen(const GuideList& list, int typed, const Slip& slip);

// The number of dots in which two screens differ.
int DotsDiffering(const MemoryImage& a, const MemoryImage& b);

struct RankedSlip {
  Slip slip;
  int dots = 0;  // dots in which its screen still differs from the seen one
};

// What a whole seen screen (372 bytes as the calculator shows them) says against the
// checkpoint after entry `typed`.
struct SeenComparison {
  int differing_dots = 0;              // seen against the expected screen
  std::vector<int> differing_entries;  // entries whose byte differs in any copy, ascending
  // Every slip that changes the expected screen, nearest to the seen one first (fewest
  // differing dots, then the earliest entry).
  std::vector<RankedSlip> ranked;

  bool Same() const { return differing_dots == 0; }
  // The proposal: the nearest slip, when it is nearer than the expected screen.
  std::optional<RankedSlip> Best() const;
  bool Explained() const { return Best() && Best()->dots == 0; }
};

// Compares `seen` with the checkpoint after entry `typed` (clamped to the list). A wrong
// entry is given the byte most copies on the seen screen show. A lettering list gets the
// differing entries of its cells and no slips.
SeenComparison CompareSeenScreen(const GuideList& list, const MemoryImage& seen, int typed);

// Dots the user marked as looking wrong, by bit index DotBit(X, Y).
using DotMarks = std::bitset<kDotsX * kDotsY>;

struct SlipCandidate {
  Slip slip;
  int marked = 0;  // marked dots its screen changes
  int other = 0;   // dots it changes that are not marked
  MemoryImage screen{};
};

// The earliest entry that writes a marked dot, or 0 when nothing is marked.
int EarliestMarkedEntry(const GuideList& list, const DotMarks& marks);

// The slips at entries after the check step `confirmed` up to the earliest marked entry
// (not past `typed`) that change at least one marked dot, the most likely first: the most
// marked dots changed, then the fewest others, then the earliest entry. Unmarked dots
// count as unknown. A wrong entry changes exactly the marked dots of its byte. When the
// earliest mark lies before `confirmed`, the range starts at its own check step. Empty for
// a lettering list.
std::vector<SlipCandidate> RankSlipsForMarks(const GuideList& list, int typed, int confirmed,
                                             const DotMarks& marks);
