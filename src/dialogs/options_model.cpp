// SPDX-License-Identifier: GPL-3.0-or-later
// Settings dialog logic: parsing, names, previews and the handlers.
#include "dialogs/options_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "document/canvas_render.h"
#include "editing/modes.h"
#include "lettering/char_table.h"
#include "lettering/lookup.h"

// Keeps the state of the settings dialog and writes each accepted change to the document's
// settings at once. A setter ignores an equal value, otherwise stores the new one and calls its
// handler, which updates the setting and, where there is one, the label or preview. Some handlers
// call setters in turn, and the equality checks end those loops. Text that ParseCode refuses only
// marks its box, so the setting keeps its last valid code.
std::optional<uint8_t> ParseCode(const QString& text) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  // A NaN would pass both range comparisons below and reach the cast, so non-finite values are
  // refused here.
  if (!ok || !std::isfinite(value)) return std::nullopt;
  // nearbyint rounds ties to even in the default rounding mode.
  const double rounded = std::nearbyint(value);
  // The range is checked after rounding: 0.6 becomes 1 and is accepted, while 0.5 goes to 0 and
  // 255.5 to 256, and both are refused.
  if (rounded < 1 || rounded > 255) return std::nullopt;
  return static_cast<uint8_t>(rounded);
}

QString DisplayName(int code) {
  QString name = TheCharTable().Name(code);
  name.replace(QStringLiteral("CONST "), QStringLiteral("CST"));
  name.replace(QStringLiteral("CONV "), QStringLiteral("CNV"));
  return name;
}

void DrawBitPattern(PixelCanvas& box, int k, uint8_t value, RgbColor ink) {
  for (int n = 7; n >= 0; --n) {
    if (!((value >> n) & 1)) continue;
    // The highest bit lands leftmost. For value 48 at k = 0, bits 5 and 4 are set, giving squares
    // that start at x 10 and 15.
    const int x1 = 40 * k + 35 - 5 * n;
    box.FillRect(ink, x1, 0, x1 + 4, 4);
  }
}

void ApplyColourScheme(Document& doc, bool plus, const std::function<void()>& before_canvas) {
  Settings& s = doc.settings;
  s.BackColor = plus ? kEsPlusBackColor : kEsBackColor;
  s.DotColor = plus ? kEsPlusDotColor : kEsDotColor;
  // Runs once both colours are stored, so the callback can already draw with the new scheme.
  if (before_canvas) before_canvas();
  RepaintCanvas(doc);
}

OptionsModel::OptionsModel(Document& doc) : doc_(doc) {}

void OptionsModel::Form_Load() {
  for (int i = 0; i < 3; ++i) {
    // Every box is applied, also one whose text already reads the setting.
    ctrl_[i].text = QString::number(doc_.settings.CtrlChars[i]);
    CtrlChr_Change(i);
  }
  CtrlChr_Change(0);
  // The fill box is not loaded from FillChar; its own text, initially 48, is what gets written to
  // the setting.
  Text1_Change();
}

// ---- control changes ----

void OptionsModel::SelectOption1(int index) {
  if (index < 0 || index > 1 || index == option1_) return;
  option1_ = index;
  Option1_Click();
}

void OptionsModel::SetText1(const QString& text) {
  if (text == text1_.text) return;
  text1_.text = text;
  Text1_Change();
}

void OptionsModel::SetVScroll1(int value) {
  // Clamping comes before the comparison, so 300 counts as no change when the bar already stands
  // at 255.
  value = std::clamp(value, 1, 255);
  if (value == vscroll1_) return;
  vscroll1_ = value;
  VScroll1_Change();
}

void OptionsModel::SetCtrlChr(int index, const QString& text) {
  if (index < 0 || index > 2 || text == ctrl_[index].text) return;
  ctrl_[index].text = text;
  CtrlChr_Change(index);
}

void OptionsModel::SetCheck1(bool checked) {
  if (checked == check1_) return;
  check1_ = checked;
  Check1_Click();
}

void OptionsModel::SetCheck2(bool checked) {
  if (checked == check2_) return;
  check2_ = checked;
  Check2_Click();
}

void OptionsModel::SetCheck3(bool checked) {
  if (checked == check3_) return;
  check3_ = checked;
  Check3_Click();
}

