// SPDX-License-Identifier: GPL-3.0-or-later
// Typing on the canvas in the lettering mode: the text grid, the glyph dots in memory, the
// cursor bar on the canvas, pointer placement and the focus rules of the blink.
#include "editing/typing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/canvas_input.h"
#include "editing/editing.h"
#include "editing/modes.h"
#include "lettering/glyph_font.h"
#include "support/document_fixture.h"

namespace {

// These four are passed to ScreenKeyPress like characters; Delete and the arrows go to
// ScreenKeyDown instead.
constexpr int kBackspace = 8;
constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kEnter = 13;

class TypingTest : public DocumentTest {
 protected:
  // Button 3 is the lettering mode; the tests use 0, 1 and 2 as the picture modes.
  void SetUp() override { SelectModeButton(doc, 3); }

  void Type(const std::string& text) {
    // Without the cast a char above 127 could arrive as a negative code, which is ignored.
    for (char ch : text) ScreenKeyPress(doc, static_cast<unsigned char>(ch));
  }
  // Moves the cursor the way an action does, hiding the bar at the old cell.
  void PutCursor(int col, int row) {
    // The bar has to go while CursorCol and CursorRow still name its cell; moved first, they would
    // leave a black bar behind.
    HideCursorBar(doc);
    doc.CursorCol = static_cast<uint8_t>(col);
    doc.CursorRow = static_cast<uint8_t>(row);
  }
  // Types `lines` into rows 0 to 3 from column 0, then puts the cursor at (col, row).
  void Fill(const std::vector<std::string>& lines, int col, int row) {
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
      PutCursor(0, r);
      // A line may have up to 16 characters. The cursor stops in column 15, so a longer one would
      // overwrite its own last cell instead of running into the next row.
      Type(lines[r]);
    }
    PutCursor(col, row);
  }
  std::string Line(int row) const {
    std::string s;
    for (int c = 0; c < kTextCols; ++c) {
      const uint8_t code = doc.TextGrid.At(c, row);
      // Code 0 becomes '_', while a typed space stays a space, so the two can be told apart in the
      // expected lines.
      s += code ? static_cast<char>(code) : '_';
    }
    return s;
  }
  // Every glyph area of memory shows the glyph of its grid code (code 0 included), and the
  // separating dot rows are empty.
  void ExpectMemoryShowsGrid() const {
    const GlyphFont& font = TheGlyphFont();
    for (int r = 0; r < kTextRows; ++r) {
      for (int c = 0; c < kTextCols; ++c) {
        for (int i = 0; i < 7; ++i) {
          for (int k = 0; k < 6; ++k) {
            // Dots count from 1 and a cell is 6 wide and 8 high, the eighth row being the gap.
            // Cell (2, 1) therefore has its glyph at X 13 to 18 and Y 9 to 15.
            ASSERT_EQ(Bit(6 * c + 1 + k, 8 * r + 1 + i), font.Dot(doc.TextGrid.At(c, r), i, k))
                << "cell " << c << "," << r << " glyph row " << i << " col " << k;
          }
        }
      }
    }
    // Only three gaps exist: the fourth line of text ends at Y 31 with no gap checked below it.
    for (int Y : {8, 16, 24}) {
      for (int X = 1; X <= kDotsX; ++X) ASSERT_FALSE(Bit(X, Y)) << X << "," << Y;
    }
  }
  bool Black(int x, int y) const { return doc.Screen.Pixel(x, y) == kCursorColor; }
  // Whether all 20 x 4 bar pixels of cell (c, r) are black.
  bool BarPainted(int c, int r) const {
    // A dot is 4 x 4 pixels. The bar lies on the seventh dot row of the cell and its last five
    // columns: for cell (1, 0) that is x 28 to 47 and y 24 to 27, or dots X 8 to 12 at Y 7.
    for (int y = 32 * r + 24; y <= 32 * r + 27; ++y)
      for (int x = 24 * c + 4; x <= 24 * c + 23; ++x)
        if (!Black(x, y)) return false;
    return true;
  }
  // Whether any black pixel is left anywhere on the canvas.
  bool AnyBlack() const {
    // The whole canvas is searched because a bar left at a former cell would escape BarPainted,
    // which looks at one cell only.
    for (int y = 0; y < PixelCanvas::kCanvasHeight; ++y)
      for (int x = 0; x < PixelCanvas::kCanvasWidth; ++x)
        if (Black(x, y)) return true;
    return false;
  }
};

