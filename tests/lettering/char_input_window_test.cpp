// SPDX-License-Identifier: GPL-3.0-or-later
// Form2 in the running main window: its controls, where and when it is shown, searching,
// selecting and typing, unloading, and F3's lookup into the output box.
#include "widgets/char_input_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "lettering/char_search.h"
#include "lettering/glyph_font.h"
#include "lettering/qstring_printer.h"
#include "widgets/glyph_grid_view.h"
#include "window_fixture.h"

namespace {

// The preview's background before any change of colour scheme.
constexpr RgbColor kFirstBack = Rgb(180, 205, 163);

// Works Form2 as a user would: F4 opens it, and its controls are found by their object names. Text
// in the search box rebuilds the list, the list drives the preview, and "<<", Enter or a double
// click sends a code to the cursor's cell on the page. LoadedForm2() is null until the window is
// first needed and again once it is closed.
class Form2Test : public LetteringWindowTest {
 protected:
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers that go
  // on to use the window check the pointer themselves.
  CharInputWindow* Open() {
    QTest::keyClick(&window, Qt::Key_F4);
    CharInputWindow* f = window.LoadedForm2();
    EXPECT_NE(f, nullptr);
    return f;
  }
  QLineEdit* Text1(CharInputWindow* f) { return Child<QLineEdit>(f, "Text1"); }
  QListWidget* List1(CharInputWindow* f) { return Child<QListWidget>(f, "List1"); }
  QPushButton* Command1(CharInputWindow* f) { return Child<QPushButton>(f, "Command1"); }
  // Reads the codes back from the visible lines, in list order: "065  A" gives 65.
  std::vector<int> ListedCodes(CharInputWindow* f) {
    std::vector<int> codes;
    QListWidget* list = List1(f);
    for (int i = 0; i < list->count(); ++i) codes.push_back(LineCode(list->item(i)->text()));
    return codes;
  }
  // Whether the preview shows exactly the glyph of `code` on `back`.
  bool PreviewShows(CharInputWindow* f, int code, RgbColor back) {
    // Draws the expected picture afresh with the current dot colour and compares whole images, so
    // a wrong glyph, background or dot colour all count as a difference.
    PixelCanvas want(kPreviewWidth, kPreviewHeight, back);
    DrawPreviewChr(want, code, back, settings.DotColor);
    return f->Preview().Image() == want.Image();
  }
  void Search(CharInputWindow* f, const QString& text) { Text1(f)->setText(text); }
  // 12 twips right of the main window's right edge (0.8 pixel, so 1) and 1000 twips below
  // its top (66.7 pixels, so 67).
  QPoint BesideTheWindow() const {
    // The frame is included, since the form stands beside the window's outer edge. The position is
    // worked out on every call, so it follows a main window that has moved.
    const QRect main = window.frameGeometry();
    return {main.x() + main.width() + 1, main.y() + 67};
  }
};

TEST_F(Form2Test, ControlsAsLaidOut) {
  CharInputWindow* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->objectName(), QStringLiteral("Form2"));
  EXPECT_EQ(f->windowTitle(), QStringLiteral("特殊字符输入法"));
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowType(), Qt::Tool);
  EXPECT_FALSE(f->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  EXPECT_EQ(Child<QLabel>(f, "Label3")->text(), QStringLiteral("插入字符"));
  EXPECT_NE(Child<QWidget>(f, "Line1"), nullptr);
  EXPECT_EQ(Text1(f)->maxLength(), 16);
  EXPECT_EQ(Text1(f)->font().family(), QStringLiteral("Consolas"));
  // 11.25 and 10.5 have exact binary values, so they can be compared without a tolerance.
  EXPECT_DOUBLE_EQ(Text1(f)->font().pointSizeF(), 11.25);
  EXPECT_EQ(List1(f)->font().family(), QStringLiteral("Consolas"));
  EXPECT_DOUBLE_EQ(List1(f)->font().pointSizeF(), 10.5);
  EXPECT_EQ(Child<QWidget>(f, "PreviewC")->geometry(), QRect(8, 48, 24, 28));
  EXPECT_EQ(Command1(f)->text(), QStringLiteral("<<"));
  EXPECT_TRUE(Command1(f)->isDefault());

  // One line for each code from 0 to 255. While the search is empty the row number therefore
  // equals the code, which later tests use when they click item 3 or item 2.
  ASSERT_EQ(List1(f)->count(), 256);
  EXPECT_EQ(List1(f)->item(0)->text(), QStringLiteral("000  NUL"));
  EXPECT_EQ(List1(f)->item(65)->text(), QStringLiteral("065  A"));
  EXPECT_TRUE(List1(f)->selectedItems().isEmpty());
  EXPECT_EQ(f->PreviewBackColor(), kFirstBack);
  EXPECT_TRUE(PreviewShows(f, 0, kFirstBack)) << "an empty box at first";
}

