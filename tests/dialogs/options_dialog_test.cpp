// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog driven through its widgets, opened modally from the main window.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "app/main_window.h"
#include "support/fake_platform.h"
#include "support/paint_spy.h"
#include "widgets/char_input_window.h"
#include "widgets/frm_options.h"

namespace {

// Drives the settings dialog with real mouse and key events and compares the widgets with the
// settings object and the canvas behind them. Apart from the shortcut test, the tests reach the
// shown dialog through WhileOpen, which clicks Command3 on the main window and runs the test body
// inside the dialog's modal event loop. The settings object is handed to the window, so a test
// reads it directly to see what a click stored. Within one test the same window is used
// throughout, so a dialog ended with cmdOK brings its widget states to the next WhileOpen; a new
// test starts afresh.
class OptionsDialogTest : public ::testing::Test {
 protected:
  OptionsDialogTest() : window(settings, platform) {}

  // Opens the dialog with "设置" and runs `body` while it is shown; "确定" (or the close box,
  // with close_box) ends it afterwards if `body` did not.
  void WhileOpen(const std::function<void(frmOptions*)>& body, bool close_box = false) {
    bool ran = false;
    // The click that opens the dialog does not return until the dialog ends, so the body is queued
    // first and runs from the modal loop. Capturing by reference works because this function is
    // still waiting in that click.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
      ran = dialog != nullptr;
      if (dialog) {
        dialog->activateWindow();
        // Keyboard focus counts only in an active window; without this wait, hasFocus() and the
        // focus-driven separator choice would depend on timing.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        body(dialog);
        // A body may end the dialog itself, so the closing step is skipped when nothing is visible
        // any more.
        if (dialog->isVisible()) {
          if (close_box) {
            dialog->close();
          } else {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdOK")),
                              Qt::LeftButton);
          }
        }
      }
    });
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command3")), Qt::LeftButton);
    // Expectations inside a body that never ran would pass unnoticed; this one makes that case
    // fail.
    EXPECT_TRUE(ran) << "the dialog was not shown modally";
  }

  template <typename T>
  static T* Child(QWidget* dialog, const QString& name) {
    // The search goes through all levels, so controls inside Picture1 and Picture2 are found by
    // name alone. A miss is recorded as a failure, but the null pointer is still returned and the
    // caller goes on. Being static, the helper also serves lambdas that capture nothing.
    T* w = dialog->findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  static void Type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    // With everything selected, the first key replaces the old text. The keys arrive one at a
    // time, so the dialog reacts to each partial text: "153" passes through "1" and "15".
    edit->selectAll();
    if (text.isEmpty()) {
      // Sending an empty string would press no key at all, so the selection is deleted instead.
      QTest::keyClick(edit, Qt::Key_Delete);
    } else {
      QTest::keyClicks(edit, text);
    }
  }

  // Magenta is how a box shows that its code is either invalid or valid but marked as untypeable.
  // Tests must check the setting as well, because the second kind is still stored.
  static bool Magenta(QLineEdit* edit) {
    return edit->palette().color(QPalette::Base) == QColor(255, 0, 255);
  }

  // Members are built in this order and destroyed in reverse, so settings and platform exist
  // before the window receives them and outlive it.
  Settings settings;
  FakePlatform platform;
  MainWindow window;
};

