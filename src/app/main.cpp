// Starts the editor; a file named on the command line is opened (or, for a picture, its
// import is started) once the window is shown.
#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include "app/main_window.h"
#include "widgets/qt_platform.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumidot"));
  QApplication::setApplicationVersion(QStringLiteral(LUMIDOT_VERSION));

  // The standard dialogs (file dialogs, message box buttons) in Chinese, like the rest.
  QTranslator qt_translator;
  if (qt_translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_translator);
  }

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Lumidot"));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(
      QStringLiteral("file"),
      QStringLiteral("A screen-memory file to open or a picture to import."),
      QStringLiteral("[file]"));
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
  const QStringList files = parser.positionalArguments();
  QTimer::singleShot(0, &window, [&window, files] {
    // Work an earlier run could not save comes first; a file named here opens after it.
    window.OfferAutosave();
    if (!files.isEmpty()) window.OpenFileNamed(files.first());
  });
  return QApplication::exec();
}
