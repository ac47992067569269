// SPDX-License-Identifier: GPL-3.0-or-later
// Starts the editor; a file named on the command line is opened (or, for a picture, its
// import is started) once the window is shown.
#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "app/language.h"
#include "app/main_window.h"
#include "platform/native_path.h"
#include "widgets/qt_platform.h"

namespace {

// Whether the command line asks only for the help or the version, which need no display.
bool AsksForHelpOrVersion(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray arg(argv[i]);
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-?" || arg == "-v" ||
        arg == "--version") {
      return true;
    }
  }
  return false;
}

void SetUpApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Lumidot"));
  QCoreApplication::setApplicationVersion(QStringLiteral(LUMIDOT_VERSION));
}

QCommandLineOption LangOption() {
  return QCommandLineOption(
      QStringLiteral("lang"),
      QStringLiteral("The interface language for this run: zh (Chinese) or en (English)."),
      QStringLiteral("language"));
}

void SetUpParser(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Lumidot"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("file"),
      QStringLiteral("A screen-memory file to open or a picture to import."),
      QStringLiteral("[file]"));
  parser.addOption(LangOption());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AsksForHelpOrVersion(argc, argv)) {
    QCoreApplication app(argc, argv);
    SetUpApplication();
    QCommandLineParser parser;
    SetUpParser(parser);
    parser.process(app);  // prints and ends the program
    return 0;
  }
  QApplication app(argc, argv);
  SetUpApplication();
  QCommandLineParser parser;
  SetUpParser(parser);
  parser.process(app);

  // The stored language unless --lang names one for this run; the standard dialogs (file
  // dialogs, message box buttons) follow it.
  const QCommandLineOption lang_option = LangOption();
  const std::optional<Language> language = LanguageForRun(
      parser.isSet(lang_option) ? std::optional<QString>(parser.value(lang_option)) : std::nullopt);
  if (!language) {
    std::fprintf(stderr, "lumidot: --lang takes zh or en, not \"%s\"\n",
                 qPrintable(parser.value(lang_option)));
    return 2;
  }
  LanguageTranslators translators;
  translators.Install(*language);

  static Settings settings;
  QtPlatform platform;
  MainWindow window(settings, platform);
  platform.SetOwner(&window);
  // The size, place and zoom of the last run; the first run centres the window.
  if (!window.RestoreWindowState()) {
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           window.screen()->availableGeometry()));
  }
  window.show();
  const QStringList files = PathsFromArguments(parser.positionalArguments(), argc, argv);
  QTimer::singleShot(0, &window, [&window, files] {
    // Work an earlier run could not save comes first; a file named here opens after it.
    window.OfferAutosave();
    if (!files.isEmpty()) window.OpenFileNamed(files.first());
  });
  return QApplication::exec();
}
