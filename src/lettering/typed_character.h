// SPDX-License-Identifier: GPL-3.0-or-later
// Characters outside printable ASCII that the calculator has under a code of its own: a
// typed é is code 4, because code 4's glyph is é. One table, built from the glyph names.
#pragma once

#include <cstdint>
#include <optional>

// The code whose glyph is `c` and no other code's, for `c` outside printable ASCII; nothing
// for other characters (printable ASCII keeps its own codes).
std::optional<uint8_t> CalculatorCodeFor(char16_t c);