struct TypingCase {
  const char* name;
  std::vector<std::string> lines;   // typed into rows 0.. first
  int col, row;                     // cursor before the keys
  std::vector<int> keys;            // ScreenKeyPress codes, or -vk for ScreenKeyDown
  std::vector<std::string> expect;  // the four lines afterwards, '_' for an empty cell
  int expect_col, expect_row;
};

std::vector<int> Chars(const std::string& s) {
  std::vector<int> v;
  // The cast keeps codes at 0 or above; a negative entry in the key list would be run as a
  // key-down.
  for (char ch : s) v.push_back(static_cast<unsigned char>(ch));
  return v;
}

// Both must be exactly as long as a text line, since Line() gives one character for each column.
const std::string kFull = "ABCDEFGHIJKLMNOP";
const std::string kEmpty = "________________";

TEST_F(TypingTest, KeysChangeTheGridAndTheCursorAsTheTableSays) {
  // With seventeen letters, a to p fill columns 0 to 15 and q then replaces p, as the cursor
  // cannot pass column 15. Backspace at column 15 removes the O in column 14 and pulls P left;
  // Delete there removes P itself. Tab goes to column 8 from 3 and from 12 alike.
  const TypingCase cases[] = {
      {"seventeen characters",
       {},
       0,
       1,
       Chars("abcdefghijklmnopq"),
       {kEmpty, "abcdefghijklmnoq", kEmpty, kEmpty},
       15,
       1},
      {"typing overwrites, nothing shifts",
       {"ABCDEF"},
       2,
       0,
       Chars("xy"),
       {"ABxyEF__________", kEmpty, kEmpty, kEmpty},
       4,
       0},
      {"Enter on the last line", {}, 5, 3, {kEnter}, {kEmpty, kEmpty, kEmpty, kEmpty}, 0, 3},
      {"Enter moves to the next line", {}, 7, 1, {kEnter}, {kEmpty, kEmpty, kEmpty, kEmpty}, 0, 2},
      {"line feed as Enter", {}, 9, 0, {kLineFeed}, {kEmpty, kEmpty, kEmpty, kEmpty}, 0, 1},
      {"Tab from column 12", {}, 12, 2, {kTab}, {kEmpty, kEmpty, kEmpty, kEmpty}, 8, 2},
      {"Tab from column 3", {}, 3, 2, {kTab}, {kEmpty, kEmpty, kEmpty, kEmpty}, 8, 2},
      {"Backspace at column 0",
       {"ABC", "DEF"},
       0,
       1,
       {kBackspace},
       {"ABC_____________", "DEF_____________", kEmpty, kEmpty},
       0,
       1},
      {"Backspace closes up the cursor's line only",
       {kFull, kFull, kFull, kFull},
       5,
       2,
       {kBackspace},
       {kFull, kFull, "ABCDFGHIJKLMNOP_", kFull},
       4,
       2},
      {"Backspace at column 15",
       {kFull},
       15,
       0,
       {kBackspace},
       {"ABCDEFGHIJKLMNP_", kEmpty, kEmpty, kEmpty},
       14,
       0},
      {"Delete at column 15",
       {kFull, kFull},
       15,
       1,
       {-kKeyDelete},
       {kFull, "ABCDEFGHIJKLMNO_", kEmpty, kEmpty},
       15,
       1},
      {"Delete closes up the cursor's line only",
       {kFull, kFull, kFull, kFull},
       0,
       3,
       {-kKeyDelete},
       {kFull, kFull, kFull, "BCDEFGHIJKLMNOP_"},
       0,
       3},
      {"arrows stop at the edges",
       {},
       0,
       0,
       {-kKeyLeft, -kKeyUp},
       {kEmpty, kEmpty, kEmpty, kEmpty},
       0,
       0},
      {"arrows stop at the far edges",
       {},
       15,
       3,
       {-kKeyRight, -kKeyDown},
       {kEmpty, kEmpty, kEmpty, kEmpty},
       15,
       3},
      {"arrows move one cell",
       {},
       4,
       1,
       {-kKeyRight, -kKeyRight, -kKeyDown, -kKeyLeft},
       {kEmpty, kEmpty, kEmpty, kEmpty},
       5,
       2},
  };
  for (const TypingCase& t : cases) {
    SCOPED_TRACE(t.name);
    // Leaving the lettering mode and coming back gives each case an empty page. The first case
    // leaves letters in row 1, which the second expects to be empty.
    SelectModeButton(doc, 0);
    SelectModeButton(doc, 3);
    Fill(t.lines, t.col, t.row);
    // The sign picks the handler: negative entries are key-downs with the sign removed, the rest
    // are key presses.
    for (int k : t.keys) k < 0 ? ScreenKeyDown(doc, -k) : ScreenKeyPress(doc, k);
    for (int r = 0; r < kTextRows; ++r) EXPECT_EQ(Line(r), t.expect[r]) << "row " << r;
    EXPECT_EQ(doc.CursorCol, t.expect_col);
    EXPECT_EQ(doc.CursorRow, t.expect_row);
    // The grid and the dots are checked separately, so closing up a line in one but not in the
    // other fails here.
    ExpectMemoryShowsGrid();
  }
}

