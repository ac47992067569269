// SPDX-License-Identifier: GPL-3.0-or-later
// The import pipeline's stages on tiny pictures built in code: fit arithmetic, area
// averaging, tone, threshold, dithering, rotation and flips, placement and the typeability
// search.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

#include "files/picture_import.h"
#include "files/picture_placement.h"
#include "lettering/char_table.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"
#include "settings/settings.h"

namespace {

ImportSettings Fit(FitMode fit, double scale = 100, int rotate = 0) {
  ImportSettings s;
  s.fit = fit;
  s.scale_percent = scale;
  s.rotate = rotate;
  return s;
}

ImportSettings Linear(ImportSettings s) {
  s.linear = true;
  return s;
}

// A gray picture of one flat level.
GrayPicture Flat(int w, int h, float level) {
  GrayPicture p;
  p.width = p.result_width = w;
  p.height = p.result_height = h;
  p.level.assign(static_cast<size_t>(w * h), level);
  p.own = p.level;
  p.alpha.assign(static_cast<size_t>(w * h), 1.0f);
  return p;
}

double DotFraction(const DotMask& m) {
  return static_cast<double>(std::count(m.dots.begin(), m.dots.end(), 1)) /
         static_cast<double>(m.dots.size());
}

QImage Gray(int w, int h, int (*level)(int x, int y)) {
  QImage image(w, h, QImage::Format_ARGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int g = level(x, y);
      image.setPixel(x, y, qRgb(g, g, g));
    }
  }
  return image;
}

// The gray picture of `image` as the decoders would give it for `settings`.
GrayPicture Reduce(const QImage& image, const ImportSettings& settings,
                   DrawingMode mode = kFreeMode) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  PictureReducer reducer(PlanReduction(argb.width(), argb.height(), settings, mode));
  for (int y = 0; y < argb.height(); ++y) {
    reducer.AddRow(y, reinterpret_cast<const QRgb*>(argb.constScanLine(y)));
  }
  return reducer.Finish();
}

TEST(FitArithmetic, SizesRoundingAndAspectPerMode) {
  struct Case {
    const char* what;
    int w, h;
    ImportSettings settings;
    DrawingMode mode;
    int result_w, result_h;
    QRect kept;
  };
  const Case cases[] = {
      {"one to one keeps the corner", 200, 100, Fit(FitMode::kNone), kFreeMode, 200, 100,
       QRect(0, 0, 96, 31)},
      {"screen, wide", 200, 100, Fit(FitMode::kScreen), kFrameMode, 62, 31, QRect(0, 0, 62, 31)},
      {"screen, tall: 100 * 31 / 300 = 10.33", 100, 300, Fit(FitMode::kScreen), kFreeMode, 10, 31,
       QRect(0, 0, 10, 31)},
      {"screen enlarges a small picture", 2, 1, Fit(FitMode::kScreen), kFreeMode, 62, 31,
       QRect(0, 0, 62, 31)},
      {"area of the frame mode, 32 x 25", 200, 100, Fit(FitMode::kArea), kFrameMode, 32, 16,
       QRect(0, 0, 32, 16)},
      {"area of the single-loop mode, 96 x 9", 200, 100, Fit(FitMode::kArea), kSingleLoopMode, 18,
       9, QRect(0, 0, 18, 9)},
      {"area of free drawing is the screen", 200, 100, Fit(FitMode::kArea), kFreeMode, 62, 31,
       QRect(0, 0, 62, 31)},
      {"fill covers the frame and crops the middle", 200, 100, Fit(FitMode::kFill), kFrameMode, 50,
       25, QRect(9, 0, 32, 25)},
      {"fill, tall", 100, 300, Fit(FitMode::kFill), kFrameMode, 32, 96, QRect(0, 35, 32, 25)},
      {"stretch ignores the aspect", 200, 100, Fit(FitMode::kStretch), kSingleLoopMode, 96, 9,
       QRect(0, 0, 96, 9)},
      {"scale 50 %, halves round away from zero", 201, 99, Fit(FitMode::kScale, 50), kFreeMode, 101,
       50, QRect(0, 0, 96, 31)},
      {"scale never below one dot", 3, 3, Fit(FitMode::kScale, 1), kFreeMode, 1, 1,
       QRect(0, 0, 1, 1)},
      {"rotation swaps the sides before fitting", 100, 300, Fit(FitMode::kScreen, 100, 90),
       kFreeMode, 93, 31, QRect(0, 0, 93, 31)},
  };
  for (const Case& c : cases) {
    const ReduceGeometry g = PlanReduction(c.w, c.h, c.settings, c.mode);
    EXPECT_EQ(g.result_width, c.result_w) << c.what;
    EXPECT_EQ(g.result_height, c.result_h) << c.what;
    EXPECT_EQ(g.kept, c.kept) << c.what;
  }
}

