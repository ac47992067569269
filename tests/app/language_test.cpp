// SPDX-License-Identifier: GPL-3.0-or-later
// The interface language: the stored choice and --lang, the catalogues each language loads
// (the program's and Qt's own), and the 视图 > 语言 / Language menu.
#include "app/language.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "guide/guide_list.h"
#include "guide/untypeable_entries.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "widgets/frm_about.h"
#include "widgets/frm_options.h"
#include "widgets/guide_window.h"
#include "widgets/status_text.h"

namespace {

// Drops the store and opens its file again, as the next run of the program does.
void Restart() {
  // sync() writes waiting values to the file before it is opened again, so what a test reads after
  // this has been through the file and not just through memory.
  SettingsStore().sync();
  UseSettingsFile(SettingsFilePath());
}

TEST(LanguageCodeTest, NamesAndReadsBothLanguages) {
  // Case and surrounding spaces are ignored, but the rest must match as a whole: "zh_CN" names no
  // language although it begins with "zh", and neither does an empty text.
  const struct {
    const char* code;
    std::optional<Language> language;
  } cases[] = {
      {"zh", Language::kChinese},   {"en", Language::kEnglish}, {"EN", Language::kEnglish},
      {" zh ", Language::kChinese}, {"fr", std::nullopt},       {"", std::nullopt},
      {"zh_CN", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LanguageFromCode(QString::fromLatin1(c.code)), c.language) << c.code;
  }
  EXPECT_EQ(LanguageCode(Language::kChinese), QStringLiteral("zh"));
  EXPECT_EQ(LanguageCode(Language::kEnglish), QStringLiteral("en"));
}

TEST(StoredLanguageTest, ChineseUntilEnglishIsChosenAndRememberedAcrossARestart) {
  // Nothing is stored by this test yet, so this reads the default. A choice left in the store by
  // another test would make it fail.
  EXPECT_EQ(StoredLanguage(), Language::kChinese);
  StoreLanguage(Language::kEnglish);
  Restart();
  EXPECT_EQ(StoredLanguage(), Language::kEnglish);
  // A stored text that names no language falls back to Chinese.
  SettingsStore().setValue(QStringLiteral("Interface/Language"), QStringLiteral("klingon"));
  // The bad text was written straight to the key, since StoreLanguage takes only a Language, and
  // it must survive the reopening for the fallback to be tested.
  Restart();
  EXPECT_EQ(StoredLanguage(), Language::kChinese);
}

TEST(StoredLanguageTest, LangArgumentOverridesTheStoredChoiceForOneRun) {
  StoreLanguage(Language::kEnglish);
  EXPECT_EQ(LanguageForRun(std::nullopt), Language::kEnglish);
  EXPECT_EQ(LanguageForRun(QStringLiteral("zh")), Language::kChinese);
  // An unknown code gives no language at all. It does not fall back to the stored English, so a
  // caller can tell a bad argument from a missing one.
  EXPECT_EQ(LanguageForRun(QStringLiteral("fr")), std::nullopt);
  // The override is not stored.
  Restart();
  EXPECT_EQ(StoredLanguage(), Language::kEnglish);
  // The same check the other way round: with Chinese stored, an "en" result can only come from the
  // argument.
  StoreLanguage(Language::kChinese);
  EXPECT_EQ(LanguageForRun(QStringLiteral("en")), Language::kEnglish);
}

class LanguageWindowTest : public ::testing::Test {
 protected:
  LanguageWindowTest() { window = std::make_unique<MainWindow>(settings, platform); }
  // The window goes before the translators are removed, because removing a translator makes Qt
  // send a language change to the widgets that still exist. Left to the members' own order,
  // translators, declared last, would be destroyed first.
  ~LanguageWindowTest() override {
    window.reset();
    translators.Remove();
  }

