// SPDX-License-Identifier: GPL-3.0-or-later
// What each mode button enables, one table for the model's tests and the window's: the
// buttons in an order that reaches every mode from another.
#pragma once

struct ModeControls {
  int button;  // Option1 (0 to 3)
  int mode;    // the mode it selects
  bool check2, preview, generate, import, timer;
};

inline constexpr ModeControls kModeControls[] = {
    {2, 0, false, false, false, true, false}, {1, 2, true, true, true, true, false},
    {3, 4, false, false, true, false, true},  {0, 1, true, true, true, true, false},
    {3, 4, false, false, true, false, true},  {2, 0, false, false, false, true, false},
};