TEST_F(TypingTest, BarIsPaintedOnTheCanvasOnlyAndRemovedFromMemory) {
  // 'g' has a descender, so its bottom glyph row (the bar row) holds set dots.
  Type("ag");
  // After two letters the cursor is in column 2; one step left puts the bar on the 'g'.
  ScreenKeyDown(doc, kKeyLeft);
  ASSERT_EQ(doc.CursorCol, 1);
  const MemoryImage memory = doc.ScreenMemory;
  EXPECT_TRUE(doc.CursorShown);
  EXPECT_TRUE(BarPainted(1, 0));
  // The cell's leftmost dot column and the rows around the bar are not part of it.
  for (int y = 24; y <= 27; ++y) EXPECT_FALSE(Black(24 + 1, y));
  for (int x = 28; x <= 47; ++x) EXPECT_FALSE(Black(x, 23) || Black(x, 28));
  EXPECT_EQ(doc.ScreenMemory, memory) << "the bar never touches memory";

  Timer1_Timer(doc);
  EXPECT_FALSE(doc.CursorShown);
  EXPECT_FALSE(AnyBlack());
  for (int X = 8; X <= 12; ++X) {
    // Hiding must bring back the dots the bar covered, and memory is where they are still known.
    // Dot X 8 at Y 7, for example, is compared over x 28 to 31 and y 24 to 27.
    const RgbColor want = Bit(X, 7) ? Ink() : Back();
    for (int y = 24; y <= 27; ++y)
      for (int x = 4 * X - 4; x <= 4 * X - 1; ++x) EXPECT_EQ(doc.Screen.Pixel(x, y), want);
  }
  EXPECT_EQ(doc.ScreenMemory, memory);

  Timer1_Timer(doc);
  EXPECT_TRUE(BarPainted(1, 0));
}

