// SPDX-License-Identifier: GPL-3.0-or-later
// Icons as 8 x 8 dot patterns, 3 x 3 pixels a dot.
#include "app/tool_icons.h"

#include <QPainter>
#include <QPixmap>
#include <map>

#include "settings/settings.h"

namespace {

// '#' ink, '+' a lighter mark (guides, selection edges), anything else background.
const std::map<QString, const char*>& Patterns() {
  // Built on the first call and kept for the rest of the run. Each picture is one string: the
  // eight row literals have no commas between them, so the compiler joins them into 64 characters,
  // read row by row from the top left. A row of another length would shift all rows below it. The
  // keys must equal the icon names that ToolActions passes.
  static const std::map<QString, const char*> patterns = {
      {QStringLiteral("pen"),
       "......##"
       ".....###"
       "....###."
       "...###.."
       "..###..."
       ".###...."
       ".##....."
       "#......."},
      {QStringLiteral("line"),
       ".......#"
       "......#."
       ".....#.."
       "....#..."
       "...#...."
       "..#....."
       ".#......"
       "#......."},
      {QStringLiteral("rectangle"),
       "........"
       "########"
       "#......#"
       "#......#"
       "#......#"
       "#......#"
       "########"
       "........"},
      {QStringLiteral("filled_rectangle"),
       "........"
       "########"
       "########"
       "########"
       "########"
       "########"
       "########"
       "........"},
      {QStringLiteral("ellipse"),
       "..####.."
       ".#....#."
       "#......#"
       "#......#"
       "#......#"
       "#......#"
       ".#....#."
       "..####.."},
      {QStringLiteral("filled_ellipse"),
       "..####.."
       ".######."
       "########"
       "########"
       "########"
       "########"
       ".######."
       "..####.."},
      {QStringLiteral("fill"),
       "...#...."
       "..#.#..."
       ".#...#.."
       "#.....#."
       ".#######"
       "..#####."
       "...###.#"
       "....#..#"},
      {QStringLiteral("select"),
       "+.+.+.+."
       "........"
       "+......+"
       "........"
       "+......+"
       "........"
       "+.+.+.+."
       "........"},
      {QStringLiteral("mirror_vertical"),
       "...++..."
       "#..++..#"
       "##.++.##"
       "###++###"
       "###++###"
       "##.++.##"
       "#..++..#"
       "...++..."},
      {QStringLiteral("mirror_horizontal"),
       "...##..."
       "..####.."
       ".######."
       "++++++++"
       "++++++++"
       ".######."
       "..####.."
       "...##..."},
      {QStringLiteral("invert"),
       "####...."
       "####...."
       "####...."
       "####...."
       "....####"
       "....####"
       "....####"
       "....####"},
  };
  return patterns;
}

QColor Colour(RgbColor c) { return QColor(GetRed(c), GetGreen(c), GetBlue(c)); }

}  // namespace

// An unknown name gives a null icon rather than an error, so a misspelt name shows up only as a
// missing picture.
QIcon ToolIcon(const QString& name) {
  const auto it = Patterns().find(name);
  if (it == Patterns().end()) return QIcon();
  constexpr int kDot = 3;
  // 8 dots of 3 pixels make 24, the icon size set on the tool bar, so the dots need no scaling
  // there.
  QPixmap pixmap(8 * kDot, 8 * kDot);
  // A new pixmap's content is undefined, so the background is painted first and only the marks
  // follow.
  pixmap.fill(Colour(kEsBackColor));
  QPainter painter(&pixmap);
  const char* pattern = it->second;
  // The test for the terminator keeps a pattern shorter than 64 characters from being read past
  // its end.
  for (int i = 0; i < 64 && pattern[i] != '\0'; ++i) {
    const char c = pattern[i];
    if (c != '#' && c != '+') continue;
    // Index 19 is column 3 of row 2, so its square starts at x 9, y 6.
    painter.fillRect((i % 8) * kDot, (i / 8) * kDot, kDot, kDot,
                     c == '#' ? Colour(kEsDotColor) : QColor(0, 120, 215));
  }
  // Finishes the painting before the icon takes its copy of the pixmap.
  painter.end();
  return QIcon(pixmap);
}
