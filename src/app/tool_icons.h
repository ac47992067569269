// SPDX-License-Identifier: GPL-3.0-or-later
// The tool bar's icons, drawn as dot pictures in the canvas's colours.
#pragma once

#include <QIcon>
#include <QString>

// The icon named `name` ("pen", "line", "rectangle", "filled_rectangle", "ellipse",
// "filled_ellipse", "fill", "select", "mirror_vertical", "mirror_horizontal", "invert");
// an empty icon for any other name.
QIcon ToolIcon(const QString& name);
