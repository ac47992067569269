// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel in the real window: a large picture opens fitted with its name and size
// shown, "只用可输入字符" keeps every byte typeable and counts live beside it, the
// automatic threshold shows its value, and the box is remembered with "上次设置".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "editing/modes.h"
#include "keys/make_typeable.h"
#include "support/fake_platform.h"
#include "support/layout_requests.h"
#include "widgets/import_panel.h"
#include "widgets/status_text.h"

namespace {

class ImportPanelTypeableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A 300 x 200 photo-like picture: a dark disc on a gray ramp.
    QImage photo(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        const int g = (x - 150) * (x - 150) + (y - 100) * (y - 100) < 6000 ? 30 : (x + y) % 256;
        photo.setPixel(x, y, qRgb(g, g, g));
      }
    }
    ASSERT_TRUE(photo.save(Path("photo.png")));
    // A small two-level picture: gray 40 on the left, 200 on the right.
    QImage small(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 20; ++x)
        small.setPixel(x, y, x < 10 ? qRgb(40, 40, 40) : qRgb(200, 200, 200));
    }
    ASSERT_TRUE(small.save(Path("small.png")));
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  ImportPanel* Open(MainWindow& window, FakePlatform& platform, const char* name) {
    platform.open_answers.push_back(Path(name));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    ImportPanel* panel = window.importPanel();
    panel->Finish();
    panel->Finish();  // a large picture decodes a second time, fitted
    return panel;
  }
  template <typename T>
  static T* Child(ImportPanel* panel, const char* name) {
    return panel->findChild<T*>(QString::fromLatin1(name));
  }

  QTemporaryDir dir;
};

TEST_F(ImportPanelTypeableTest, ALargePictureOpensFittedAndASmallOneAtItsOwnSize) {
  Settings settings;
  FakePlatform platform;
  MainWindow window(settings, platform);
  ImportPanel* panel = Open(window, platform, "photo.png");
  ASSERT_TRUE(window.document().import_preview.active);
  EXPECT_EQ(Child<QComboBox>(panel, "ImportSize")->currentText(), QStringLiteral("适合可写区域"));
  EXPECT_EQ(window.document().import_preview.settings.fit, FitMode::kArea);
  EXPECT_EQ(Child<QLabel>(panel, "ImportSource")->text(), QStringLiteral("photo.png（300 × 200）"));
  // Fitted into the 32 x 25 frame: 32 x 21, centred.
  EXPECT_EQ(window.document().import_preview.picture.width, 32);
  // 原始大小 is one choice away.
  Child<QComboBox>(panel, "ImportSize")->setCurrentIndex(0);
  panel->Finish();
  EXPECT_EQ(window.document().import_preview.settings.fit, FitMode::kNone);
  panel->findChild<QPushButton*>(QStringLiteral("ImportCancel"))->click();

  ImportPanel* again = Open(window, platform, "small.png");
  EXPECT_EQ(Child<QComboBox>(again, "ImportSize")->currentText(), QStringLiteral("原始大小"));
  EXPECT_EQ(Child<QLabel>(again, "ImportSource")->text(), QStringLiteral("small.png（20 × 10）"));
}

TEST_F(ImportPanelTypeableTest, NewCountsRelayOutNothingInThePanel) {
  Settings settings;
  FakePlatform platform;
  MainWindow window(settings, platform);
  ImportPanel* panel = Open(window, platform, "photo.png");
  window.show();
  auto* count = Child<StatusText>(panel, "ImportCount");
  auto* threshold_box = Child<QSpinBox>(panel, "ImportThreshold");
  // The first changes show the panel as it is while changes come; then nothing moves.
  for (int threshold : {20, 40}) {
    threshold_box->setValue(threshold);
    panel->Finish();
    QApplication::processEvents();
  }
  LayoutRequestCounter counter;
  panel->widget()->installEventFilter(&counter);
  QStringList counts{count->text()};
  for (int threshold : {90, 140, 190, 240}) {
    threshold_box->setValue(threshold);
    panel->Finish();
    // The new count is painted within a frame (its accessible name is the text shown).
    ASSERT_TRUE(
        QTest::qWaitFor([count] { return count->accessibleName() == count->text(); }, 5000));
    QApplication::processEvents();
    if (count->text() != counts.back()) counts << count->text();
  }
  EXPECT_GE(counts.size(), 3) << counts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(counter.count, 0);
}

TEST_F(ImportPanelTypeableTest, TypeableOnlyCountsLiveAndIsRemembered) {
  Settings settings;
  FakePlatform platform;
  MainWindow window(settings, platform);
  ImportPanel* panel = Open(window, platform, "photo.png");
  auto* count = Child<StatusText>(panel, "ImportCount");
  auto* box = Child<QCheckBox>(panel, "ImportTypeableOnly");
  ASSERT_TRUE(box->isEnabled());
  Child<QComboBox>(panel, "ImportDither")->setCurrentIndex(1);  // Floyd–Steinberg
  ASSERT_FALSE(count->text().startsWith(QStringLiteral("不可输入字节：0 个")))
      << count->text().toStdString();
  box->setChecked(true);
  EXPECT_TRUE(count->text().startsWith(QStringLiteral("不可输入字节：0 个")))
      << count->text().toStdString();
  panel->findChild<QPushButton*>(QStringLiteral("ImportOk"))->click();
  EXPECT_EQ(UntypeableBlockBytes(window.document().ScreenMemory, settings), std::vector<int>());

  // The next picture starts without it; 上次设置 brings it back.
  ImportPanel* next = Open(window, platform, "small.png");
  EXPECT_FALSE(Child<QCheckBox>(next, "ImportTypeableOnly")->isChecked());
  next->findChild<QPushButton*>(QStringLiteral("ImportLast"))->click();
  next->Finish();
  EXPECT_TRUE(Child<QCheckBox>(next, "ImportTypeableOnly")->isChecked());
  EXPECT_TRUE(window.document().import_preview.settings.typeable_only);

  // Free drawing has no typed bytes: the box is off limits there.
  SelectModeButton(window.document(), ButtonOfMode(kFreeMode));
  next->Sync();
  next->Finish();
  EXPECT_FALSE(Child<QCheckBox>(next, "ImportTypeableOnly")->isEnabled());
}

TEST_F(ImportPanelTypeableTest, TheAutomaticThresholdShowsItsChoice) {
  Settings settings;
  FakePlatform platform;
  MainWindow window(settings, platform);
  ImportPanel* panel = Open(window, platform, "small.png");
  auto* threshold = Child<QSpinBox>(panel, "ImportThreshold");
  EXPECT_EQ(threshold->value(), 128);
  Child<QCheckBox>(panel, "ImportAuto")->setChecked(true);
  // Two levels, 40 and 200: the first threshold that separates them.
  EXPECT_EQ(threshold->value(), 41);
  EXPECT_FALSE(threshold->isEnabled());
}

}  // namespace
