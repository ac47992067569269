// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's logic: code boxes, names, previews, separators and colour schemes.
#include "dialogs/options_model.h"

#include <gtest/gtest.h>

#include "document/dots.h"
#include "editing/modes.h"
#include "lettering/char_table.h"
#include "support/document_fixture.h"

namespace {

// Exercises the dialog's logic without widgets, on the document, settings and fake platform of the
// base fixture. The constructor runs Form_Load, so each test starts with filled boxes and drawn
// previews. A test changes a box, bar or button through the model, then reads back the box's text
// and mark, the settings and the pixels of the preview canvases. LitSquares turns those pixels
// into a byte again, so a drawn code can be compared with the stored one.
class OptionsModelTest : public DocumentTest {
 protected:
  OptionsModelTest() : model(doc) { model.Form_Load(); }

  // Which of the 8 squares of byte position k are lit, as a byte (most significant first).
  static int LitSquares(const PixelCanvas& box, int k, RgbColor ink) {
    int value = 0;
    for (int n = 7; n >= 0; --n) {
      // Bit 7 is the leftmost square: for k = 0 it starts at x = 0 and bit 0 at x = 35, while for
      // k = 1 they start at 40 and 75.
      const int x1 = 40 * k + 35 - 5 * n;
      // The first pixel stands for the whole square, and the loops below check that the rest
      // agree. A start is a multiple of 5, so it never lies on separator column 39 or 79.
      const RgbColor c = box.Pixel(x1, 0);
      for (int y = 0; y < 5; ++y)
        for (int x = x1; x <= x1 + 4; ++x) {
          if (x == 39 || x == 79) continue;  // separator lines
          EXPECT_EQ(box.Pixel(x, y), c) << "square " << n << " at " << x << "," << y;
        }
      if (c == ink) value |= 1 << n;
    }
    return value;
  }

  OptionsModel model;
};

TEST(ParseCodeTest, NumbersFrom1To255RoundedTiesToEven) {
  const struct {
    const char* text;
    int code;  // 0: not a code
  } cases[] = {
      {"48", 48},   {"1", 1},     {"255", 255}, {"0", 0},   {"256", 0}, {"-3", 0},  {"abc", 0},
      {"", 0},      {" ", 0},     {"2.5", 2},   {"3.5", 4}, {"0.5", 0}, {"1.5", 2}, {"254.6", 255},
      {"255.5", 0}, {"70000", 0}, {"1e2", 100}, {" 7 ", 7}, {"inf", 0}, {"nan", 0},
  };
  for (const auto& c : cases) {
    // Rounding comes before the range check: 254.6 becomes 255 and is accepted, whereas 255.5
    // becomes 256 and 0.5 becomes 0, and both are refused.
    const std::optional<uint8_t> v = ParseCode(QString::fromUtf8(c.text));
    // Zero can stand for "no code" in the table because it is never a valid result.
    if (c.code == 0) {
      EXPECT_FALSE(v.has_value()) << c.text;
    } else {
      ASSERT_TRUE(v.has_value()) << c.text;
      EXPECT_EQ(*v, c.code) << c.text;
    }
  }
}

TEST(DisplayNameTest, ShortensConstAndConv) {
  const struct {
    int code;
    const char16_t* name;
  } cases[] = {
      {1, u"CST01"},   {214, u"CST40"}, {215, u"CNV01"}, {254, u"CNV40"},
      {165, u">Conv"}, {104, u"log("},  {48, u"0"},
  };
  for (const auto& c : cases) {
    // The short forms keep two digits: code 215 is CNV01 and 254 is CNV40, the code less 214.
    // ">Conv" at 165 is a different character and keeps its name.
    EXPECT_EQ(DisplayName(c.code), QString::fromUtf16(c.name)) << c.code;
  }
}

TEST_F(OptionsModelTest, CreationAppliesTheBoxesAndDrawsBothPreviews) {
  EXPECT_EQ(model.Text1().text, QStringLiteral("48"));
  EXPECT_EQ(model.Label2(), QStringLiteral("0"));
  EXPECT_FALSE(model.Text1().marked);
  const char* names[] = {"log(", "√(", "log("};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(model.CtrlChr(i).text, QString::number(settings.CtrlChars[i]));
    EXPECT_EQ(model.CtrlChr(i).label, QString::fromUtf8(names[i]));
    EXPECT_FALSE(model.CtrlChr(i).marked);
    // What is drawn must be the stored byte, so the preview is decoded and compared with the
    // setting, not with a fixed picture.
    EXPECT_EQ(LitSquares(model.Preview2, i, Ink()), settings.CtrlChars[i]) << i;
  }
  EXPECT_EQ(model.Preview2.Width(), 120);
  EXPECT_EQ(LitSquares(model.Preview, 0, Ink()), 48);
}

