// SPDX-License-Identifier: GPL-3.0-or-later
// ASCII spellings that find calculator characters in the special-character window besides
// their glyph names: "pi" for π, "sqrt" for √, "->" for →, and the key name that types a
// character ("sin" for the character typed by sin( ).
#pragma once

#include <QString>
#include <utility>
#include <vector>

// Every spelling (lower case) with its code: the symbol names first, then the key names of
// the typeable codes without their opening bracket.
const std::vector<std::pair<QString, int>>& CharAliases();

// The codes a spelling of `query` finds (any case, at least two characters): those whose
// spelling equals it, then those whose spelling begins with it, each group by code, no
// code twice.
std::vector<int> AliasMatches(const QString& query);

// The special-character window's list: the glyph-name search as it stands, then the alias
// matches it does not hold already.
std::vector<int> CharMapList(const QString& query);
