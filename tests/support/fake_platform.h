// A scripted stand-in for the desktop services: answers dialogs from queues and records
// every message, clipboard text and opened document.
#pragma once

#include <deque>
#include <vector>

#include "platform/platform.h"

struct ShownMessage {
  QString text;
  MessageIcon icon;
  QString title;
};

class FakePlatform : public Platform {
 public:
  // Answers of the next dialogs; an empty optional is a cancel. With no answer queued the
  // dialog counts as cancelled.
  std::deque<std::optional<QString>> open_answers;
  std::deque<std::optional<QString>> save_answers;
  std::deque<std::optional<QString>> input_answers;

  std::vector<FileDialogRequest> open_requests;
  std::vector<FileDialogRequest> save_requests;
  std::vector<std::pair<QString, QString>> input_requests;  // title, prompt
  std::vector<ShownMessage> messages;
  std::vector<QString> opened_documents;
  QString clipboard;
  int clipboard_sets = 0;
  QImage clipboard_image;

  QStringList installed_fonts;
  QString program_folder = QStringLiteral("/nonexistent-program-folder");
  uint32_t tick = 100000;
  double seconds = 36000.0;
  int process_events_calls = 0;

  std::optional<QString> OpenFileName(const FileDialogRequest& request) override;
  std::optional<QString> SaveFileName(const FileDialogRequest& request) override;
  void MessageBox(const QString& text, MessageIcon icon, const QString& title) override;
  std::optional<QString> InputBox(const QString& title, const QString& prompt) override;
  void SetClipboardText(const QString& text) override;
  void SetClipboardImage(const QImage& image) override { clipboard_image = image; }
  bool FontFamilyInstalled(const QString& family) override;
  void OpenDocument(const QString& path) override;
  QString ProgramFolder() override { return program_folder; }
  uint32_t TickCount() override { return tick; }
  double SecondsOfDay() override { return seconds; }
  void ProcessEvents() override { ++process_events_calls; }
};
