// SPDX-License-Identifier: GPL-3.0-or-later
// Simulating slips on the bytes of a picture list and ranking them against a screen.
#include "guide/slips.h"

#include <algorithm>
#include <array>
#include <bitset>

#include "guide/checkpoint.h"
#include "guide/dot_entry.h"
#include "lettering/glyph_font.h"

namespace {

// Replays the typing of a picture list: TypedCodes yields the bytes typed with or without a slip,
// and ScreenOfCodes puts them into an empty input block and lays out the screen. CompareSeenScreen
// tries slips against a whole seen screen and ranks them by the dots left over. RankSlipsForMarks
// has only marked dots to go by and ranks by how many of them a slip changes. Lettering lists get
// no slips; their typed cells are compared with the glyphs instead.
constexpr std::array<SlipKind, 4> kKinds = {SlipKind::kSkipped, SlipKind::kDoubled,
                                            SlipKind::kSwapped, SlipKind::kWrong};

// TypedCodes indexes the entries up to `typed` unchecked, so the public functions pass their count
// through here first.
int Clamped(const GuideList& list, int typed) { return std::clamp(typed, 0, list.Count()); }

// The codes typed, in order, when entries 1 to `typed` are typed with `slip`.
std::vector<uint8_t> TypedCodes(const GuideList& list, int typed, const std::optional<Slip>& slip) {
  std::vector<uint8_t> codes;
  for (int n = 1; n <= typed; ++n) {
    const uint8_t code = static_cast<uint8_t>(list.entries[static_cast<size_t>(n - 1)].code);
    if (!slip || slip->entry != n) {
      codes.push_back(code);
      continue;
    }
    switch (slip->kind) {
      case SlipKind::kSkipped:
        break;
      case SlipKind::kDoubled:
        codes.push_back(code);
        codes.push_back(code);
        break;
      case SlipKind::kSwapped:
        // A swap uses up two entries: with the slip at 3, the code of 4 goes in first, then that
        // of 3, and the extra ++n keeps 4 from being typed again. The last typed entry has no
        // partner yet and goes in as it is.
        if (n < typed) {
          codes.push_back(static_cast<uint8_t>(list.entries[static_cast<size_t>(n)].code));
          codes.push_back(code);
          ++n;
        } else {
          codes.push_back(code);
        }
        break;
      case SlipKind::kWrong:
        codes.push_back(slip->code);
        break;
    }
  }
  return codes;
}

MemoryImage ScreenOfCodes(const std::vector<uint8_t>& codes) {
  MemoryImage block{};
  // Doubling an entry of a full list gives one code more than the block holds, and the surplus is
  // cut here. With fewer codes the rest of the block stays 0.
  const size_t n = std::min(codes.size(), static_cast<size_t>(kInputBlockSize));
  for (size_t i = 0; i < n; ++i) block[kInputBlockFirst + i] = codes[i];
  return PreviewLayout(block);
}

// The place of an entry of a picture list in the InputBlock.
int PlaceOf(const GuideList& list, int entry) {
  return list.entries[static_cast<size_t>(entry - 1)].byte - kInputBlockFirst;
}

// The byte most copies of `place` show on `seen`, bit by bit; a tie keeps `expected`'s bit.
uint8_t MajorityByte(const MemoryImage& seen, int place, uint8_t expected) {
  const std::vector<int> bytes = ScreenBytesOfPlace(place);
  const int copies = static_cast<int>(bytes.size());
  uint8_t result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    int set = 0;
    for (const int b : bytes) set += (seen[b] >> bit) & 1;
    // Doubling the count avoids halving an odd number of copies. With 3 copies and 2 set, 4 > 3
    // turns the bit on; with 2 copies and 1 set it is a tie and the expected bit stays.
    const bool on = 2 * set == copies ? ((expected >> bit) & 1) : 2 * set > copies;
    if (on) result = static_cast<uint8_t>(result | (1 << bit));
  }
  return result;
}

// Ties between equally near slips go to the earliest entry, then to the kind in kKinds order.
bool Before(const Slip& a, const Slip& b) {
  if (a.entry != b.entry) return a.entry < b.entry;
  return static_cast<int>(a.kind) < static_cast<int>(b.kind);
}

