// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop services for running the editor's commands without a window: dialogs count as
// cancelled (the command line calls the plain operations instead), messages are kept, and the
// clock stands still.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.h"

class HeadlessPlatform : public Platform {
 public:
  // The key font counts as installed only when asked for, since nothing is displayed.
  explicit HeadlessPlatform(bool key_font_present = false) : key_font_present_(key_font_present) {}

  // The texts of the messages shown since the last TakeMessages.
  std::vector<QString> TakeMessages();
  const QString& clipboard() const { return clipboard_; }

  std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
  void MessageBox(const QString& text, MessageIcon icon, const QString& title) override;
  std::optional<QString> InputBox(const QString& title, const QString& prompt) override;
  void SetClipboardText(const QString& text) override { clipboard_ = text; }
  bool FontFamilyInstalled(const QString& family) override;
  bool OpenDocument(const QString& path) override {
    (void)path;
    return false;
  }
  QString ProgramFolder() override;
  uint32_t TickCount() override { return 0; }
  double SecondsOfDay() override;
  void ProcessEvents() override {}

 private:
  bool key_font_present_;
  std::vector<QString> messages_;
  QString clipboard_;
};