TEST(FitArithmetic, OneToOneNeedsOnlyTheCornerOfAHugePicture) {
  const ReduceGeometry g = PlanReduction(65000, 65000, ImportSettings(), kFreeMode);
  EXPECT_EQ(g.source_needed, QRect(0, 0, 96, 31));
  // Turned clockwise, the top-left corner comes from the bottom-left one.
  const ReduceGeometry turned =
      PlanReduction(65000, 65000, Fit(FitMode::kNone, 100, 90), kFreeMode);
  EXPECT_EQ(turned.source_needed, QRect(0, 65000 - 96, 31, 96));
}

TEST(AreaAverage, ALineOneDotWideBecomesHalfGrayAtHalfSize) {
  // A black column and a black row, one pixel wide, in a white 4 x 4 picture.
  const QImage column = Gray(4, 4, [](int x, int) { return x == 0 ? 0 : 255; });
  const QImage row = Gray(4, 4, [](int, int y) { return y == 2 ? 0 : 255; });
  const GrayPicture c = Reduce(column, Fit(FitMode::kScale, 50));
  const GrayPicture r = Reduce(row, Fit(FitMode::kScale, 50));
  ASSERT_EQ(c.width, 2);
  ASSERT_EQ(c.height, 2);
  EXPECT_FLOAT_EQ(c.level[0], 127.5f);
  EXPECT_FLOAT_EQ(c.level[2], 127.5f);
  EXPECT_FLOAT_EQ(c.level[1], 255.0f);
  EXPECT_FLOAT_EQ(r.level[0], 255.0f);
  EXPECT_FLOAT_EQ(r.level[2], 127.5f);
  EXPECT_FLOAT_EQ(r.level[3], 127.5f);
}

TEST(AreaAverage, CellsCoverFractionsOfPixels) {
  // Three pixels into two cells: the first cell is pixel 0 and half of pixel 1.
  const QImage image = Gray(3, 1, [](int x, int) { return x == 0 ? 0 : 255; });
  const GrayPicture p = Reduce(image, Fit(FitMode::kScale, 200.0 / 3.0));
  ASSERT_EQ(p.width, 2);
  EXPECT_NEAR(p.level[0], 255.0 * 0.5 / 1.5, 1e-4);
  EXPECT_NEAR(p.level[1], 255.0, 1e-4);
}

TEST(AreaAverage, UsesTheGrayLevelsOfThePixelsOverWhite) {
  // Pure red is level 76, pure green 150; their average 113 is a dot, as both alone are not.
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgb(255, 0, 0));
  image.setPixel(1, 0, qRgb(0, 255, 0));
  const GrayPicture p = Reduce(image, Fit(FitMode::kScale, 50));
  ASSERT_EQ(p.width, 1);
  EXPECT_FLOAT_EQ(p.level[0], 113.0f);
  // A fully transparent pixel is white, whatever its colour.
  image.setPixel(1, 0, qRgba(0, 0, 0, 0));
  EXPECT_FLOAT_EQ(Reduce(image, Fit(FitMode::kScale, 50)).level[0], (76.0f + 255.0f) / 2);
}

