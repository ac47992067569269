// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest entry point with a QApplication on the offscreen platform. What the program
// remembers goes to a temporary file, never to the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "settings/settings_store.h"

namespace {

// Every test starts with nothing remembered from the tests before it.
class ForgetRemembered : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { SettingsStore().clear(); }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings_dir;
  UseSettingsFile(settings_dir.filePath(QStringLiteral("lumidot.ini")));
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ForgetRemembered);
  const int result = RUN_ALL_TESTS();
  UseSettingsFile({});
  return result;
}