  // Declared before the window, which works on these two objects themselves, so that they outlive
  // it.
  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> window;
  LanguageTranslators translators;
};

// A few windows in each language: a caption and a button text each.
TEST_F(LanguageWindowTest, WindowsShowTheChosenLanguage) {
  struct Expect {
    Language language;
    const char* file_menu;
    const char* generate_button;
    const char* options_title;
    const char* options_ok;
    const char* about_title;
    const char* about_help;
    const char* qt_cancel;
  };
  // Chinese comes first and nothing is removed between the rows, so the English row also shows
  // that Install replaces the language installed before it.
  const Expect cases[] = {
      {Language::kChinese, "文件(&F)", "输出按键", "设置", "确定", "关于 Lumidot", "帮助", "取消"},
      {Language::kEnglish, "&File", "Generate", "Settings", "OK", "About Lumidot", "Help",
       "Cancel"},
  };
  for (const Expect& e : cases) {
    SCOPED_TRACE(LanguageCode(e.language).toStdString());
    ASSERT_TRUE(translators.Install(e.language));
    EXPECT_EQ(InstalledLanguage(), e.language);
    // Widgets take their texts when they are made, as at the start of a run.
    MainWindow main(settings, platform);
    EXPECT_EQ(main.findChild<QMenu*>(QStringLiteral("mFile"))->title(),
              QString::fromUtf8(e.file_menu));
    EXPECT_EQ(main.findChild<QPushButton*>(QStringLiteral("Command6"))->text(),
              QString::fromUtf8(e.generate_button));
    frmOptions options(main.document());
    EXPECT_EQ(options.windowTitle(), QString::fromUtf8(e.options_title));
    EXPECT_EQ(options.findChild<QPushButton*>(QStringLiteral("cmdOK"))->text(),
              QString::fromUtf8(e.options_ok));
    frmAbout about(main.document());
    EXPECT_EQ(about.windowTitle(), QString::fromUtf8(e.about_title));
    EXPECT_EQ(about.findChild<QPushButton*>(QStringLiteral("cHelp"))->text(),
              QString::fromUtf8(e.about_help));
    // Qt's own buttons follow the choice.
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    // This text comes from Qt's catalogue and not the program's. "取消" appears only if Install
    // loaded that one too, and "Cancel" in the next row shows that it was dropped again.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QString::fromUtf8(e.qt_cancel));
  }
}

TEST_F(LanguageWindowTest, SpecifiedChineseTextsStayWithChineseChosen) {
  // English is installed first so that any of its texts left behind by the switch back to Chinese
  // would show up below.
  ASSERT_TRUE(translators.Install(Language::kEnglish));
  ASSERT_TRUE(translators.Install(Language::kChinese));
  MainWindow main(settings, platform);
  const struct {
    const char* name;
    const char* text;
  } actions[] = {
      {"mImMemory", "打开(&O)"},     {"mSaveAs", "另存为..."},      {"mExBtnFon", "导出按键(ES03)"},
      {"mExit", "退出(&X)"},         {"mLookup", "查表(&L)..."},    {"mASCII", "拼字输入法(&C)"},
      {"mPreview", "预览/返回(&P)"}, {"mGenerate", "输出按键(&G)"}, {"mAbout", "关于(&A)..."},
  };
  for (const auto& a : actions) {
    auto* action = main.findChild<QAction*>(QString::fromLatin1(a.name));
    ASSERT_NE(action, nullptr) << a.name;
    // Qt menus put a shortcut after a tab in the action's text. Only the part before the tab is
    // compared; a text without a tab is compared whole.
    EXPECT_EQ(action->text().section(QLatin1Char('\t'), 0, 0), QString::fromUtf8(a.text)) << a.name;
  }
}

// Texts put together from pieces keep each language's own separators, number and word order:
// the guide's banner, its jump box and the status bar's count.
TEST_F(LanguageWindowTest, TextsMadeOfPiecesFollowTheLanguage) {
  // Entry k writes byte 127 + k; 0xFF has no keys.
  MemoryImage one{};
  // Bytes 180 to 182 are entries 53 to 55. The expected texts below name none of them, so these
  // entries must count as typeable.
  one[180] = 104;
  one[181] = 152;
  one[182] = 104;
  MemoryImage two = one;
  // Byte 139 is entry 139 - 127 = 12. Byte 164, set only in the second picture, is entry 37, which
  // gives one picture with a single bad entry and one with two.
  one[139] = 0xFF;
  two[139] = 0xFF;
  two[164] = 0xFF;
  struct Expect {
    Language language;
    const char* one_entry;
    const char* two_entries;
    const char* jump_label;
    const char* jump_unit;  // empty: not shown
    const char* one_byte;
    const char* two_bytes;
    const char* lettering_cells;  // how the lettering banner ends
  };
  const Expect cases[] = {
      {Language::kChinese, "第 12 条无法输入", "第 12、37 条无法输入", "跳到第(&J)", "条",
       "不可输入：1 字节", "不可输入：2 字节", "：第 1 行第 1、3 格；第 2 行第 3 格"},
      {Language::kEnglish, "Entry 12 cannot be typed", "Entries 12, 37 cannot be typed",
       "&Jump to entry", "", "Not typeable: 1 byte", "Not typeable: 2 bytes",
       ": Row 1, cells 1, 3; Row 2, cell 3"},
  };
  TextPage page;
  // At takes the column and then the row, both from 0, while the banner counts from 1: (0, 0) and
  // (2, 0) become row 1, cells 1 and 3, and (2, 1) becomes row 2, cell 3.
  page.At(0, 0) = 'H';  // no keys
  page.At(2, 0) = 'H';
  page.At(2, 1) = '!';  // no keys
  for (const Expect& e : cases) {
    SCOPED_TRACE(LanguageCode(e.language).toStdString());
    ASSERT_TRUE(translators.Install(e.language));
    const QString lettering = UntypeableBannerText(LetteringGuideList(page));
    // Only the end is compared, so the wording before the list of cells may change without
    // breaking this test.
    EXPECT_TRUE(lettering.endsWith(QString::fromUtf8(e.lettering_cells)))
        << lettering.toStdString();
    EXPECT_EQ(UntypeableBannerText(PictureGuideList(one, settings)),
              QString::fromUtf8(e.one_entry));
    EXPECT_EQ(UntypeableBannerText(PictureGuideList(two, settings)),
              QString::fromUtf8(e.two_entries));
    MainWindow main(settings, platform);
    // Made after main and therefore destroyed before it, since it is given main's document.
    GuideWindow guide(main.document());
    EXPECT_EQ(guide.findChild<QLabel*>(QStringLiteral("GuideJumpLabel"))->text(),
              QString::fromUtf8(e.jump_label));
    auto* unit = guide.findChild<QLabel*>(QStringLiteral("GuideJumpUnit"));
    EXPECT_EQ(unit->text(), QString::fromUtf8(e.jump_unit));
    // The guide is not shown in this test, so isVisible() would be false for the unit in both
    // languages. isHidden() tells whether the label itself was hidden, as it must be when its text
    // is empty.
    EXPECT_EQ(unit->isHidden(), unit->text().isEmpty());

    auto* check = main.findChild<QCheckBox*>(QStringLiteral("Check2"));
    auto* count = main.findChild<StatusText*>(QStringLiteral("StatusCheck"));
    ASSERT_NE(count, nullptr);
    // The picture is put straight into the memory, and the click then has to bring the count up to
    // date. The single 0xFF makes it 1.
    main.document().ScreenMemory = one;
    check->click();
    EXPECT_EQ(count->text(), QString::fromUtf8(e.one_byte));
    // Switches the check off again, so that the next click switches it on with the second picture
    // in memory and the count becomes 2.
    check->click();
    main.document().ScreenMemory = two;
    check->click();
    EXPECT_EQ(count->text(), QString::fromUtf8(e.two_bytes));
  }
}

TEST_F(LanguageWindowTest, LanguageMenuStoresTheChoiceAndSaysWhenItTakesEffect) {
  auto* chinese = window->findChild<QAction*>(QStringLiteral("Language_zh"));
  auto* english = window->findChild<QAction*>(QStringLiteral("Language_en"));
  ASSERT_NE(chinese, nullptr);
  ASSERT_NE(english, nullptr);
  EXPECT_EQ(chinese->text(), QStringLiteral("中文"));
  EXPECT_EQ(english->text(), QStringLiteral("English"));
  EXPECT_TRUE(chinese->isChecked());
  EXPECT_FALSE(english->isChecked());

  // Choosing the language in use says nothing.
  chinese->trigger();
  // The fixture and its platform are made anew for each test, so an empty list means that neither
  // building the window nor this choice gave a message.
  EXPECT_TRUE(platform.messages.empty());

  english->trigger();
  EXPECT_TRUE(english->isChecked());
  // Only the settings file is reopened. The window and its menu live on with Chinese still in use,
  // which the last step relies on.
  Restart();
  EXPECT_EQ(StoredLanguage(), Language::kEnglish);
  ASSERT_EQ(platform.messages.size(), 1u);
  EXPECT_TRUE(platform.messages[0].text.contains(QStringLiteral("English")));

  // Going back to the language in use before the restart stores it without a message.
  chinese->trigger();
  EXPECT_EQ(StoredLanguage(), Language::kChinese);
  // Still the one message from choosing English.
  EXPECT_EQ(platform.messages.size(), 1u);
}

}  // namespace