TEST_F(OptionsDialogTest, ControlsSitAtTheirPlaces) {
  WhileOpen([](frmOptions* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("设置"));
    EXPECT_TRUE(d->isModal());
    // Captions wider than their place in this font widen the control and the dialog.
    EXPECT_GE(d->width(), 314);
    EXPECT_EQ(d->height(), 283);
    const struct {
      const char* name;
      int x, y, w, h;  // twips, within the control's container
    } places[] = {
        {"Label3", 120, 120, 1095, 255},     {"Picture1", 120, 360, 1935, 855},
        {"Option1_0", 120, 120, 1815, 255},  {"Option1_1", 120, 480, 1815, 255},
        {"Label1", 2400, 120, 1095, 255},    {"VScroll1", 2640, 480, 255, 495},
        {"Text1", 3000, 600, 495, 270},      {"Label2", 3720, 600, 735, 255},
        {"Preview", 3720, 840, 600, 75},     {"Label4", 120, 1320, 1095, 255},
        {"CtrlChr_0", 240, 1680, 615, 270},  {"CtrlChr_1", 960, 1680, 615, 270},
        {"CtrlChr_2", 1680, 1680, 615, 270}, {"lbCtrl_0", 240, 2040, 615, 255},
        {"lbCtrl_1", 960, 2040, 615, 255},   {"lbCtrl_2", 1680, 2040, 615, 255},
        {"Check1", 2520, 1680, 975, 255},    {"Command1", 3720, 1620, 615, 375},
        {"Preview2", 2520, 2160, 1800, 75},  {"Label5", 120, 2400, 1095, 255},
        {"Check3", 240, 2760, 1575, 255},    {"Check2", 1800, 2760, 2775, 255},
        {"Label6", 240, 3210, 1455, 255},    {"Picture2", 1560, 3120, 3015, 375},
        {"Option2_0", 0, 60, 855, 255},      {"Option2_1", 960, 60, 855, 255},
        {"Option2_2", 1800, 60, 855, 255},   {"Text2", 2040, 60, 495, 270},
        {"cmdOK", 1800, 3720, 1095, 375},
    };
    for (const auto& p : places) {
      QWidget* w = Child<QWidget>(d, QString::fromLatin1(p.name));
      if (!w) continue;
      // Fifteen twips make one pixel: Command1 at 3720, 1620 must sit at 248, 108 and be 375 / 15
      // = 25 high. pos() is relative to the parent, which is why Option1_0 is listed at 120, 120
      // inside its own container.
      EXPECT_EQ(w->pos(), QPoint(p.x / 15, p.y / 15)) << p.name;
      EXPECT_EQ(w->height(), p.h / 15) << p.name;
      EXPECT_GE(w->width(), p.w / 15) << p.name;
      // The right edge is mapped to dialog coordinates, so that nested controls too are measured
      // against the dialog's width.
      EXPECT_LE(w->mapTo(d, QPoint(w->width(), 0)).x(), d->width()) << p.name << " cut off";
    }
    // Only the existence of the four rules is tested, through the expectation inside Child.
    for (const char* rule : {"Line1", "Line2", "Line3", "Line4"}) {
      Child<QWidget>(d, QString::fromLatin1(rule));
    }
    const struct {
      const char* name;
      const char* caption;
    } captions[] = {
        {"Label3", "配色方案"},
        {"Option1_0", "ES 模拟器"},
        {"Option1_1", "ES Plus 模拟器"},
        {"Label1", "填充字符"},
        {"Label4", "控制字符"},
        {"Check1", "双字符"},
        {"Command1", "查表"},
        {"Label5", "输出方式"},
        {"Check3", "使用按键字体"},
        {"Check2", "使用K表示CONST，D表示CONV"},
        {"Label6", "按键分隔符号："},
        {"Option2_0", "换行"},
        {"Option2_1", "Tab"},
        {"Option2_2", ""},
        {"cmdOK", "确定"},
    };
    for (const auto& c : captions) {
      QWidget* w = Child<QWidget>(d, QString::fromLatin1(c.name));
      // Reading the "text" property works for labels and buttons alike, so the table needs no
      // widget types.
      const QVariant text = w ? w->property("text") : QVariant();
      EXPECT_EQ(text.toString(), QString::fromUtf8(c.caption)) << c.name;
    }
    for (const char* box : {"Text1", "CtrlChr_0", "CtrlChr_1", "CtrlChr_2", "Text2"}) {
      auto* e = Child<QLineEdit>(d, QString::fromLatin1(box));
      // Three characters are enough for the highest code, 255, and also for "2.5", typed in a
      // later test.
      EXPECT_EQ(e->maxLength(), 3) << box;
    }
    EXPECT_TRUE(Child<QLineEdit>(d, QStringLiteral("Text1"))->alignment() & Qt::AlignRight);
    EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("Text2"))->text(), QStringLiteral(", "));
    EXPECT_TRUE(Child<QPushButton>(d, QStringLiteral("cmdOK"))->isDefault());
    EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("Option1_0"))->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("Option2_0"))->isChecked());
    EXPECT_EQ(Child<QScrollBar>(d, QStringLiteral("VScroll1"))->value(), 48);
    EXPECT_EQ(Child<QLabel>(d, QStringLiteral("Label2"))->font().family(), QStringLiteral("Arial"));
  });
}

