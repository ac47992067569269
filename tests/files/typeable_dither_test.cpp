// SPDX-License-Identifier: GPL-3.0-or-later
// Typeable-only dithering on small pictures built in code: every dither leaves no byte the
// calculator cannot type, keeps the picture's tone, leaves the dots beside the picture alone
// and changes nothing in free drawing.
#include "files/typeable_dither.h"

#include <gtest/gtest.h>

#include <QRect>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "document/writable_area.h"
#include "files/gray_cells.h"
#include "files/picture_placement.h"
#include "keys/make_typeable.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "settings/settings.h"

namespace {

GrayPicture Picture(int w, int h, const std::function<float(int, int)>& level) {
  return test_pictures::GrayCells(w, h, level);
}

MemoryImage WithCtrl(MemoryImage m, const Settings& s) {
  m[180] = s.CtrlChars[0];
  m[181] = s.CtrlChars[1];
  if (s.UseThirdCtrlChar) m[182] = s.CtrlChars[2];
  return m;
}

struct Placed {
  DotMask dots;
  MemoryImage memory;
};

Placed Place(const GrayPicture& p, DitherMethod method, DrawingMode mode, const Settings& settings,
             const MemoryImage& before, int X, int Y, bool typeable = true) {
  ImportSettings s;
  s.dither = method;
  s.typeable_only = typeable;
  Placed out;
  out.dots = DotsForPlacement(p, s, before, settings, mode, X, Y);
  out.memory = MemoryWithDots(before, settings, mode, out.dots, X, Y);
  return out;
}

double Share(const DotMask& m, int row = -1) {
  int set = 0, all = 0;
  for (int y = 0; y < m.height; ++y) {
    if (row >= 0 && y != row) continue;
    for (int x = 0; x < m.width; ++x) {
      set += m.At(x, y);
      ++all;
    }
  }
  return static_cast<double>(set) / all;
}

const DitherMethod kAllMethods[] = {
    DitherMethod::kNone,      DitherMethod::kFloydSteinberg, DitherMethod::kAtkinson,
    DitherMethod::kJarvis,    DitherMethod::kStucki,         DitherMethod::kSierra,
    DitherMethod::kBayer2,    DitherMethod::kBayer4,         DitherMethod::kBayer8,
    DitherMethod::kBlueNoise, DitherMethod::kRiemersma,      DitherMethod::kBest};

TEST(TypeableDither, EveryDitherLeavesNoUntypeableByte) {
  struct Fixture {
    const char* name;
    std::function<float(int, int)> level;
    DitherMethod fault;  // a dither that leaves untypeable bytes here without the option
    double low, high;    // the share of dots a dither keeps
    int line;            // a row that stays dark, or -1
  };
  const Fixture fixtures[] = {
      {"black box", [](int, int) { return 0.0f; }, DitherMethod::kNone, 0.8, 1.0, -1},
      {"50% gray", [](int, int) { return 128.0f; }, DitherMethod::kFloydSteinberg, 0.3, 0.7, -1},
      {"checkerboard", [](int x, int y) { return (x + y) % 2 ? 0.0f : 255.0f; },
       DitherMethod::kNone, 0.3, 0.7, -1},
      {"thin line", [](int, int y) { return y == 3 ? 0.0f : 255.0f; }, DitherMethod::kNone, 0.0,
       0.3, 3},
  };
  Settings settings;
  for (const DrawingMode mode : {kFrameMode, kSingleLoopMode}) {
    const QRect area = WritableBounds(mode);
    const MemoryImage before = WithCtrl(MemoryImage{}, settings);
    for (const Fixture& f : fixtures) {
      const GrayPicture p = Picture(area.width(), area.height(), f.level);
      const Placed plain =
          Place(p, f.fault, mode, settings, before, area.left(), area.top(), false);
      EXPECT_FALSE(UntypeableBlockBytes(plain.memory, settings).empty())
          << f.name << ": the fixture needs fixing";
      for (const DitherMethod method : kAllMethods) {
        const std::string what = std::string(f.name) + " " + DitherName(method).toStdString() +
                                 " mode " + std::to_string(int(mode));
        const Placed placed = Place(p, method, mode, settings, before, area.left(), area.top());
        EXPECT_EQ(UntypeableBlockBytes(placed.memory, settings), std::vector<int>()) << what;
        // A plain threshold of a flat gray has no tone to keep.
        if (method == DitherMethod::kNone && f.fault != DitherMethod::kNone) continue;
        const double share = Share(placed.dots);
        EXPECT_GE(share, f.low) << what;
        EXPECT_LE(share, f.high) << what;
        // The search may spread a line over its neighbours where that looks the same blurred.
        if (f.line >= 0 && method != DitherMethod::kBest) {
          EXPECT_GE(Share(placed.dots, f.line), 0.75) << what << ": the line stays";
        }
      }
    }
  }
}

TEST(TypeableDither, WhiteShowsTheLightestTypeableBytes) {
  // Under error diffusion a white byte takes a code with one dot: an empty byte would show
  // the fill character's two. Ordered dithering keeps the empty bytes it gives.
  Settings settings;
  const QRect area = WritableBounds(kFrameMode);
  const GrayPicture white = Picture(area.width(), area.height(), [](int, int) { return 255.0f; });
  const MemoryImage before = WithCtrl(MemoryImage{}, settings);
  const Placed diffused =
      Place(white, DitherMethod::kFloydSteinberg, kFrameMode, settings, before, 65, 7);
  const Placed ordered = Place(white, DitherMethod::kBayer4, kFrameMode, settings, before, 65, 7);
  for (int i = 128; i < 228; ++i) {
    if (IsCtrlByte(i, settings)) continue;
    const uint8_t b = diffused.memory[static_cast<size_t>(i)];
    EXPECT_TRUE(b == 1 || b == 2 || b == 4 || b == 8 || b == 64) << i << ": " << int(b);
    EXPECT_EQ(ordered.memory[static_cast<size_t>(i)], 0) << i;
  }
  // Without keys for the fill character no byte it reaches stays empty.
  settings.FillChar = 16;
  const Placed bayer = Place(white, DitherMethod::kBayer4, kFrameMode, settings, before, 65, 7);
  EXPECT_EQ(UntypeableBlockBytes(bayer.memory, settings), std::vector<int>());
}

TEST(TypeableDither, TransparentPartsLeaveTheDrawingAsItIs) {
  // A picture with a transparent left half over a drawing of every third dot: whatever the
  // method, with and without typeable-only and linear light, the drawing under the
  // transparent half stays as it was, dot for dot.
  Settings settings;
  for (const DrawingMode mode : {kFrameMode, kSingleLoopMode}) {
    const QRect area = WritableBounds(mode);
    GrayPicture p = Picture(area.width(), area.height(), [](int x, int y) {
      return static_cast<float>((x * 37 + y * 91) % 256);
    });
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width / 2; ++x) {
        p.alpha[static_cast<size_t>(y * p.width + x)] = 0.0f;
        p.level[static_cast<size_t>(y * p.width + x)] = 255.0f;
      }
    }
    MemoryImage before = WithCtrl(MemoryImage{}, settings);
    for (int i = kInputBlockFirst; i <= kInputBlockLast; ++i) {
      if (!IsCtrlByte(i, settings)) before[static_cast<size_t>(i)] = 0x24;
    }
    for (const DitherMethod method : kAllMethods) {
      for (const bool typeable : {false, true}) {
        for (const bool linear : {false, true}) {
          SCOPED_TRACE(DitherName(method).toStdString() + " mode " + std::to_string(int(mode)) +
                       (typeable ? " typeable" : "") + (linear ? " linear" : ""));
          ImportSettings s;
          s.dither = method;
          s.typeable_only = typeable;
          s.linear = linear;
          const DotMask dots =
              DotsForPlacement(p, s, before, settings, mode, area.left(), area.top());
          int on_clear = 0;
          for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width / 2; ++x) on_clear += dots.At(x, y);
          }
          EXPECT_EQ(on_clear, 0);
        }
      }
    }
  }
}

