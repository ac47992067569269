// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers that place the windows' controls from twips (15 to a pixel).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>
#include <algorithm>

namespace form_layout {

constexpr int kTwipsPerPixel = 15;

inline QRect Twips(int x, int y, int w, int h) {
  return {x / kTwipsPerPixel, y / kTwipsPerPixel, w / kTwipsPerPixel, h / kTwipsPerPixel};
}

// A section heading in blue text.
inline QLabel* MakeHeading(QWidget* parent, const char* name, const QString& caption, QRect r) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(QString::fromLatin1(name));
  l->setGeometry(r);
  l->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
  return l;
}

// A horizontal rule from (x1, y) to (x2, y), in twips.
inline QFrame* MakeRule(QWidget* parent, const char* name, int x1, int y, int x2) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromLatin1(name));
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  f->setGeometry(x1 / kTwipsPerPixel, y / kTwipsPerPixel - 1, (x2 - x1) / kTwipsPerPixel, 2);
  return f;
}

// Widens a captioned control whose text does not fit its place in the current font (the
// places were laid out for a narrower system font); the position stays.
inline void WidenToText(QWidget* w) {
  const int wanted = w->sizeHint().width();
  if (wanted > w->width()) w->resize(wanted, w->height());
}

// The smallest client width, at least `width`, that shows every child of `form` whole with
// a margin of `margin` pixels on the right.
inline int FittingWidth(const QWidget* form, int width, int margin) {
  for (const QWidget* child : form->findChildren<QWidget*>()) {
    if (child->isWindow()) continue;
    const int right = child->mapTo(form, QPoint(child->width(), 0)).x();
    width = std::max(width, right + margin);
  }
  return width;
}

}  // namespace form_layout