// The lettering page as the cells typed by entries 1 to `typed` show it, glyph dots set.
MemoryImage LetteringScreen(const GuideList& list, int typed) {
  MemoryImage screen{};
  const CellMarks cells = TypedCells(list, typed);
  const GlyphFont& font = TheGlyphFont();
  for (int r = 0; r < kTextRows; ++r) {
    for (int c = 0; c < kTextCols; ++c) {
      if (!cells[r][c]) continue;
      uint8_t code = list.page.At(c, r);
      // A typed cell holding 0 or 32 is drawn with the glyph of code 14; the page itself is not
      // changed.
      if (code == 0 || code == 32) code = 14;
      for (int i = 0; i < 7; ++i) {
        for (int col = 0; col < 6; ++col) {
          // Cells are 6 dots wide and 8 high and dots count from 1, so the first glyph dot of
          // column 2, row 1 lands at X 13, Y 9. Seven glyph rows are read, which leaves the eighth
          // row of each cell clear.
          if (font.Dot(code, i, col)) SetBit(screen, DotBit(6 * c + 1 + col, 8 * r + 1 + i));
        }
      }
    }
  }
  return screen;
}

SeenComparison CompareLettering(const GuideList& list, const MemoryImage& seen, int typed) {
  SeenComparison result;
  const MemoryImage expected = LetteringScreen(list, typed);
  const CellMarks cells = TypedCells(list, typed);
  // Indexed by entry number, hence one slot more. The flags reduce many dots of one entry to a
  // single mention, and reading them back in order gives the ascending list.
  std::vector<bool> differs(static_cast<size_t>(list.Count()) + 1, false);
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      const TextCell cell = TextCellOfDot(X, Y);
      // Cells not typed yet are passed over, so whatever the seen screen shows there counts
      // neither as a dot nor as an entry.
      if (!cells[cell.row][cell.col]) continue;
      const int bit = DotBit(X, Y);
      if (GetBit(seen, bit) == GetBit(expected, bit)) continue;
      ++result.differing_dots;
      differs[static_cast<size_t>(EntryOfDot(list, X, Y))] = true;
    }
  }
  for (int n = 1; n <= list.Count(); ++n) {
    if (differs[static_cast<size_t>(n)]) result.differing_entries.push_back(n);
  }
  return result;
}

}  // namespace

MemoryImage ExpectedScreen(const GuideList& list, int typed) {
  return ScreenOfCodes(TypedCodes(list, Clamped(list, typed), std::nullopt));
}

MemoryImage SlipScreen(const GuideList& list, int typed, const Slip& slip) {
  return ScreenOfCodes(TypedCodes(list, Clamped(list, typed), slip));
}

int DotsDiffering(const MemoryImage& a, const MemoryImage& b) {
  int n = 0;
  // XOR leaves a 1 just where the bytes differ: 0x0F against 0x0A leaves 0x05, two dots.
  for (int i = 0; i < kMemorySize; ++i) n += static_cast<int>(std::bitset<8>(a[i] ^ b[i]).count());
  return n;
}

std::optional<RankedSlip> SeenComparison::Best() const {
  // Relies on `ranked` being sorted nearest first. A slip must beat the plain typing: with 12
  // differing dots it may leave at most 11.
  if (ranked.empty() || ranked.front().dots >= differing_dots) return std::nullopt;
  return ranked.front();
}

SeenComparison CompareSeenScreen(const GuideList& list, const MemoryImage& seen, int typed) {
  typed = Clamped(list, typed);
  if (list.path == GuidePath::kLettering) return CompareLettering(list, seen, typed);
  SeenComparison result;
  const MemoryImage expected = ExpectedScreen(list, typed);
  result.differing_dots = DotsDiffering(expected, seen);
  // Runs over the whole list, not just to `typed`, since the place of an entry not typed yet can
  // differ from the expected screen too. The break lists an entry once however many of its copies
  // differ.
  for (int n = 1; n <= list.Count(); ++n) {
    for (const int b : ScreenBytesOfPlace(PlaceOf(list, n))) {
      if (expected[b] != seen[b]) {
        result.differing_entries.push_back(n);
        break;
      }
    }
  }
  if (result.Same()) return result;
  for (int k = 1; k <= typed; ++k) {
    for (const SlipKind kind : kKinds) {
      Slip slip{kind, k, 0};
      if (kind == SlipKind::kSwapped && k == typed) continue;
      if (kind == SlipKind::kWrong) {
        const int place = PlaceOf(list, k);
        // The wrong byte is read off the seen screen; the expected byte only settles bits on which
        // the copies are evenly split.
        slip.code = MajorityByte(seen, place, expected[ScreenBytesOfPlace(place).front()]);
      }
      const MemoryImage screen = SlipScreen(list, typed, slip);
      // A slip can leave the screen as it was, for example a swap of two equal codes. It explains
      // nothing and is left out.
      if (screen == expected) continue;
      result.ranked.push_back(RankedSlip{slip, DotsDiffering(screen, seen)});
    }
  }
  std::stable_sort(result.ranked.begin(), result.ranked.end(),
                   [](const RankedSlip& a, const RankedSlip& b) {
                     if (a.dots != b.dots) return a.dots < b.dots;
                     return Before(a.slip, b.slip);
                   });
  return result;
}

