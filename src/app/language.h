// SPDX-License-Identifier: GPL-3.0-or-later
// The interface language: the user's stored choice, the one-run override from the command
// line, and the translators that put it into effect (the program's catalogue and Qt's own,
// so that file dialogs and message-box buttons follow).
#pragma once

#include <QString>
#include <QTranslator>
#include <optional>

enum class Language { kChinese, kEnglish };

// "zh" or "en", as stored and as given to --lang.
QString LanguageCode(Language language);
// The language a code names (case does not matter), or nothing for any other text.
std::optional<Language> LanguageFromCode(const QString& code);

// The stored choice; Chinese when none is stored or the stored text names no language.
Language StoredLanguage();
void StoreLanguage(Language language);

// The language of this run from the --lang value, when one is given: nothing when it names
// no language. Without --lang, the stored choice.
std::optional<Language> LanguageForRun(const std::optional<QString>& lang_argument);

// The language the last Install put into effect (Chinese before any).
Language InstalledLanguage();

// Holds the translators of one language and installs them into the application; replaces
// the ones it installed before. Chinese needs no catalogue of the program's own (its texts
// are the source texts) but takes Qt's Chinese one.
class LanguageTranslators {
 public:
  LanguageTranslators() = default;
  LanguageTranslators(const LanguageTranslators&) = delete;
  LanguageTranslators& operator=(const LanguageTranslators&) = delete;
  ~LanguageTranslators();

  // False when the program's English catalogue could not be loaded (Chinese stays).
  bool Install(Language language);
  void Remove();

 private:
  QTranslator program_;
  QTranslator qt_;
  bool program_installed_ = false;
  bool qt_installed_ = false;
};
