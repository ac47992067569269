// SPDX-License-Identifier: GPL-3.0-or-later
// Counts the layout requests a widget receives (each is a relayout of it and its children),
// for tests that a change lays nothing out.
#pragma once

#include <QEvent>
#include <QObject>

class LayoutRequestCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::LayoutRequest) ++count;
    return false;
  }
  int count = 0;
};