TEST_F(TypingTest, EveryActionRestartsTheBlinkWithTheBarAtTheNewCell) {
  struct Action {
    const char* name;
    void (*run)(Document&);
    int col, row;  // cursor afterwards, from (3, 1)
  };
  // The release at (200, 100) falls in column 200 / 24 = 8 and row 100 / 32 = 3, both rounded
  // down. Code 0 does nothing as a key but still has to bring the bar back.
  const Action actions[] = {
      {"character", [](Document& d) { ScreenKeyPress(d, 'x'); }, 4, 1},
      {"key without effect", [](Document& d) { ScreenKeyDown(d, 0); }, 3, 1},
      {"arrow key", [](Document& d) { ScreenKeyDown(d, kKeyDown); }, 3, 2},
      {"arrow button", [](Document& d) { ShiftPicture(d, 1, 0); }, 4, 1},
      {"pointer release", [](Document& d) { ScreenMouseUp(d, kLeftButton, 200, 100); }, 8, 3},
      {"Delete", [](Document& d) { ScreenKeyDown(d, kKeyDelete); }, 3, 1},
      {"Tab", [](Document& d) { ScreenKeyPress(d, kTab); }, 8, 1},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    for (bool visible_before : {false, true}) {
      PutCursor(3, 1);
      ShowCursorBar(doc);
      // One tick hides the bar just shown, so each action starts from both phases of the blink. An
      // action that merely toggled the bar would pass in only one of them.
      if (!visible_before) Timer1_Timer(doc);
      a.run(doc);
      EXPECT_TRUE(doc.CursorShown);
      EXPECT_TRUE(BarPainted(a.col, a.row));
      if (a.col != 3 || a.row != 1) {
        // The point (82, 57) is inside the bar of cell (3, 1), which covers x 76 to 95 and y 56 to
        // 59.
        EXPECT_FALSE(Black(24 * 3 + 10, 32 + 25)) << "old bar";
      }
    }
  }
}

TEST_F(TypingTest, BackspaceInColumnZeroLeavesTheBarHiddenUntilTheNextBlink) {
  Fill({"AB"}, 0, 0);
  ShowCursorBar(doc);
  const MemoryImage memory = doc.ScreenMemory;
  ScreenKeyPress(doc, kBackspace);
  // This is the exception to the rule in the test above: the key hides the bar and does not show
  // it again, so only the next tick does.
  EXPECT_FALSE(doc.CursorShown);
  EXPECT_FALSE(AnyBlack());
  EXPECT_EQ(doc.ScreenMemory, memory);
  Timer1_Timer(doc);
  EXPECT_TRUE(BarPainted(0, 0));
}

TEST_F(TypingTest, TypingRedrawsTheCellLines) {
  Type("MMMMMMMMMMMMMMMM");
  // The line at x 24 runs through the pixels of dot X 7, which covers x 24 to 27, so painting a
  // glyph can cover it. The 15 lines between the 16 columns must all be there afterwards.
  for (int x = 24; x <= 360; x += 24) EXPECT_EQ(doc.Screen.Pixel(x, 10), kGridColor) << x;
  EXPECT_EQ(doc.Screen.Pixel(100, 31), kGridColor);
}

TEST_F(TypingTest, CharactersBeyondOneByteAreIgnored) {
  Fill({"AB"}, 1, 0);
  const MemoryImage memory = doc.ScreenMemory;
  // Cut to one byte these would become 0, 0x2D ('-') and 255, so the range has to be tested before
  // the code is stored.
  for (int code : {256, 0x4E2D, -1}) {
    ScreenKeyPress(doc, code);
    EXPECT_EQ(Line(0), "AB______________");
    EXPECT_EQ(doc.CursorCol, 1);
    EXPECT_EQ(doc.ScreenMemory, memory);
  }
  ScreenKeyPress(doc, 233);  // an 8-bit code is typed as it is
  EXPECT_EQ(doc.TextGrid.At(1, 0), 233);
}

TEST_F(TypingTest, PointerReleaseSelectsTheCellUnderItClampedToTheGrid) {
  struct Release {
    double x, y;
    int col, row;
  };
  // Cells are 24 x 32 pixels including the gap row, so y 28 to 31.5 still belongs to row 0 and y
  // 32 starts row 1. Each axis is clamped by itself: (100, -300) keeps column 4 and gets row 0.
  const Release releases[] = {
      {0, 0, 0, 0},      {23.9, 27.9, 0, 0}, {24, 32, 1, 1},      {383, 123, 15, 3},
      {50, 28, 2, 0},    {50, 31.5, 2, 0},   {50, 60, 2, 1},      {50, 92, 2, 2},
      {-10, -10, 0, 0},  {-0.5, 50, 0, 1},   {1000, 1000, 15, 3}, {400, 50, 15, 1},
      {100, -300, 4, 0},
  };
  for (int button : {kLeftButton, kRightButton, 4}) {
    for (const Release& r : releases) {
      SCOPED_TRACE(testing::Message() << "button " << button << " at " << r.x << "," << r.y);
      // No release in the table leads to (7, 2), so a cursor that did not move cannot pass.
      PutCursor(7, 2);
      const MemoryImage memory = doc.ScreenMemory;
      ScreenMouseUp(doc, button, r.x, r.y);
      EXPECT_EQ(doc.CursorCol, r.col);
      EXPECT_EQ(doc.CursorRow, r.row);
      EXPECT_TRUE(BarPainted(r.col, r.row));
      EXPECT_EQ(doc.ScreenMemory, memory) << "placing the cursor paints no dots";
    }
  }
}