TEST_F(Form2Test, PlacedRightOfTheMainWindowAndMovedAlong) {
  CharInputWindow* f = Open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->pos(), BesideTheWindow());
  window.move(window.pos() + QPoint(40, 30));
  // Lets the move events arrive before the position is compared.
  QTest::qWait(20);
  EXPECT_EQ(f->pos(), BesideTheWindow());

  // A hidden form has to follow as well, or it would reappear at the old place.
  f->hide();
  window.move(window.pos() + QPoint(-20, 10));
  QTest::qWait(20);
  EXPECT_FALSE(f->isVisible()) << "moving along does not show it";
  EXPECT_EQ(f->pos(), BesideTheWindow());
}

TEST_F(Form2Test, ShownOnEnteringLetteringHiddenOnEveryModeSwitchF4InAnyMode) {
  EXPECT_EQ(window.LoadedForm2(), nullptr) << "not loaded before it is needed";
  EnterLettering();
  CharInputWindow* f = window.LoadedForm2();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->pos(), BesideTheWindow());
  // Showing another window can take the activation away, and then typed keys would no longer reach
  // the canvas.
  EXPECT_EQ(QApplication::activeWindow(), &window) << "the main window has the focus back";

  for (const char* other : {"Option1_0", "Option1_1", "Option1_2"}) {
    SCOPED_TRACE(other);
    QTest::mouseClick(Child<QWidget>(&window, other), Qt::LeftButton, {}, QPoint(5, 8));
    EXPECT_FALSE(f->isVisible());
    // Shows the form again, so that the next mode switch has something to hide.
    window.findChild<QAction*>(QStringLiteral("mASCII"))->trigger();
    EXPECT_TRUE(f->isVisible()) << "F4 in a picture mode";
  }
}

TEST_F(Form2Test, ClosingUnloadsAndTheNextShowHasAFullList) {
  CharInputWindow* first = Open();
  ASSERT_NE(first, nullptr);
  // A QPointer becomes null when its object is destroyed, so it can be tested after the window is
  // gone.
  QPointer<CharInputWindow> old = first;
  // Narrows the list first; the full list in the second window then shows that it did not inherit
  // the old search.
  Search(first, QStringLiteral("sup"));
  ASSERT_LT(List1(first)->count(), 256);
  first->close();
  EXPECT_EQ(window.LoadedForm2(), nullptr);
  // Closing only schedules the deletion. The test runs outside an event loop, so the deferred
  // delete has to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(old.isNull()) << "destroyed";

  CharInputWindow* second = Open();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_TRUE(Text1(second)->text().isEmpty());
  EXPECT_EQ(List1(second)->count(), 256);
}

TEST_F(Form2Test, SearchRebuildsTheListAndPreviewsTheFirstLine) {
  CharInputWindow* f = Open();
  ASSERT_NE(f, nullptr);
  Search(f, QStringLiteral("065"));
  EXPECT_EQ(ListedCodes(f), std::vector<int>({65}));
  EXPECT_EQ(ListedCodes(f).back(), 65);
  EXPECT_TRUE(PreviewShows(f, ListedCodes(f).front(), kFirstBack));

  Search(f, QStringLiteral("BoldA"));
  ASSERT_FALSE(ListedCodes(f).empty());
  // The first line is the one previewed, so its code is kept for the checks that the preview
  // stays.
  const int bold_a = ListedCodes(f).front();
  EXPECT_EQ(bold_a, 184);
  EXPECT_TRUE(PreviewShows(f, bold_a, kFirstBack));

  // No match, then an empty text: the list changes, the preview stays.
  Search(f, QStringLiteral("qqqq"));
  EXPECT_EQ(List1(f)->count(), 0);
  EXPECT_TRUE(PreviewShows(f, bold_a, kFirstBack));
  Text1(f)->clear();
  EXPECT_EQ(List1(f)->count(), 256);
  EXPECT_TRUE(PreviewShows(f, bold_a, kFirstBack));

  // The settings dialog's colour-scheme change.
  Search(f, QStringLiteral("A"));
  // Both colours change before Text1_Change() repeats the search and draws the first line again,
  // so the preview is compared with the new dots on the new background.
  settings.DotColor = kEsPlusDotColor;
  f->SetPreviewBackColor(kEsPlusBackColor);
  f->Text1_Change();
  EXPECT_TRUE(PreviewShows(f, 65, kEsPlusBackColor));
}

