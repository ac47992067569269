// SPDX-License-Identifier: GPL-3.0-or-later
// Keys, pointer and focus through the real canvas widget of the main window.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "editing/typing.h"
#include "window_fixture.h"

namespace {

// Sends key, mouse and focus events to the canvas of a real main window and checks the text page,
// the cursor and the blink timer behind it. The key tests enter lettering, call TypeLine() for a
// known line and cursor, send one event and read the row back with Line() or Cell(). The pointer
// and timer tests need no text. Focus matters throughout, since the timer runs only for a focused
// canvas in lettering.
class CanvasKeysTest : public LetteringWindowTest {
 protected:
  CanvasView* canvas() { return window.canvas(); }
  // Row 1 holds "ABCDEFGHIJKL" and the cursor sits at column 5 of it.
  void TypeLine() {
    // Lands in column 0 of row 1, so the twelve letters fill columns 0 to 11.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(3, 40));
    QTest::keyClicks(canvas(), QStringLiteral("ABCDEFGHIJKL"));
    // Columns are 24 pixels wide: x is 130, and 130 / 24 gives column 5, the cell holding F.
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(24 * 5 + 10, 40));
    ASSERT_EQ(doc.CursorCol, 5);
    ASSERT_EQ(doc.CursorRow, 1);
  }
  // Shows all kTextCols cells, so a line that closed up is seen at its end too. Code 1 becomes 'a'
  // and 24 becomes 'x'; the typed letters are capitals, so a small letter in the result can only
  // be a control code.
  std::string Line(int row) const {
    std::string s;
    for (int c = 0; c < kTextCols; ++c) {
      const int code = Cell(c, row);
      s += code == 0   ? '_'
           : code < 32 ? static_cast<char>('a' + code - 1)
                       : static_cast<char>(code);
    }
    return s;
  }
};

TEST_F(CanvasKeysTest, KeyEventsActAsTheirCodes) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* line;  // row 1 afterwards; control codes 1-26 shown as a-z
    int col, row;
  };
  // The cursor starts on the F in column 5. Typing overwrites F and moves to 6, Backspace removes
  // the E before it and moves to 4, Delete removes F and stays, and Tab goes on to column 8. Undo
  // takes back the L, typed last, and puts the cursor on its column, 11.
  const Case cases[] = {
      {"Ctrl+H is Backspace", Qt::Key_H, Qt::ControlModifier, "ABCDFGHIJKL_____", 4, 1},
      {"Ctrl+I is Tab", Qt::Key_I, Qt::ControlModifier, "ABCDEFGHIJKL____", 8, 1},
      {"Ctrl+J is line feed", Qt::Key_J, Qt::ControlModifier, "ABCDEFGHIJKL____", 0, 2},
      {"Ctrl+M is Enter", Qt::Key_M, Qt::ControlModifier, "ABCDEFGHIJKL____", 0, 2},
      {"Ctrl+A types code 1", Qt::Key_A, Qt::ControlModifier, "ABCDEaGHIJKL____", 6, 1},
      {"Ctrl+X types code 24", Qt::Key_X, Qt::ControlModifier, "ABCDExGHIJKL____", 6, 1},
      {"Ctrl+Z undoes the last typed character", Qt::Key_Z, Qt::ControlModifier, "ABCDEFGHIJK_____",
       11, 1},
      {"Ctrl+Y with nothing to redo types nothing", Qt::Key_Y, Qt::ControlModifier,
       "ABCDEFGHIJKL____", 5, 1},
      {"Ctrl+Shift+B types code 2", Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier,
       "ABCDEbGHIJKL____", 6, 1},
      {"Ctrl+O is the menu's", Qt::Key_O, Qt::ControlModifier, "ABCDEFGHIJKL____", 5, 1},
      {"Ctrl+S is the menu's", Qt::Key_S, Qt::ControlModifier, "ABCDEFGHIJKL____", 5, 1},
      {"Ctrl+C is the menu's", Qt::Key_C, Qt::ControlModifier, "ABCDEFGHIJKL____", 5, 1},
      {"Ctrl+digit types nothing", Qt::Key_5, Qt::ControlModifier, "ABCDEFGHIJKL____", 5, 1},
      {"Backspace", Qt::Key_Backspace, {}, "ABCDFGHIJKL_____", 4, 1},
      {"Delete types no character", Qt::Key_Delete, {}, "ABCDEGHIJKL_____", 5, 1},
      {"Tab stays on the canvas", Qt::Key_Tab, {}, "ABCDEFGHIJKL____", 8, 1},
      {"Return", Qt::Key_Return, {}, "ABCDEFGHIJKL____", 0, 2},
      {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, "ABCDEFGHIJKL____", 0, 2},
      {"Left", Qt::Key_Left, {}, "ABCDEFGHIJKL____", 4, 1},
      {"Down", Qt::Key_Down, {}, "ABCDEFGHIJKL____", 5, 2},
      {"a letter", Qt::Key_X, {}, "ABCDExGHIJKL____", 6, 1},
  };
  EnterLettering();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTest::mouseClick(Child<QWidget>(&window, "Command2"), Qt::LeftButton);
    // Types the line again for each row, because the key before may have changed the text or moved
    // the cursor.
    TypeLine();
    QTest::keyClick(canvas(), c.key, c.modifiers);
    EXPECT_EQ(Line(1), c.line);
    EXPECT_EQ(doc.CursorCol, c.col);
    EXPECT_EQ(doc.CursorRow, c.row);
    // Qt by default uses Tab to move the focus to the next widget; the canvas must keep it.
    EXPECT_TRUE(canvas()->hasFocus());
  }
}

