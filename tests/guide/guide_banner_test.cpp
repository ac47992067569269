// SPDX-License-Identifier: GPL-3.0-or-later
// The typing guide never strands the user: a list with entries the calculator cannot type
// opens with a banner naming them; "修正图片" fixes the picture as one undo step and shows
// the new list, the output box untouched; the lettering banner names the cells to retype.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "document/writable_area.h"
#include "guide/untypeable_entries.h"
#include "keys/make_typeable.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "widgets/guide_window.h"

namespace {

MemoryImage BlockWith(std::initializer_list<std::pair<int, uint8_t>> bytes) {
  MemoryImage m{};
  m[180] = 104;
  m[181] = 152;
  m[182] = 104;
  for (const auto& [at, value] : bytes) m[static_cast<size_t>(at)] = value;
  return m;
}

TEST(UntypeableEntries, TheBannerNamesTheEntries) {
  const Settings settings;
  // Entry k writes byte 127 + k.
  EXPECT_EQ(UntypeableBannerText(PictureGuideList(BlockWith({{139, 0xFF}, {164, 0x55}}), settings)),
            QStringLiteral("第 12、37 条无法输入"));
  EXPECT_EQ(UntypeableBannerText(PictureGuideList(BlockWith({}), settings)), QString());
  MemoryImage many = BlockWith({});
  for (int i = 0; i < 12; ++i) many[static_cast<size_t>(128 + i)] = 0xFF;
  EXPECT_EQ(UntypeableBannerText(PictureGuideList(many, settings)),
            QStringLiteral("第 1、2、3、4、5、6、7、8、9、10 条等共 12 条无法输入"));
  // A fill character without keys: every empty byte's entry.
  Settings no_keys;
  no_keys.FillChar = 16;
  EXPECT_EQ(UntypeableEntryNumbers(PictureGuideList(BlockWith({}), no_keys)).size(), 97u);

  TextPage page;
  page.At(0, 0) = 'H';  // no keys
  page.At(1, 0) = 'E';
  page.At(2, 1) = '!';  // no keys
  const GuideList lettering = LetteringGuideList(page);
  const std::vector<int> numbers = UntypeableEntryNumbers(lettering);
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_TRUE(UntypeableBannerText(lettering).endsWith(
      QStringLiteral("，请改用可输入的字符：第 1 行第 1 格；第 2 行第 3 格")))
      << UntypeableBannerText(lettering).toStdString();
}

class GuideBannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SettingsStore().remove(QStringLiteral("guide"));
    main = std::make_unique<MainWindow>(settings, platform);
    main->show();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
  }
  GuideWindow* F7() {
    QTest::keyClick(main.get(), Qt::Key_F7);
    return main->Guide();
  }
  template <typename T>
  T* In(QWidget* parent, const char* name) {
    return parent->findChild<T*>(QString::fromLatin1(name));
  }

  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> main;
};

TEST_F(GuideBannerTest, FixingThePictureFromTheBannerIsOneStep) {
  Document& doc = main->document();
  // Two full bytes drawn in the frame: entries 12 and 37 cannot be typed.
  for (const int byte : {139, 164}) {
    for (int k = 0; k < 8; ++k) {
      int X = (8 * byte + k) % kDotsX + 1;
      int Y = (8 * byte + k) / kDotsX + 1;
      BlockDotToFrame(X, Y);
      WriteDot(doc, X, Y, true);
    }
  }
  ASSERT_EQ(doc.ScreenMemory[139], 0xFF);
  doc.Text2.text = QStringLiteral("the output box");
  GuideWindow* guide = F7();
  ASSERT_NE(guide, nullptr);
  auto* banner = In<QWidget>(guide, "GuideBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(In<QLabel>(guide, "GuideBannerText")->text(), QStringLiteral("第 12、37 条无法输入"));
  EXPECT_EQ(main->statusBar()->currentMessage(), QStringLiteral("第 12、37 条无法输入"));

  In<QPushButton>(guide, "GuideFix")->click();
  EXPECT_EQ(doc.ScreenMemory[139], 0xBF);
  EXPECT_EQ(doc.ScreenMemory[164], 0xBF);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_TRUE(UntypeableEntryNumbers(guide->Session().List()).empty());
  EXPECT_EQ(doc.Text2.text, QStringLiteral("the output box"));
  // One step back gives both bytes back.
  main->findChild<QAction*>(QStringLiteral("mUndo"))->trigger();
  EXPECT_EQ(doc.ScreenMemory[139], 0xFF);
  EXPECT_EQ(doc.ScreenMemory[164], 0xFF);

  // "仍然开始" leaves the picture as it is and the banner goes.
  guide->Reload();
  ASSERT_TRUE(banner->isVisible());
  In<QPushButton>(guide, "GuideStartAnyway")->click();
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(doc.ScreenMemory[139], 0xFF);
}

TEST_F(GuideBannerTest, ATypeableListHasNoBanner) {
  GuideWindow* guide = F7();
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(In<QWidget>(guide, "GuideBanner")->isVisible());
}

}  // namespace
