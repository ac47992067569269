// SPDX-License-Identifier: GPL-3.0-or-later
// Words for slips and entries: the command line's English lines and the guide window's
// Chinese captions, from the same slips and the same dot-to-entry mapping.
#pragma once

#include <QString>
#include <vector>

#include "guide/guide_list.h"
#include "guide/slips.h"

// "skipped 23", "doubled 23", "swapped 23 24", "wrong 23".
QString SlipWords(const Slip& slip);
// "第 23 条漏输", "第 23 条输了两次", "第 23、24 条颠倒", "第 23 条输错".
QString SlipCaption(const Slip& slip);

// An entry's keys as text: the cap labels separated by spaces, in brackets with what follows
// for an offset entry; "-" for an entry that cannot be typed.
QString KeysText(const EntryKeying& keying);
// "23\tNAME\tKEYS": entry `entry` (1-based) of the list, its item and its keys.
QString EntryLine(const GuideList& list, int entry);

// The report of `lumidot-cli mistake --seen`: the differing entries, then the proposed slip
// on a line of its own, or why there is none.
QString SeenReport(const GuideList& list, const SeenComparison& comparison, int typed);
// The report of `--dot`: one line per dot, "X,Y\t" and the entry's line, or that no entry
// writes it.
struct ScreenDot {
  int X = 1;
  int Y = 1;
};
QString DotReport(const GuideList& list, const std::vector<ScreenDot>& dots);
