// SPDX-License-Identifier: GPL-3.0-or-later
// The pen and the fill with a pattern: the dots each pattern paints, anchored to the screen,
// in each picture mode; in the block modes every byte written can be typed; solid draws as
// before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/writable_area.h"
#include "editing/canvas_input.h"
#include "editing/modes.h"
#include "lettering/allowed_bytes.h"
#include "screen/dot_pattern.h"
#include "support/document_fixture.h"

namespace {

using Rows = std::vector<std::string>;

constexpr int kFrameButton = 0;
constexpr int kSingleButton = 1;
constexpr int kFreeButton = 2;

class PatternTest : public DocumentTest {
 protected:
  static double Px(int X) { return 4.0 * X - 2.5; }
  void Click(DrawingTool tool, QPoint d, int button = kLeftButton) {
    SelectTool(doc, tool);
    ScreenMouseDown(doc, button, Px(d.x()), Px(d.y()), 0);
    ScreenMouseUp(doc, button, Px(d.x()), Px(d.y()), 0);
  }
  void Stroke(QPoint a, QPoint b, int button = kLeftButton) {
    SelectTool(doc, DrawingTool::kPen);
    ScreenMouseDown(doc, button, Px(a.x()), Px(a.y()), 0);
    ScreenMouseMove(doc, button, Px(b.x()), Px(b.y()), 0);
    ScreenMouseUp(doc, button, Px(b.x()), Px(b.y()), 0);
  }
  // Rows y0..y1 of columns x0..x1 as the canvas shows them, '#' for a set dot.
  Rows Mask(int x0, int y0, int x1, int y1) const {
    Rows rows;
    for (int Y = y0; Y <= y1; ++Y) {
      std::string row;
      for (int X = x0; X <= x1; ++X) row += ReadDot(doc, X, Y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  // The block bytes (control characters aside) the calculator cannot type.
  int UntypeableBytes() const {
    const AllowedBytes allowed = AllowedBytes::For(settings);
    int n = 0;
    for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) {
      if (b >= kCtrlByte && b <= kCtrlByte + 2) continue;
      n += !allowed.Allows(doc.ScreenMemory[b]);
    }
    return n;
  }
};

// On an empty screen of 无限模式 each pattern fills as its rule says; its period divides 8,
// so the next 8 columns repeat it.
TEST_F(PatternTest, EachPatternFillsTheFreeScreenAnchoredToIt) {
  struct Case {
    DotPattern pattern;
    Rows rows;  // dots (1, 1) to (8, 4)
  };
  const Case cases[] = {
      {DotPattern::kSolid, {"########", "########", "########", "########"}},
      {DotPattern::kChecker, {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"}},
      {DotPattern::kQuarter, {"#.#.#.#.", "........", "#.#.#.#.", "........"}},
      {DotPattern::kEighth, {"#...#...", "........", "..#...#.", "........"}},
      {DotPattern::kHorizontal, {"########", "........", "########", "........"}},
      {DotPattern::kVertical, {"#.#.#.#.", "#.#.#.#.", "#.#.#.#.", "#.#.#.#."}},
      {DotPattern::kDiagonal, {"#...#...", ".#...#..", "..#...#.", "...#...#"}},
      {DotPattern::kAntiDiagonal, {"#...#...", "...#...#", "..#...#.", ".#...#.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(PatternCaption(c.pattern).toStdString());
    Restart();
    SelectModeButton(doc, kFreeButton);
    doc.pattern = c.pattern;
    Click(DrawingTool::kFill, {50, 20});
    EXPECT_EQ(Mask(1, 1, 8, 4), c.rows);
    EXPECT_EQ(Mask(9, 1, 16, 4), c.rows);
    EXPECT_EQ(Mask(1, 29, 8, 31), Rows(c.rows.begin(), c.rows.begin() + 3)) << "rows 29 to 31";
  }
}

// In the block modes a pattern's bytes are replaced by the nearest typeable ones, each within
// two dots of the pattern; the solid fill still writes 0xFF into the 97 picture bytes.
TEST_F(PatternTest, InTheBlockModesEveryByteAPatternWritesCanBeTyped) {
  for (int button : {kFrameButton, kSingleButton}) {
    for (int p = 0; p < kPatternCount; ++p) {
      const auto pattern = static_cast<DotPattern>(p);
      SCOPED_TRACE(testing::Message()
                   << "button " << button << ", " << PatternCaption(pattern).toStdString());
      Restart();
      SelectModeButton(doc, button);
      doc.pattern = pattern;
      const QRect area = WritableBounds(settings.Mode);
      Click(DrawingTool::kFill, area.bottomRight());
      if (pattern == DotPattern::kSolid) {
        EXPECT_EQ(UntypeableBytes(), 97);
        continue;
      }
      EXPECT_EQ(UntypeableBytes(), 0);
      int far = 0;  // dots more than two away from the pattern in a byte
      for (int Y = area.top(); Y <= area.bottom(); ++Y) {
        for (int x0 = area.left(); x0 <= area.right(); x0 += 8) {
          // The control characters stay; row 11 of the single loop begins at dot 65.
          if (!PictureDot(doc, x0, Y)) continue;
          int differ = 0;
          for (int X = x0; X < x0 + 8; ++X)
            differ += ReadDot(doc, X, Y) != PatternSetsDot(pattern, X, Y);
          far += differ > 2;
        }
      }
      EXPECT_EQ(far, 0);
    }
  }
}

TEST_F(PatternTest, ThePenSetsThePatternsDotsAndLeavesItsGaps) {
  SelectModeButton(doc, kFreeButton);
  doc.pattern = DotPattern::kChecker;
  WriteDot(doc, 2, 5, true);  // a gap of the pattern that is set already
  // Two strokes that meet: no seam between them.
  Stroke({1, 5}, {8, 5});
  Stroke({9, 5}, {16, 5});
  EXPECT_EQ(Mask(1, 5, 16, 5), (Rows{"###.#.#.#.#.#.#."}));
  // The right button clears every dot it passes, as without a pattern.
  Stroke({1, 5}, {4, 5}, kRightButton);
  EXPECT_EQ(Mask(1, 5, 16, 5), (Rows{"....#.#.#.#.#.#."}));
}

TEST_F(PatternTest, APatternFillOfSetDotsClearsTheGaps) {
  SelectModeButton(doc, kFreeButton);
  for (int X = 1; X <= 8; ++X)
    for (int Y = 1; Y <= 2; ++Y) WriteDot(doc, X, Y, true);  // a block enclosed by the edge
  for (int X = 1; X <= 9; ++X) WriteDot(doc, X, 3, false);
  for (int Y = 1; Y <= 2; ++Y) WriteDot(doc, 9, Y, false);
  doc.pattern = DotPattern::kVertical;
  Click(DrawingTool::kFill, {3, 1});
  EXPECT_EQ(Mask(1, 1, 10, 3), (Rows{"#.#.#.#...", "#.#.#.#...", ".........."}))
      << "only the 4-connected set dots took the pattern";
  // The right button clears the run of set dots 4-connected to (1, 1), its column, as
  // without a pattern.
  Click(DrawingTool::kFill, {1, 1}, kRightButton);
  EXPECT_EQ(Mask(1, 1, 8, 2), (Rows{"..#.#.#.", "..#.#.#."}));
}

}  // namespace
