// SPDX-License-Identifier: GPL-3.0-or-later
// Lettering cells the calculator cannot type: marked above the glyphs as they are typed,
// counted in the status bar, greyed out in the special-character window; and the characters
// typed under another code (é is 4).
#include "document/lettering_marks.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "lettering/typed_character.h"
#include "widgets/status_text.h"
#include "window_fixture.h"

namespace {

class LetteringMarksTest : public LetteringWindowTest {
 protected:
  // The overlay's colour at the middle of dot (X, Y), transparent where it shows nothing.
  QRgb OverlayAt(int X, int Y) const { return doc.overlay.Image().pixel(4 * X - 2, 4 * Y - 2); }
  QString StatusCount() { return Child<StatusText>(&window, "StatusCheck")->text(); }
};

TEST_F(LetteringMarksTest, UntypeableCellsAreMarkedAndCounted) {
  EnterLettering();
  QWidget* canvas = Child<QWidget>(&window, "Screen");
  canvas->setFocus();
  QTest::keyClicks(canvas, QStringLiteral("HELLO, World!"));
  // H, L, L, o, d and ! have no keys.
  EXPECT_EQ(UntypeableCells(doc.TextGrid), 6);
  EXPECT_EQ(StatusCount(), QStringLiteral("无法输入：6 个字符"));
  struct Cell {
    int col;
    bool marked;
  };
  const Cell cells[] = {{0, true},   {1, false}, {2, true},  {3, true},  {4, false},
                        {5, false},  {6, false}, {7, false}, {8, true},  {9, false},
                        {10, false}, {11, true}, {12, true}, {13, false}};
  for (const Cell& c : cells) {
    // The cell's top-left dot is clear in every glyph here: pink where marked.
    const QRgb shown = OverlayAt(6 * c.col + 1, 1);
    EXPECT_EQ(qAlpha(shown) != 0, c.marked) << "cell " << c.col;
  }
  // The glyph's own pixels stay: the middle of H's left stroke is ink on the canvas.
  const RgbColor ink = settings.DotColor;
  EXPECT_EQ(doc.Screen.Image().pixel(4 * 1 - 2, 4 * 3 - 2),
            qRgb(GetRed(ink), GetGreen(ink), GetBlue(ink)));
  EXPECT_GT(qRed(OverlayAt(1, 3)), qGreen(OverlayAt(1, 3))) << "a set dot in dark red";

  // Backspace takes the "!" away, and its mark with it.
  QTest::keyClick(canvas, Qt::Key_Backspace);
  EXPECT_EQ(UntypeableCells(doc.TextGrid), 5);
  EXPECT_EQ(StatusCount(), QStringLiteral("无法输入：5 个字符"));
  EXPECT_EQ(qAlpha(OverlayAt(6 * 12 + 1, 1)), 0);
}

TEST_F(LetteringMarksTest, TheSpecialCharacterWindowGreysOutUntypeableCodes) {
  EnterLettering();
  QWidget* form2 = window.findChild<QWidget*>(QStringLiteral("Form2"));
  ASSERT_NE(form2, nullptr);
  auto* list = Child<QListWidget>(form2, "List1");
  Child<QLineEdit>(form2, "Text1")->setText(QStringLiteral("x"));
  Child<QLineEdit>(form2, "Text1")->setText(QString());
  ASSERT_EQ(list->count(), 256);  // every code, in order
  struct Row {
    int code;
    bool grey;
  };
  // 0 and 32 are blank cells, typed as CONST 14; 16 (Σx²) and 33 have no keys.
  const Row rows[] = {{0, false}, {1, false}, {16, true}, {32, false}, {33, true}, {65, false}};
  const QColor text = list->palette().text().color();
  for (const Row& r : rows) {
    QListWidgetItem* item = list->item(r.code);
    EXPECT_EQ(item->toolTip() == QStringLiteral("计算器上无法输入"), r.grey) << r.code;
    EXPECT_EQ(item->foreground().style() != Qt::NoBrush && item->foreground().color() != text,
              r.grey)
        << r.code;
  }
}

TEST(TypedCharacter, CharactersWithACalculatorGlyphTakeItsCode) {
  struct Case {
    char16_t typed;
    std::optional<uint8_t> code;
  };
  const Case cases[] = {
      {u'\u00E9', 4},             // é
      {u'\u00FC', 8},             // ü, not a backspace
      {u'\u00D7', 36},            // ×
      {u'\u03C0', 199},           // π, beyond one byte
      {u'\u00F1', std::nullopt},  // ñ: no calculator glyph
      {u'A', std::nullopt},       // printable ASCII keeps its own code
      {u' ', std::nullopt},
      {u'*', std::nullopt},
      {u'\u4E2D', std::nullopt},  // 中
  };
  for (const Case& c : cases) EXPECT_EQ(CalculatorCodeFor(c.typed), c.code) << int(c.typed);
}

TEST(LetteringMarks, BlankCellsCountAsTypeable) {
  EXPECT_TRUE(LetteringCodeTypeable(0));
  EXPECT_TRUE(LetteringCodeTypeable(32));
  EXPECT_TRUE(LetteringCodeTypeable(14));
  EXPECT_FALSE(LetteringCodeTypeable(33));
  EXPECT_FALSE(LetteringCodeTypeable(16));
}

}  // namespace
