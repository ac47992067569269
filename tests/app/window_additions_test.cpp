// SPDX-License-Identifier: GPL-3.0-or-later
// The window's later additions, through real widget events: the PNG export in 文件.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "support/fake_platform.h"
#include "widgets/canvas_view.h"

namespace {

class WindowAdditionsTest : public ::testing::Test {
 protected:
  WindowAdditionsTest() {
    platform.documents_folder = dir.path();
    platform.pictures_folder = dir.path();
    platform.data_folder = dir.filePath(QStringLiteral("data"));
    window = std::make_unique<MainWindow>(settings, platform);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }

  template <typename T>
  T* Find(const char* name) const {
    T* w = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> window;
};

TEST_F(WindowAdditionsTest, ExportPngStandsBeforeExitAndWritesTheDots) {
  const QList<QAction*> items = Find<QMenu>("mFile")->actions();
  auto* action = Find<QAction>("ExportPngAction");
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[items.size() - 2], action);
  EXPECT_EQ(action->text(), QStringLiteral("导出 PNG"));

  // A dot drawn with the mouse in the frame, then exported.
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(4 * 80 + 2, 4 * 20 + 2));
  platform.save_answers.push_back(Path("shared.png"));
  action->trigger();
  QImage written;
  ASSERT_TRUE(written.load(Path("shared.png"), "PNG"));
  EXPECT_EQ(written.size(), QSize(384, 124));
  EXPECT_EQ(written.pixel(4 * 80, 4 * 20), PixelCanvas::ToQRgb(settings.DotColor));
  EXPECT_EQ(written.pixel(4 * 79, 4 * 20), PixelCanvas::ToQRgb(settings.BackColor));
  EXPECT_TRUE(platform.messages.empty());
}

}  // namespace
