// SPDX-License-Identifier: GPL-3.0-or-later
// Error diffusion in linear light in the block modes, judged on what the calculator shows:
// an empty byte shows the fill character's dots.
#include "files/shown_diffusion.h"

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "document/writable_area.h"
#include "files/gray_cells.h"
#include "files/picture_placement.h"
#include "files/typeable_dither.h"
#include "picture/import_settings.h"
#include "settings/settings.h"

namespace {

GrayPicture Picture(int w, int h, const std::function<float(int, int)>& level) {
  return test_pictures::GrayCells(w, h, level);
}

// The share of the dots that the calculator shows dark (the fill character in every empty
// byte) over the bytes the picture placed on dot (X, Y) covers within the cells `cells`.
double ShownDarkness(const GrayPicture& p, const ImportSettings& s, const Settings& settings,
                     DrawingMode mode, int X, int Y, const QRect& cells) {
  const MemoryImage before{};
  const DotMask dots = DotsForPlacement(p, s, before, settings, mode, X, Y);
  const MemoryImage after = MemoryWithDots(before, settings, mode, dots, X, Y);
  const TypeableLayout layout(before, settings, mode, p.width, p.height, X, Y);
  int dark = 0, covered = 0;
  for (const ReachedByte& byte : layout.Bytes()) {
    bool inside = true;
    for (const int c : byte.cell) {
      if (c >= 0) inside = inside && cells.contains(c % p.width, c / p.width);
    }
    if (!inside) continue;
    const uint8_t value = after[static_cast<size_t>(byte.byte)];
    const uint8_t shown = value ? value : settings.FillChar;
    dark += static_cast<int>(std::bitset<8>(shown & byte.covered).count());
    covered += static_cast<int>(std::bitset<8>(byte.covered).count());
  }
  return covered ? static_cast<double>(dark) / covered : 0;
}

TEST(DiffuseAsShown, FlatGraysShowTheirDarknessInLinearLight) {
  // sRGB level 240 is 87.1 % of white's light, 220 is 71.6 %: 12.9 % and 28.4 % dark. Level
  // 250 (4.4 % dark) and white are lighter than any byte can show with a fill of dots: each
  // byte then shows one dot, 12.5 %. Plain Floyd-Steinberg loses about 2 % at the edges of
  // pictures this small, hence the margin.
  const auto flat = [](float level) { return [level](int, int) { return level; }; };
  const auto white_left = [](int x, int) { return x < 16 ? 255.0f : 240.0f; };
  const auto white_top = [](int, int y) { return y < 12 ? 255.0f : 240.0f; };
  struct Case {
    std::string name;
    DrawingMode mode;
    std::function<float(int, int)> level;
    uint8_t fill;
    DitherMethod method;
    bool serpentine;
    QRect cells;  // where the darkness is measured
    double darkness;
  };
  const QRect all(0, 0, 96, 31);
  const Case cases[] = {
      {"240, fill of two dots", kFrameMode, flat(240), 48, DitherMethod::kFloydSteinberg, false,
       all, 0.129},
      {"220, fill of two dots", kFrameMode, flat(220), 48, DitherMethod::kFloydSteinberg, false,
       all, 0.284},
      {"240, fill of eight dots", kFrameMode, flat(240), 0xFF, DitherMethod::kFloydSteinberg, false,
       all, 0.129},
      {"250, fill of two dots", kFrameMode, flat(250), 48, DitherMethod::kFloydSteinberg, false,
       all, 0.125},
      {"240, Atkinson", kFrameMode, flat(240), 48, DitherMethod::kAtkinson, false, all, 0.129},
      {"240, Stucki", kFrameMode, flat(240), 48, DitherMethod::kStucki, false, all, 0.129},
      {"240, single loop", kSingleLoopMode, flat(240), 48, DitherMethod::kFloydSteinberg, false,
       all, 0.129},
      {"220, single loop, serpentine", kSingleLoopMode, flat(220), 48,
       DitherMethod::kFloydSteinberg, true, all, 0.284},
      // White bytes show one dot each, and the gray beside or below keeps its tone.
      {"white left: white half", kFrameMode, white_left, 48, DitherMethod::kFloydSteinberg, false,
       QRect(0, 0, 16, 25), 0.125},
      {"white left: gray half", kFrameMode, white_left, 48, DitherMethod::kFloydSteinberg, false,
       QRect(16, 0, 16, 25), 0.129},
      {"white top: gray below", kFrameMode, white_top, 48, DitherMethod::kFloydSteinberg, false,
       QRect(0, 12, 32, 13), 0.129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.FillChar = c.fill;
    const QRect area = WritableBounds(c.mode);
    const GrayPicture p = Picture(area.width(), area.height(), c.level);
    ImportSettings s;
    s.dither = c.method;
    s.linear = true;
    s.serpentine = c.serpentine;
    EXPECT_NEAR(ShownDarkness(p, s, settings, c.mode, area.left(), area.top(), c.cells), c.darkness,
                0.02);
  }
}

// The values of the whole bytes the dots of `p` placed on dot (X, Y) in the frame reach in
// picture rows `first` to `last`.
std::vector<uint8_t> FrameBytes(const GrayPicture& p, int X, int Y, int first, int last) {
  Settings settings;
  ImportSettings s;
  s.dither = DitherMethod::kFloydSteinberg;
  s.linear = true;
  const MemoryImage before{};
  const DotMask dots = DotsForPlacement(p, s, before, settings, kFrameMode, X, Y);
  const MemoryImage after = MemoryWithDots(before, settings, kFrameMode, dots, X, Y);
  const TypeableLayout layout(before, settings, kFrameMode, p.width, p.height, X, Y);
  std::vector<uint8_t> out;
  for (const ReachedByte& byte : layout.Bytes()) {
    const int row = byte.cell[0] / p.width;
    if (byte.covered == 0xFF && row >= first && row <= last) {
      out.push_back(after[static_cast<size_t>(byte.byte)]);
    }
  }
  return out;
}

TEST(DiffuseAsShown, TheDotOfALightByteGoesWhereItIsWanted) {
  // Fill of two dots: every byte lighter than one dot shows one dot of its own, one the
  // calculator can type (of the one-dot codes, 1, 2, 4, 8 and 64 have keys).
  const QRect area = WritableBounds(kFrameMode);
  // A lighter gray in column 1 of each byte, white elsewhere: the top row's bytes put their
  // dot there (the row below takes the error of a dot moved off the last cell).
  const GrayPicture column =
      Picture(32, 2, [](int x, int) { return x % 8 == 1 ? 250.0f : 255.0f; });
  EXPECT_EQ(FrameBytes(column, area.left(), area.top() + 1, 0, 0), std::vector<uint8_t>(4, 0x40));
  // In column 3 the dot would be 16, which has no key: it goes to a typeable column.
  const GrayPicture untypeable =
      Picture(32, 2, [](int x, int) { return x % 8 == 3 ? 250.0f : 255.0f; });
  for (const uint8_t value : FrameBytes(untypeable, area.left(), area.top() + 1, 0, 0)) {
    EXPECT_TRUE(value == 1 || value == 2 || value == 4 || value == 8 || value == 64) << int{value};
  }
  // Plain white over the frame: each byte shows one typeable dot, and the bytes spread their
  // dots over at least four of those five columns rather than lining them up in one.
  const GrayPicture white = Picture(area.width(), area.height(), [](int, int) { return 255.0f; });
  uint8_t columns = 0;
  for (const uint8_t value : FrameBytes(white, area.left(), area.top(), 0, area.height() - 1)) {
    EXPECT_TRUE(value == 1 || value == 2 || value == 4 || value == 8 || value == 64) << int{value};
    columns = static_cast<uint8_t>(columns | value);
  }
  EXPECT_GE(std::bitset<8>(columns).count(), 4u);
  // Transparent cells are not the picture's: a picture of black made transparent leaves
  // every byte empty.
  GrayPicture clear = white;
  clear.alpha.assign(clear.level.size(), 0.0f);  // laid over white, the level stays 255
  clear.own.assign(clear.level.size(), 0.0f);
  const std::vector<uint8_t> bytes =
      FrameBytes(clear, area.left(), area.top(), 0, area.height() - 1);
  EXPECT_TRUE(!bytes.empty() &&
              std::all_of(bytes.begin(), bytes.end(), [](uint8_t v) { return v == 0; }));
}

}  // namespace