TEST_F(OptionsDialogTest, TypingIntoTheBoxesAppliesAtOnce) {
  WhileOpen([this](frmOptions* d) {
    auto* text1 = Child<QLineEdit>(d, QStringLiteral("Text1"));
    auto* label2 = Child<QLabel>(d, QStringLiteral("Label2"));
    Type(text1, QStringLiteral("0"));
    EXPECT_TRUE(Magenta(text1));
    // Zero is below the valid range of 1 to 255, so the box is marked and the setting stays at the
    // 48 it got on creation.
    EXPECT_EQ(settings.FillChar, 48);
    // Typed key by key: "2" already moves the bar, so the box keeps "2.5".
    Type(text1, QStringLiteral("2.5"));
    EXPECT_EQ(text1->text(), QStringLiteral("2.5"));
    // "2.5" rounds to the even 2, where the bar already stands. With no movement of the bar,
    // nothing is written back over the typed text.
    EXPECT_EQ(Child<QScrollBar>(d, QStringLiteral("VScroll1"))->value(), 2);
    EXPECT_FALSE(Magenta(text1));
    EXPECT_EQ(settings.FillChar, 2);
    EXPECT_EQ(label2->text(), QStringLiteral("CST02"));

    // Now the other direction: moving the bar rewrites the box, the label and the setting. Code
    // 200 is marked and stored all the same.
    Child<QScrollBar>(d, QStringLiteral("VScroll1"))->setValue(200);
    EXPECT_EQ(text1->text(), QStringLiteral("200"));
    EXPECT_EQ(label2->text(), QStringLiteral("MatA"));
    EXPECT_EQ(settings.FillChar, 200);
    EXPECT_TRUE(Magenta(text1));

    auto* ctrl1 = Child<QLineEdit>(d, QStringLiteral("CtrlChr_1"));
    Type(ctrl1, QStringLiteral("16"));
    EXPECT_TRUE(Magenta(ctrl1));
    EXPECT_EQ(settings.CtrlChars[1], 16);
    EXPECT_EQ(Child<QLabel>(d, QStringLiteral("lbCtrl_1"))->text(), QStringLiteral("∑x²"));
    Type(ctrl1, QStringLiteral("153"));
    EXPECT_FALSE(Magenta(ctrl1));
    EXPECT_EQ(settings.CtrlChars[1], 153);

    auto* check1 = Child<QCheckBox>(d, QStringLiteral("Check1"));
    // The box means "two characters", so checking it turns UseThirdCtrlChar off. Preview2 gives
    // each byte 40 pixels and shrinks from 120 to 80.
    QTest::mouseClick(check1, Qt::LeftButton);
    EXPECT_FALSE(Child<QWidget>(d, QStringLiteral("CtrlChr_2"))->isVisible());
    EXPECT_FALSE(Child<QWidget>(d, QStringLiteral("lbCtrl_2"))->isVisible());
    EXPECT_EQ(Child<QWidget>(d, QStringLiteral("Preview2"))->width(), 80);
    EXPECT_FALSE(settings.UseThirdCtrlChar);
    QTest::mouseClick(check1, Qt::LeftButton);
    EXPECT_TRUE(Child<QWidget>(d, QStringLiteral("CtrlChr_2"))->isVisible());
    EXPECT_EQ(Child<QWidget>(d, QStringLiteral("Preview2"))->width(), 120);
    EXPECT_TRUE(settings.UseThirdCtrlChar);

    QTest::mouseClick(Child<QCheckBox>(d, QStringLiteral("Check2")), Qt::LeftButton);
    EXPECT_TRUE(settings.ShortConstConv);
    QTest::mouseClick(Child<QCheckBox>(d, QStringLiteral("Check3")), Qt::LeftButton);
    EXPECT_TRUE(settings.UseKeyFont);
  });
}