TEST(AreaAverage, TheIntegerGrayIsTheRoundedGrayOfEveryColour) {
  // Every one of the 2^24 colours, against the floating-point formula rounded half to even:
  // one at a time, and 256 at a time as rows of red, green, blue bytes are converted.
  int wrong = 0;
  std::vector<uint8_t> rgb(3 * 256);
  std::vector<uint8_t> row_gray(256);
  for (int r = 0; r < 256; ++r) {
    for (int g = 0; g < 256; ++g) {
      for (int b = 0; b < 256; ++b) {
        rgb[3 * static_cast<size_t>(b)] = static_cast<uint8_t>(r);
        rgb[3 * static_cast<size_t>(b) + 1] = static_cast<uint8_t>(g);
        rgb[3 * static_cast<size_t>(b) + 2] = static_cast<uint8_t>(b);
      }
      RgbToGray(rgb.data(), row_gray.data(), 256);
      for (int b = 0; b < 256; ++b) {
        const uint32_t colour = static_cast<uint32_t>(r | g << 8 | b << 16);
        const int want = GetGray(colour, 0xFFFFFFFFu);
        if ((InlineGray(r, g, b) != want || row_gray[static_cast<size_t>(b)] != want) &&
            ++wrong <= 5) {
          ADD_FAILURE() << r << "," << g << "," << b;
        }
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

// Opaque rows take short ways (whole levels or palette indices, several cells summed side by
// side, alpha and own gray implied); a row with a translucent pixel takes the general way. Both
// must give the same sums to the last bit. The general rows here end in translucent white, which
// leaves the level as it is and changes the alpha and own gray of the cells that cover it only.
TEST(AreaAverage, OpaqueRowsSumToTheBitAsTranslucentRowsDo) {
  struct FitCase {
    const char* name;
    int width, height;
    ImportSettings settings;
  };
  const FitCase fits[] = {
      {"screen", 203, 37, Fit(FitMode::kScreen)},
      {"37 %", 203, 37, Fit(FitMode::kScale, 37)},
      {"310 %", 29, 9, Fit(FitMode::kScale, 310)},
      {"screen, linear light", 203, 37, Linear(Fit(FitMode::kScreen))},
      {"screen, cells 21 pixels wide", 2003, 37, Fit(FitMode::kScreen)},
  };
  // Palette indices for the gray levels: index 7 v + 3 (mod 256) holds level v.
  std::vector<uint8_t> gray_of(256);
  for (int v = 0; v < 256; ++v) gray_of[static_cast<size_t>((v * 7 + 3) % 256)] = uint8_t(v);
  // Each pixel of a row once: whole rows, two halves, and four parts as in an interlace.
  const std::vector<std::vector<std::pair<int, int>>> part_sets = {
      {{0, 1}}, {{0, 2}, {1, 2}}, {{0, 8}, {4, 8}, {2, 4}, {1, 2}}};
  constexpr int kTail = 8;  // translucent columns at the right of each general row
  auto level_at = [](int x, int y, int channel) {
    return static_cast<int>((x * 73u + y * 151u + channel * 89u + (x * y) % 7 * 31u) % 256u);
  };
  for (const FitCase& f : fits) {
    for (const bool gray : {false, true}) {
      QImage opaque(f.width, f.height, QImage::Format_ARGB32);
      for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
          const int r = level_at(x, y, 0);
          opaque.setPixel(x, y,
                          x >= f.width - kTail ? qRgb(255, 255, 255)
                          : gray               ? qRgb(r, r, r)
                                               : qRgb(r, level_at(x, y, 1), level_at(x, y, 2)));
        }
      }
      QImage translucent = opaque;
      for (int y = 0; y < f.height; ++y) {
        for (int x = f.width - kTail; x < f.width; ++x) {
          translucent.setPixel(x, y, qRgba(255, 255, 255, 200));
        }
      }
      const ReduceGeometry geometry = PlanReduction(f.width, f.height, f.settings, kFreeMode);
      for (const auto& parts : part_sets) {
        const std::string where = std::string(f.name) + (gray ? " gray" : " colour") + ", " +
                                  std::to_string(parts.size()) + " parts";
        auto feed = [&](int layout) {
          PictureReducer reducer(geometry);
          std::vector<uint8_t> bytes(3 * static_cast<size_t>(f.width));
          for (int y = 0; y < f.height; ++y) {
            const QImage& image = layout == 0 ? translucent : opaque;
            const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < f.width; ++x) {
              const QRgb p = row[x];
              if (layout == 3) {
                bytes[static_cast<size_t>(x)] = static_cast<uint8_t>(qRed(p));
              } else if (layout == 4) {
                bytes[static_cast<size_t>(x)] = static_cast<uint8_t>((qRed(p) * 7 + 3) % 256);
              } else {
                bytes[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(qRed(p));
                bytes[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(qGreen(p));
                bytes[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(qBlue(p));
              }
            }
            for (const auto& [x0, step] : parts) {
              if (layout <= 1) reducer.AddRow(y, row, 0, x0, step);
              if (layout == 2) reducer.AddRgbRow(y, bytes.data(), 0, x0, step);
              if (layout == 3) reducer.AddGrayRow(y, bytes.data(), 0, x0, step);
              if (layout == 4) reducer.AddIndexedRow(y, bytes.data(), gray_of.data(), 0, x0, step);
            }
          }
          return reducer.Finish();
        };
        const GrayPicture general = feed(0);
        ASSERT_FALSE(general.Empty()) << where;
        // The cells wholly left of the translucent columns.
        const int clear_cells = (f.width - kTail) * geometry.cells_x / f.width;
        for (int layout = 1; layout <= (gray ? 4 : 2); ++layout) {
          const GrayPicture got = feed(layout);
          ASSERT_EQ(got.width, general.width) << where;
          EXPECT_EQ(got.level, general.level) << where << ", layout " << layout;
          for (size_t i = 0; i < got.level.size(); ++i) {
            if (static_cast<int>(i) % got.width >= clear_cells) continue;
            ASSERT_EQ(got.alpha[i], general.alpha[i]) << where << ", layout " << layout;
            ASSERT_EQ(got.own[i], general.own[i]) << where << ", layout " << layout;
          }
        }
      }
    }
  }
}

TEST(Dithering, FlatGraysGiveTheirShareOfDots) {
  const DitherMethod methods[] = {DitherMethod::kFloydSteinberg, DitherMethod::kJarvis,
                                  DitherMethod::kStucki, DitherMethod::kSierra};
  for (const DitherMethod method : methods) {
    for (const int g : {64, 128, 191}) {
      for (const bool serpentine : {false, true}) {
        const GrayPicture p = Flat(96, 31, static_cast<float>(g));
        ImportSettings s;
        s.dither = method;
        s.serpentine = serpentine;
        EXPECT_NEAR(DotFraction(ComputeDots(p, s)), (255.0 - g) / 255.0, 1.0 / 64)
            << DitherName(method).toStdString() << " gray " << g;
      }
    }
  }
}

TEST(Dithering, BayerMatricesAndPatterns) {
  EXPECT_EQ(BayerMatrix(2), (std::vector<int>{0, 2, 3, 1}));
  EXPECT_EQ(BayerMatrix(4),
            (std::vector<int>{0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5}));
  const std::vector<int> m8 = BayerMatrix(8);
  EXPECT_EQ(std::vector<int>(m8.begin(), m8.begin() + 8),
            (std::vector<int>{0, 32, 8, 40, 2, 34, 10, 42}));
  // Gray 100 against the 2 x 2 thresholds 32, 160 / 224, 96: dots on the diagonal.
  ImportSettings s;
  s.dither = DitherMethod::kBayer2;
  const DotMask m = ComputeDots(Flat(4, 2, 100), s);
  EXPECT_EQ(m.dots, (std::vector<uint8_t>{0, 1, 0, 1, 1, 0, 1, 0}));
  // Gray g gives (side² · (255 - g) / 256) dots of each tile, rounded.
  s.dither = DitherMethod::kBayer8;
  EXPECT_DOUBLE_EQ(DotFraction(ComputeDots(Flat(16, 16, 64), s)), 48.0 / 64);
  s.dither = DitherMethod::kBayer4;
  EXPECT_DOUBLE_EQ(DotFraction(ComputeDots(Flat(8, 8, 128), s)), 8.0 / 16);
}

TEST(Dithering, BayerNeverDotsWhiteOrTransparentPixels) {
  // Columns: white, transparent, light gray 250. The gray makes the automatic threshold
  // high (251), as a raised threshold would be.
  QImage image(24, 8, QImage::Format_ARGB32);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 24; ++x) {
      image.setPixel(x, y,
                     x < 8    ? qRgb(255, 255, 255)
                     : x < 16 ? qRgba(0, 0, 0, 0)
                              : qRgb(250, 250, 250));
    }
  }
  const GrayPicture p = Reduce(image, ImportSettings());
  for (const DitherMethod method :
       {DitherMethod::kBayer2, DitherMethod::kBayer4, DitherMethod::kBayer8}) {
    for (const int threshold : {0, 200, 255, -1}) {
      ImportSettings s;
      s.dither = method;
      s.threshold = threshold < 0 ? 128 : threshold;
      s.auto_threshold = threshold < 0;
      for (const bool invert : {false, true}) {
        s.invert = invert;
        const DotMask m = ComputeDots(p, s);
        for (int y = 0; y < 8; ++y) {
          for (int x = invert ? 8 : 0; x < 16; ++x) {
            EXPECT_FALSE(m.At(x, y)) << DitherName(method).toStdString() << " threshold "
                                     << threshold << " at " << x << "," << y;
          }
        }
      }
    }
  }
  // Black is a dot at every threshold but 0.
  ImportSettings s;
  s.dither = DitherMethod::kBayer8;
  s.threshold = 200;
  EXPECT_DOUBLE_EQ(DotFraction(ComputeDots(Flat(8, 8, 0), s)), 1.0);
  // A raised threshold still spreads its dots over the grays: 200 marks more than 128.
  ImportSettings plain;
  plain.dither = DitherMethod::kBayer8;
  const double lower = DotFraction(ComputeDots(Flat(8, 8, 180), plain));
  const double raised = DotFraction(ComputeDots(Flat(8, 8, 180), s));
  EXPECT_GT(raised, lower);
  EXPECT_LT(raised, 1.0);
}

TEST(Dithering, AtkinsonKeepsSolidAreasSolid) {
  // A black block on white: no error to spread, the block stays exactly as it is.
  GrayPicture p = Flat(20, 10, 255);
  for (int y = 2; y < 8; ++y) {
    for (int x = 3; x < 15; ++x) p.level[static_cast<size_t>(y * 20 + x)] = 0;
  }
  ImportSettings s;
  s.dither = DitherMethod::kAtkinson;
  const DotMask m = ComputeDots(p, s);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 20; ++x) {
      EXPECT_EQ(m.At(x, y), x >= 3 && x < 15 && y >= 2 && y < 8) << x << "," << y;
    }
  }
  // Near-black stays all dots: three quarters of the error is spread at most.
  EXPECT_DOUBLE_EQ(DotFraction(ComputeDots(Flat(20, 10, 20), s)), 1.0);
}

