// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a typing guide's list that the calculator cannot type, and the banner text
// that names them before the guide starts.
#pragma once

#include <QString>
#include <vector>

#include "guide/guide_list.h"

// Whether the calculator can type the entry: its code has keys.
bool EntryTypeable(const GuideEntry& entry);

// The numbers (1 for the first) of the entries that cannot be typed, ascending.
std::vector<int> UntypeableEntryNumbers(const GuideList& list);

// "第 12、37 条无法输入" (the first ten numbers, then how many in all); for the lettering
// list also the cells to retype. Empty when every entry can be typed.
QString UntypeableBannerText(const GuideList& list);
