// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas tools: shapes as dot masks, joined pen strokes, fill, mirror drawing, the
// selection, inverting, cancelling, the overlay, and one undo step per use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/dots.h"
#include "document/edit_history.h"
#include "editing/canvas_input.h"
#include "editing/edit_restore.h"
#include "editing/editing.h"
#include "editing/invert_picture.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "editing/symmetry.h"
#include "editing/typing.h"
#include "screen/dot_shapes.h"
#include "support/document_fixture.h"

namespace {

constexpr int kFrame = 0;  // mode buttons: mode 1
constexpr int kBlock = 1;  // mode 2
constexpr int kFree = 2;   // mode 0
constexpr int kText = 3;   // mode 4

using Rows = std::vector<std::string>;

size_t Count(const Rows& rows) {
  size_t n = 0;
  for (const std::string& r : rows) n += static_cast<size_t>(std::count(r.begin(), r.end(), '#'));
  return n;
}

class ToolsTest : public DocumentTest {
 public:
  ToolsTest() { SelectModeButton(doc, kFree); }

  // Inside dot X, off its corner.
  static double Px(int X) { return 4.0 * X - 2.5; }

  void Press(QPoint d, int button = kLeftButton, int mods = 0) {
    ScreenMouseDown(doc, button, Px(d.x()), Px(d.y()), mods);
  }
  void MoveTo(QPoint d, int button = kLeftButton, int mods = 0) {
    ScreenMouseMove(doc, button, Px(d.x()), Px(d.y()), mods);
  }
  void Release(QPoint d, int button = kLeftButton, int mods = 0) {
    ScreenMouseUp(doc, button, Px(d.x()), Px(d.y()), mods);
  }
  // A drag from a to b with the tool, in one move.
  void Drag(DrawingTool tool, QPoint a, QPoint b, int button = kLeftButton, int mods = 0) {
    SelectTool(doc, tool);
    Press(a, button, mods);
    MoveTo(b, button, mods);
    Release(b, button, mods);
  }

