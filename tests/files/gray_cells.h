// SPDX-License-Identifier: GPL-3.0-or-later
// Reduced pictures built in code for the dithering tests: every cell opaque, its gray from a
// function of the cell.
#pragma once

#include <functional>

#include "picture/picture_reduction.h"

namespace test_pictures {

inline GrayPicture GrayCells(int w, int h, const std::function<float(int, int)>& level) {
  GrayPicture p;
  p.width = p.result_width = w;
  p.height = p.result_height = h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) p.level.push_back(level(x, y));
  }
  p.own = p.level;
  p.alpha.assign(p.level.size(), 1.0f);
  return p;
}

}  // namespace test_pictures