TEST_F(OptionsDialogTest, SeparatorButtonsAndBox) {
  WhileOpen([this](frmOptions* d) {
    QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option2_1")), Qt::LeftButton);
    EXPECT_EQ(settings.KeySeparator, QStringLiteral("\t"));
    auto* text2 = Child<QLineEdit>(d, QStringLiteral("Text2"));
    // Clicking into the box is enough: the focus selects the third button, and the ", " already
    // there becomes the separator before a key is pressed.
    QTest::mouseClick(text2, Qt::LeftButton);
    EXPECT_TRUE(text2->hasFocus());
    EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("Option2_2"))->isChecked());
    EXPECT_EQ(settings.KeySeparator, QStringLiteral(", "));
    Type(text2, QStringLiteral("-"));
    EXPECT_EQ(settings.KeySeparator, QStringLiteral("-"));
    QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option2_0")), Qt::LeftButton);
    EXPECT_EQ(settings.KeySeparator, QStringLiteral("\r\n"));
    // Choosing the third button moves the focus into the box.
    Child<QPushButton>(d, QStringLiteral("cmdOK"))->setFocus();
    // This button has no caption, and with its planned width of 57 pixels its middle, x = 120 + 28
    // = 148, falls within Text2, which covers 136 to 169. The click therefore aims at the left
    // end, where the indicator is.
    QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option2_2")), Qt::LeftButton, {},
                      QPoint(5, 8));
    EXPECT_TRUE(text2->hasFocus());
    EXPECT_EQ(settings.KeySeparator, QStringLiteral("-"));
  });
}

TEST_F(OptionsDialogTest, ColourSchemeRepaintsTheCanvasAndPreviews) {
  // This creates the dialog without showing it, so the spies are in place before the first paint.
  // WhileOpen then shows the same object.
  frmOptions* dialog = window.OptionsDialog();
  PaintSpy preview(Child<QWidget>(dialog, QStringLiteral("Preview")));
  PaintSpy preview2(Child<QWidget>(dialog, QStringLiteral("Preview2")));
  WhileOpen([&](frmOptions* d) {
    // The paint caused by showing the dialog must be over before the click, or it could be
    // mistaken for the repaint under test. A failed ASSERT leaves only this lambda; WhileOpen
    // still presses cmdOK.
    ASSERT_TRUE(preview.WaitForFirstPaint());
    ASSERT_TRUE(preview2.WaitForFirstPaint());
    QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option1_1")), Qt::LeftButton);
    // The boxes on the screen take the new colours, not only their buffers.
    EXPECT_TRUE(preview.Painted(QRect(0, 0, 40, 5)));
    EXPECT_TRUE(preview2.Painted(QRect(0, 0, 120, 5)));
    EXPECT_EQ(settings.BackColor, Rgb(214, 227, 214));
    EXPECT_EQ(window.document().Screen.Pixel(100, 100), Rgb(214, 227, 214));
    // The outline colour does not belong to the scheme and has to survive the repaint.
    EXPECT_EQ(window.document().Screen.Pixel(0, 60), kBlockOutlineColor);
    const QImage shown = Child<QWidget>(d, QStringLiteral("Preview"))->grab().toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(214, 227, 214));
    // The fill character is 48, binary 00110000, and squares are 5 pixels wide. Its two lit
    // squares cover x = 10 to 19, so x = 12 shows ink while x = 0 shows background.
    EXPECT_EQ(shown.pixelColor(12, 2), QColor(41, 28, 41));
  });
}