TEST(TypeableDither, BytesReachedInPartKeepTheirOtherDots) {
  // Single loop: byte 132 holds dots 1 to 8 of row 12. A black picture four dots wide
  // covers its left half; the right half already holds `existing`.
  struct Case {
    uint8_t existing;
    DitherMethod method;
    uint8_t expected;
  };
  const Case cases[] = {
      // 0xF0 can be typed: laid over an empty right half as it is.
      {0x00, DitherMethod::kNone, 0xF0},
      // 0xFF cannot; of the values keeping 0x0F, 0xBF, 0xDF and 0xEF lose one dot, the
      // first is the smallest.
      {0x0F, DitherMethod::kNone, 0xBF},
      {0x0F, DitherMethod::kBayer8, 0xBF},
  };
  Settings settings;
  const GrayPicture black = Picture(4, 1, [](int, int) { return 0.0f; });
  for (const Case& c : cases) {
    MemoryImage before = WithCtrl(MemoryImage{}, settings);
    before[132] = c.existing;
    const Placed placed = Place(black, c.method, kSingleLoopMode, settings, before, 1, 12);
    EXPECT_EQ(placed.memory[132], c.expected) << int(c.existing);
  }
  // Error diffusion keeps them too, whichever value it picks.
  for (const DitherMethod method : kAllMethods) {
    MemoryImage before = WithCtrl(MemoryImage{}, settings);
    before[132] = 0x0F;
    const Placed placed = Place(black, method, kSingleLoopMode, settings, before, 1, 12);
    EXPECT_EQ(placed.memory[132] & 0x0F, 0x0F) << DitherName(method).toStdString();
    EXPECT_TRUE(UntypeableBlockBytes(placed.memory, settings).empty());
    EXPECT_EQ(placed.memory[131], 0);
    EXPECT_EQ(placed.memory[133], 0);
  }
}

