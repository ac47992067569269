// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted platform for tests.
#include "support/fake_platform.h"

namespace {

// Takes one scripted answer off the front of the queue per call, in order. An entry holding
// nullopt is used up too, while an empty queue keeps giving nullopt: {"a", nullopt} yields "a",
// then nullopt from there on.
std::optional<QString> Next(std::deque<std::optional<QString>>& answers) {
  if (answers.empty() || !answers.front().has_value()) {
    if (!answers.empty()) answers.pop_front();
    return std::nullopt;
  }
  // Copied before the pop, which destroys the element that front() refers to.
  const QString a = *answers.front();
  answers.pop_front();
  return a;
}

}  // namespace

std::optional<QString> FakePlatform::OpenFileName(const FileDialogRequest& request) {
  // Recorded before the answer is looked up, so a call with no answer still leaves its request.
  open_requests.push_back(request);
  return Next(open_answers);
}

std::optional<QString> FakePlatform::SaveFileName(const FileDialogRequest& request) {
  save_requests.push_back(request);
  return Next(save_answers);
}

void FakePlatform::MessageBox(const QString& text, MessageIcon icon, const QString& title) {
  messages.push_back({text, icon, title});
}

std::optional<QString> FakePlatform::InputBox(const QString& title, const QString& prompt) {
  input_requests.emplace_back(title, prompt);
  return Next(input_answers);
}

void FakePlatform::SetClipboardText(const QString& text) {
  clipboard = text;
  // Counts repeated copies of the same text, which the stored text alone cannot show.
  ++clipboard_sets;
}

bool FakePlatform::FontFamilyInstalled(const QString& family) {
  for (const QString& f : installed_fonts) {
    // Whole names are compared, ignoring case: "arial" matches "Arial" but not "Arial Black".
    if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool FakePlatform::OpenDocument(const QString& path) {
  opened_documents.push_back(path);
  // The path is kept even when this returns false.
  return viewer_present;
}

void FakePlatform::MessageBoxWithCopy(const QString& text, const QString& copyable) {
  copy_messages.emplace_back(text, copyable);
}

SaveChoice FakePlatform::AskSaveChanges(const QString& text) {
  save_change_questions.push_back(text);
  // An unscripted question means discard; front() on an empty deque would be undefined.
  if (save_change_answers.empty()) return SaveChoice::kDiscard;
  const SaveChoice answer = save_change_answers.front();
  save_change_answers.pop_front();
  return answer;
}

bool FakePlatform::AskYesNo(const QString& text) {
  yes_no_questions.push_back(text);
  // Unscripted questions are answered no.
  if (yes_no_answers.empty()) return false;
  const bool answer = yes_no_answers.front();
  yes_no_answers.pop_front();
  return answer;
}

QString FakePlatform::Folder(UserFolder which) {
  switch (which) {
    case UserFolder::kDocuments:
      return documents_folder;
    case UserFolder::kPictures:
      return pictures_folder;
    case UserFolder::kData:
      return data_folder;
  }
  // Reached only for a value outside the cases above; gives a null string.
  return {};
}