TEST_F(Form2Test, SelectingPreviewsAndTypesTheSelectedCode) {
  EnterLettering();
  CharInputWindow* f = window.LoadedForm2();
  ASSERT_NE(f, nullptr);
  QListWidget* list = List1(f);
  // The lines are drawn on the list's viewport, and visualItemRect() uses its coordinates, so the
  // click goes there and not to the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(3)).center());
  EXPECT_EQ(f->SelectedCode(), 3);
  EXPECT_TRUE(PreviewShows(f, 3, kFirstBack));
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(f->SelectedCode(), 4);
  EXPECT_TRUE(PreviewShows(f, 4, kFirstBack));

  QTest::mouseClick(Command1(f), Qt::LeftButton);
  EXPECT_EQ(Cell(0, 0), 4);
  EXPECT_EQ(doc.CursorCol, 1);
  EXPECT_EQ(f->SelectedCode(), 4) << "an empty text stays as it was, selection included";

  // Item 2 is the third line, code 2. The point can be used for both clicks because the search
  // stays empty and the list is not rebuilt in between.
  const QPoint third = list->visualItemRect(list->item(2)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(Cell(1, 0), 0) << "a click only selects";
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, third);
  EXPECT_EQ(Cell(1, 0), 2);

  Search(f, QStringLiteral("sup"));
  list->setCurrentRow(1);
  // Read before Enter: typing empties the search text, which rebuilds the list and drops the
  // selection.
  const int chosen = *f->SelectedCode();
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(Cell(2, 0), chosen) << "Enter presses <<";
  EXPECT_TRUE(Text1(f)->text().isEmpty());
  EXPECT_EQ(list->count(), 256);
  // Unlike the first "<<" above, there was a search text to empty here, so the list was rebuilt
  // and the selection went with it.
  EXPECT_FALSE(f->SelectedCode());
  EXPECT_EQ(f->focusWidget(), Text1(f));
  EXPECT_EQ(doc.CursorCol, 3);
}

TEST_F(Form2Test, WithoutASelectionTheFirstCharacterOfTheTextIsTyped) {
  EnterLettering();
  CharInputWindow* f = window.LoadedForm2();
  ASSERT_NE(f, nullptr);
  Search(f, QStringLiteral("pi"));
  QTest::keyClick(Text1(f), Qt::Key_Return);
  // 112 is the letter p. The search for "pi" lists the symbol π, code 199, but a line that is
  // merely listed is not typed; it has to be selected.
  EXPECT_EQ(Cell(0, 0), 112);
  EXPECT_TRUE(Text1(f)->text().isEmpty());
  EXPECT_EQ(List1(f)->count(), 256);

  // Empty text, no selection: nothing at all.
  QTest::mouseClick(Command1(f), Qt::LeftButton);
  EXPECT_EQ(Cell(1, 0), 0);
  EXPECT_EQ(doc.CursorCol, 1);

  // A first character beyond one byte types nothing but still empties the text.
  Text1(f)->setText(QStringLiteral("中文"));
  QTest::mouseClick(Command1(f), Qt::LeftButton);
  EXPECT_EQ(Cell(1, 0), 0);
  EXPECT_EQ(doc.CursorCol, 1);
  EXPECT_TRUE(Text1(f)->text().isEmpty());
}

TEST_F(Form2Test, OutsideLetteringNothingIsTypedButTheTextIsEmptied) {
  CharInputWindow* f = Open();
  ASSERT_NE(f, nullptr);
  // A copy taken before the click, because outside lettering neither the text page nor the picture
  // may change.
  const MemoryImage memory = doc.ScreenMemory;
  Search(f, QStringLiteral("A"));
  QTest::mouseClick(Command1(f), Qt::LeftButton);
  EXPECT_EQ(doc.TextGrid, TextPage{});
  EXPECT_EQ(doc.ScreenMemory, memory);
  EXPECT_TRUE(Text1(f)->text().isEmpty());
}

TEST_F(Form2Test, DownMovesFromTheSearchBoxToTheList) {
  CharInputWindow* f = Open();
  ASSERT_NE(f, nullptr);
  Text1(f)->setFocus();
  QTest::keyClick(Text1(f), Qt::Key_Down);
  EXPECT_EQ(f->focusWidget(), List1(f));
  // The first Down only hands over the focus. The second one, now sent to the list, selects code
  // 0.
  EXPECT_FALSE(f->SelectedCode());
  QTest::keyClick(List1(f), Qt::Key_Down);
  EXPECT_EQ(f->SelectedCode(), 0) << "the first line, as a list with no selection does";
}

