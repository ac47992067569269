// SPDX-License-Identifier: GPL-3.0-or-later
// The character map of the special-character window: the 256 glyphs of the calculator font
// in 16 rows of 16, drawn in the screen's colours. Hovering a glyph tells its code, glyph
// name and keys; a click chooses it, a double click types it.
#pragma once

#include <QWidget>

#include "settings/settings.h"

class GlyphGridView : public QWidget {
  Q_OBJECT

 public:
  explicit GlyphGridView(QWidget* parent = nullptr);

  void SetColours(RgbColor back, RgbColor dot);
  // The chosen code, framed in the grid; -1 for none.
  void SetChosen(int code);
  int Chosen() const { return chosen_; }

  // The code under widget position `pos`, or -1 outside the glyphs.
  int CodeAt(const QPoint& pos) const;
  // The cell of `code` in widget pixels.
  QRect CellRect(int code) const;

  // Code, glyph name, name and keys, "199  π  CONST 37  按键 SHIFT 7 3 7", or for a code
  // without keys "167  7(sup)  无法输入": what hovering `code` shows.
  static QString DescribeCode(int code);

  QSize sizeHint() const override { return {16 * 20, 16 * 20}; }
  QSize minimumSizeHint() const override { return {16 * 8, 16 * 8}; }

 signals:
  void Hovered(int code);  // -1 when the pointer leaves the glyphs
  void Clicked(int code);
  void DoubleClicked(int code);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  int Cell() const;

  RgbColor back_ = kEsBackColor;
  RgbColor dot_ = kEsDotColor;
  int chosen_ = -1;
  int hovered_ = -1;
};
