// SPDX-License-Identifier: GPL-3.0-or-later
// The interface language and its translators.
#include "app/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

#include "settings/settings_store.h"

namespace {

const char kLanguageKey[] = "Interface/Language";

// One value for the whole process, not one per LanguageTranslators. It is handed out by reference
// so that Install and Remove can assign to it.
Language& Installed() {
  static Language language = Language::kChinese;
  return language;
}

}  // namespace

QString LanguageCode(Language language) {
  return language == Language::kEnglish ? QStringLiteral("en") : QStringLiteral("zh");
}

// The match is exact after trimming and lowering: " EN " gives English, but "en_US" gives nothing.
std::optional<Language> LanguageFromCode(const QString& code) {
  const QString c = code.trimmed().toLower();
  if (c == QLatin1String("en")) return Language::kEnglish;
  if (c == QLatin1String("zh")) return Language::kChinese;
  return std::nullopt;
}

Language StoredLanguage() {
  const QString code = SettingsStore().value(QLatin1String(kLanguageKey)).toString();
  // A missing key reads as an empty string, which names no language and so falls back the same way
  // as an unknown code.
  return LanguageFromCode(code).value_or(Language::kChinese);
}

void StoreLanguage(Language language) {
  SettingsStore().setValue(QLatin1String(kLanguageKey), LanguageCode(language));
  // Writes the choice out at once instead of leaving it to a later automatic save.
  SettingsStore().sync();
}

std::optional<Language> LanguageForRun(const std::optional<QString>& lang_argument) {
  // A bad code is passed on as nothing rather than replaced by the stored choice, so the caller
  // can report it.
  if (lang_argument) return LanguageFromCode(*lang_argument);
  return StoredLanguage();
}

Language InstalledLanguage() { return Installed(); }

LanguageTranslators::~LanguageTranslators() { Remove(); }

// Can be called repeatedly: the flags limit removal to translators that were really installed, and
// clearing them makes a second call harmless. Install relies on this before it reloads the same
// two objects.
void LanguageTranslators::Remove() {
  if (program_installed_) QCoreApplication::removeTranslator(&program_);
  if (qt_installed_) QCoreApplication::removeTranslator(&qt_);
  program_installed_ = qt_installed_ = false;
  Installed() = Language::kChinese;
}

bool LanguageTranslators::Install(Language language) {
  Remove();
  const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  bool ok = true;
  if (language == Language::kEnglish) {
    ok = program_.load(QStringLiteral(":/i18n/lumidot_en.qm"));
    if (ok) program_installed_ = QCoreApplication::installTranslator(&program_);
  }
  // Qt's texts follow the language that really took effect. If the English catalogue fails to
  // load, ok is false and Chinese is chosen here too, so dialogs do not end up English beside a
  // Chinese interface.
  const QLocale qt_locale = (language == Language::kEnglish && ok)
                                ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : QLocale(QLocale::Chinese, QLocale::China);
  // A missing Qt catalogue leaves ok unchanged: Install still reports success, and only Qt's own
  // texts stay untranslated.
  if (qt_.load(qt_locale, QStringLiteral("qtbase"), QStringLiteral("_"), qt_folder)) {
    qt_installed_ = QCoreApplication::installTranslator(&qt_);
  }
  Installed() = ok ? language : Language::kChinese;
  return ok;
}
