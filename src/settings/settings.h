// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide settings record: every field starts from its default at each run.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

// A colour as red + 256 * green + 65536 * blue.
using RgbColor = uint32_t;

constexpr RgbColor Rgb(int r, int g, int b) {
  return static_cast<RgbColor>(r) | (static_cast<RgbColor>(g) << 8) |
         (static_cast<RgbColor>(b) << 16);
}
constexpr int GetRed(RgbColor c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGreen(RgbColor c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBlue(RgbColor c) { return static_cast<int>((c >> 16) & 0xFF); }

// The two colour schemes of the settings dialog, and the fixed colours of the canvas.
constexpr RgbColor kEsBackColor = Rgb(180, 205, 163);
constexpr RgbColor kEsDotColor = Rgb(75, 50, 92);
constexpr RgbColor kEsPlusBackColor = Rgb(214, 227, 214);
constexpr RgbColor kEsPlusDotColor = Rgb(41, 28, 41);
constexpr RgbColor kMarkSetColor = Rgb(120, 16, 16);
constexpr RgbColor kMarkClearColor = Rgb(255, 192, 192);
constexpr RgbColor kBlockOutlineColor = Rgb(128, 128, 128);
constexpr RgbColor kFrameOutlineColor = Rgb(0, 160, 0);
constexpr RgbColor kGridColor = Rgb(255, 255, 255);
constexpr RgbColor kCursorColor = Rgb(0, 0, 0);

// Settings.Mode: which part of the screen the user edits. The values are the stored numbers
// 0, 1, 2 and 4, so a mode compares with them as before.
enum DrawingMode : uint8_t {
  kFreeMode = 0,        // "无限模式": the whole screen, no key output
  kFrameMode = 1,       // "图框模式": the InputBlock through the 32 x 25 frame (the start mode)
  kSingleLoopMode = 2,  // "单循环模式": the InputBlock at its own place
  kLetteringMode = 4,   // "拼字助手": the text page
};

// The mode buttons Option1 (0) to (3) and the mode each selects.
constexpr DrawingMode kModeOfButton[4] = {kFrameMode, kSingleLoopMode, kFreeMode, kLetteringMode};
// The button of `mode`; 0 for a value that is no mode.
constexpr int ButtonOfMode(int mode) {
  for (int i = 0; i < 4; ++i) {
    if (kModeOfButton[i] == mode) return i;
  }
  return 0;
}
// Whether `value` is one of the four modes' stored numbers.
constexpr bool IsDrawingMode(int value) {
  return value == kFreeMode || value == kFrameMode || value == kSingleLoopMode ||
         value == kLetteringMode;
}

// The picture modes, in which the mouse draws.
constexpr bool IsPictureMode(DrawingMode m) { return m != kLetteringMode; }
// The modes that hold the InputBlock with its control characters.
constexpr bool IsBlockMode(DrawingMode m) { return m == kFrameMode || m == kSingleLoopMode; }

struct Settings {
  DrawingMode Mode = kFrameMode;
  uint8_t FillChar = 48;
  std::array<uint8_t, 3> CtrlChars{104, 152, 104};
  bool UseThirdCtrlChar = true;
  QString KeySeparator = QStringLiteral("\r\n");
  RgbColor BackColor = kEsBackColor;
  RgbColor DotColor = kEsDotColor;
  bool ShortConstConv = false;
  bool UseKeyFont = false;
};
