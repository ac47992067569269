// SPDX-License-Identifier: GPL-3.0-or-later
// Draws an entry's keys as key caps with QPainter, for the guide window and the printed
// checklist alike, in whatever font the caller gives.
#pragma once

#include <QFont>
#include <QPainter>
#include <QPointF>

#include "guide/key_caps.h"

// Width the keying takes when drawn with caps `height` high.
double KeyingWidth(const EntryKeying& keying, const QFont& font, double height);

// Draws the caps left to right from `top_left`, caps `height` high; an offset or repeat
// keying in brackets followed by its `after` text. Returns the width used.
double PaintKeying(QPainter& painter, QPointF top_left, const EntryKeying& keying,
                   const QFont& font, double height);