int EarliestMarkedEntry(const GuideList& list, const DotMarks& marks) {
  int earliest = 0;
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      if (!marks.test(static_cast<size_t>(DotBit(X, Y)))) continue;
      const int entry = EntryOfDot(list, X, Y);
      // 0 means that nothing was found yet. The dots are scanned in screen order, so the smallest
      // entry is kept over all marks instead of stopping at the first.
      if (entry > 0 && (earliest == 0 || entry < earliest)) earliest = entry;
    }
  }
  return earliest;
}

std::vector<SlipCandidate> RankSlipsForMarks(const GuideList& list, int typed, int confirmed,
                                             const DotMarks& marks) {
  std::vector<SlipCandidate> candidates;
  if (list.path == GuidePath::kLettering || marks.none()) return candidates;
  typed = Clamped(list, typed);
  const int earliest = EarliestMarkedEntry(list, marks);
  // Entries up to `confirmed` are taken as right unless a mark contradicts that. With 40 confirmed
  // and the earliest mark at entry 55, the search covers 41 to 55; with the mark at 30 it goes
  // back to the check step before 30.
  const int first = earliest <= confirmed ? CheckpointBefore(earliest) + 1 : confirmed + 1;
  // A slip leaves the entries before it unchanged, so one after the earliest marked entry cannot
  // account for that mark. If no entry writes a marked dot, this is 0 and the loop does not run.
  const int last = std::min(earliest, typed);
  const MemoryImage expected = ExpectedScreen(list, typed);
  for (int k = std::max(first, 1); k <= last; ++k) {
    for (const SlipKind kind : kKinds) {
      Slip slip{kind, k, 0};
      if (kind == SlipKind::kSwapped && k == typed) continue;
      if (kind == SlipKind::kWrong) {
        // The byte with every marked dot of any of its copies turned over.
        const int place = PlaceOf(list, k);
        uint8_t flips = 0;
        // Marks on all copies gather in one byte, so a dot marked on two copies is turned once.
        // Bits count from the left: marks at n = 0 and n = 3 give 0x90.
        for (const int b : ScreenBytesOfPlace(place)) {
          for (int n = 0; n < 8; ++n) {
            if (marks.test(static_cast<size_t>(8 * b + n)))
              flips |= static_cast<uint8_t>(0x80 >> n);
          }
        }
        if (flips == 0) continue;
        // XOR turns the marked bits and keeps the rest: 0xF0 with flips 0x90 becomes 0x60.
        slip.code = static_cast<uint8_t>(expected[ScreenBytesOfPlace(place).front()] ^ flips);
      }
      SlipCandidate c{slip, 0, 0, SlipScreen(list, typed, slip)};
      for (int bit = 0; bit < kDotsX * kDotsY; ++bit) {
        if (GetBit(c.screen, bit) == GetBit(expected, bit)) continue;
        if (marks.test(static_cast<size_t>(bit))) {
          ++c.marked;
        } else {
          ++c.other;
        }
      }
      if (c.marked > 0) candidates.push_back(c);
    }
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const SlipCandidate& a, const SlipCandidate& b) {
                     // Marks come first because an unmarked dot is not known to be right: 3 marked
                     // with 40 others ranks above 2 marked with none.
                     if (a.marked != b.marked) return a.marked > b.marked;
                     if (a.other != b.other) return a.other < b.other;
                     return Before(a.slip, b.slip);
                   });
  return candidates;
}
