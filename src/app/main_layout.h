// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout: at its smallest size every control sits at its place in the
// form's twips layout; a larger client area gives its extra width and height to the canvas
// area and the output box, and the controls below the canvas move down with it.
#pragma once

#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

// How a control follows the client area's extra size: each field is the share of the extra
// width (x, width) or height (y, height) added to that coordinate.
struct Growth {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
};

// `base` grown by `extra_width` and `extra_height` as `growth` says.
QRect GrownRect(const QRect& base, const Growth& growth, int extra_width, int extra_height);

class MainLayout : public QLayout {
 public:
  // `base` is the client size the twips layout was made for, also the smallest.
  MainLayout(QWidget* parent, QSize base);
  ~MainLayout() override;

  // Places `widget` (a child of the parent) at `base` in the smallest client area.
  void AddPlaced(QWidget* widget, const QRect& base, Growth growth);

  // QLayout
  void addItem(QLayoutItem* item) override;
  QSize sizeHint() const override { return base_; }
  QSize minimumSize() const override { return base_; }
  void setGeometry(const QRect& rect) override;
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  int count() const override { return static_cast<int>(items_.size()); }

 private:
  struct Placed {
    QLayoutItem* item;
    QRect base;
    Growth growth;
  };
  QSize base_;
  QList<Placed> items_;
};