TEST(TypeableDither, NothingChangesInFreeDrawing) {
  Settings settings;
  const GrayPicture p = Picture(96, 31, [](int x, int y) { return float((x * 7 + y * 13) % 256); });
  for (const DitherMethod method : kAllMethods) {
    ImportSettings s;
    s.dither = method;
    const DotMask plain = ComputeDots(p, s);
    s.typeable_only = true;
    EXPECT_EQ(DotsForPlacement(p, s, MemoryImage{}, settings, kFreeMode, 1, 1).dots, plain.dots);
    EXPECT_EQ(DotsForPlacement(p, s, MemoryImage{}, settings, kLetteringMode, 1, 1).dots,
              plain.dots);
  }
}

TEST(TypeableDither, APictureOffTheAreaIsNotCut) {
  // Half of a black box lies left of the frame: the half that reaches it is made typeable,
  // the placement is not moved and no dot appears outside the frame.
  Settings settings;
  const GrayPicture black = Picture(20, 10, [](int, int) { return 0.0f; });
  const MemoryImage before = WithCtrl(MemoryImage{}, settings);
  const Placed placed =
      Place(black, DitherMethod::kFloydSteinberg, kFrameMode, settings, before, 55, 10);
  EXPECT_TRUE(UntypeableBlockBytes(placed.memory, settings).empty());
  const Placed plain =
      Place(black, DitherMethod::kFloydSteinberg, kFrameMode, settings, before, 55, 10, false);
  for (int i = 0; i < kMemorySize; ++i) {
    if (i >= 128 && i < 228) continue;
    EXPECT_EQ(placed.memory[static_cast<size_t>(i)], plain.memory[static_cast<size_t>(i)]) << i;
  }
}

}  // namespace

