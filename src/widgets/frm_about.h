// SPDX-License-Identifier: GPL-3.0-or-later
// The about box "关于 Lumidot": icon, title, version, description, "确定" and "帮助".
// Clicking the icon runs the repaint timing test.
#pragma once

#include <QDialog>

#include "document/document.h"

class QLabel;

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  frmAbout(Document& doc, QWidget* parent = nullptr);

 public slots:
  void cmdOK_Click();
  void cHelp_Click();
  void picIcon_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Form_Load();

  Document& doc_;
  QLabel* pic_icon_ = nullptr;
  QLabel* lbl_title_ = nullptr;
  QLabel* lbl_version_ = nullptr;
  QLabel* lbl_desc_ = nullptr;
};
