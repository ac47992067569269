// SPDX-License-Identifier: GPL-3.0-or-later
// Cancelled dialogs, kept messages and a clock that stands still.
#include "cli/headless_platform.h"

#include <QCoreApplication>
#include <QTime>
#include <utility>

#include "editing/startup.h"

// Answers the editor's desktop requests without showing anything: file and input dialogs return no
// value, as if cancelled, and message boxes only append their text to a list. Taking the messages
// swaps in an empty list, so each text is handed over once, in the order shown.
std::vector<QString> HeadlessPlatform::TakeMessages() { return std::exchange(messages_, {}); }

std::optional<QString> HeadlessPlatform::OpenFileName(const FileDialogRequest& request) {
  (void)request;
  return std::nullopt;
}

std::optional<QString> HeadlessPlatform::SaveFileName(const FileDialogRequest& request) {
  (void)request;
  return std::nullopt;
}

void HeadlessPlatform::MessageBox(const QString& text, MessageIcon icon, const QString& title) {
  (void)icon;
  (void)title;
  messages_.push_back(text);
}

std::optional<QString> HeadlessPlatform::InputBox(const QString& title, const QString& prompt) {
  (void)title;
  (void)prompt;
  return std::nullopt;
}

// Any family other than kKeyFontFamily counts as missing, even with the flag set.
bool HeadlessPlatform::FontFamilyInstalled(const QString& family) {
  return key_font_present_ && family.compare(kKeyFontFamily, Qt::CaseInsensitive) == 0;
}

// Qt needs an application object to find the folder; without one the result is empty.
QString HeadlessPlatform::ProgramFolder() {
  return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

double HeadlessPlatform::SecondsOfDay() {
  return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}
