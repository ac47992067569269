// SPDX-License-Identifier: GPL-3.0-or-later
// The character lookup: codes whose name (and, when asked, glyph name) contains a text.
#pragma once

#include <QString>

#include "platform/platform.h"

// The result text, every line ending with CR LF. An empty query is first asked for with the
// input box "字符查询"; cancelling it gives an empty result. A query that reads as a code
// (see ReadCodeNumber) lists that code first; then every code whose name contains the query,
// any case, in ascending order. With `with_glyphs` a second section does the same over the
// glyph names.
QString LookupChr(Platform& platform, QString query, bool with_glyphs);
// The result for `query` as it stands, without asking; an empty query lists every code.
QString LookupText(const QString& query, bool with_glyphs);
