// SPDX-License-Identifier: GPL-3.0-or-later
// Key caps: rounded keys with their labels; prefix keys tinted the way the calculator
// prints the shifted labels (SHIFT yellow, ALPHA red); an unlabelled key drawn dashed.
#include "guide/key_cap_painter.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>

namespace {

// Measures and draws one entry's keying as a row of key caps, in written brackets with trailing
// text when the keying is bracketed. Every size is a fraction of the cap height passed in, so that
// one number scales fonts, gaps, borders and corners together. KeyingWidth adds up advances, while
// PaintKeying moves a running x through the same helpers and returns how far it went. The two must
// change together, or the measured width no longer fits the drawing.
QFont CapFont(const QFont& base, double height) {
  QFont f = base;
  // Qt does not accept a pixel size of 0, so a tiny height is held at 1. Height 20 gives 9, as 9.2
  // is cut to a whole number.
  f.setPixelSize(std::max(1, static_cast<int>(height * 0.46)));
  return f;
}

QFont TextFont(const QFont& base, double height) {
  QFont f = base;
  f.setPixelSize(std::max(1, static_cast<int>(height * 0.6)));
  return f;
}

double Gap(double height) { return height * 0.18; }

// The label plus a quarter of the height on either side, but at least 1.15 times the height. At
// height 20 the minimum is 23, which holds labels up to 13 wide.
double CapWidth(const KeyCap& cap, const QFontMetricsF& metrics, double height) {
  return std::max(height * 1.15, metrics.horizontalAdvance(cap.label) + height * 0.5);
}

QColor CapFill(const KeyCap& cap) {
  switch (cap.key.unicode()) {
    case 'q':
      return QColor(250, 215, 90);
    case 'Q':
      return QColor(230, 110, 100);
    default:
      return QColor(245, 245, 245);
  }
}

}  // namespace

double KeyingWidth(const EntryKeying& keying, const QFont& font, double height) {
  const QFontMetricsF caps(CapFont(font, height));
  const QFontMetricsF text(TextFont(font, height));
  double w = 0;
  // The last cap is followed by a gap too, so an unbracketed row reports one gap more than its
  // caps cover.
  for (const KeyCap& cap : keying.caps) w += CapWidth(cap, caps, height) + Gap(height);
  if (keying.bracketed) {
    // As PaintKeying: "[", half a gap, the caps, "]" in place of half the last gap, a gap,
    // the offset.
    w += text.horizontalAdvance(QStringLiteral("[")) + text.horizontalAdvance(QStringLiteral("]"));
    w += Gap(height) + text.horizontalAdvance(keying.after);
  }
  return w;
}

double PaintKeying(QPainter& painter, QPointF top_left, const EntryKeying& keying,
                   const QFont& font, double height) {
  // Paired with the restore at the end, so the caller's pen, brush, font and render hints come
  // back unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QFont cap_font = CapFont(font, height);
  const QFont text_font = TextFont(font, height);
  const QFontMetricsF caps(cap_font);
  const QFontMetricsF text(text_font);
  double x = top_left.x();
  const double y = top_left.y();
  auto write = [&](const QString& s) {
    painter.setFont(text_font);
    painter.setPen(Qt::black);
    const double w = text.horizontalAdvance(s);
    painter.drawText(QRectF(x, y, w + 1, height), Qt::AlignLeft | Qt::AlignVCenter, s);
    x += w;
  };
  if (keying.bracketed) {
    write(QStringLiteral("["));
    x += Gap(height) / 2;
  }
  for (const KeyCap& cap : keying.caps) {
    const double w = CapWidth(cap, caps, height);
    const QRectF r(x, y + height * 0.04, w, height * 0.92);
    QPen border(QColor(60, 60, 60), std::max(1.0, height * 0.05));
    if (!cap.labelled) border.setStyle(Qt::DashLine);
    painter.setPen(border);
    painter.setBrush(CapFill(cap));
    painter.drawRoundedRect(r, height * 0.18, height * 0.18);
    painter.setFont(cap_font);
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter, cap.label);
    x += w + Gap(height);
  }
  if (keying.bracketed) {
    // The loop left a whole gap after the last cap. Half is taken back so that both brackets stand
    // equally close: at height 20 the gap is 3.6 and 1.8 remains.
    x -= Gap(height) / 2;
    write(QStringLiteral("]"));
    x += Gap(height);
    write(keying.after);
  }
  painter.restore();
  return x - top_left.x();
}
