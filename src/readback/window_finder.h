// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the calculator's display window in a gray photo: the bright quadrilateral inside
// the dark bezel, found at a small size and its edges then fitted at full size.
#pragma once

#include <array>
#include <opencv2/core.hpp>
#include <optional>

// Corners top-left, top-right, bottom-right, bottom-left, in pixels of the picture.
using Quad = std::array<cv::Point2d, 4>;

// The display window in `gray` (CV_8U), or nothing when no part of the picture looks like
// one.
std::optional<Quad> FindDisplayWindow(const cv::Mat& gray);

// The four corners of any quadrilateral in the order of Quad, for a picture taken the right
// way up (turned by less than 45 degrees).
Quad OrderCorners(const std::array<cv::Point2d, 4>& points);

// Whether the corners turn clockwise on the screen (y pointing down) at every corner.
bool ClockwiseConvex(const Quad& quad);

// Moves each side of `rough` onto the window's edge nearby: the step from the dark bezel to
// the bright window, fitted along the side. Sides whose edge is not found stay.
Quad RefineWindowEdges(const cv::Mat& gray, const Quad& rough, double search);
