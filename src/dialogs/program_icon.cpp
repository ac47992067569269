// SPDX-License-Identifier: GPL-3.0-or-later
// The icon is laid out on a 48 x 48 grid and scaled to the size asked for.
#include "dialogs/program_icon.h"

#include <QPainter>
#include <QPainterPath>

#include "settings/settings.h"

namespace {

QColor ToColor(RgbColor c) { return QColor(GetRed(c), GetGreen(c), GetBlue(c)); }

// The dots on the little screen: a heart and an L, 12 x 7 dots.
constexpr const char* kScreenDots[] = {
    ".##.##..#...",  //
    "#######.#...",  //
    "#######.#...",  //
    ".#####..#...",  //
    "..###...#...",  //
    "...#....####",  //
    "............",  //
};

}  // namespace

QImage DrawProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.scale(size / 48.0, size / 48.0);

  // Body, with a darker rim.
  QPainterPath body;
  body.addRoundedRect(QRectF(6.5, 1.5, 35, 45), 5, 5);
  p.fillPath(body, ToColor(kEsDotColor));
  p.setPen(QPen(ToColor(kEsPlusDotColor), 1));
  p.drawPath(body);

  // The screen in the canvas's background colour, dots in its ink.
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillRect(QRectF(10, 6, 28, 20), ToColor(kEsPlusDotColor));
  p.fillRect(QRectF(11, 7, 26, 18), ToColor(kEsBackColor));
  for (int row = 0; row < 7; ++row) {
    for (int col = 0; col < 12; ++col) {
      if (kScreenDots[row][col] == '#') {
        p.fillRect(QRectF(12 + 2 * col, 9 + 2 * row, 2, 2), ToColor(kEsDotColor));
      }
    }
  }

  // Three rows of keys; the last key is the green "=".
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor key(214, 210, 222);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 4; ++col) {
      const QRectF r(11 + 7 * col, 30 + 5 * row, 5, 3);
      const bool equals = row == 2 && col == 3;
      p.setPen(Qt::NoPen);
      p.setBrush(equals ? ToColor(kEsBackColor) : key);
      p.drawRoundedRect(r, 1, 1);
    }
  }
  p.end();
  return image;
}