TEST(TypeableDither, TheSearchStaysTypeableAndKeepsTheDotsBeside) {
  // A gradient over the frame from column 69: the typeable search ends with no untypeable
  // byte, keeps the dot drawn beside the picture in the byte of columns 65 to 72 that it
  // reaches in part, and changes its typeable Floyd-Steinberg start.
  Settings settings;
  const GrayPicture ramp = Picture(20, 25, [](int x, int y) { return 10.0f * x + 3.0f * y; });
  MemoryImage before = WithCtrl(MemoryImage{}, settings);
  SetBit(before, FrameBit(66, 20));
  const Placed start =
      Place(ramp, DitherMethod::kFloydSteinberg, kFrameMode, settings, before, 69, 7);
  const Placed best = Place(ramp, DitherMethod::kBest, kFrameMode, settings, before, 69, 7);
  EXPECT_EQ(UntypeableBlockBytes(best.memory, settings), std::vector<int>());
  EXPECT_TRUE(GetBit(best.memory, FrameBit(66, 20)));
  EXPECT_NE(best.dots.dots, start.dots.dots);
}

TEST(TypeableDither, APhotoLikePictureKeepsItsBytes) {
  // A gradient with noise (from a small linear congruential generator, so that the levels
  // are the same everywhere) through error diffusion, over an empty frame and over drawn
  // dots that the picture reaches in part. The block's bytes are pinned, in hex four to a
  // group, so that a faster choice of each byte's value is shown to give the very same
  // picture; a deliberate change of the dither's rule updates them.
  struct Case {
    const char* name;
    DitherMethod method;
    bool serpentine;
    int X, Y, width, height;
    const char* block;
  };
  const Case cases[] = {
      {"Floyd-Steinberg, whole frame", DitherMethod::kFloydSteinberg, false, 65, 7, 32, 25,
       "FED4A240 F56A9040 DBB69040 FBB59240 B7924440 ED92A208 DD6A9244 DAB29040 FD6A9240 "
       "EFB69240 F6D44008 B76A4408 FDB4A890 68986808 ED992240 DDB69204 F6B52C42 DFB29008 "
       "F792A840 DDED9240 76924440 B6EAA208 F7B6B208 DADA2204 FD592440"},
      {"Floyd-Steinberg serpentine, over drawn dots", DitherMethod::kFloydSteinberg, true, 67, 9,
       27, 20,
       "3DB5B240 6DD62540 3BB6A808 3DDA9240 00000000 3D6AA240 77B6D590 00000000 77B4B240 "
       "3DFAA840 40000000 3DB54440 37B6A208 68986800 2EB69208 5ED55940 84210842 76EAA840 "
       "3BD59208 37ED6A40 3DD49240 3DB4B240 77B69228 3B59A808 776D9290"},
      {"Atkinson, whole frame", DitherMethod::kAtkinson, false, 65, 7, 32, 25,
       "FDDA9208 F6D54408 EDB54040 EF6A9240 6D929040 ED929208 FDB59208 ED6A9008 FB6A2440 "
       "DDDA2440 DD6A4040 B76A9208 FBB6A208 68986840 DDB24040 FD6A9240 FDB52A42 F76A2408 "
       "B76AA840 DDB59208 DD924040 DBD59208 F7D6B240 B6B52440 FD6A4440"},
  };
  Settings settings;
  for (const Case& c : cases) {
    std::vector<float> levels;
    uint32_t seed = 12345;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        seed = seed * 1103515245u + 12345u;
        const float noise = static_cast<float>((seed >> 16) % 81) - 40.0f;
        levels.push_back(std::clamp(x * 8.0f + y * 2.0f + noise, 0.0f, 255.0f));
      }
    }
    MemoryImage before = WithCtrl(MemoryImage{}, settings);
    for (int y = 7; y < 32; y += 3) SetBit(before, FrameBit(66, y));
    for (int x = 65; x < 97; x += 5) SetBit(before, FrameBit(x, 8));
    const TypeableLayout layout(before, settings, kFrameMode, c.width, c.height, c.X, c.Y);
    const DotMask dots =
        DitherTypeable(levels, c.width, c.height, 128, c.method, c.serpentine, layout);
    const MemoryImage after = MemoryWithDots(before, settings, kFrameMode, dots, c.X, c.Y);
    std::string got;
    for (int i = 0; i < 100; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", after[static_cast<size_t>(128 + i)]);
      if (i > 0 && i % 4 == 0) got += ' ';
      got += hex;
    }
    EXPECT_EQ(got, c.block) << c.name;
    for (const ReachedByte& byte : layout.Bytes()) {
      EXPECT_TRUE(layout.Allowed().Allows(after[static_cast<size_t>(byte.byte)]))
          << c.name << ": byte " << byte.byte;
    }
  }
}

