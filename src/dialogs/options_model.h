// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog without its widgets: the state of its controls, the number parsing
// of its code boxes, the bit-pattern previews and the handlers that apply each change to
// the settings at once. The dialog widget only mirrors this state.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "document/document.h"
#include "screen/pixel_canvas.h"

// The code a box's text stands for: a number, rounded to the nearest integer with ties to
// even, from 1 to 255. Anything else (not a number, out of range, empty) gives nothing.
std::optional<uint8_t> ParseCode(const QString& text);

// The character's name with every "CONST " written "CST", then every "CONV " written "CNV".
QString DisplayName(int code);

// Paints the 8 bits of `value`, the most significant first, as 5 x 5 squares at byte
// position k of a preview box: bit n covers x 40k + 35 - 5n to 40k + 39 - 5n, y 0 to 4.
// Clear bits are left as they are.
void DrawBitPattern(PixelCanvas& box, int k, uint8_t value, RgbColor ink);

// Sets the colours of "ES Plus 模拟器" (plus) or "ES 模拟器", runs `before_canvas`, then
// repaints the canvas: the picture, in modes 1 and 2 the control bytes and outlines, in
// mode 4 the character cells.
void ApplyColourScheme(Document& doc, bool plus, const std::function<void()>& before_canvas = {});

// The separator each separator button gives (index 2 gives the text of its box).
inline const QString kSeparatorNewLine = QStringLiteral("\r\n");
inline const QString kSeparatorTab = QStringLiteral("\t");

class OptionsModel {
 public:
  static constexpr int kPreviewWidth = 40;
  static constexpr int kPreview2Width = 120;
  static constexpr int kPreview2NarrowWidth = 80;
  static constexpr int kPreviewHeight = 5;
  static constexpr RgbColor kMarkColor = Rgb(255, 0, 255);

  // A code box: its text, whether it is marked magenta, and its name label.
  struct CodeBox {
    QString text = QStringLiteral("48");
    bool marked = false;
    QString label = QStringLiteral("0");
  };

  explicit OptionsModel(Document& doc);

  // Creation of the dialog window: the control-character boxes take the settings, then
  // both previews are drawn and the fill-character box is applied.
  void Form_Load();

  // Changes of the controls. Each runs its handler when the value really changes.
  void SelectOption1(int index);
  void SetText1(const QString& text);
  void SetVScroll1(int value);
  void SetCtrlChr(int index, const QString& text);
  void SetCheck1(bool checked);
  void SetCheck2(bool checked);
  void SetCheck3(bool checked);
  void SelectOption2(int index);
  void SetText2(const QString& text);

  // The handlers.
  void Option1_Click();
  void Text1_Change();
  void VScroll1_Change();
  void CtrlChr_Change(int index);
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void Option2_Click(int index);
  void Text2_GotFocus();
  void Text2_Change();
  // "查表": asks for a code or a name and shows the names found in a message box.
  void Command1_Click();

  // Redraws Preview2 from the three boxes: each valid box's bit pattern at its position,
  // then the white separator lines at x 39 and 79.
  void DrawPreview2();

  int option1() const { return option1_; }
  const CodeBox& Text1() const { return text1_; }
  QString Label2() const { return text1_.label; }
  int VScroll1() const { return vscroll1_; }
  const CodeBox& CtrlChr(int index) const { return ctrl_[index]; }
  bool check1() const { return check1_; }
  bool check2() const { return check2_; }
  bool check3() const { return check3_; }
  bool ThirdBoxVisible() const { return third_box_visible_; }
  int option2() const { return option2_; }
  const QString& Text2() const { return text2_; }

  // The two preview boxes' backing images.
  PixelCanvas Preview{kPreviewWidth, kPreviewHeight, kEsBackColor};
  PixelCanvas Preview2{kPreview2Width, kPreviewHeight, kEsBackColor};

  // Asked to move the keyboard focus to the separator box.
  std::function<void()> FocusText2;
  // Runs the special-character window's search-box change after a colour-scheme change.
  std::function<void()> CharInputText1Change;

 private:
  Document& doc_;
  int option1_ = 0;
  CodeBox text1_;
  int vscroll1_ = 48;
  std::array<CodeBox, 3> ctrl_{};
  bool check1_ = false;
  bool check2_ = false;
  bool check3_ = false;
  bool third_box_visible_ = true;
  int option2_ = 0;
  QString text2_ = QStringLiteral(", ");
  // The previews' background, the scheme's at the last scheme change.
  RgbColor preview_back_ = kEsBackColor;
};
