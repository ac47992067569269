// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a search text as a character code, shared by the lookup and the special-character
// window's number line.
#pragma once

#include <QString>
#include <optional>

// The code a text names as a number, or nothing. Counted forms: an optional sign, decimal
// digits with at most one decimal point (".5" and "7." included), spaces around them; no
// exponent, no thousands separator. The value is rounded to the nearest whole number, a
// half to the even one (0.5 gives 0, 2.5 gives 2); nothing unless the result is 0 to 255.
std::optional<int> ReadCodeNumber(const QString& text);