  // Whether dot (X, Y) is set as the canvas shows it: through the frame in mode 1.
  bool Shown(int X, int Y) const {
    if (settings.Mode == kFrameMode && X > 64 && Y > 6) {
      return GetBit(doc.ScreenMemory, FrameBit(X, Y));
    }
    return Bit(X, Y);
  }
  // Rows y0..y1 of columns x0..x1, '#' for a set dot.
  Rows Mask(int x0, int y0, int x1, int y1) const {
    Rows rows;
    for (int Y = y0; Y <= y1; ++Y) {
      std::string row;
      for (int X = x0; X <= x1; ++X) row += Shown(X, Y) ? '#' : '.';
      rows.push_back(row);
    }
    return rows;
  }
  std::set<std::pair<int, int>> SetDots() const {
    std::set<std::pair<int, int>> dots;
    for (int Y = 1; Y <= kDotsY; ++Y)
      for (int X = 1; X <= kDotsX; ++X)
        if (Bit(X, Y)) dots.emplace(X, Y);
    return dots;
  }
  int OverlayPixels() const {
    int n = 0;
    const QImage o = doc.overlay.Image();
    for (int y = 0; y < o.height(); ++y)
      for (int x = 0; x < o.width(); ++x) n += qAlpha(o.pixel(x, y)) != 0;
    return n;
  }
};

struct ShapeCase {
  const char* name;
  DrawingTool tool;
  QPoint a, b;
  bool shift;
  Rows expected;  // columns 1..9, rows 1..7
};

TEST_F(ToolsTest, EachShapeDrawsItsDotsForwardAndReversed) {
  const ShapeCase cases[] = {
      {"level line",
       DrawingTool::kLine,
       {2, 2},
       {7, 2},
       false,
       {".........", ".######..", ".........", ".........", ".........", ".........", "........."}},
      {"diagonal line",
       DrawingTool::kLine,
       {2, 2},
       {5, 5},
       false,
       {".........", ".#.......", "..#......", "...#.....", "....#....", ".........", "........."}},
      {"upright line",
       DrawingTool::kLine,
       {3, 1},
       {3, 4},
       false,
       {"..#......", "..#......", "..#......", "..#......", ".........", ".........", "........."}},
      {"shift keeps a line level",
       DrawingTool::kLine,
       {2, 2},
       {8, 3},
       true,
       {".........", ".#######.", ".........", ".........", ".........", ".........", "........."}},
      {"shift makes a steep line 45 degrees",
       DrawingTool::kLine,
       {2, 2},
       {5, 6},
       true,
       {".........", ".#.......", "..#......", "...#.....", "....#....", ".....#...", "........."}},
      {"one-dot line",
       DrawingTool::kLine,
       {4, 4},
       {4, 4},
       false,
       {".........", ".........", ".........", "...#.....", ".........", ".........", "........."}},
      {"rectangle",
       DrawingTool::kRectangle,
       {2, 2},
       {6, 5},
       false,
       {".........", ".#####...", ".#...#...", ".#...#...", ".#####...", ".........", "........."}},
      {"square with shift",
       DrawingTool::kRectangle,
       {2, 2},
       {5, 3},
       true,
       {".........", ".####....", ".#..#....", ".#..#....", ".####....", ".........", "........."}},
      {"one-dot rectangle",
       DrawingTool::kRectangle,
       {3, 3},
       {3, 3},
       false,
       {".........", ".........", "..#......", ".........", ".........", ".........", "........."}},
      {"one-column rectangle",
       DrawingTool::kRectangle,
       {3, 2},
       {3, 4},
       false,
       {".........", "..#......", "..#......", "..#......", ".........", ".........", "........."}},
      {"filled rectangle",
       DrawingTool::kFilledRectangle,
       {2, 2},
       {4, 3},
       false,
       {".........", ".###.....", ".###.....", ".........", ".........", ".........", "........."}},
      {"ellipse 7 x 5",
       DrawingTool::kEllipse,
       {2, 2},
       {8, 6},
       false,
       {".........", "...###...", "..#...#..", ".#.....#.", "..#...#..", "...###...", "........."}},
      {"filled ellipse 5 x 3",
       DrawingTool::kFilledEllipse,
       {2, 2},
       {6, 4},
       false,
       {".........", "..###....", ".#####...", "..###....", ".........", ".........", "........."}},
      {"circle 3 x 3 with shift",
       DrawingTool::kEllipse,
       {2, 2},
       {4, 3},
       true,
       {".........", "..#......", ".#.#.....", "..#......", ".........", ".........", "........."}},
      {"one-dot ellipse",
       DrawingTool::kFilledEllipse,
       {5, 5},
       {5, 5},
       false,
       {".........", ".........", ".........", ".........", "....#....", ".........", "........."}},
  };
  for (const ShapeCase& c : cases) {
    for (const bool reversed : {false, true}) {
      // A constrained shape grows from where the drag began, so only the others reverse.
      if (reversed && c.shift) continue;
      SCOPED_TRACE(testing::Message() << c.name << (reversed ? " reversed" : ""));
      Restart();
      SelectModeButton(doc, kFree);
      reversed ? Drag(c.tool, c.b, c.a, kLeftButton)
               : Drag(c.tool, c.a, c.b, kLeftButton, c.shift ? kShiftHeld : 0);
      EXPECT_EQ(Mask(1, 1, 9, 7), c.expected);
      EXPECT_EQ(SetDots().size(), Count(c.expected)) << "no dot outside the shape";
      // The right button clears what the left one set.
      reversed ? Drag(c.tool, c.b, c.a, kRightButton)
               : Drag(c.tool, c.a, c.b, kRightButton, c.shift ? kShiftHeld : 0);
      EXPECT_TRUE(SetDots().empty());
    }
  }
}

TEST_F(ToolsTest, EllipsesOfManySizesAreClosedSymmetricAndFillTheirBox) {
  for (int w = 1; w <= 12; ++w) {
    for (int h = 1; h <= 9; ++h) {
      SCOPED_TRACE(testing::Message() << w << " x " << h);
      const DotList dots = EllipseDots({10, 10}, {10 + w - 1, 10 + h - 1}, false);
      std::set<std::pair<int, int>> s;
      for (const QPoint& p : dots) s.emplace(p.x(), p.y());
      int minx = 99, maxx = -99, miny = 99, maxy = -99;
      for (const auto& [x, y] : s) {
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
        // Mirror images about the box's centre lines are on the outline too.
        EXPECT_TRUE(s.count({2 * 10 + w - 1 - x, y}));
        EXPECT_TRUE(s.count({x, 2 * 10 + h - 1 - y}));
      }
      EXPECT_EQ(minx, 10);
      EXPECT_EQ(maxx, 10 + w - 1);
      EXPECT_EQ(miny, 10);
      EXPECT_EQ(maxy, 10 + h - 1);
      // Every outline dot has a neighbour (8-connected), so the outline has no gaps.
      if (s.size() > 1) {
        for (const auto& [x, y] : s) {
          int neighbours = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) neighbours += (dx || dy) && s.count({x + dx, y + dy});
          EXPECT_GE(neighbours, 1) << x << "," << y;
        }
      }
    }
  }
}

