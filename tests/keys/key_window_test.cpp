// SPDX-License-Identifier: GPL-3.0-or-later
// The key commands through the real main window: "输出按键" fills the box in the right font,
// Ctrl+C copies the whole box wherever the focus is, and the export menu items save files.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include "app/main_window.h"
#include "keys/key_font_fixture.h"
#include "keys/key_session.h"
#include "widgets/canvas_view.h"
#include "widgets/qt_platform.h"

namespace {

// Drives a real MainWindow on a fake platform and follows the key list from the generate button to
// the output box, the clipboard and saved files. The fixture owns the settings and the platform,
// and Open() builds the window on them, so a test that needs other start conditions sets them
// before calling it. The tests then compare what the widgets show with doc().Text2 and with what
// the fake platform recorded. The font lookup itself is tested apart, against QtPlatform.
class KeyWindowTest : public ::testing::Test {
 protected:
  // Called by each test instead of from the constructor, so that installed fonts can be set before
  // the window starts. It returns void because the ASSERT macros need that.
  void Open() {
    window_ = std::make_unique<MainWindow>(settings_, platform_);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    text2_ = window_->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    command6_ = window_->findChild<QPushButton*>(QStringLiteral("Command6"));
    ASSERT_TRUE(text2_ && command6_);
  }
  Document& doc() { return window_->document(); }
  void PressCtrlC(QWidget* focus) {
    focus->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(focus->hasFocus());
    QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
  }

  Settings settings_;
  FakePlatform platform_;
  // Declared after settings_ and platform_, which the window keeps using: members are destroyed in
  // reverse order, so the window goes first.
  std::unique_ptr<MainWindow> window_;
  QPlainTextEdit* text2_ = nullptr;
  QPushButton* command6_ = nullptr;
};

TEST_F(KeyWindowTest, GenerateShowsTheListAndCtrlCCopiesTheWholeBox) {
  Open();
  command6_->click();
  // The widget reports its line breaks as a bare LF, although the document's text separates the
  // items with CR LF.
  const QStringList lines = text2_->toPlainText().split(QLatin1Char('\n'));
  ASSERT_GE(lines.size(), 100);
  EXPECT_EQ(lines[52], QStringLiteral("log("));
  EXPECT_EQ(lines[53], QStringLiteral("\u221A("));
  EXPECT_EQ(text2_->font().family(), QStringLiteral("Arial"));
  EXPECT_FALSE(window_->canvas()->isEnabled()) << "in the preview";

  // Only part of the box selected: Ctrl+C still takes all of it, with its CR LF separators.
  QTextCursor cursor = text2_->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  text2_->setTextCursor(cursor);
  PressCtrlC(text2_);
  EXPECT_EQ(platform_.clipboard_sets, 1);
  EXPECT_EQ(platform_.clipboard, doc().Text2.text);
  EXPECT_EQ(SplitItems(platform_.clipboard, QStringLiteral("\r\n")).size(), 100);

  command6_->click();  // back to editing, the box keeps the list
  ASSERT_TRUE(window_->canvas()->isEnabled());
  PressCtrlC(window_->canvas());
  PressCtrlC(window_->findChild<QPushButton*>(QStringLiteral("Command2")));
  // One copy came from the box, one from the canvas and one from the button.
  EXPECT_EQ(platform_.clipboard_sets, 3);
  EXPECT_EQ(platform_.clipboard, doc().Text2.text);
}

TEST_F(KeyWindowTest, CtrlCOnTheLetteringCanvasCopiesInsteadOfTyping) {
  Open();
  window_->findChild<QWidget*>(QStringLiteral("Option1_3"))->setProperty("checked", true);
  ASSERT_EQ(settings_.Mode, 4);
  command6_->click();
  // "输出按键" in the lettering mode fills the box with the page's list.
  const QStringList lines = text2_->toPlainText().split(QLatin1Char('\n'));
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.first(), QStringLiteral("CONST 14")) << "a blank page is typed as blanks";
  // On this canvas other Ctrl+letter keys type control codes, so Ctrl+C has to be taken before the
  // canvas can treat it as typing.
  PressCtrlC(window_->canvas());
  EXPECT_EQ(platform_.clipboard_sets, 1);
  EXPECT_EQ(platform_.clipboard, doc().Text2.text);
  EXPECT_EQ(doc().TextGrid, TextPage{}) << "nothing typed";
}

TEST_F(KeyWindowTest, KeyFontOutputIsShownInTheRegisteredKeyFont) {
  const RegisteredKeyFont font;
  ASSERT_GE(font.id(), 0);
  ASSERT_EQ(QFontDatabase::applicationFontFamilies(font.id()), QStringList{QStringLiteral("ES03")});
  // The fake platform answers from its own list, so the font must be named here as well as
  // registered with Qt, and before Open() starts the window.
  platform_.installed_fonts = QStringList{QStringLiteral("ES03")};
  Open();
  ASSERT_TRUE(settings_.UseKeyFont);
  command6_->click();
  EXPECT_EQ(text2_->font().family(), QStringLiteral("ES03"));
  // font() returns the family that was asked for; QFontInfo returns the one Qt really matched,
  // which would differ after a fallback.
  EXPECT_EQ(QFontInfo(text2_->font()).family(), QStringLiteral("ES03")) << "the font is used";
  // Items 52 and 53 are "log(" and the root sign in the plain list; in the key font each is a
  // single letter.
  EXPECT_EQ(text2_->toPlainText().split(QLatin1Char('\n')).mid(52, 3),
            (QStringList{QStringLiteral("g"), QStringLiteral("s"), QStringLiteral("g")}));
}

TEST(KeyFontTest, TheFontTestSeesARegisteredFontAndItsRemoval) {
  QtPlatform platform;
  // If the font were already present, finding it inside the block would prove nothing.
  ASSERT_FALSE(platform.FontFamilyInstalled(QStringLiteral("ES03")));
  {
    const RegisteredKeyFont font;
    ASSERT_GE(font.id(), 0);
    EXPECT_TRUE(platform.FontFamilyInstalled(QStringLiteral("ES03")));
    EXPECT_TRUE(platform.FontFamilyInstalled(QStringLiteral("es03"))) << "any case";
  }
  EXPECT_FALSE(platform.FontFamilyInstalled(QStringLiteral("ES03")));
}

TEST_F(KeyWindowTest, ExportMenuItemsSaveTheFiles) {
  QTemporaryDir dir;
  Open();
  const struct {
    const char* action;
    int size;
  } cases[] = {{"mExBtnTxt", 616}, {"mExBtnFon", 602}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action);
    const QString path = dir.filePath(QString::fromLatin1(c.action) + QStringLiteral(".txt"));
    // The answer has to be queued before trigger(), because the export asks for its path while
    // trigger() is running.
    platform_.save_answers.push_back(path);
    window_->findChild<QAction*>(QString::fromLatin1(c.action))->trigger();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), c.size);
  }
  EXPECT_TRUE(text2_->toPlainText().isEmpty()) << "emptied by the text export";
  EXPECT_FALSE(window_->canvas()->isEnabled()) << "the key-font export entered the preview";
}

}  // namespace
