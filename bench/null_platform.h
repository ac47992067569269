// SPDX-License-Identifier: GPL-3.0-or-later
// A platform that answers nothing: dialogs cancel, the input box confirms an empty text,
// and messages are only counted.
#pragma once

#include "platform/platform.h"

class NullPlatform : public Platform {
 public:
  std::optional<QString> OpenFileName(const FileDialogRequest&) override { return {}; }
  std::optional<QString> SaveFileName(const FileDialogRequest&) override { return {}; }
  void MessageBox(const QString&, MessageIcon, const QString&) override { ++messages; }
  std::optional<QString> InputBox(const QString&, const QString&) override { return QString(); }
  void SetClipboardText(const QString&) override {}
  bool FontFamilyInstalled(const QString&) override { return false; }
  bool OpenDocument(const QString&) override { return false; }
  QString ProgramFolder() override { return {}; }
  uint32_t TickCount() override { return 0; }
  double SecondsOfDay() override { return 0; }
  void ProcessEvents() override {}

  int messages = 0;
};