TEST_F(Form2Test, F3PutsTheLookupIntoTheOutputBox) {
  // One answer is queued for two lookups: the first F3 uses it up, and the second finds none,
  // which counts as cancelling and empties the box.
  platform.input_answers.push_back(QStringLiteral("Pol("));
  QTest::keyClick(&window, Qt::Key_F3);
  const QString want = QStringLiteral(
      "查询结果：\r\n编号\t字符\r\n108\tPol(\r\n"
      "============\r\n编号\tASCII\r\n");
  EXPECT_EQ(doc.Text2.text, want);
  // The document keeps CR LF while the widget reports LF. replace() changes the string it is
  // called on, so it works on a copy of `want`.
  EXPECT_EQ(Child<QPlainTextEdit>(&window, "Text2")->toPlainText(),
            QString(want).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QTest::keyClick(&window, Qt::Key_F3);  // cancelled
  EXPECT_EQ(doc.Text2.text, QString());
  EXPECT_TRUE(Child<QPlainTextEdit>(&window, "Text2")->toPlainText().isEmpty());
}

TEST_F(Form2Test, AnAsciiSpellingFindsTheSymbolToType) {
  EnterLettering();
  CharInputWindow* f = window.LoadedForm2();
  ASSERT_NE(f, nullptr);
  Search(f, QStringLiteral("theta"));
  ASSERT_EQ(List1(f)->count(), 1);
  EXPECT_EQ(List1(f)->item(0)->text(), QStringLiteral("196  θ"));
  EXPECT_TRUE(PreviewShows(f, 196, kFirstBack));
  // The line has to be selected before "<<" is pressed; with no selection the first letter of the
  // search, t, would be typed instead of code 196.
  QTest::mouseClick(List1(f)->viewport(), Qt::LeftButton, {},
                    List1(f)->visualItemRect(List1(f)->item(0)).center());
  QTest::mouseClick(Command1(f), Qt::LeftButton);
  EXPECT_EQ(Cell(0, 0), 196);
}

TEST_F(Form2Test, TheCharacterMapShowsTellsChoosesAndTypes) {
  EnterLettering();
  CharInputWindow* f = window.LoadedForm2();
  ASSERT_NE(f, nullptr);
  auto* grid = Child<GlyphGridView>(f, "GlyphGrid");
  auto* info = Child<QLabel>(f, "GlyphInfo");
  // A window of fixed size would have equal minimum and maximum widths.
  EXPECT_LT(f->minimumWidth(), f->maximumWidth()) << "resizable";
  EXPECT_GT(f->width(), 189) << "larger than the form";

  // Hovering tells the code, glyph name and keys; an untypeable code says so.
  QTest::mouseMove(grid, grid->CellRect(199).center());
  // The line gives the code, the glyph, its CONST number and the keys to press: CONST is SHIFT 7,
  // followed by the digits 3 and 7.
  EXPECT_EQ(info->text(), QStringLiteral("199  π  CONST 37  按键 SHIFT 7 3 7"));
  QTest::mouseMove(grid, grid->CellRect(167).center());
  EXPECT_EQ(info->text(), QStringLiteral("167  7(sup)  无法输入"));

  // A click chooses the line, even when the search had left it out; a double click types.
  Search(f, QStringLiteral("sup"));
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->CellRect(65).center());
  EXPECT_TRUE(Text1(f)->text().isEmpty());
  EXPECT_EQ(f->SelectedCode(), 65);
  EXPECT_EQ(grid->Chosen(), 65);
  EXPECT_TRUE(PreviewShows(f, 65, kFirstBack));
  QTest::mouseDClick(grid, Qt::LeftButton, {}, grid->CellRect(199).center());
  // This is still the first cell, so the single click on 65 before it typed nothing.
  EXPECT_EQ(Cell(0, 0), 199);

  // The list and the map grow with the window; the form's controls stay in place.
  const QRect list = List1(f)->geometry();
  const int side = grid->width();
  f->resize(f->width() + 200, f->height() + 200);
  QTest::qWait(20);
  EXPECT_EQ(List1(f)->geometry().topLeft(), list.topLeft());
  // The list takes up the whole 200 pixels of added height, while its top left corner stays where
  // it was.
  EXPECT_EQ(List1(f)->height(), list.height() + 200);
  EXPECT_GT(grid->width(), side);
  EXPECT_EQ(Child<QWidget>(f, "PreviewC")->geometry(), QRect(8, 48, 24, 28));
}
}  // namespace
