// SPDX-License-Identifier: GPL-3.0-or-later
// A borderless picture box that shows a pixel buffer 1:1, sized to the buffer.
#pragma once

#include <QWidget>

#include "screen/pixel_canvas.h"

class PixelBoxView : public QWidget {
  Q_OBJECT

 public:
  PixelBoxView(const PixelCanvas& canvas, const char* name, QWidget* parent = nullptr);

  // Follows the buffer's size and repaints.
  void Sync();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const PixelCanvas& canvas_;
};