TEST(Dithering, SerpentineRunsOddRowsBackwards) {
  // Row 0 white leaves no error; row 1 gray spreads only along itself, so the serpentine
  // row is the plain row mirrored.
  GrayPicture p = Flat(16, 2, 255);
  for (int x = 0; x < 16; ++x) p.level[static_cast<size_t>(16 + x)] = 150;
  for (const DitherMethod method : {DitherMethod::kFloydSteinberg, DitherMethod::kStucki}) {
    const DotMask plain = DitherLevels(p.level, 16, 2, 128, method, false);
    const DotMask serpentine = DitherLevels(p.level, 16, 2, 128, method, true);
    std::vector<uint8_t> plain_row(plain.dots.begin() + 16, plain.dots.end());
    std::vector<uint8_t> back(serpentine.dots.begin() + 16, serpentine.dots.end());
    std::reverse(back.begin(), back.end());
    EXPECT_EQ(back, plain_row);
    EXPECT_NE(serpentine.dots, plain.dots) << "the pattern is not symmetric";
  }
  // On a gradient both keep the share of dots.
  const QImage gradient = Gray(96, 31, [](int x, int) { return x * 255 / 95; });
  const GrayPicture g = Reduce(gradient, ImportSettings());
  ImportSettings s;
  s.dither = DitherMethod::kFloydSteinberg;
  const DotMask plain = ComputeDots(g, s);
  s.serpentine = true;
  const DotMask serpentine = ComputeDots(g, s);
  EXPECT_NE(plain.dots, serpentine.dots);
  EXPECT_NEAR(DotFraction(plain), DotFraction(serpentine), 1.0 / 64);
}

