// SPDX-License-Identifier: GPL-3.0-or-later
// List building, lines, preview and placement of the special-character window.
#include "lettering/char_search.h"

#include <algorithm>
#include <cmath>

#include "lettering/char_table.h"
#include "lettering/code_number.h"
#include "lettering/glyph_font.h"

// Turns search text into an ordered list of codes, turns codes into list lines and back, draws a
// glyph preview and works out where the window goes. The glyph names are copied once from the
// character table and shared by the search and LookupNum. The placement functions all start from
// CharInputWindowPos, so the width and the on-screen correction agree on the same left edge.
const GlyphNames& TheGlyphNames() {
  static const GlyphNames names = [] {
    GlyphNames n;
    const CharTable& table = TheCharTable();
    for (int c = 0; c < 256; ++c) n[c] = table.Glyph(c);
    return n;
  }();
  return names;
}

std::vector<int> BuildCharSearchList(const QString& query, const GlyphNames& names) {
  std::vector<int> codes;
  if (query.isEmpty()) {
    for (int c = 0; c < 256; ++c) codes.push_back(c);
    return codes;
  }
  const QString q = query.toLower();
  // Insertion positions, not a sort: the resulting order is part of what the user sees.
  for (int c = 255; c >= 0; --c) {
    const QString& g = names[c];
    const QString lower = g.toLower();
    if (g == query) {
      codes.insert(codes.begin(), c);
    } else if (lower.startsWith(q)) {
      // Codes arrive in descending order, so inserting at index 1 leaves the first hit on top and
      // the rest ascending below it: prefix hits 30, 20, 10 end up as 30, 10, 20. An empty list
      // has no index 1, hence the separate case.
      codes.insert(codes.empty() ? codes.begin() : codes.begin() + 1, c);
    } else if (lower.indexOf(q, 1) > 0) {
      codes.push_back(c);
    }
  }
  // Here the text is read as a code, not a name: "8" puts the digit's own code 56 on top and code
  // 8 last. The limit counts signs and spaces too.
  if (query.size() <= 3) {
    if (const std::optional<int> v = ReadCodeNumber(query)) codes.push_back(*v);
  }
  return codes;
}

std::vector<int> BuildCharSearchList(const QString& query) {
  return BuildCharSearchList(query, TheGlyphNames());
}

QString ListLine(int code) {
  // The number is filled in before the glyph is appended, so a glyph name such as "%" is never
  // read as a place marker.
  return QStringLiteral("%1  ").arg(code, 3, 10, QLatin1Char('0')) + TheCharTable().Glyph(code);
}

int LineCode(const QString& line) {
  bool ok = false;
  const int code = line.left(3).toInt(&ok);
  // The size test turns away a short line such as "65", which would parse as a number but lacks
  // the three-digit form.
  return ok && line.size() >= 3 && code >= 0 && code <= 255 ? code : -1;
}

int LookupNum(const QString& text) {
  const GlyphNames& names = TheGlyphNames();
  // Glyph names repeat, so the ascending scan decides the answer: a single space belongs to 14, 32
  // and 127 and gives 14.
  for (int c = 0; c < 256; ++c) {
    if (names[c] == text) return c;
  }
  return 0;
}

std::optional<int> CodeToType(const QString& search_text, std::optional<int> selected_code) {
  if (selected_code) return selected_code;
  if (search_text.isEmpty()) return std::nullopt;
  const char16_t first = search_text.at(0).unicode();
  if (first > 255) return std::nullopt;  // beyond one byte: nothing is typed
  return static_cast<int>(first);
}

void DrawPreviewChr(PixelCanvas& preview, int code, RgbColor back, RgbColor dot) {
  preview.Clear(back);
  const GlyphFont& font = TheGlyphFont();
  for (int i = 0; i < 7; ++i) {
    const int pattern = font.RowPattern(code, i);
    for (int n = 5; n >= 0; --n) {
      // Bit 5 is the leftmost dot: n = 5 covers x 0 to 3 and n = 0 covers x 20 to 23, both corners
      // included.
      if ((pattern >> n) & 1) preview.FillRect(dot, 20 - 4 * n, 4 * i, 23 - 4 * n, 4 * i + 3);
    }
  }
}

QPoint CharInputWindowPos(const QRect& main_frame) {
  constexpr double kTwipsPerPixel = 15.0;
  const double left_twips = (main_frame.x() + main_frame.width()) * kTwipsPerPixel + 12;
  const double top_twips = main_frame.y() * kTwipsPerPixel + 1000;
  // For a frame at x 100, y 50 and 400 wide, 500.8 and 116.67 round to 501 and 117: one pixel to
  // the right and 67 down.
  return {static_cast<int>(std::lround(left_twips / kTwipsPerPixel)),
          static_cast<int>(std::lround(top_twips / kTwipsPerPixel))};
}

int CharInputWindowWidth(const QRect& main_frame, int wanted, int minimum, const QRect& available) {
  if (available.isEmpty()) return wanted;
  const int room = available.x() + available.width() - CharInputWindowPos(main_frame).x();
  // The room can be small or even negative when the main window reaches the screen edge, so the
  // minimum is applied last and wins.
  return std::max(minimum, std::min(wanted, room));
}

QPoint CharInputWindowPosOnScreen(const QRect& main_frame, const QSize& size,
                                  const QRect& available) {
  QPoint p = CharInputWindowPos(main_frame);
  if (available.isEmpty()) return p;
  const int gap = p.x() - (main_frame.x() + main_frame.width());
  if (p.x() + size.width() > available.x() + available.width()) {
    // The same gap is kept on the left side: a frame at x 300, 900 wide, on a 1280-pixel screen
    // starting at 0 sends a 250-pixel window from 1201 to 49.
    p.setX(main_frame.x() - gap - size.width());
    if (p.x() < available.x()) p.setX(available.x() + available.width() - size.width());
  }
  // A window wider than the screen would still start left of it after the right-edge fallback;
  // this lines up its left edge instead.
  p.setX(std::max(p.x(), available.x()));
  // std::clamp needs its lower bound not to exceed its upper one. The inner max ensures that when
  // the window is taller than the screen, which then pins it to the top.
  p.setY(std::clamp(p.y(), available.y(),
                    std::max(available.y(), available.y() + available.height() - size.height())));
  return p;
}