TEST(TypeableDither, BestWithoutTypeableOnlyScoresTheFillCharacterOfEmptyBytes) {
  // White over the frame with a fill character of eight dots: an empty byte would show
  // eight dots, one dot shows one, so the search leaves no byte it reaches empty. The plain
  // threshold and free drawing (no block) keep white empty.
  Settings settings;
  settings.FillChar = 0xFF;
  const QRect area = WritableBounds(kFrameMode);
  const GrayPicture white = Picture(area.width(), area.height(), [](int, int) { return 255.0f; });
  const MemoryImage before = WithCtrl(MemoryImage{}, settings);
  const Placed best = Place(white, DitherMethod::kBest, kFrameMode, settings, before, 65, 7, false);
  const Placed plain =
      Place(white, DitherMethod::kNone, kFrameMode, settings, before, 65, 7, false);
  for (int i = 128; i < 228; ++i) {
    if (IsCtrlByte(i, settings)) continue;
    const int dots = __builtin_popcount(best.memory[static_cast<size_t>(i)]);
    EXPECT_TRUE(dots >= 1 && dots <= 2) << i << ": " << dots;
    EXPECT_EQ(plain.memory[static_cast<size_t>(i)], 0) << i;
  }
  const Placed free =
      Place(white, DitherMethod::kBest, kFreeMode, settings, MemoryImage{}, 1, 1, false);
  EXPECT_EQ(free.memory, MemoryImage{});
}

TEST(TypeableDither, RiemersmaKeepsTheToneOfFlatGrays) {
  // Each byte is chosen where the curve reaches its last dot, with the errors carried to all
  // its dots, so flat grays keep their share of dots within a hundredth (the nearest typeable
  // value to each byte of the plain result loses 2.5 hundredths of gray 32).
  Settings settings;
  for (const DrawingMode mode : {kFrameMode, kSingleLoopMode}) {
    const QRect area = WritableBounds(mode);
    const MemoryImage before = WithCtrl(MemoryImage{}, settings);
    for (const float level : {32.0f, 96.0f, 128.0f, 160.0f, 224.0f}) {
      const GrayPicture p = Picture(area.width(), area.height(), [=](int, int) { return level; });
      const Placed placed =
          Place(p, DitherMethod::kRiemersma, mode, settings, before, area.left(), area.top());
      EXPECT_EQ(UntypeableBlockBytes(placed.memory, settings), std::vector<int>()) << level;
      EXPECT_NEAR(Share(placed.dots), 1.0 - level / 255.0, 0.01)
          << "gray " << level << " mode " << int(mode);
    }
  }
}

