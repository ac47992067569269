// The desktop services for running the editor's commands without a window: a save dialog
// answers the path the command line names, open dialogs are cancelled, messages are kept
// for the caller to report, and the clock only moves when told to.
#pragma once

#include <optional>
#include <vector>

#include "platform/platform.h"

class HeadlessPlatform : public Platform {
 public:
  // The key font counts as installed only when asked for, since nothing is displayed.
  explicit HeadlessPlatform(bool key_font_present = false) : key_font_present_(key_font_present) {}

  // The answer of the next save dialog; without one it counts as cancelled.
  void AnswerNextSave(const QString& path) { save_answer_ = path; }
  // The text the next input box is confirmed with (an empty text, when none was set).
  void AnswerNextInput(const QString& text) { input_answer_ = text; }

  // Moves the clock on, as the time between two user actions.
  void Wait(uint32_t milliseconds) { tick_ += milliseconds; }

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
  uint32_t TickCount() override { return tick_; }
  double SecondsOfDay() override;
  void ProcessEvents() override {}

 private:
  bool key_font_present_;
  std::optional<QString> save_answer_;
  std::optional<QString> input_answer_;
  std::vector<QString> messages_;
  QString clipboard_;
  uint32_t tick_ = 0;
};