TEST(Tone, InvertIsTheExactComplementAndKeepsTransparencyEmpty) {
  QImage image(16, 16, QImage::Format_ARGB32);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) image.setPixel(x, y, qRgb(x * 16, y * 16, (x * y) % 256));
  }
  const GrayPicture p = Reduce(image, ImportSettings());
  ImportSettings inverted;
  inverted.invert = true;
  const DotMask a = ComputeDots(p, ImportSettings());
  const DotMask b = ComputeDots(p, inverted);
  for (size_t i = 0; i < a.dots.size(); ++i) EXPECT_NE(a.dots[i], b.dots[i]) << i;

  QImage clear(4, 1, QImage::Format_ARGB32);
  clear.fill(qRgba(255, 255, 255, 0));
  clear.setPixel(0, 0, qRgb(255, 255, 255));
  const DotMask c = ComputeDots(Reduce(clear, ImportSettings()), inverted);
  EXPECT_EQ(c.dots, (std::vector<uint8_t>{1, 0, 0, 0}));
}

TEST(Tone, InvertOfAnAveragedHalfGrayIsTheComplement) {
  // A black and a white pixel averaged into one cell: gray 127.5, on one side of the
  // threshold plain and on the other inverted.
  QImage image(2, 1, QImage::Format_ARGB32);
  image.setPixel(0, 0, qRgb(0, 0, 0));
  image.setPixel(1, 0, qRgb(255, 255, 255));
  const GrayPicture p = Reduce(image, Fit(FitMode::kScale, 50));
  ASSERT_FLOAT_EQ(p.level[0], 127.5f);
  ImportSettings inverted = Fit(FitMode::kScale, 50);
  inverted.invert = true;
  const DotMask plain = ComputeDots(p, Fit(FitMode::kScale, 50));
  const DotMask inverse = ComputeDots(p, inverted);
  EXPECT_NE(plain.dots[0], inverse.dots[0]);
  // A disc's anti-aliased edge: every cell on exactly one side.
  QImage disc(64, 64, QImage::Format_ARGB32);
  disc.fill(Qt::white);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      if ((x - 31.5) * (x - 31.5) + (y - 31.5) * (y - 31.5) < 24 * 24)
        disc.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  ImportSettings fitted = Fit(FitMode::kArea);
  const GrayPicture d = Reduce(disc, fitted, kFrameMode);
  ImportSettings fitted_inverted = fitted;
  fitted_inverted.invert = true;
  const DotMask a = ComputeDots(d, fitted);
  const DotMask b = ComputeDots(d, fitted_inverted);
  for (size_t i = 0; i < a.dots.size(); ++i) EXPECT_NE(a.dots[i], b.dots[i]) << i;
}

