// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog "设置": every control of the dialog, mirroring OptionsModel.
#pragma once

#include <QDialog>
#include <QPalette>
#include <array>

#include "dialogs/options_model.h"

class PixelBoxView;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

class frmOptions : public QDialog {
  Q_OBJECT

 public:
  frmOptions(Document& doc, QWidget* parent = nullptr);

  OptionsModel& model() { return model_; }
  // Whether the close box ended the dialog (the window is then destroyed by its owner).
  bool ClosedByCloseBox() const { return closed_by_close_box_; }

  // Shows every control's state from the model, and Check3's enabled state from the
  // main window's controls.
  void SyncFromModel();

 public slots:
  void Option1_Click(int index);
  void Text1_Change();
  void VScroll1_Change();
  void CtrlChr_Change(int index);
  void Check1_Click();
  void Check2_Click();
  void Check3_Click();
  void Command1_Click();
  void Option2_Click(int index);
  void Text2_GotFocus();
  void Text2_Change();
  void cmdOK_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildControls();
  void ShowBox(QLineEdit* edit, const OptionsModel::CodeBox& box);

  Document& doc_;
  OptionsModel model_;
  bool closed_by_close_box_ = false;
  QPalette normal_palette_;
  QPalette marked_palette_;

  std::array<QRadioButton*, 2> option1_{};
  QScrollBar* vscroll1_ = nullptr;
  QLineEdit* text1_ = nullptr;
  QLabel* label2_ = nullptr;
  PixelBoxView* preview_ = nullptr;
  std::array<QLineEdit*, 3> ctrl_chr_{};
  std::array<QLabel*, 3> lb_ctrl_{};
  QCheckBox* check1_ = nullptr;
  PixelBoxView* preview2_ = nullptr;
  QCheckBox* check3_ = nullptr;
  QCheckBox* check2_ = nullptr;
  std::array<QRadioButton*, 3> option2_{};
  QLineEdit* text2_ = nullptr;
  QPushButton* cmd_ok_ = nullptr;
};