TEST_F(OptionsDialogTest, LookUpButtonAsksAndShowsTheResult) {
  // The fake platform answers the question from this list and records messages, so no second modal
  // window blocks the test.
  platform.input_answers = {QStringLiteral("log(")};
  WhileOpen([](frmOptions* d) {
    QTest::mouseClick(Child<QPushButton>(d, QStringLiteral("Command1")), Qt::LeftButton);
    // The lookup must leave the settings dialog open.
    EXPECT_TRUE(d->isVisible());
  });
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(platform.messages[0].title, QStringLiteral("字符查询"));
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("104\tlog(\r\n")));
  EXPECT_FALSE(platform.messages[0].text.contains(QStringLiteral("ASCII")));
}

TEST_F(OptionsDialogTest, ColourSchemeRepaintsTheCharInputPreview) {
  const RgbColor plus_back = Rgb(214, 227, 214);
  const RgbColor plus_dot = Rgb(41, 28, 41);
  CharInputWindow* form2 = window.Form2();
  ASSERT_NE(form2, nullptr);
  PaintSpy shown(Child<QWidget>(form2, QStringLiteral("PreviewC")));
  window.findChild<QAction*>(QStringLiteral("mASCII"))->trigger();
  // The action has to show the very window the spy was attached to; with another one the paint
  // checks would watch the wrong widget.
  ASSERT_EQ(window.LoadedForm2(), form2);
  ASSERT_TRUE(shown.WaitForFirstPaint());
  auto* text1 = form2->findChild<QLineEdit*>(QStringLiteral("Text1"));
  struct Case {
    const char* search;
    bool glyph;  // drawn again, or the box only takes the new background
  } cases[] = {{"065", true}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    text1->setText(QStringLiteral("065"));  // "A" in the preview
    // In the second case this empties the search after "A" was drawn, so there is an old glyph
    // that must not survive in the old colours.
    text1->setText(QString::fromUtf8(c.search));
    ASSERT_EQ(form2->Preview().Pixel(0, 0), Rgb(180, 205, 163));
    QCoreApplication::processEvents();
    // Paints still pending from the text changes are processed first and then forgotten, so that
    // Painted reports only what the scheme change caused.
    shown.Clear();
    WhileOpen([](frmOptions* d) {
      QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option1_1")), Qt::LeftButton);
    });
    EXPECT_EQ(form2->PreviewBackColor(), plus_back);
    EXPECT_TRUE(shown.Painted(QRect(0, 0, 24, 28))) << "the box on the screen, too";
    // Background and ink in the new scheme only.
    bool ink = false;
    for (int y = 0; y < form2->Preview().Height(); ++y)
      for (int x = 0; x < form2->Preview().Width(); ++x) {
        const RgbColor p = form2->Preview().Pixel(x, y);
        // Allowing just the two new colours rules out leftovers of the old background and the old
        // ink in one check.
        EXPECT_TRUE(p == plus_back || p == plus_dot) << x << "," << y;
        ink = ink || p == plus_dot;
      }
    // Ink tells a redrawn glyph from a box that was merely filled with the new background.
    EXPECT_EQ(ink, c.glyph);
    // The dialog survives cmdOK with its radio buttons as they are. Without switching back, the
    // next case would start in the second scheme and fail its check for the old background.
    WhileOpen([](frmOptions* d) {
      QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option1_0")), Qt::LeftButton);
    });
  }
}

