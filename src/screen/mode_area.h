// SPDX-License-Identifier: GPL-3.0-or-later
// Where each drawing mode lets the user write (the frame in mode 1, the InputBlock in mode 2,
// the whole screen in mode 0, nothing in mode 4), which memory bit a dot stands for there,
// and which bits are the control characters' that editing never changes. Plain geometry of
// the screen, without the document; the document writes dots through these alone
// (WriteDot, document/writable_area.h).
#pragma once

#include <QRect>
#include <array>

#include "screen/screen_memory.h"
#include "settings/settings.h"

// Whether dot (X, Y) is one of the 32 x 25 frame's (X 65..96, Y 7..31).
constexpr bool InFrame(int X, int Y) { return X > 64 && X <= kDotsX && Y > 6 && Y <= kDotsY; }

// The memory bit that dot (X, Y) stands for while editing in `mode`: a frame dot in mode 1
// stands for the InputBlock bit behind it, every other dot for its own bit.
constexpr int EditBit(DrawingMode mode, int X, int Y) {
  return mode == kFrameMode && InFrame(X, Y) ? FrameBit(X, Y) : DotBit(X, Y);
}

// The first bit of the control characters (bytes 180, 181 and, with three, 182).
constexpr int kFirstCtrlBit = kCtrlByte * 8;
// Whether `bit` belongs to a control character, with or without the third.
constexpr bool ControlBit(int bit, bool third_ctrl_char) {
  return bit >= kFirstCtrlBit && bit < CtrlBitsEnd(third_ctrl_char);
}

// Whether dot (X, Y) lies in the writable area of `mode`.
bool DotWritableInMode(DrawingMode mode, int X, int Y);
// DotWritableInMode for every dot of the screen, by its bit index DotBit(X, Y).
const std::array<bool, kDotsX * kDotsY>& WritableDots(DrawingMode mode);
// The smallest rectangle of dots (1-based) that holds the writable area of `mode`; empty
// in mode 4.
QRect WritableBounds(DrawingMode mode);
