// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services through Qt: dialogs, message boxes, clipboard, fonts and the viewer.
#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include "platform/platform.h"

// Puts Qt behind the Platform interface, so callers can ask for dialogs, clipboard and clocks
// without naming Qt's dialog classes. Apart from those overrides it only takes an owner window
// through SetOwner; until that is called, dialogs open without a parent.
class QtPlatform : public Platform {
 public:
  QtPlatform();

  // Owner of the dialogs and message boxes.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
  void MessageBox(const QString& text, MessageIcon icon, const QString& title) override;
  std::optional<QString> InputBox(const QString& title, const QString& prompt) override;
  void SetClipboardText(const QString& text) override;
  void SetClipboardImage(const QImage& image) override;
  QImage ClipboardImage() const override;
  bool FontFamilyInstalled(const QString& family) override;
  bool OpenDocument(const QString& path) override;
  void MessageBoxWithCopy(const QString& text, const QString& copyable) override;
  SaveChoice AskSaveChanges(const QString& text) override;
  bool AskYesNo(const QString& text) override;
  QString ProgramFolder() override;
  uint32_t TickCount() override;
  double SecondsOfDay() override;
  void ProcessEvents() override;

 private:
  // Not owned. The QPointer turns null when the widget is destroyed, so a later dialog opens
  // without a parent instead of using a dangling pointer.
  QPointer<QWidget> owner_;
  // Started in the constructor; TickCount reads it.
  QElapsedTimer clock_;
};
