// GoogleTest entry point with a QApplication on the offscreen platform. What the program
// remembers goes to a temporary file, never to the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "document/settings_store.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings_dir;
  UseSettingsFile(settings_dir.filePath(QStringLiteral("lumidot.ini")));
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  UseSettingsFile({});
  return result;
}