TEST_F(OptionsModelTest, FillCharacterBox) {
  const struct {
    const char* typed;
    const char* shown;  // text of the box afterwards
    bool marked;
    int fill;  // Settings.FillChar afterwards (100 before each case)
    const char* label;
  } cases[] = {
      {"0", "0", true, 100, "("},     {"256", "256", true, 100, "("},
      {"abc", "abc", true, 100, "("}, {"", "", true, 100, "("},
      {"-3", "-3", true, 100, "("},   {"2.5", "2", false, 2, "CST02"},
      {"255", "255", true, 255, "@"}, {"104", "104", false, 104, "log("},
      {"16", "16", true, 16, "∑x²"},  {"040", "040", false, 40, "("},  // the bar was at 40
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Starting each case at 40 gives a known bar position and the label "(", which an invalid
    // entry must leave alone.
    model.SetText1(QStringLiteral("40"));
    // Written past the model on purpose: 100 differs from the bar's 40, so a setting left alone
    // can be told from one stored again. "040" stores 40 although the bar does not move.
    settings.FillChar = 100;
    model.SetText1(QString::fromUtf8(c.typed));
    // The box is rewritten only when the bar moves. "2.5" moves it from 40 to 2 and turns into
    // "2"; "040" means the 40 already there and stays as typed.
    EXPECT_EQ(model.Text1().text, QString::fromUtf8(c.shown));
    EXPECT_EQ(model.Text1().marked, c.marked);
    EXPECT_EQ(settings.FillChar, c.fill);
    EXPECT_EQ(model.Label2(), QString::fromUtf8(c.label));
  }
}

TEST_F(OptionsModelTest, FillCharacter48LightsSquaresThreeAndFour) {
  // Code 255 lights all eight squares first, so 48 also has to clear the six it does not use.
  model.SetText1(QStringLiteral("255"));
  model.SetText1(QStringLiteral("48"));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 40; ++x) {
      // 48 is binary 00110000. The third and fourth squares from the left cover x = 10 to 14 and
      // 15 to 19.
      const bool lit = x >= 10 && x <= 19;
      EXPECT_EQ(model.Preview.Pixel(x, y), lit ? Ink() : Back()) << x << "," << y;
    }
}

TEST_F(OptionsModelTest, ScrollBarWritesTheBox) {
  model.SetVScroll1(200);
  EXPECT_EQ(model.Text1().text, QStringLiteral("200"));
  EXPECT_EQ(model.Label2(), QStringLiteral("MatA"));
  EXPECT_EQ(settings.FillChar, 200);
  EXPECT_TRUE(model.Text1().marked);
  // 200 is binary 11001000, so the preview follows the bar as well as the box.
  EXPECT_EQ(LitSquares(model.Preview, 0, Ink()), 200);
  // And the box moves the bar.
  model.SetText1(QStringLiteral("7"));
  EXPECT_EQ(model.VScroll1(), 7);
}

