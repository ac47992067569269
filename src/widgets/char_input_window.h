// SPDX-License-Identifier: GPL-3.0-or-later
// Form2, the special-character window: a search box, the list of matching characters, a
// glyph preview and the "<<" button that types the chosen character into the lettering text,
// and beside them the character map of every glyph.
#pragma once

#include <QWidget>
#include <optional>

#include "document/document.h"
#include "screen/pixel_canvas.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class CharInputWindow : public QWidget {
  Q_OBJECT

 public:
  // A tool window of `owner`; loading fills the list with all 256 codes.
  CharInputWindow(Document& doc, QWidget* owner);

  // Rebuilds the list from the search text and previews the first line's code.
  void Text1_Change();
  // Draws the glyph of `code` into PreviewC.
  void DrawChr(int code);

  // PreviewC's background; the settings dialog sets it to Settings.BackColor on a change of
  // the colour scheme, then calls Text1_Change. Setting it clears the box to that colour.
  void SetPreviewBackColor(RgbColor colour);
  RgbColor PreviewBackColor() const { return preview_back_; }
  const PixelCanvas& Preview() const { return preview_; }

  // The code of the selected list line, if a line is selected.
  std::optional<int> SelectedCode() const;
  // Selects `code`'s line, emptying the search first when the list does not hold it.
  void ChooseCode(int code);

 public slots:
  void Command1_Click();
  void List1_Click();
  void List1_DblClick();

 signals:
  // Closing unloads the window; whoever holds it lets go here.
  void Unloaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(class QKeyEvent* event) override;
  void closeEvent(class QCloseEvent* event) override;
  void resizeEvent(class QResizeEvent* event) override;

 private:
  Document& doc_;
  QLineEdit* text1_ = nullptr;
  QListWidget* list1_ = nullptr;
  QWidget* preview_view_ = nullptr;
  QPushButton* command1_ = nullptr;
  class GlyphGridView* grid_ = nullptr;
  class QLabel* info_ = nullptr;
  PixelCanvas preview_;
  RgbColor preview_back_;
};