TEST_F(CanvasKeysTest, TypedTextBeyondOneByteIsIgnored) {
  EnterLettering();
  TypeLine();
  // The text is passed explicitly because no Qt::Key stands for this character. It is U+4E2D, so
  // cutting it to one byte would type 0x2D, a minus sign.
  QTest::sendKeyEvent(QTest::Press, canvas(), Qt::Key_unknown, QStringLiteral("中"), {});
  EXPECT_EQ(Line(1), "ABCDEFGHIJKL____");
  EXPECT_EQ(doc.CursorCol, 5);
  // X11 sends Delete with the text DEL (127); it closes up the line and types nothing.
  QTest::sendKeyEvent(QTest::Press, canvas(), Qt::Key_Delete, QString(QChar(127)), {});
  EXPECT_EQ(Line(1), "ABCDEGHIJKL_____");
  EXPECT_EQ(doc.CursorCol, 5);
  // é is the calculator's code 4; ñ has no calculator glyph and keeps its own code.
  QTest::sendKeyEvent(QTest::Press, canvas(), Qt::Key_Eacute, QStringLiteral("é"), {});
  EXPECT_EQ(Cell(5, 1), 4);
  QTest::sendKeyEvent(QTest::Press, canvas(), Qt::Key_Ntilde, QStringLiteral("ñ"), {});
  // 241 is 0xF1, the character's Latin-1 code. Each typed character moves the cursor on, so the
  // checks go through cells 5, 6 and 7.
  EXPECT_EQ(Cell(6, 1), 241);
  // Escape delivers code 27, as any other key that types a control character.
  QTest::sendKeyEvent(QTest::Press, canvas(), Qt::Key_Escape, QString(QChar(27)), {});
  EXPECT_EQ(Cell(7, 1), 27);
}

TEST_F(CanvasKeysTest, PointerReleaseOutsideTheCanvasIsClamped) {
  EnterLettering();
  QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(100, 50));
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(600, 400));
  // 600 / 24 would be column 25; the last of the 16 columns is 15. The row is likewise held at the
  // last one, 3.
  EXPECT_EQ(doc.CursorCol, 15);
  EXPECT_EQ(doc.CursorRow, 3);
  QTest::mouseClick(canvas(), Qt::RightButton, {}, QPoint(50, 92));  // dot row 24
  // The right button moves the cursor as well: 50 / 24 gives column 2.
  EXPECT_EQ(doc.CursorCol, 2);
  EXPECT_EQ(doc.CursorRow, 2);
}

TEST_F(CanvasKeysTest, TheBlinkTimerRunsOnlyWhileTheCanvasHasTheFocusInLettering) {
  auto* timer = window.findChild<QTimer*>(QStringLiteral("Timer1"));
  ASSERT_NE(timer, nullptr);
  // Focus alone must not start the timer; the mode has to be lettering too.
  canvas()->setFocus();
  EXPECT_FALSE(timer->isActive()) << "picture mode";

  EnterLettering();
  EXPECT_TRUE(canvas()->hasFocus());
  EXPECT_TRUE(timer->isActive());

  Child<QWidget>(&window, "Text2")->setFocus();
  EXPECT_FALSE(timer->isActive());
  // Losing the focus also hides the cursor, so it cannot stay frozen in its visible phase.
  EXPECT_FALSE(doc.CursorShown);

  QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_TRUE(canvas()->hasFocus());
  EXPECT_TRUE(timer->isActive());

  // The timer's tick is the toggle: one tick, however long it takes to come.
  const bool before = doc.CursorShown;
  QSignalSpy ticks(timer, &QTimer::timeout);
  // Runs the event loop until the first tick. A second tick would toggle the cursor back and hide
  // the change.
  ASSERT_TRUE(ticks.wait(10000));
  EXPECT_NE(doc.CursorShown, before);

  QTest::mouseClick(Child<QWidget>(&window, "Option1_2"), Qt::LeftButton, {}, QPoint(5, 8));
  EXPECT_FALSE(timer->isActive());
  // setFocus() on a widget that already has the focus sends no event, so it is cleared first to
  // get a real focus-in in a picture mode.
  canvas()->clearFocus();
  canvas()->setFocus();
  EXPECT_FALSE(timer->isActive());
}

}  // namespace