TEST(TypeableDither, LinearLightGivesTheDensityOfTheLightItself) {
  // Flat grays with 线性亮度: the share of dots is the share of light missing (sRGB 188 is
  // half the light of white), for the diffusion, the curve and the search alike; without
  // the option the share follows the sRGB level.
  struct Case {
    float level;
    double linear_share, srgb_share;
  };
  const Case cases[] = {{128.0f, 0.784, 0.498}, {160.0f, 0.648, 0.373}, {188.0f, 0.497, 0.263}};
  Settings settings;
  const QRect area = WritableBounds(kFrameMode);
  const MemoryImage before = WithCtrl(MemoryImage{}, settings);
  for (const DitherMethod method :
       {DitherMethod::kFloydSteinberg, DitherMethod::kRiemersma, DitherMethod::kBest}) {
    for (const Case& c : cases) {
      const std::string what =
          DitherName(method).toStdString() + " gray " + std::to_string(static_cast<int>(c.level));
      const GrayPicture p = Picture(area.width(), area.height(), [&](int, int) { return c.level; });
      ImportSettings s;
      s.dither = method;
      s.typeable_only = true;
      for (const bool linear : {true, false}) {
        s.linear = linear;
        const DotMask dots =
            DotsForPlacement(p, s, before, settings, kFrameMode, area.left(), area.top());
        const MemoryImage after =
            MemoryWithDots(before, settings, kFrameMode, dots, area.left(), area.top());
        EXPECT_EQ(UntypeableBlockBytes(after, settings), std::vector<int>()) << what;
        EXPECT_NEAR(Share(dots), linear ? c.linear_share : c.srgb_share, 0.03)
            << what << (linear ? " linear" : " sRGB");
      }
    }
  }
}

TEST(TypeableDither, KeptStagesGiveTheDotsOfAFreshComputation) {
  // One placement changed step by step, as the import panel changes it; after each step the
  // kept levels and byte layout must give what a fresh computation gives.
  struct State {
    ImportSettings import;
    Settings settings;
    MemoryImage memory{};
    DrawingMode mode = kFrameMode;
    int X = 65, Y = 7;
    GrayPicture picture =
        Picture(24, 16, [](int x, int y) { return static_cast<float>((x * 11 + y * 7) % 256); });
  };
  struct Step {
    const char* what;
    void (*change)(State&);
  };
  const Step steps[] = {
      {"as shown in linear light",
       [](State& s) {
         s.import.dither = DitherMethod::kFloydSteinberg;
         s.import.linear = true;
       }},
      {"threshold", [](State& s) { s.import.threshold = 100; }},
      {"a byte drawn", [](State& s) { s.memory[120] = 0x81; }},
      {"moved", [](State& s) { s.X = 70; }},
      {"another fill", [](State& s) { s.settings.FillChar = 0x2D; }},
      {"a third control character", [](State& s) { s.settings.UseThirdCtrlChar = true; }},
      {"typeable only", [](State& s) { s.import.typeable_only = true; }},
      {"moved down", [](State& s) { s.Y = 12; }},
      {"single loop",
       [](State& s) {
         s.mode = kSingleLoopMode;
         s.X = 60;
         s.Y = 11;
       }},
      {"another byte drawn", [](State& s) { s.memory[140] = 0x18; }},
      {"best without typeable only",
       [](State& s) {
         s.import.typeable_only = false;
         s.import.dither = DitherMethod::kBest;
       }},
      {"another picture of the same size, its left half transparent",
       [](State& s) {
         s.import.dither = DitherMethod::kFloydSteinberg;
         s.import.typeable_only = true;
         for (int y = 0; y < s.picture.height; ++y) {
           for (int x = 0; x < s.picture.width / 2; ++x) {
             const size_t i = static_cast<size_t>(y * s.picture.width + x);
             s.picture.alpha[i] = 0.0f;
             s.picture.level[i] = 255.0f;
           }
         }
       }},
  };
  State state;
  PlacementStages stages;
  DotMask dots;
  for (const Step& step : steps) {
    const GrayPicture shown_before = state.picture;
    step.change(state);
    // The panel resets the kept levels when it gets another picture.
    if (state.picture.level != shown_before.level || state.picture.alpha != shown_before.alpha) {
      stages.dither.Reset();
    }
    const GrayPicture& picture = state.picture;
    const MemoryImage memory = WithCtrl(state.memory, state.settings);
    DotsForPlacement(stages, picture, state.import, memory, state.settings, state.mode, state.X,
                     state.Y, dots);
    EXPECT_EQ(dots.dots, DotsForPlacement(picture, state.import, memory, state.settings, state.mode,
                                          state.X, state.Y)
                             .dots)
        << step.what;
  }
}
