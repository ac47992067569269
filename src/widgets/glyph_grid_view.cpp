// SPDX-License-Identifier: GPL-3.0-or-later
// Painting and hit-testing of the character map.
#include "widgets/glyph_grid_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "guide/key_caps.h"
#include "lettering/char_table.h"
#include "lettering/glyph_font.h"

namespace {

constexpr int kColumns = 16;
constexpr int kGlyphWidth = 6;
constexpr int kGlyphHeight = 7;

QColor ToColour(RgbColor c) { return QColor(GetRed(c), GetGreen(c), GetBlue(c)); }

}  // namespace

GlyphGridView::GlyphGridView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("GlyphGrid"));
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GlyphGridView::SetColours(RgbColor back, RgbColor dot) {
  back_ = back;
  dot_ = dot;
  update();
}

void GlyphGridView::SetChosen(int code) {
  if (code == chosen_) return;
  if (chosen_ >= 0) update(CellRect(chosen_));
  chosen_ = code;
  if (chosen_ >= 0) update(CellRect(chosen_));
}

// Whole pixels for the edge of a square cell: a 320 by 200 widget gives 200 / 16 = 12. The floor
// of 1 keeps the divisions in CodeAt away from zero.
int GlyphGridView::Cell() const { return std::max(1, std::min(width(), height()) / kColumns); }

QRect GlyphGridView::CellRect(int code) const {
  // Row-major order: with 20-pixel cells, code 199 is column 199 % 16 = 7 and row 199 / 16 = 12,
  // so its cell starts at (140, 240).
  const int c = Cell();
  return {(code % kColumns) * c, (code / kColumns) * c, c, c};
}

int GlyphGridView::CodeAt(const QPoint& pos) const {
  const int c = Cell();
  // Negative positions are refused before dividing, because integer division rounds toward zero
  // and -5 / 20 would land in column 0. The strip beside or below the square grid also counts as
  // outside.
  if (pos.x() < 0 || pos.y() < 0 || pos.x() >= kColumns * c || pos.y() >= kColumns * c) return -1;
  return (pos.y() / c) * kColumns + pos.x() / c;
}

QString GlyphGridView::DescribeCode(int code) {
  const CharTable& table = TheCharTable();
  // The code is padded to three digits, so 7 reads "007".
  QString text = QStringLiteral("%1  %2").arg(code, 3, 10, QLatin1Char('0')).arg(table.Glyph(code));
  // "@" stands for no name of its own.
  if (table.Name(code) != QStringLiteral("@")) text += QStringLiteral("  ") + table.Name(code);
  if (!table.Typeable(code)) return text + tr("  无法输入");
  QStringList caps;
  for (const KeyCap& cap : KeyCapsOf(table.Keys(code))) caps.append(cap.label);
  return text + tr("  按键 ") + caps.join(QLatin1Char(' '));
}

void GlyphGridView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // WA_OpaquePaintEvent stops Qt from erasing the background, so the whole exposed area must be
  // filled here, including the part outside the grid.
  painter.fillRect(event->rect(), palette().window());
  const int c = Cell();
  // The largest whole dot size that leaves a dot of margin around a glyph.
  const int d = std::max(1, std::min((c - 2) / (kGlyphWidth + 1), (c - 2) / (kGlyphHeight + 1)));
  const QColor back = ToColour(back_);
  const QColor dot = ToColour(dot_);
  const GlyphFont& font = TheGlyphFont();
  for (int code = 0; code < 256; ++code) {
    const QRect cell = CellRect(code);
    if (!event->rect().intersects(cell)) continue;
    // The last pixel column and row of the cell keep the window colour, which forms the grid
    // lines.
    painter.fillRect(cell.adjusted(0, 0, -1, -1), back);
    // Centres the glyph: a 20-pixel cell gives d = min(18 / 7, 18 / 8) = 2, so the glyph is 12 by
    // 14 and starts 4 pixels in and 3 down.
    const int x0 = cell.x() + (c - kGlyphWidth * d) / 2;
    const int y0 = cell.y() + (c - kGlyphHeight * d) / 2;
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int col = 0; col < kGlyphWidth; ++col) {
        if (font.Dot(code, row, col)) painter.fillRect(x0 + col * d, y0 + row * d, d, d, dot);
      }
    }
    if (code == chosen_ || code == hovered_) {
      // A cell that is both chosen and hovered gets the chosen frame.
      painter.setPen(QPen(code == chosen_ ? palette().highlight().color() : palette().mid().color(),
                          code == chosen_ ? 2 : 1));
      painter.drawRect(cell.adjusted(1, 1, -2, -2));
    }
  }
}

void GlyphGridView::mouseMoveEvent(QMouseEvent* event) {
  const int code = CodeAt(event->position().toPoint());
  // Moves within one cell end here, so Hovered fires once per change of cell.
  if (code == hovered_) return;
  if (hovered_ >= 0) update(CellRect(hovered_));
  hovered_ = code;
  if (hovered_ >= 0) {
    update(CellRect(hovered_));
    setToolTip(DescribeCode(hovered_));
  } else {
    setToolTip(QString());
  }
  emit Hovered(code);
}

void GlyphGridView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int code = CodeAt(event->position().toPoint());
  if (code >= 0) emit Clicked(code);
}

void GlyphGridView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int code = CodeAt(event->position().toPoint());
  if (code >= 0) emit DoubleClicked(code);
}

void GlyphGridView::leaveEvent(QEvent* event) {
  // The old cell must be invalidated before hovered_ is reset, as its code is needed to find the
  // rectangle.
  if (hovered_ >= 0) update(CellRect(hovered_));
  hovered_ = -1;
  setToolTip(QString());
  emit Hovered(-1);
  QWidget::leaveEvent(event);
}
