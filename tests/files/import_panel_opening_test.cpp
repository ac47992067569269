// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel in the real window: a large picture opens fitted with its controls set to
// the start proposed by its content, "上次设置" still brings back the last import's choice,
// and a picture that fits opens at the plain settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "picture/picture_decoder.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "widgets/import_panel.h"

namespace {

class ImportPanelOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    SettingsStore().remove(QStringLiteral("last_import"));
    // A 300 x 200 picture of a black disc on white, and one of smooth shading.
    QImage disc(300, 200, QImage::Format_RGB32);
    QImage shading(300, 200, QImage::Format_RGB32);
    disc.fill(Qt::white);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 300; ++x) {
        if ((x - 120) * (x - 120) + (y - 100) * (y - 100) < 70 * 70)
          disc.setPixel(x, y, qRgb(0, 0, 0));
        const int g = (x * 255 / 299 + y * 255 / 199) / 2;
        shading.setPixel(x, y, qRgb(g, g, g));
      }
    }
    ASSERT_TRUE(disc.save(Path("disc.png")));
    ASSERT_TRUE(shading.save(Path("shading.png")));
    ASSERT_TRUE(shading.copy(0, 0, 30, 20).save(Path("small.png")));
  }
  void TearDown() override { SettingsStore().remove(QStringLiteral("last_import")); }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  ImportPanel* Open(const char* name) {
    platform.open_answers.push_back(Path(name));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
    ImportPanel* panel = window.importPanel();
    panel->Finish();
    return panel;
  }
  template <typename T>
  T* Child(const char* name) {
    return window.importPanel()->findChild<T*>(QString::fromLatin1(name));
  }
  const ImportSettings& Shown() { return window.document().import_preview.settings; }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  MainWindow window{settings, platform};
};

TEST_F(ImportPanelOpeningTest, TheControlsShowTheStartProposedByTheContent) {
  struct Case {
    const char* name;
    int dither_index;  // in the panel's list: 0 none, 1 Floyd-Steinberg
    bool auto_threshold;
    bool keep_lines;
    bool linear;
    int size_index;  // 0 原始大小, 2 适合可写区域
  };
  const Case cases[] = {
      {"disc.png", 0, true, true, false, 2},
      {"shading.png", 1, false, false, true, 2},
      {"small.png", 0, false, false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.name);
    ASSERT_TRUE(window.document().import_preview.active);
    EXPECT_EQ(Child<QComboBox>("ImportSize")->currentIndex(), c.size_index);
    EXPECT_EQ(Child<QComboBox>("ImportDither")->currentIndex(), c.dither_index);
    EXPECT_EQ(Child<QCheckBox>("ImportAuto")->isChecked(), c.auto_threshold);
    EXPECT_EQ(Child<QSpinBox>("ImportThreshold")->isEnabled(), !c.auto_threshold);
    EXPECT_EQ(Child<QCheckBox>("ImportKeepLines")->isChecked(), c.keep_lines);
    EXPECT_EQ(Child<QCheckBox>("ImportLinear")->isChecked(), c.linear);
    // What the controls show is what the preview uses.
    EXPECT_EQ(Shown().dither,
              c.dither_index == 0 ? DitherMethod::kNone : DitherMethod::kFloydSteinberg);
    EXPECT_EQ(Shown().linear, c.linear);
    if (c.size_index == 2) {
      // The preview works on the picture reduced for the proposed settings, as a decode
      // with them gives it (the reduction weighed for the proposal is kept, not redone).
      GrayPicture fresh;
      ASSERT_EQ(DecodeReduced(Path(c.name), Shown(), window.document().settings.Mode, fresh).status,
                DecodeStatus::kOk);
      EXPECT_EQ(window.document().import_preview.picture.level, fresh.level);
    }
    Child<QPushButton>("ImportCancel")->click();
  }
}

TEST_F(ImportPanelOpeningTest, LastSettingsStillBringBackTheLastChoice) {
  ImportSettings last;
  last.fit = FitMode::kFill;
  last.dither = DitherMethod::kAtkinson;
  last.threshold = 90;
  RememberImportSettings(last);
  Open("shading.png");
  ASSERT_EQ(Shown().dither, DitherMethod::kFloydSteinberg);
  Child<QPushButton>("ImportLast")->click();
  window.importPanel()->Finish();
  EXPECT_EQ(Shown(), last);
  EXPECT_FALSE(Child<QCheckBox>("ImportLinear")->isChecked());
  EXPECT_EQ(Child<QSpinBox>("ImportThreshold")->value(), 90);
}

}  // namespace
