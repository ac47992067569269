// SPDX-License-Identifier: GPL-3.0-or-later
// Places the main window's controls from their twips places and the extra client size.
#include "app/main_layout.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>
#include <cmath>

QRect GrownRect(const QRect& base, const Growth& growth, int extra_width, int extra_height) {
  const auto part = [](double share, int extra) {
    return static_cast<int>(std::floor(share * extra + 1e-9));
  };
  return {base.x() + part(growth.x, extra_width), base.y() + part(growth.y, extra_height),
          base.width() + part(growth.width, extra_width),
          base.height() + part(growth.height, extra_height)};
}

MainLayout::MainLayout(QWidget* parent, QSize base) : QLayout(parent), base_(base) {
  setContentsMargins(0, 0, 0, 0);
}

MainLayout::~MainLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void MainLayout::AddPlaced(QWidget* widget, const QRect& base, Growth growth) {
  addChildWidget(widget);
  items_.append({new QWidgetItem(widget), base, growth});
  invalidate();
}

void MainLayout::addItem(QLayoutItem* item) {
  // An item added the plain way keeps its place and size.
  const QRect r = item->widget() ? item->widget()->geometry() : item->geometry();
  items_.append({item, r, {}});
  invalidate();
}

void MainLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  const int extra_width = std::max(0, rect.width() - base_.width());
  const int extra_height = std::max(0, rect.height() - base_.height());
  for (const Placed& p : items_) {
    const QRect r =
        GrownRect(p.base, p.growth, extra_width, extra_height).translated(rect.topLeft());
    // Widgets get exactly their place: a fixed-height button keeps its twips height.
    if (QWidget* w = p.item->widget()) {
      w->setGeometry(r);
    } else {
      p.item->setGeometry(r);
    }
  }
}

QLayoutItem* MainLayout::itemAt(int index) const {
  return index >= 0 && index < items_.size() ? items_[index].item : nullptr;
}

QLayoutItem* MainLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  QLayoutItem* item = items_[index].item;
  items_.removeAt(index);
  return item;
}
