// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the dots inside a display window whose corners are known: the window rectified,
// the grid's period and position measured from the gaps between dark dots, each dot judged
// against the light and the ink contrast around it.
#pragma once

#include <opencv2/core.hpp>
#include <vector>

#include "readback/window_finder.h"
#include "screen/screen_memory.h"

struct GridReading {
  MemoryImage memory{};
  // One per dot, by bit index: 1 where the dot was too close to call.
  std::vector<uint8_t> uncertain;
  int uncertain_count = 0;
  // The dot grid's outer corners (Quad order) in pixels of the picture read.
  Quad grid;
};

// Reads the 96 x 31 dots in the display window `window` of `gray` (CV_8U).
GridReading ReadDotGrid(const cv::Mat& gray, const Quad& window);
