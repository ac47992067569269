// SPDX-License-Identifier: GPL-3.0-or-later
// The stages around the dithering on pictures built in code: the unsharp mask, averaging in
// linear light, and thin lines kept when a picture is shrunk.
#include "picture/picture_filters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "picture/import_settings.h"
#include "picture/picture_reduction.h"

namespace {

GrayPicture Reduce(const QImage& image, const ImportSettings& s) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  PictureReducer reducer(PlanReduction(argb.width(), argb.height(), s, kFreeMode));
  for (int y = 0; y < argb.height(); ++y) {
    reducer.AddRow(y, reinterpret_cast<const QRgb*>(argb.constScanLine(y)));
  }
  return reducer.Finish();
}

ImportSettings Scaled(double percent, bool linear = false, bool keep_lines = false) {
  ImportSettings s;
  s.fit = FitMode::kScale;
  s.scale_percent = percent;
  s.linear = linear;
  s.keep_lines = keep_lines;
  return s;
}

TEST(Sharpen, RaisesEdgesAndLeavesFlatAndWhiteAlone) {
  // A 12 x 1 step from 100 to 200 between cells 5 and 6, and a white run on the right.
  std::vector<float> step(12, 100.0f);
  for (int x = 6; x < 12; ++x) step[static_cast<size_t>(x)] = 200.0f;
  step[11] = 255.0f;
  std::vector<float> flat(12, 140.0f);
  for (const float v : Sharpened(flat, 12, 1, 200)) EXPECT_NEAR(v, 140.0f, 1e-3f);
  EXPECT_EQ(Sharpened(step, 12, 1, 0), step);
  const std::vector<float> once = Sharpened(step, 12, 1, 100);
  const std::vector<float> twice = Sharpened(step, 12, 1, 200);
  EXPECT_LT(once[5], 100.0f);  // the dark side of the edge darker
  EXPECT_GT(once[6], 200.0f);  // the light side lighter
  EXPECT_LT(twice[5], once[5]);
  EXPECT_EQ(once[11], 255.0f);          // white stays white
  EXPECT_NEAR(once[0], 100.0f, 1e-3f);  // far from the edge nothing changes
  for (const float v : Sharpened(step, 12, 1, 200)) {
    EXPECT_GE(v, 0.0f);
    EXPECT_LE(v, 255.0f);
  }
}

TEST(LinearLight, CurveAndReduction) {
  EXPECT_FLOAT_EQ(LinearFromSrgb(0), 0);
  EXPECT_FLOAT_EQ(LinearFromSrgb(255), 255);
  EXPECT_NEAR(LinearFromSrgb(127.5f), 54.6f, 0.1f);  // 21.4 % of white's light
  EXPECT_NEAR(SrgbFromLinear(LinearFromSrgb(77.0f)), 77.0f, 0.01f);
  // A black and white checkerboard shrunk to one cell: half the light, which is the sRGB
  // level 187.5 (0.5 ^ (1 / 2.4) · 1.055 - 0.055), not the plain average 127.5.
  QImage board(4, 4, QImage::Format_RGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : 0);
  }
  EXPECT_FLOAT_EQ(Reduce(board, Scaled(25)).level[0], 127.5f);
  EXPECT_NEAR(Reduce(board, Scaled(25, true)).level[0], 187.5f, 0.2f);
  EXPECT_NEAR(Reduce(board, Scaled(25, true)).own[0], 187.5f, 0.2f);
}

TEST(KeepLines, ThinLinesShrunkTenTimesStayDark) {
  // 100 x 60 white with a 1-pixel line across (row 34) and one down (column 57), a block
  // of flat gray and a half-black half-white block on the left, and a black block at the
  // bottom right whose left edge clips one column of cell (7, 5) as a line would; shrunk to
  // 10 x 6.
  QImage picture(100, 60, QImage::Format_RGB32);
  picture.fill(qRgb(255, 255, 255));
  for (int x = 0; x < 100; ++x) picture.setPixel(x, 34, 0);
  for (int y = 0; y < 60; ++y) picture.setPixel(57, y, 0);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 20; ++x) picture.setPixel(x, y, qRgb(140, 140, 140));
    for (int x = 20; x < 30; ++x) picture.setPixel(x, y, x < 25 ? 0 : qRgb(255, 255, 255));
  }
  for (int y = 50; y < 60; ++y) {
    for (int x = 79; x < 100; ++x) picture.setPixel(x, y, 0);
  }
  const GrayPicture plain = Reduce(picture, Scaled(10));
  const GrayPicture kept = Reduce(picture, Scaled(10, false, true));
  const GrayPicture kept_linear = Reduce(picture, Scaled(10, true, true));
  const auto at = [](const GrayPicture& p, int x, int y) {
    return p.level[static_cast<size_t>(y * p.width + x)];
  };
  struct Cell {
    int x, y;
    bool line;
  };
  const Cell cells[] = {{3, 3, true},  {8, 3, true},  {5, 0, true},  {5, 5, true}, {4, 1, false},
                        {8, 4, false}, {0, 0, false}, {2, 1, false}, {7, 5, false}};
  for (const Cell& c : cells) {
    SCOPED_TRACE("cell " + std::to_string(c.x) + "," + std::to_string(c.y));
    if (c.line) {
      EXPECT_GT(at(plain, c.x, c.y), 200.0f);  // the plain average hides the line
      EXPECT_LT(at(kept, c.x, c.y), 20.0f);
      EXPECT_LT(at(kept_linear, c.x, c.y), 20.0f);
    } else {
      // White, flat, or the edge of a dark area.
      EXPECT_FLOAT_EQ(at(kept, c.x, c.y), at(plain, c.x, c.y));
      EXPECT_FLOAT_EQ(at(kept_linear, c.x, c.y), at(Reduce(picture, Scaled(10, true)), c.x, c.y));
    }
  }
  // The lines' crossing, too.
  EXPECT_LT(at(kept, 5, 3), 20.0f);
}

}  // namespace