TEST(Tone, BrightnessContrastGammaAndThreshold) {
  struct Case {
    const char* what;
    ImportSettings settings;
    float level;  // of a flat gray 100
  };
  ImportSettings bright;
  bright.brightness = 20;  // +51
  ImportSettings contrast;
  contrast.contrast = 50;  // twice as far from the middle
  ImportSettings gamma;
  gamma.gamma = 2;
  const Case cases[] = {
      {"brightness", bright, 151.0f},
      {"contrast", contrast, 72.5f},
      {"gamma", gamma, static_cast<float>(255.0 * std::sqrt(100.0 / 255.0))},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ToneLevels(Flat(1, 1, 100), c.settings)[0], c.level, 1e-3) << c.what;
  }
  ImportSettings low;
  low.threshold = 100;
  EXPECT_EQ(ComputeDots(Flat(1, 1, 100), low).dots[0], 0) << "below the threshold only";
  low.threshold = 101;
  EXPECT_EQ(ComputeDots(Flat(1, 1, 100), low).dots[0], 1);
}

TEST(Tone, AutomaticThresholdSplitsWhereTheClassesDifferMost) {
  // Worked by hand: the split with the largest w0 * w1 * (m0 - m1)^2, its lowest level when
  // several tie; the threshold is one above the last level of the dark class.
  const struct {
    const char* name;
    std::vector<std::pair<float, int>> levels;  // level, how many cells
    int threshold;
  } rows[] = {
      // 40 | 200 is the only split.
      {"two levels", {{40, 30}, {200, 70}}, 41},
      // 20 | 60, 220: 40 * 60 * 93.3^2 = 20.9e6; 20, 60 | 220: 80 * 20 * 180^2 = 51.8e6.
      {"three levels", {{20, 40}, {60, 40}, {220, 20}}, 61},
      // 0 | rest and 0, 85, 170 | 255 give 54.2e6; 0, 85 | 170, 255 gives 72.3e6.
      {"four even levels", {{0, 25}, {85, 25}, {170, 25}, {255, 25}}, 86},
      {"one level: nothing to split, the plain threshold", {{77, 10}}, 128},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<float> levels;
    for (const auto& [level, count] : row.levels) levels.insert(levels.end(), count, level);
    EXPECT_EQ(AutoThreshold(levels), row.threshold);
  }
}