TEST_F(ToolsTest, ShapesStopAtTheScreenEdgeAndAtTheWritableArea) {
  // Mode 0: a rectangle reaching past the bottom-right corner keeps its top and left sides.
  Drag(DrawingTool::kRectangle, {90, 28}, {100, 40});
  std::set<std::pair<int, int>> expected;
  for (int X = 90; X <= 96; ++X) expected.emplace(X, 28);
  for (int Y = 28; Y <= 31; ++Y) expected.emplace(90, Y);
  EXPECT_EQ(SetDots(), expected);

  // Mode 2: a line along row 11 sets only the dots from 65 on, the InputBlock's.
  Restart();
  SelectModeButton(doc, kBlock);
  MemoryImage before = doc.ScreenMemory;
  Drag(DrawingTool::kLine, {58, 11}, {70, 11});
  MemoryImage want = before;
  for (int X = 65; X <= 70; ++X) SetBit(want, DotBit(X, 11));
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, want), "");

  // Mode 1: a rectangle over the frame's corner writes the InputBlock bits behind its frame
  // dots only; the control characters' dots in row 7 stay as they are.
  Restart();
  SelectModeButton(doc, kFrame);
  before = doc.ScreenMemory;
  Drag(DrawingTool::kRectangle, {60, 4}, {70, 10});
  want = before;
  for (int X = 65; X <= 70; ++X) SetBit(want, FrameBit(X, 10));
  for (int Y = 8; Y <= 9; ++Y) SetBit(want, FrameBit(70, Y));
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, want), "");

  // Mode 1, frame rows 7 to 31 at the right edge: a filled rectangle past the screen.
  Restart();
  SelectModeButton(doc, kFrame);
  before = doc.ScreenMemory;
  Drag(DrawingTool::kFilledRectangle, {95, 30}, {99, 35});
  want = before;
  for (int Y = 30; Y <= 31; ++Y)
    for (int X = 95; X <= 96; ++X) SetBit(want, FrameBit(X, Y));
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, want), "");
}

TEST_F(ToolsTest, APenDragJoinsItsPositionsAndASlowDragGivesThePlainDots) {
  SelectTool(doc, DrawingTool::kPen);
  // One move from (10, 5) to (20, 9): a gapless line, also backwards.
  Press({10, 5});
  MoveTo({20, 9});
  Release({20, 9});
  EXPECT_EQ(SetDots().size(), 11u) << "one dot per column";
  for (int X = 10; X <= 20; ++X) {
    int in_column = 0;
    for (int Y = 1; Y <= kDotsY; ++Y) in_column += Bit(X, Y);
    EXPECT_EQ(in_column, 1) << X;
  }
  EXPECT_TRUE(Bit(10, 5) && Bit(20, 9));
  Press({20, 9}, kRightButton);
  MoveTo({10, 5}, kRightButton);
  Release({10, 5}, kRightButton);
  EXPECT_TRUE(SetDots().empty()) << "the reversed right drag clears the same dots";

  // Moving dot by dot sets exactly the dots passed over, as moves without a press do.
  Press({30, 20});
  for (int X = 30; X <= 40; ++X) MoveTo({X, 20});
  Release({40, 20});
  std::set<std::pair<int, int>> row;
  for (int X = 30; X <= 40; ++X) row.emplace(X, 20);
  EXPECT_EQ(SetDots(), row);

  // Mode 1: a stroke from outside the frame into it sets only its frame dots.
  Restart();
  SelectModeButton(doc, kFrame);
  const MemoryImage before = doc.ScreenMemory;
  SelectTool(doc, DrawingTool::kPen);
  Press({60, 20});
  MoveTo({70, 20});
  Release({70, 20});
  MemoryImage want = before;
  for (int X = 65; X <= 70; ++X) SetBit(want, FrameBit(X, 20));
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, want), "");
}

TEST_F(ToolsTest, FillTakesAClosedAreaOrLeaksThroughAGap) {
  for (int X = 10; X <= 20; ++X) DrawDot(doc, X, 5), DrawDot(doc, X, 10);
  for (int Y = 5; Y <= 10; ++Y) DrawDot(doc, 10, Y), DrawDot(doc, 20, Y);
  const std::set<std::pair<int, int>> outline = SetDots();
  SelectTool(doc, DrawingTool::kFill);
  Press({15, 7});
  Release({15, 7});
  std::set<std::pair<int, int>> want = outline;
  for (int Y = 6; Y <= 9; ++Y)
    for (int X = 11; X <= 19; ++X) want.emplace(X, Y);
  EXPECT_EQ(SetDots(), want);
  // The right button clears the same run again (the outline is joined to it now).
  Press({15, 7}, kRightButton);
  Release({15, 7}, kRightButton);
  EXPECT_TRUE(SetDots().empty());

  // With a gap in the outline the fill runs out over the whole screen.
  for (int X = 10; X <= 20; ++X) DrawDot(doc, X, 5), DrawDot(doc, X, 10);
  for (int Y = 5; Y <= 10; ++Y) DrawDot(doc, 10, Y), DrawDot(doc, 20, Y);
  CleanDot(doc, 20, 7);
  Press({15, 7});
  Release({15, 7});
  EXPECT_EQ(SetDots().size(), static_cast<size_t>(kDotsX * kDotsY));

  // 4-connected: a diagonal of set dots closes a corner.
  Restart();
  SelectModeButton(doc, kFree);
  for (int i = 1; i <= 5; ++i) DrawDot(doc, i, 6 - i);  // (1,5) .. (5,1)
  SelectTool(doc, DrawingTool::kFill);
  Press({1, 1});
  Release({1, 1});
  EXPECT_EQ(Mask(1, 1, 6, 5), (Rows{"#####.", "####..", "###...", "##....", "#....."}));
}