TEST_F(TypingTest, DraggingDoesNothingInLetteringMode) {
  const MemoryImage memory = doc.ScreenMemory;
  ScreenMouseMove(doc, kLeftButton, 100, 50);
  EXPECT_EQ(doc.ScreenMemory, memory);
  // The point (100, 50) lies in column 4, so a drag that placed the cursor would show here.
  EXPECT_EQ(doc.CursorCol, 0);
}

TEST_F(TypingTest, InsertChrTypesOnlyInLetteringMode) {
  PutCursor(15, 2);
  InsertChr(doc, 'Q');
  // The cursor stays in the last column after Q, so R lands in the same cell.
  InsertChr(doc, 'R');
  EXPECT_EQ(doc.TextGrid.At(15, 2), 'R');
  EXPECT_EQ(doc.CursorCol, 15);
  ExpectMemoryShowsGrid();

  for (int button : {0, 1, 2}) {
    SCOPED_TRACE(button);
    SelectModeButton(doc, button);
    PutCursor(4, 1);
    const MemoryImage memory = doc.ScreenMemory;
    const TextPage grid = doc.TextGrid;
    // copy() gives the image its own pixels, so later painting on the canvas cannot change what is
    // compared.
    const QImage canvas = doc.Screen.Image().copy();
    InsertChr(doc, 'Z');
    EXPECT_EQ(doc.ScreenMemory, memory);
    EXPECT_EQ(doc.TextGrid, grid);
    EXPECT_EQ(doc.CursorCol, 4);
    EXPECT_EQ(doc.Screen.Image(), canvas);
  }
}

TEST_F(TypingTest, KeysDoNotTypeInPictureModes) {
  SelectModeButton(doc, 2);
  const MemoryImage memory = doc.ScreenMemory;
  ScreenKeyPress(doc, 'A');
  ScreenKeyDown(doc, kKeyDelete);
  EXPECT_EQ(doc.ScreenMemory, memory);
  EXPECT_EQ(doc.TextGrid, TextPage{});
}

TEST_F(TypingTest, BlinkRunsOnlyInLetteringModeWhileTheCanvasHasTheFocus) {
  ScreenLostFocus(doc);
  EXPECT_FALSE(doc.controls.timer_running);
  EXPECT_FALSE(AnyBlack());

  ScreenGotFocus(doc);
  // The bar must appear with the focus itself, without waiting for a tick.
  EXPECT_TRUE(doc.controls.timer_running);
  EXPECT_TRUE(doc.CursorShown);
  EXPECT_TRUE(BarPainted(0, 0));

  ScreenLostFocus(doc);
  EXPECT_FALSE(doc.controls.timer_running);
  EXPECT_FALSE(AnyBlack());

  for (int button : {0, 1, 2}) {
    SCOPED_TRACE(button);
    SelectModeButton(doc, button);
    EXPECT_FALSE(doc.controls.timer_running);
    // Focus alone must not start the timer: the mode counts too.
    ScreenGotFocus(doc);
    EXPECT_FALSE(doc.controls.timer_running);
    EXPECT_FALSE(doc.CursorShown);
    EXPECT_FALSE(AnyBlack()) << "no bar in the picture modes";
    ScreenLostFocus(doc);
  }
}

}  // namespace