TEST_F(OptionsDialogTest, OkKeepsTheDialogTheCloseBoxDestroysIt) {
  frmOptions* first = nullptr;
  WhileOpen([&](frmOptions* d) {
    first = d;
    Type(Child<QLineEdit>(d, QStringLiteral("Text1")), QStringLiteral("77"));
    QTest::mouseClick(Child<QCheckBox>(d, QStringLiteral("Check1")), Qt::LeftButton);
    QTest::mouseClick(Child<QRadioButton>(d, QStringLiteral("Option1_1")), Qt::LeftButton);
    // Escape would normally reject a QDialog; this one has to ignore it.
    QTest::keyClick(d, Qt::Key_Escape);  // no Cancel: nothing happens
    EXPECT_TRUE(d->isVisible());
  });
  // cmdOK only hides the dialog, so the accessor gives back the same object.
  EXPECT_EQ(window.OptionsDialog(), first);
  EXPECT_FALSE(first->isVisible());

  WhileOpen(
      [&](frmOptions* d) {
        EXPECT_EQ(d, first);
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("Text1"))->text(), QStringLiteral("77"));
        EXPECT_TRUE(Child<QCheckBox>(d, QStringLiteral("Check1"))->isChecked());
      },
      /*close_box=*/true);
  // The child search is used here because OptionsDialog() would create a new dialog and hide the
  // fact that the old one is gone.
  EXPECT_EQ(window.findChild<frmOptions*>(), nullptr);
  EXPECT_EQ(settings.FillChar, 77);

  // Created again with the initial control states; the settings keep their values except
  // the fill character, which the new box applies.
  WhileOpen([&](frmOptions* d) {
    EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("Text1"))->text(), QStringLiteral("48"));
    EXPECT_FALSE(Child<QCheckBox>(d, QStringLiteral("Check1"))->isChecked());
    EXPECT_TRUE(Child<QWidget>(d, QStringLiteral("CtrlChr_2"))->isVisible());
    EXPECT_TRUE(Child<QRadioButton>(d, QStringLiteral("Option1_0"))->isChecked());
  });
  // Creating the dialog puts 48 into the box, and that replaces the 77 stored earlier.
  EXPECT_EQ(settings.FillChar, 48);
  // The new dialog shows its default check box and radio button, yet creation does not write those
  // two back: both settings still hold what the first dialog stored.
  EXPECT_FALSE(settings.UseThirdCtrlChar);
  EXPECT_EQ(settings.BackColor, Rgb(214, 227, 214));
}

TEST_F(OptionsDialogTest, KeyFontBoxFollowsTheGeneratorsEnabledState) {
  for (bool enabled : {false, true}) {
    // cmdOK keeps the dialog between the two rounds, so the second round proves that the state is
    // read again at each opening, not just at creation.
    window.document().controls.check3_enabled = enabled;
    WhileOpen([&](frmOptions* d) {
      EXPECT_EQ(Child<QCheckBox>(d, QStringLiteral("Check3"))->isEnabled(), enabled);
    });
  }
  // A dialog made but not shown takes the state too.
  window.document().controls.check3_enabled = false;
  // The close box destroys the existing dialog, which forces the next line to create a fresh one.
  WhileOpen([](frmOptions*) {}, /*close_box=*/true);
  EXPECT_FALSE(Child<QCheckBox>(window.OptionsDialog(), QStringLiteral("Check3"))->isEnabled());
}

TEST_F(OptionsDialogTest, F2OpensTheDialog) {
  bool shown = false;
  // This test opens the dialog through the action instead of Command3, so it needs its own timer.
  // The callback must close the dialog, otherwise trigger() would not return.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
    shown = d != nullptr;
    if (d) d->close();
  });
  auto* options = window.findChild<QAction*>(QStringLiteral("mOptions"));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->shortcut(), QKeySequence(Qt::Key_F2));
  options->trigger();
  EXPECT_TRUE(shown);
}

}  // namespace
