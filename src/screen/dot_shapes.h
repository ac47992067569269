// SPDX-License-Identifier: GPL-3.0-or-later
// The dots of the shapes the tools draw, as lists of dot positions. Pure functions of their
// corners; the tools decide which of the dots are written.
#pragma once

#include <QPoint>
#include <vector>

using DotList = std::vector<QPoint>;

// The straight dot line from `a` to `b`, both included, one dot per step along the longer
// axis (Bresenham). A single dot when a == b.
DotList LineDots(QPoint a, QPoint b);

// `b` moved so that the line from `a` runs at 0, 45 or 90 degrees, whichever is nearest.
QPoint ConstrainLine(QPoint a, QPoint b);
// `b` moved so that `a` and `b` span a square (the shorter side grows to the longer one).
QPoint ConstrainSquare(QPoint a, QPoint b);

// The rectangle with corners `a` and `b` (any order): its outline, or every dot when filled.
DotList RectangleDots(QPoint a, QPoint b, bool filled);

// The ellipse inscribed in the rectangle with corners `a` and `b`: its outline (each dot
// 8-connected to the next, no gaps), or every dot inside when filled.
DotList EllipseDots(QPoint a, QPoint b, bool filled);