TEST_F(OptionsModelTest, ControlCharacterBoxes) {
  const struct {
    int box;
    const char* typed;
    bool marked;
    int stored;  // Settings.CtrlChars[box] afterwards
    const char* label;
  } cases[] = {
      {1, "16", true, 16, "∑x²"},     // untypeable: stored and named all the same
      {1, "300", true, 152, "√("},    // invalid: the setting keeps its value
      {0, "abc", true, 104, "log("},  //
      {2, "", true, 104, "log("},     //
      {2, "215", false, 215, "CNV01"}, {0, "1.5", false, 2, "CST02"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    settings.CtrlChars = {104, 152, 104};
    // Entering the stored code first gives the box a valid text and the matching label, so a mark
    // or a changed label afterwards comes from the typed case.
    model.SetCtrlChr(c.box, QString::number(settings.CtrlChars[c.box]));
    model.SetCtrlChr(c.box, QString::fromUtf8(c.typed));
    EXPECT_EQ(model.CtrlChr(c.box).marked, c.marked);
    EXPECT_EQ(settings.CtrlChars[c.box], c.stored);
    EXPECT_EQ(model.CtrlChr(c.box).label, QString::fromUtf8(c.label));
  }
  // Only the setting changes; the control bytes follow at the next AvaiArea.
  model.SetCtrlChr(1, QStringLiteral("16"));
  // Byte 181 belongs to the second box and still holds the 152 from before; AvaiArea is the step
  // that carries the setting into screen memory.
  EXPECT_EQ(doc.ScreenMemory[181], 152);
  AvaiArea(doc, false);
  EXPECT_EQ(doc.ScreenMemory[181], 16);
}

TEST_F(OptionsModelTest, Preview2ShowsValidBoxesAndSeparators) {
  model.SetCtrlChr(0, QStringLiteral("255"));
  // The order matters: the invalid text alone leaves the old squares of box 2 in place, and they
  // vanish only when the valid change to box 1 redraws the whole preview.
  model.SetCtrlChr(2, QStringLiteral("abc"));  // no redraw: the box is invalid
  model.SetCtrlChr(1, QStringLiteral("1"));    // redraw: box 2 shows nothing
  EXPECT_EQ(LitSquares(model.Preview2, 0, Ink()), 255);
  EXPECT_EQ(LitSquares(model.Preview2, 1, Ink()), 1);
  EXPECT_EQ(LitSquares(model.Preview2, 2, Ink()), 0);
  for (int y = 0; y < 5; ++y) {
    // Separators lie over the squares: code 255 would fill columns 35 to 39, yet column 39 keeps
    // the grid colour.
    EXPECT_EQ(model.Preview2.Pixel(39, y), kGridColor);
    EXPECT_EQ(model.Preview2.Pixel(79, y), kGridColor);
    // Code 1 lights only the last square of the second byte, columns 75 to 79. Column 78 therefore
    // shows ink right beside the separator at 79.
    EXPECT_EQ(model.Preview2.Pixel(78, y), Ink());
  }
}

TEST_F(OptionsModelTest, TwoControlCharacters) {
  model.SetCheck1(true);
  EXPECT_FALSE(model.ThirdBoxVisible());
  EXPECT_FALSE(settings.UseThirdCtrlChar);
  EXPECT_EQ(model.Preview2.Width(), 80);
  // With two bytes left, the second separator is the last column of the narrower canvas.
  EXPECT_EQ(model.Preview2.Pixel(79, 4), kGridColor);
  EXPECT_EQ(LitSquares(model.Preview2, 1, Ink()), 152);

  model.SetCheck1(false);
  EXPECT_TRUE(model.ThirdBoxVisible());
  EXPECT_TRUE(settings.UseThirdCtrlChar);
  EXPECT_EQ(model.Preview2.Width(), 120);
  // The third code was only hidden, not lost: it is drawn again as 104.
  EXPECT_EQ(LitSquares(model.Preview2, 2, Ink()), 104);
}

TEST_F(OptionsModelTest, OutputStyleBoxes) {
  model.SetCheck2(true);
  EXPECT_TRUE(settings.ShortConstConv);
  model.SetCheck2(false);
  EXPECT_FALSE(settings.ShortConstConv);
  model.SetCheck3(true);
  EXPECT_TRUE(settings.UseKeyFont);
  model.SetCheck3(false);
  EXPECT_FALSE(settings.UseKeyFont);
}

TEST_F(OptionsModelTest, SeparatorChoices) {
  int focus_requests = 0;
  // The model has no widgets, so it asks for the focus through this callback; here the requests
  // are merely counted.
  model.FocusText2 = [&] { ++focus_requests; };
  const struct {
    int button;
    const char* separator;
  } cases[] = {{1, "\t"}, {0, "\r\n"}, {2, ", "}, {0, "\r\n"}};
  for (const auto& c : cases) {
    model.SelectOption2(c.button);
    EXPECT_EQ(model.option2(), c.button);
    EXPECT_EQ(settings.KeySeparator, QString::fromUtf8(c.separator)) << c.button;
  }
  // Of the four choices only the one of button 2 may ask for the focus.
  EXPECT_EQ(focus_requests, 1);

  // Focus in the box selects the third button; its text is the separator, empty allowed.
  model.Text2_GotFocus();
  EXPECT_EQ(model.option2(), 2);
  EXPECT_EQ(settings.KeySeparator, QStringLiteral(", "));
  model.SetText2(QString());
  EXPECT_EQ(settings.KeySeparator, QString());
  model.SetText2(QStringLiteral(";"));
  EXPECT_EQ(settings.KeySeparator, QStringLiteral(";"));
}

TEST_F(OptionsModelTest, LookupShowsNamesWithoutTheGlyphSection) {
  // The first click gets an answer; the second gets nullopt, which stands for a cancelled
  // question.
  platform.input_answers = {QStringLiteral("CONV 4"), std::nullopt};
  model.Command1_Click();
  ASSERT_EQ(platform.input_requests.size(), 1u);
  EXPECT_EQ(platform.input_requests[0].first, QStringLiteral("字符查询"));
  ASSERT_EQ(platform.messages.size(), 1u);
  const ShownMessage& shown = platform.messages[0];
  EXPECT_EQ(shown.title, QStringLiteral("字符查询"));
  EXPECT_EQ(shown.icon, MessageIcon::kNone);
  // Part of a name is enough for a match, and the result shows the long name: "CONV 4" finds 254
  // as "CONV 40", not as the CNV40 of DisplayName.
  EXPECT_EQ(shown.text, QStringLiteral("查询结果：\r\n编号\t字符\r\n"
                                       "254\tCONV 40\r\n"));

  // Cancelling the question shows an empty message.
  model.Command1_Click();
  ASSERT_EQ(platform.messages.size(), 2u);
  EXPECT_EQ(platform.messages[1].text, QString());
  EXPECT_EQ(platform.messages[1].title, QStringLiteral("字符查询"));
}

// Ties a mode button to the lines expected on the canvas after a repaint: block and frame
// outlines, cell lines, or neither.
struct SchemeCase {
  int button;  // main window mode button
  bool outlines;
  bool cell_lines;
};

TEST_F(OptionsModelTest, EsPlusSchemeRepaintsCanvasAndPreviews) {
  const SchemeCase cases[] = {
      {0, true, false}, {1, true, false}, {2, false, false}, {3, false, true}};
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(c.button);
    // The previous case ended in the second scheme, so each one returns to the first to make the
    // later switch a real change.
    model.SelectOption1(0);
    SelectModeButton(doc, c.button);
    // A dot of the picture: in the frame (mode 1) or at its own place.
    doc.ScreenMemory[200] = 0x80;
    bool canvas_old_when_special_ran = false;
    bool previews_new_when_special_ran = false;
    // The order of work can be seen only from inside the callback: by then the previews must have
    // the new colours while the canvas still has the old ones.
    model.CharInputText1Change = [&] {
      canvas_old_when_special_ran = doc.Screen.Pixel(0, 0) == kEsBackColor;
      previews_new_when_special_ran = model.Preview.Pixel(0, 0) == kEsPlusBackColor &&
                                      model.Preview.Pixel(10, 0) == kEsPlusDotColor &&
                                      model.Preview2.Pixel(0, 0) == kEsPlusBackColor;
    };
    model.SelectOption1(1);
    // The callback refers to variables of this loop pass, so it is removed before they go out of
    // scope and the scheme changes again.
    model.CharInputText1Change = nullptr;
    EXPECT_EQ(settings.BackColor, Rgb(214, 227, 214));
    EXPECT_EQ(settings.DotColor, Rgb(41, 28, 41));
    EXPECT_TRUE(canvas_old_when_special_ran);
    EXPECT_TRUE(previews_new_when_special_ran);

    // Twelve bytes make a row of 96 dots, counted from 1. Byte 200 is column 200 % 12 = 8 of row
    // 17, so its highest bit, the one 0x80 sets, is dot 65.
    int X = 1 + (200 % 12) * 8, Y = 200 / 12 + 1;
    if (settings.Mode == 1) DotRedirect(doc, X, Y, 4);
    // Inner pixels: outlines may cross the edge of a dot.
    EXPECT_EQ(doc.Screen.Pixel(4 * X - 3, 4 * Y - 3), Rgb(41, 28, 41));
    EXPECT_EQ(doc.Screen.Pixel(100, 100), Rgb(214, 227, 214));
    if (c.outlines) {
      // Control byte 180 (104 = 01101000): dot 66 of row 7 in mode 1, dot 2 of row 16 in 2.
      const int ctrl_x = settings.Mode == 1 ? 66 : 2, ctrl_y = settings.Mode == 1 ? 7 : 16;
      EXPECT_EQ(doc.Screen.Pixel(4 * ctrl_x - 3, 4 * ctrl_y - 3), Rgb(41, 28, 41));
      // Four pixels to the left is the dot of bit 7, which is clear in 104, so it must show the
      // new background.
      EXPECT_EQ(doc.Screen.Pixel(4 * ctrl_x - 7, 4 * ctrl_y - 3), Rgb(214, 227, 214));
    }
    EXPECT_EQ(doc.Screen.Pixel(0, 60), c.outlines ? kBlockOutlineColor : Rgb(214, 227, 214));
    EXPECT_EQ(doc.Screen.Pixel(255, 100), c.outlines ? kFrameOutlineColor : Rgb(214, 227, 214));
    EXPECT_EQ(doc.Screen.Pixel(24, 10), c.cell_lines ? kGridColor : Rgb(214, 227, 214));
  }
  // Back to "ES 模拟器".
  model.SelectOption1(0);
  EXPECT_EQ(settings.BackColor, kEsBackColor);
  EXPECT_EQ(settings.DotColor, kEsDotColor);
  EXPECT_EQ(doc.Screen.Pixel(100, 100), kEsBackColor);
}

