// Starts the editor.
#include <QApplication>
#include <QScreen>
#include <QStyle>

#include "app/main_window.h"
#include "platform/qt_platform.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lumidot"));
  QApplication::setApplicationVersion(QStringLiteral("2.0.75"));

  static Settings settings;
  QtPlatform platform;
  MainWindow window(settings, platform);
  platform.SetOwner(&window);
  window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                         window.screen()->availableGeometry()));
  window.show();
  return QApplication::exec();
}
