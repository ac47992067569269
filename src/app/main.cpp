// Starts the editor; a file named on the command line is opened (or, for a picture, its
// import is started) once the window is shown.
#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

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

void SetUpApplication(QTranslator& qt_translator) {
  QCoreApplication::setApplicationName(QStringLiteral("Lumidot"));
  QCoreApplication::setApplicationVersion(QStringLiteral(LUMIDOT_VERSION));
  // The standard dialogs (file dialogs, message box buttons) in Chinese, like the rest.
  if (qt_translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&qt_translator);
  }
}

void SetUpParser(QCommandLineParser& parser) {
  parser.setApplicationDescription(QStringLiteral("Lumidot"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("file"),
      QStringLiteral("A screen-memory file to open or a picture to import."),
      QStringLiteral("[file]"));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AsksForHelpOrVersion(argc, argv)) {
    QCoreApplication app(argc, argv);
    QTranslator qt_translator;
    SetUpApplication(qt_translator);
    QCommandLineParser parser;
    SetUpParser(parser);
    parser.process(app);  // prints and ends the program
    return 0;
  }
  QApplication app(argc, argv);
  QTranslator qt_translator;
  SetUpApplication(qt_translator);
  QCommandLineParser parser;
  SetUpParser(parser);
  parser.process(app);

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