TEST_F(OptionsModelTest, ASchemeChangeLeavesNoOldColoursInThePreviews) {
  // A box that holds no valid code is not drawn again, but its preview still takes the
  // new background.
  struct Case {
    const char* name;
    int box;  // -1: the fill-character box, else the control-character box
    const PixelCanvas* preview;
  } cases[] = {
      {"fill character invalid", -1, &model.Preview},
      {"first control character invalid", 0, &model.Preview2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model.SelectOption1(0);
    model.SetText1(QStringLiteral("48"));
    // Both boxes are valid while the first scheme is active, so the previews hold its colours
    // before one box is made invalid.
    model.SetCtrlChr(0, QString::number(settings.CtrlChars[0]));
    if (c.box < 0) {
      model.SetText1(QStringLiteral("abc"));
    } else {
      model.SetCtrlChr(c.box, QString());
    }
    model.SelectOption1(1);
    for (int y = 0; y < c.preview->Height(); ++y)
      for (int x = 0; x < c.preview->Width(); ++x) {
        const RgbColor p = c.preview->Pixel(x, y);
        // The test asks for the absence of the old colours, since Preview2 also contains separator
        // lines that belong to neither scheme.
        EXPECT_TRUE(p != kEsBackColor && p != kEsDotColor) << x << "," << y;
      }
  }
  model.SelectOption1(0);
}

}  // namespace
