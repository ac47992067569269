// SPDX-License-Identifier: GPL-3.0-or-later
// The banner at the top of the typing guide while its list holds entries the calculator
// cannot type: their numbers and, for a picture, "修正图片" and "仍然开始".
#pragma once

#include <QFrame>

#include "guide/guide_list.h"

class QLabel;
class QPushButton;

class UntypeableBanner : public QFrame {
  Q_OBJECT

 public:
  explicit UntypeableBanner(QWidget* parent = nullptr);
  // Shows the banner for `list`, or hides it when every entry can be typed; the text shown.
  QString ShowFor(const GuideList& list);

 signals:
  // "修正图片": the picture is to be made typeable.
  void FixRequested();

 private:
  QLabel* text_ = nullptr;
  QPushButton* fix_ = nullptr;
  QPushButton* start_ = nullptr;
};