TEST(Orientation, RotationsAndFlipsArePermutations) {
  // A 5 x 3 picture whose every pixel differs.
  QImage image(5, 3, QImage::Format_ARGB32);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) image.setPixel(x, y, qRgb(10 * (y * 5 + x), 0, 0));
  }
  const GrayPicture source = Reduce(image, ImportSettings());
  auto at = [&](int x, int y) { return source.level[static_cast<size_t>(y * 5 + x)]; };
  struct Case {
    int rotate;
    FlipMode flip;
    int w, h;
    // The source pixel at result (x, y).
    QPoint (*from)(int x, int y);
  };
  const Case cases[] = {
      {90, FlipMode::kNone, 3, 5, [](int x, int y) { return QPoint(y, 2 - x); }},
      {180, FlipMode::kNone, 5, 3, [](int x, int y) { return QPoint(4 - x, 2 - y); }},
      {270, FlipMode::kNone, 3, 5, [](int x, int y) { return QPoint(4 - y, x); }},
      {0, FlipMode::kHorizontal, 5, 3, [](int x, int y) { return QPoint(4 - x, y); }},
      {0, FlipMode::kVertical, 5, 3, [](int x, int y) { return QPoint(x, 2 - y); }},
      {90, FlipMode::kHorizontal, 3, 5, [](int x, int y) { return QPoint(y, x); }},
  };
  for (const Case& c : cases) {
    ImportSettings s;
    s.rotate = c.rotate;
    s.flip = c.flip;
    const GrayPicture r = Reduce(image, s);
    ASSERT_EQ(r.width, c.w);
    ASSERT_EQ(r.height, c.h);
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const QPoint f = c.from(x, y);
        EXPECT_EQ(r.level[static_cast<size_t>(y * c.w + x)], at(f.x(), f.y()))
            << c.rotate << " " << FlipName(c.flip).toStdString() << " at " << x << "," << y;
      }
    }
  }
}

TEST(Placement, ModesLimitWhereThePictureDraws) {
  DotMask all;
  all.width = kDotsX;
  all.height = kDotsY;
  all.dots.assign(static_cast<size_t>(kDotsX * kDotsY), 1);
  Settings settings;
  const MemoryImage empty{};
  // Free drawing: every dot.
  const MemoryImage free = MemoryWithDots(empty, settings, kFreeMode, all, 1, 1);
  EXPECT_TRUE(std::all_of(free.begin(), free.end(), [](uint8_t b) { return b == 0xFF; }));
  // Single loop: bytes 128 on, up to row 19, without the control bytes.
  const MemoryImage single = MemoryWithDots(empty, settings, kSingleLoopMode, all, 1, 1);
  for (int i = 0; i < kMemorySize; ++i) {
    const bool typed = i >= 128 && i < 228 && (i < 180 || i > 182);
    EXPECT_EQ(single[static_cast<size_t>(i)], typed ? 0xFF : 0) << i;
  }
  // Frame: the typed bytes through the frame, nothing else.
  const MemoryImage frame = MemoryWithDots(empty, settings, kFrameMode, all, 1, 1);
  EXPECT_EQ(frame, single);
}

TEST(TypeabilityCount, CountsTheUntypeableBytesOfTheBlockWithItsControlCharacters) {
  Settings settings;  // control characters 104, 152, 104: all typeable
  MemoryImage memory{};
  memory[130] = 0xFF;  // untypeable
  memory[140] = 0x55;  // untypeable
  memory[227] = 0x80;  // untypeable, the block's last byte
  memory[150] = 0x35;  // typeable
  memory[10] = 0xFF;   // outside the block
  memory[228] = 0xFF;  // outside the block
  memory[181] = 0xFF;  // a control character's place: the character is counted instead
  EXPECT_EQ(CountTypeability(memory, settings).untypeable, 3);
  EXPECT_EQ(CountTypeability(memory, settings).entries, 100);
  settings.CtrlChars = {255, 152, 104};  // 255 has no keys
  EXPECT_EQ(CountTypeability(memory, settings).untypeable, 4);
  // With two control characters byte 182 is the picture's.
  settings.CtrlChars = {104, 152, 104};
  settings.UseThirdCtrlChar = false;
  memory[182] = 0xFF;
  EXPECT_EQ(CountTypeability(memory, settings).untypeable, 4);
}