TEST_F(ToolsTest, FillKeepsToTheWritableAreaOfEachMode) {
  const struct {
    int button;
    int X, Y;
    int writable;    // dots set afterwards, control characters' included
    bool zero_ctrl;  // the control characters made 0 first
  } cases[] = {
      {kFree, 5, 5, kDotsX * kDotsY, true},
      {kBlock, 70, 15, 800, true},
      {kFrame, 70, 15, 800, true},
      // With the control characters in place the fill goes round them, never through them.
      {kBlock, 70, 15, 800, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << (c.zero_ctrl ? "" : ", control characters"));
    Restart();
    SelectModeButton(doc, c.button);
    if (c.zero_ctrl) ZeroCtrlBytes(doc);
    const MemoryImage before = doc.ScreenMemory;
    SelectTool(doc, DrawingTool::kFill);
    Press({c.X, c.Y});
    Release({c.X, c.Y});
    int set = 0;
    for (int b = 0; b < kMemorySize; ++b)
      for (int n = 0; n < 8; ++n) set += (doc.ScreenMemory[b] >> n) & 1;
    // Mode 1 and 2 keep the 100 bytes of the InputBlock; the control bytes stay as they
    // were: their 24 dots are set only as far as they were before.
    int ctrl_bits = 0;
    if (c.button != kFree) {
      ctrl_bits = 24;
      for (int b = kCtrlByte; b < kCtrlByte + 3; ++b) {
        EXPECT_EQ(doc.ScreenMemory[b], before[b]) << b;
        for (int n = 0; n < 8; ++n) ctrl_bits -= (before[b] >> n) & 1;
      }
    }
    EXPECT_EQ(set, c.writable - ctrl_bits);
    for (int b = 0; b < kMemorySize; ++b) {
      if (c.button != kFree && (b < kInputBlockFirst || b > kInputBlockLast)) {
        EXPECT_EQ(doc.ScreenMemory[b], before[b]) << b;
      }
    }
  }
  // In the single-loop mode the control characters (row 16, dots 1 to 24) close an area
  // from below: a fill of row 15 left of a wall stays in that row.
  Restart();
  SelectModeButton(doc, kBlock);
  for (int X = 1; X <= 11; ++X) DrawDot(doc, X, 14);
  DrawDot(doc, 11, 15);
  const MemoryImage walled = doc.ScreenMemory;
  SelectTool(doc, DrawingTool::kFill);
  Press({5, 15});
  Release({5, 15});
  // Row 15 starts at byte 168: dots 1 to 8 are its first byte, 9 and 10 the top two bits
  // of the next.
  MemoryImage expected = walled;
  expected[168] = 0xFF;
  expected[169] |= 0xC0;
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, expected), "");

  // A press where nothing is writable fills nothing.
  Restart();
  SelectModeButton(doc, kBlock);
  const MemoryImage before = doc.ScreenMemory;
  SelectTool(doc, DrawingTool::kFill);
  Press({10, 5});
  Release({10, 5});
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
}