void OptionsModel::SelectOption2(int index) {
  if (index < 0 || index > 2 || index == option2_) return;
  // Stored before the handler runs, so a focus callback that leads back here through
  // Text2_GotFocus finds index 2 already selected and returns.
  option2_ = index;
  Option2_Click(index);
}

void OptionsModel::SetText2(const QString& text) {
  if (text == text2_) return;
  text2_ = text;
  Text2_Change();
}

// ---- handlers ----

void OptionsModel::Option1_Click() {
  ApplyColourScheme(doc_, option1_ == 1, [this] {
    // A new background clears both boxes; the handlers then draw what is valid.
    preview_back_ = doc_.settings.BackColor;
    // Cleared here because Text1_Change and CtrlChr_Change return without drawing when their code
    // is invalid.
    Preview.Clear(preview_back_);
    Preview2.Clear(preview_back_);
    Text1_Change();
    CtrlChr_Change(0);
    if (CharInputText1Change) CharInputText1Change();
  });
}

void OptionsModel::Text1_Change() {
  const std::optional<uint8_t> v = ParseCode(text1_.text);
  if (!v) {
    text1_.marked = true;
    return;
  }
  text1_.marked = !TheCharTable().Typeable(*v);
  text1_.label = DisplayName(*v);
  // Box and bar update each other. With the bar at 48, typing 65.4 moves it to 65, its handler
  // rewrites the text as 65, and the nested Text1_Change finds the bar already there and stops.
  SetVScroll1(*v);
  doc_.settings.FillChar = *v;
  Preview.Clear(preview_back_);
  DrawBitPattern(Preview, 0, *v, doc_.settings.DotColor);
}

void OptionsModel::VScroll1_Change() { SetText1(QString::number(vscroll1_)); }

void OptionsModel::CtrlChr_Change(int index) {
  CodeBox& box = ctrl_[index];
  const std::optional<uint8_t> v = ParseCode(box.text);
  // Only the mark changes for invalid text; the label, the setting and the preview stay as they
  // were.
  if (!v) {
    box.marked = true;
    return;
  }
  box.marked = !TheCharTable().Typeable(*v);
  box.label = DisplayName(*v);
  doc_.settings.CtrlChars[index] = *v;
  DrawPreview2();
}

void OptionsModel::DrawPreview2() {
  Preview2.Clear(preview_back_);
  for (int k = 0; k < 3; ++k) {
    // A box that holds no valid code shows no squares.
    if (const std::optional<uint8_t> v = ParseCode(ctrl_[k].text)) {
      DrawBitPattern(Preview2, k, *v, doc_.settings.DotColor);
    }
  }
  Preview2.FillRect(kGridColor, 39, 0, 39, 5);
  Preview2.FillRect(kGridColor, 79, 0, 79, 5);
}

void OptionsModel::Check1_Click() {
  third_box_visible_ = !check1_;
  // Only the flag changes: the third box's text and CtrlChars[2] are kept, so unticking brings the
  // same character back.
  doc_.settings.UseThirdCtrlChar = !check1_;
  Preview2.Resize(check1_ ? kPreview2NarrowWidth : kPreview2Width, kPreviewHeight, preview_back_);
  DrawPreview2();
}

void OptionsModel::Check2_Click() { doc_.settings.ShortConstConv = check2_; }

void OptionsModel::Check3_Click() { doc_.settings.UseKeyFont = check3_; }

void OptionsModel::Option2_Click(int index) {
  switch (index) {
    case 0:
      doc_.settings.KeySeparator = kSeparatorNewLine;
      break;
    case 1:
      doc_.settings.KeySeparator = kSeparatorTab;
      break;
    default:
      if (FocusText2) FocusText2();
      doc_.settings.KeySeparator = text2_;
      break;
  }
}

// Selecting the button on focus puts the box's present text in force as the separator before any
// typing.
void OptionsModel::Text2_GotFocus() { SelectOption2(2); }

void OptionsModel::Text2_Change() { doc_.settings.KeySeparator = text2_; }

void OptionsModel::Command1_Click() {
  // A cancelled question gives an empty text, shown all the same.
  const QString text = LookupChr(doc_.platform, QString(), false);
  doc_.platform.MessageBox(text, MessageIcon::kNone,
                           QCoreApplication::translate("OptionsModel", "字符查询"));
}
