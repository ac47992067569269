// SPDX-License-Identifier: GPL-3.0-or-later
// Lets test failures show QStrings as text.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