TEST_F(ToolsTest, MirrorDrawingWithTheAxisOnADotOrBetweenDots) {
  const struct {
    const char* name;
    bool vertical, horizontal;
    int axis_x2, axis_y2;
    std::set<std::pair<int, int>> dots;  // after one click at (7, 3)
  } cases[] = {
      {"vertical axis on dot 10", true, false, 20, 0, {{7, 3}, {13, 3}}},
      {"vertical axis between 10 and 11", true, false, 21, 0, {{7, 3}, {14, 3}}},
      {"horizontal axis on row 5", false, true, 0, 10, {{7, 3}, {7, 7}}},
      {"horizontal axis between 5 and 6", false, true, 0, 11, {{7, 3}, {7, 8}}},
      {"both axes", true, true, 20, 10, {{7, 3}, {13, 3}, {7, 7}, {13, 7}}},
      {"a dot on the axis mirrors onto itself", true, false, 14, 0, {{7, 3}}},
      {"images beyond the screen are dropped", true, false, 3, 0, {{7, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, kFree);
    SetSymmetry(doc, c.vertical, c.horizontal);
    doc.symmetry.axis_x2 = c.axis_x2;
    doc.symmetry.axis_y2 = c.axis_y2;
    SelectTool(doc, DrawingTool::kPen);
    Press({7, 3});
    Release({7, 3});
    EXPECT_EQ(SetDots(), c.dots);
  }
  // Shapes are mirrored too: a line left of a vertical axis between 10 and 11.
  Restart();
  SelectModeButton(doc, kFree);
  SetSymmetry(doc, true, false);
  doc.symmetry.axis_x2 = 21;
  Drag(DrawingTool::kLine, {2, 2}, {4, 2});
  EXPECT_EQ(Mask(1, 2, 20, 2), (Rows{".###............###."}));  // 2..4 and 17..19
}

TEST_F(ToolsTest, TheAxesStartAtTheCentreOfTheWritableAreaAndMoveWithCtrl) {
  const struct {
    int button;
    int axis_x2, axis_y2;
  } cases[] = {
      {kFree, 97, 32},    // between 48 and 49; row 16
      {kBlock, 97, 30},   // rows 11 to 19: row 15
      {kFrame, 161, 38},  // between 80 and 81; row 19
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    doc.symmetry = Symmetry();
    SelectModeButton(doc, c.button);
    SetSymmetry(doc, true, true);
    EXPECT_EQ(doc.symmetry.axis_x2, c.axis_x2);
    EXPECT_EQ(doc.symmetry.axis_y2, c.axis_y2);
    EXPECT_GT(OverlayPixels(), 0) << "the guide lines show";
  }
  // A switch puts the axes at the new mode's centre.
  SelectModeButton(doc, kFree);
  EXPECT_EQ(doc.symmetry.axis_x2, 97);
  EXPECT_EQ(doc.symmetry.axis_y2, 32);
  // Ctrl and a press put them through the dot there, or between dots near an edge.
  ScreenMouseDown(doc, kLeftButton, 4 * 20 - 2, 4 * 6 - 2, kCtrlHeld);
  ScreenMouseUp(doc, kLeftButton, 4 * 20 - 2, 4 * 6 - 2, kCtrlHeld);
  EXPECT_EQ(doc.symmetry.axis_x2, 40);
  EXPECT_EQ(doc.symmetry.axis_y2, 12);
  ScreenMouseDown(doc, kLeftButton, 4 * 20 - 0.5, 4 * 6 - 3.9, kCtrlHeld);
  ScreenMouseUp(doc, kLeftButton, 4 * 20 - 0.5, 4 * 6 - 3.9, kCtrlHeld);
  EXPECT_EQ(doc.symmetry.axis_x2, 41);
  EXPECT_EQ(doc.symmetry.axis_y2, 11);
  EXPECT_TRUE(SetDots().empty()) << "moving the axes draws nothing";
  // Each axis alone shows its own guide line (a horizontal line fills a pixel row), and
  // turning the other one on again keeps where the user put them.
  auto wide_rows = [this] {
    int rows = 0;
    const QImage o = doc.overlay.Image();
    for (int y = 0; y < o.height(); ++y) {
      int n = 0;
      for (int x = 0; x < o.width(); ++x) n += qAlpha(o.pixel(x, y)) != 0;
      rows += n > o.width() / 2;
    }
    return rows;
  };
  SetSymmetry(doc, false, true);
  EXPECT_GT(wide_rows(), 0) << "the horizontal guide line";
  SetSymmetry(doc, true, false);
  EXPECT_EQ(wide_rows(), 0);
  EXPECT_GT(OverlayPixels(), 0) << "the vertical guide line";
  SetSymmetry(doc, true, true);
  EXPECT_EQ(doc.symmetry.axis_x2, 41);
  EXPECT_EQ(doc.symmetry.axis_y2, 11);
  // In the lettering mode the guide lines go.
  SelectModeButton(doc, kText);
  EXPECT_EQ(OverlayPixels(), 0);
}

// A 3 x 2 pattern at (10, 5): "#.#" over ".##".
void DrawPattern(Document& doc) {
  DrawDot(doc, 10, 5);
  DrawDot(doc, 12, 5);
  DrawDot(doc, 11, 6);
  DrawDot(doc, 12, 6);
}

TEST_F(ToolsTest, ASelectionMovesByMouseAndArrowsAndGivesBackWhatItCovered) {
  DrawPattern(doc);
  DrawDot(doc, 15, 5);  // a dot the selection will pass over
  Drag(DrawingTool::kSelect, {10, 5}, {12, 6});
  ASSERT_TRUE(HasSelection(doc));
  EXPECT_EQ(doc.selection.area, QRect(QPoint(10, 5), QPoint(12, 6)));
  // Dragging inside it moves it: three dots right, over (15, 5).
  Press({11, 5});
  MoveTo({14, 5});
  Release({14, 5});
  EXPECT_EQ(Mask(9, 5, 17, 6), (Rows{"....#.#..", ".....##.."}));
  // The arrow keys move it on; the dot it covered comes back.
  ScreenKeyDown(doc, kKeyRight);
  ScreenKeyDown(doc, kKeyRight);
  ScreenKeyDown(doc, kKeyDown);
  EXPECT_EQ(Mask(9, 5, 17, 7), (Rows{"......#..", "......#.#", ".......##"}));
  EXPECT_EQ(doc.selection.area, QRect(QPoint(15, 6), QPoint(17, 7)));
  // Escape drops it where it is; the arrows shift the whole picture again.
  ScreenKeyDown(doc, kKeyEscape);
  EXPECT_FALSE(HasSelection(doc));
  ScreenKeyDown(doc, kKeyLeft);
  EXPECT_EQ(Mask(9, 5, 17, 7), (Rows{".....#...", ".....#.#.", "......##."}));
}

TEST_F(ToolsTest, ASelectionFlipsDeletesCopiesAndPastes) {
  DrawPattern(doc);
  Drag(DrawingTool::kSelect, {10, 5}, {12, 6});
  FlipSelection(doc, true);
  EXPECT_EQ(Mask(10, 5, 12, 6), (Rows{"#.#", "##."}));
  FlipSelection(doc, false);
  EXPECT_EQ(Mask(10, 5, 12, 6), (Rows{"##.", "#.#"}));
  FlipSelection(doc, false);
  FlipSelection(doc, true);
  EXPECT_EQ(Mask(10, 5, 12, 6), (Rows{"#.#", ".##"})) << "two flips each way restore it";

  CopySelection(doc);
  EXPECT_EQ(platform.clipboard_image.size(), QSize(12, 8)) << "4 x 4 pixels a dot";
  EXPECT_EQ(platform.clipboard_image.pixel(0, 0), PixelCanvas::ToQRgb(Ink()));
  EXPECT_EQ(platform.clipboard_image.pixel(4, 0), PixelCanvas::ToQRgb(Back()));
  // Paste floats the copy 2 dots down-right of its old place; moving it leaves the original
  // there.
  PasteSelection(doc);
  ASSERT_TRUE(doc.selection.floating);
  EXPECT_EQ(doc.selection.area, QRect(12, 7, 3, 2));
  MoveSelectionBy(doc, 3, 0);
  EXPECT_EQ(Mask(10, 5, 17, 8), (Rows{"#.#.....", ".##.....", ".....#.#", "......##"}));
  // Delete takes the floating copy away and gives back the empty dots beneath it.
  ScreenKeyDown(doc, kKeyDelete);
  EXPECT_FALSE(HasSelection(doc));
  EXPECT_EQ(Mask(10, 5, 17, 8), (Rows{"#.#.....", ".##.....", "........", "........"}));
  // Cut clears the selected dots and keeps them for paste.
  Drag(DrawingTool::kSelect, {10, 5}, {12, 6});
  CutSelection(doc);
  EXPECT_TRUE(SetDots().empty());
  PasteSelection(doc);
  EXPECT_EQ(Mask(10, 5, 14, 8), (Rows{".....", ".....", "..#.#", "...##"}));
}

TEST_F(ToolsTest, APasteLandsAtTheGivenDotAndATransparentOneWritesItsSetDotsOnly) {
  DrawPattern(doc);
  Drag(DrawingTool::kSelect, {10, 5}, {12, 6});  // "#.#", ".##"
  CopySelection(doc);
  DropSelection(doc);
  for (int X = 20; X <= 22; ++X)
    for (int Y = 10; Y <= 11; ++Y) DrawDot(doc, X, Y);  // a solid block to paste over
  PasteSelection(doc, QPoint(20, 10));
  EXPECT_EQ(Mask(20, 10, 22, 11), (Rows{"#.#", ".##"})) << "the clear dots cover the block";
  DropSelection(doc);

  for (int X = 30; X <= 32; ++X)
    for (int Y = 10; Y <= 11; ++Y) CleanDot(doc, X, Y);
  DrawDot(doc, 31, 10);
  DrawDot(doc, 30, 11);
  doc.transparent_paste = true;
  PasteSelection(doc, QPoint(30, 10));
  EXPECT_EQ(Mask(30, 10, 32, 11), (Rows{"###", "###"})) << "the picture shows through";
  // Moving it on gives back the dots it covered.
  MoveSelectionBy(doc, 0, 3);
  EXPECT_EQ(Mask(30, 10, 32, 14), (Rows{".#.", "#..", "...", "#.#", ".##"}));

  // A place outside the writable area puts it at the area's top-left.
  doc.transparent_paste = false;
  SelectModeButton(doc, 0);
  PasteSelection(doc, QPoint(1, 1));
  EXPECT_EQ(doc.selection.area.topLeft(), QPoint(65, 7));
}

TEST_F(ToolsTest, CtrlVTakesTheOwnCopyOnlyWhileTheClipboardHoldsItsPicture) {
  QImage other(8, 8, QImage::Format_ARGB32);
  other.fill(Qt::red);
  EXPECT_EQ(WhatPasteTakes(doc, QImage()), PasteSource::kNothing);
  EXPECT_EQ(WhatPasteTakes(doc, other), PasteSource::kPicture) << "no copy of our own yet";

  DrawPattern(doc);
  Drag(DrawingTool::kSelect, {10, 5}, {12, 6});
  CopySelection(doc);
  const QImage ours = platform.clipboard_image;
  struct Case {
    const char* what;
    QImage clipboard;
    PasteSource expected;
  };
  const Case cases[] = {
      {"our own picture", ours, PasteSource::kOwnCopy},
      {"our picture handed back as ARGB", ours.convertToFormat(QImage::Format_ARGB32),
       PasteSource::kOwnCopy},
      {"the clipboard emptied", QImage(), PasteSource::kOwnCopy},
      {"another program's picture", other, PasteSource::kPicture},
      {"our picture with one pixel changed",
       [&] {
         QImage changed = ours.copy();
         changed.setPixel(1, 1, qRgb(1, 2, 3));
         return changed;
       }(),
       PasteSource::kPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(WhatPasteTakes(doc, c.clipboard), c.expected);
  }
}

TEST_F(ToolsTest, SelectAllTakesTheWritableAreaOfEachMode) {
  const struct {
    int button;
    QRect area;
  } cases[] = {
      {kFree, QRect(QPoint(1, 1), QPoint(96, 31))},
      {kBlock, QRect(QPoint(1, 11), QPoint(96, 19))},
      {kFrame, QRect(QPoint(65, 7), QPoint(96, 31))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Restart();
    SelectModeButton(doc, c.button);
    SelectWritableArea(doc);
    EXPECT_EQ(doc.selection.area, c.area);
  }
  // In mode 2, deleting it clears the InputBlock but keeps the control characters.
  Restart();
  SelectModeButton(doc, kBlock);
  for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) doc.ScreenMemory[b] = 0xFF;
  doc.ScreenMemory[100] = 0xFF;  // outside the block, not its to clear
  WriteCtrlBytes(doc);
  SelectWritableArea(doc);
  DeleteSelection(doc);
  MemoryImage want{};
  want[100] = 0xFF;
  want[180] = 104;
  want[181] = 152;
  want[182] = 104;
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, want), "");
}

TEST_F(ToolsTest, APreviewModeSwitchOrOpenDropsTheSelection) {
  const struct {
    const char* name;
    std::function<void(Document&)> action;
  } cases[] = {
      {"preview", [](Document& d) { TogglePreview(d); }},
      {"mode switch", [](Document& d) { SelectModeButton(d, kBlock); }},
      {"shift button", [](Document& d) { ShiftPicture(d, 1, 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, kFree);
    DrawPattern(doc);
    Drag(DrawingTool::kSelect, {10, 5}, {12, 6});
    MoveSelectionBy(doc, 1, 0);
    c.action(doc);
    EXPECT_FALSE(HasSelection(doc));
    EXPECT_EQ(OverlayPixels(), 0);
  }
}

TEST_F(ToolsTest, EscapeCancelsAShapeAndTheRubberBandNeverTouchesTheCanvas) {
  SelectTool(doc, DrawingTool::kRectangle);
  const QImage canvas = doc.Screen.Image().copy();
  Press({10, 5});
  MoveTo({20, 10});
  EXPECT_TRUE(doc.Screen.Image() == canvas) << "the preview is not in the pixel buffer";
  EXPECT_EQ(OverlayPixels(), (11 * 2 + 4 * 2) * 16);
  // The view shows it over the canvas.
  const QImage shown = doc.overlay.Composite(doc.Screen.Image());
  EXPECT_NE(shown.pixel(4 * 10 - 2, 4 * 5 - 2), canvas.pixel(4 * 10 - 2, 4 * 5 - 2));
  EXPECT_EQ(shown.pixel(4 * 15 - 2, 4 * 7 - 2), canvas.pixel(4 * 15 - 2, 4 * 7 - 2));
  ScreenKeyDown(doc, kKeyEscape);
  EXPECT_EQ(OverlayPixels(), 0);
  Release({20, 10});
  EXPECT_TRUE(SetDots().empty()) << "a cancelled shape is not drawn";
  EXPECT_TRUE(doc.Screen.Image() == canvas);

  // So is a selection being dragged out.
  SelectTool(doc, DrawingTool::kSelect);
  Press({10, 5});
  MoveTo({20, 10});
  ScreenKeyDown(doc, kKeyEscape);
  Release({20, 10});
  EXPECT_FALSE(HasSelection(doc));
  EXPECT_EQ(OverlayPixels(), 0);
}

class OverlayRecorder : public DocumentObserver {
 public:
  void CanvasRefreshed(const QRect& dirty) override { refreshed.push_back(dirty); }
  std::vector<QRect> refreshed;
};

TEST_F(ToolsTest, MovingTheRubberBandRepaintsOnlyWhereItWasAndIs) {
  SelectTool(doc, DrawingTool::kLine);
  Press({10, 5});
  MoveTo({12, 5});
  OverlayRecorder recorder;
  doc.observer = &recorder;
  MoveTo({14, 6});
  doc.observer = nullptr;
  ASSERT_EQ(recorder.refreshed.size(), 1u);
  // The old line (10..12, 5) and the new one (10..14, 5..6), in pixels.
  EXPECT_EQ(recorder.refreshed[0], QRect(QPoint(36, 16), QPoint(55, 23)));
  Release({14, 6});
}

TEST_F(ToolsTest, EveryToolUseIsOneUndoStep) {
  const struct {
    const char* name;
    std::function<void()> use;
  } cases[] = {
      {"pen",
       [this] {
         Drag(DrawingTool::kPen, {3, 3}, {30, 12});
       }},
      {"line",
       [this] {
         Drag(DrawingTool::kLine, {3, 3}, {30, 12});
       }},
      {"filled ellipse",
       [this] {
         Drag(DrawingTool::kFilledEllipse, {3, 3}, {30, 12});
       }},
      {"fill",
       [this] {
         Drag(DrawingTool::kFill, {3, 3}, {3, 3});
       }},
      {"selection move",
       [this] {
         Press({10, 5});
         for (int X = 11; X <= 20; ++X) MoveTo({X, 5});
         Release({20, 5});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    SelectModeButton(doc, kFree);
    DrawPattern(doc);
    if (std::string(c.name) == "selection move") {
      SelectTool(doc, DrawingTool::kSelect);
      SelectArea(doc, QRect(10, 5, 3, 2));
    }
    const MemoryImage before = doc.ScreenMemory;
    EditHistory history;
    history.Begin(doc);  // as the window does from press to release
    c.use();
    ASSERT_TRUE(history.Commit(doc));
    EXPECT_NE(MemoryDiff(doc.ScreenMemory, before), "");
    UndoEdit(doc, history);
    EXPECT_EQ(MemoryDiff(doc.ScreenMemory, before), "");
    EXPECT_FALSE(history.CanUndo());
    // No selection is left over dots it no longer holds.
    EXPECT_FALSE(HasSelection(doc) && doc.selection.area != QRect(10, 5, 3, 2));
  }
}

TEST_F(ToolsTest, TheLetteringModeHasNoToolsAndInvertKeepsToTheWritableArea) {
  SelectModeButton(doc, kText);
  EXPECT_FALSE(ToolsAvailable(doc));
  SelectTool(doc, DrawingTool::kFilledRectangle);
  Press({1, 1});
  MoveTo({40, 20});
  Release({40, 20});
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, MemoryImage{}), "") << "nothing drawn";
  EXPECT_EQ(doc.CursorCol, 6);  // the release moved the text cursor
  EXPECT_EQ(doc.CursorRow, 2);
  InvertPicture(doc);
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, MemoryImage{}), "");

  // Mode 2: only the InputBlock turns over, the control characters stay.
  SelectModeButton(doc, kBlock);
  InvertPicture(doc);
  MemoryImage want{};
  for (int b = kInputBlockFirst; b <= kInputBlockLast; ++b) want[b] = 0xFF;
  want[180] = 104;
  want[181] = 152;
  want[182] = 104;
  EXPECT_EQ(MemoryDiff(doc.ScreenMemory, want), "");
  // Mode 0: every dot.
  SelectModeButton(doc, kFree);
  const MemoryImage before = doc.ScreenMemory;
  InvertPicture(doc);
  for (int b = 0; b < kMemorySize; ++b) {
    EXPECT_EQ(doc.ScreenMemory[b], static_cast<uint8_t>(~before[b])) << b;
  }
}

TEST_F(ToolsTest, LargeShapesWriteWhatTheDotProceduresWouldInEveryMode) {
  // A big filled rectangle and ellipse over a busy picture, against DrawDot / DrawDotR and
  // CleanDot / CleanDotR dot by dot on a second document.
  for (const int button : {kFree, kBlock, kFrame}) {
    for (const DrawingTool tool : {DrawingTool::kFilledRectangle, DrawingTool::kFilledEllipse}) {
      for (const int mouse : {kLeftButton, kRightButton}) {
        SCOPED_TRACE(testing::Message() << button << " " << static_cast<int>(tool) << " " << mouse);
        Restart();
        SelectModeButton(doc, button);
        for (int b = 0; b < kMemorySize; ++b) doc.ScreenMemory[b] = static_cast<uint8_t>(b * 37);
        RepaintCanvas(doc);
        Settings settings2 = settings;
        FakePlatform platform2;
        Document twin(settings2, platform2);
        twin.ScreenMemory = doc.ScreenMemory;
        twin.Screen = doc.Screen;
        const QPoint a(3, 2), b(94, 30);
        const DotList dots = tool == DrawingTool::kFilledRectangle ? RectangleDots(a, b, true)
                                                                   : EllipseDots(a, b, true);
        for (const QPoint& p : dots) {
          const int X = p.x(), Y = p.y();
          const bool ok =
              button == kFree ||
              (button == kFrame ? X > 64 && Y > 6 : DotBit(X, Y) >= 1024 && DotBit(X, Y) <= 1823);
          if (!ok) continue;
          const bool set = mouse == kLeftButton;
          if (button == kFrame) {
            set ? DrawDotR(twin, X, Y) : CleanDotR(twin, X, Y);
          } else {
            set ? DrawDot(twin, X, Y) : CleanDot(twin, X, Y);
          }
        }
        Drag(tool, a, b, mouse);
        EXPECT_EQ(MemoryDiff(doc.ScreenMemory, twin.ScreenMemory), "");
        EXPECT_TRUE(doc.Screen.Image() == twin.Screen.Image());
      }
    }
  }
}

}  // namespace
