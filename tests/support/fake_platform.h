// SPDX-License-Identifier: GPL-3.0-or-later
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

  // Answers of the next "保存更改?" questions; with none queued the changes are discarded.
  std::deque<SaveChoice> save_change_answers;
  std::vector<QString> save_change_questions;
  // Answers of the next yes / no questions; with none queued the answer is no.
  std::deque<bool> yes_no_answers;
  std::vector<QString> yes_no_questions;
  // Messages with a copy button: text, copyable text.
  std::vector<std::pair<QString, QString>> copy_messages;
  // Whether the viewer opens documents.
  bool viewer_present = true;
  // The user's folders; the data folder is empty unless a test gives one (no autosave then).
  QString documents_folder = QStringLiteral("/nonexistent-documents");
  QString pictures_folder = QStringLiteral("/nonexistent-pictures");
  QString data_folder;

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
  QImage ClipboardImage() const override { return clipboard_image; }
  bool FontFamilyInstalled(const QString& family) override;
  bool OpenDocument(const QString& path) override;
  void MessageBoxWithCopy(const QString& text, const QString& copyable) override;
  SaveChoice AskSaveChanges(const QString& text) override;
  bool AskYesNo(const QString& text) override;
  QString Folder(UserFolder which) override;
  QString ProgramFolder() override { return program_folder; }
  uint32_t TickCount() override { return tick; }
  double SecondsOfDay() override { return seconds; }
  void ProcessEvents() override { ++process_events_calls; }
};