TEST(TypeabilitySearch, NeverWorseThanTheChosenSetting) {
  Settings settings;
  // Pictures whose bytes fall on and off the typeable codes, at several places.
  for (const int seed : {1, 7, 13}) {
    QImage image(40, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 40; ++x) {
        const int g = ((x * 37 + y * 91 + seed * 53) * 29) % 256;
        image.setPixel(x, y, qRgb(g, g, g));
      }
    }
    const GrayPicture p = Reduce(image, ImportSettings());
    for (const QPoint at : {QPoint(1, 11), QPoint(30, 12), QPoint(60, 14)}) {
      const MemoryImage before{};
      const int chosen =
          CountTypeability(MemoryWithDots(before, settings, kSingleLoopMode,
                                          ComputeDots(p, ImportSettings()), at.x(), at.y()),
                           settings)
              .untypeable;
      const UntypeableSearch found =
          FewestUntypeable(before, settings, kSingleLoopMode, p, ImportSettings(), at.x(), at.y());
      EXPECT_LE(found.untypeable, chosen);
      EXPECT_LE(std::abs(found.X - at.x()), 2);
      EXPECT_LE(std::abs(found.Y - at.y()), 2);
      EXPECT_LE(std::abs(found.threshold - 128), 16);
      // The count it gives is the count of what it found.
      ImportSettings s;
      s.threshold = found.threshold;
      const MemoryImage m =
          MemoryWithDots(before, settings, kSingleLoopMode, ComputeDots(p, s), found.X, found.Y);
      EXPECT_EQ(found.untypeable, CountTypeability(m, settings).untypeable);
    }
  }
}

TEST(TypeabilitySearch, KeepsTheChosenSettingOnATie) {
  // An empty result changes no byte: every setting ties, the chosen one stays.
  Settings settings;
  const UntypeableSearch found = FewestUntypeable(MemoryImage{}, settings, kSingleLoopMode,
                                                  Flat(10, 5, 255), ImportSettings(), 40, 12);
  EXPECT_EQ(found.X, 40);
  EXPECT_EQ(found.Y, 12);
  EXPECT_EQ(found.threshold, 128);
}

TEST(TypeabilitySearch, NeverCutsThePicture) {
  Settings settings;
  // A picture that fills the frame, with a black border: any other position drops dots.
  QImage image(32, 25, QImage::Format_ARGB32);
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool border = x == 0 || y == 0 || x == 31 || y == 24;
      const int g = border ? 0 : ((x * 37 + y * 91) * 29) % 256;
      image.setPixel(x, y, qRgb(g, g, g));
    }
  }
  const GrayPicture full = Reduce(image, ImportSettings());
  const UntypeableSearch found =
      FewestUntypeable(MemoryImage{}, settings, kFrameMode, full, ImportSettings(), 65, 7);
  EXPECT_EQ(found.X, 65);
  EXPECT_EQ(found.Y, 7);
  // A box with room around it: wherever the search puts it, every dot lands on the frame.
  const GrayPicture box = Reduce(image.copy(0, 0, 20, 12), ImportSettings());
  for (const QPoint at : {QPoint(66, 8), QPoint(70, 12), QPoint(77, 20)}) {
    const UntypeableSearch f = FewestUntypeable(MemoryImage{}, settings, kFrameMode, box,
                                                ImportSettings(), at.x(), at.y());
    ImportSettings s;
    s.threshold = f.threshold;
    const DotMask m = ComputeDots(box, s);
    const std::vector<int> bits = PlacedBits(settings, kFrameMode, m.width, m.height, f.X, f.Y);
    const std::vector<int> own =
        PlacedBits(settings, kFrameMode, m.width, m.height, at.x(), at.y());
    for (size_t c = 0; c < bits.size(); ++c) {
      if (m.dots[c] && own[c] >= 0) {
        EXPECT_GE(bits[c], 0) << "cell " << c << " cut at " << f.X << "," << f.Y;
      }
    }
  }
}

TEST(Centring, ResultsSitInTheMiddleOfTheirArea) {
  EXPECT_EQ(CentredPosition(Flat(62, 31, 0), FitMode::kScreen, kFrameMode), QPoint(18, 1));
  EXPECT_EQ(CentredPosition(Flat(32, 16, 0), FitMode::kArea, kFrameMode), QPoint(65, 11));
  EXPECT_EQ(CentredPosition(Flat(18, 9, 0), FitMode::kArea, kSingleLoopMode), QPoint(40, 11));
  GrayPicture large = Flat(96, 31, 0);
  large.result_width = 500;
  EXPECT_EQ(CentredPosition(large, FitMode::kNone, kFreeMode), QPoint(1, 1))
      << "larger: the corner";
}

}  // namespace
