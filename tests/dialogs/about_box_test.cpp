// SPDX-License-Identifier: GPL-3.0-or-later
// The about box through its widgets: texts, help, ending it, and the timing test.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "dialogs/about_text.h"
#include "support/fake_platform.h"
#include "widgets/frm_about.h"

namespace {

// Drives the about box as a user would, through the main window's menu action, mouse clicks and
// keys, and reads the outcome from the widgets, the settings and the fake platform. Open triggers
// the action and returns the box the window currently holds. Closing the box only schedules its
// deletion, so the tests call DeleteLater before they check that the window has forgotten it.
// FakePlatform records messages and opened documents, which lets the help and timing tests run
// without real dialogs or viewers.
class AboutBoxTest : public ::testing::Test {
 protected:
  AboutBoxTest() : window(settings, platform) { window.show(); }

  // Uses EXPECT and a null check because an ASSERT cannot be used in a function that returns a
  // value. The callers assert that the box is not null before they use it.
  frmAbout* Open() {
    QAction* about = window.findChild<QAction*>(QStringLiteral("mAbout"));
    EXPECT_NE(about, nullptr);
    if (about) about->trigger();
    return window.AboutBox();
  }
  // A deferred delete normally waits for the event loop; sending the posted ones here carries them
  // out before the next check.
  static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  template <typename T>
  static T* Child(QWidget* box, const char* name) {
    T* w = box->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }

  // The window is built from settings and platform, so both are declared before it: members are
  // constructed in this order and destroyed in reverse.
  Settings settings;
  FakePlatform platform;
  MainWindow window;
};

TEST_F(AboutBoxTest, ShowsTitleVersionAndDescription) {
  frmAbout* box = Open();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isVisible());
  EXPECT_FALSE(box->isModal());
  EXPECT_EQ(box->windowTitle(), QStringLiteral("关于 Lumidot"));
  // The description may need more height in this font; the buttons then move down with it.
  // How much the description grew past its place (1530 twips) for the system font.
  const int extra = Child<QLabel>(box, "lblDesc")->height() - 102;
  // The width stays fixed; a larger font makes the box grow downwards only.
  EXPECT_EQ(box->width(), 258);
  EXPECT_GE(extra, 0);
  EXPECT_EQ(Child<QLabel>(box, "lblVersion")->text(), QStringLiteral("版本 2.0.75"));
  auto* title = Child<QLabel>(box, "lblTitle");
  EXPECT_EQ(title->text(), QStringLiteral("Lumidot"));
  EXPECT_EQ(title->font().family(), QStringLiteral("Trebuchet MS"));
  EXPECT_EQ(title->font().pointSize(), 12);
  const QStringList lines = Child<QLabel>(box, "lblDesc")->text().split(QLatin1Char('\n'));
  // Stops the test before the indexes below could run past the end of the list.
  ASSERT_EQ(lines.size(), 8);
  EXPECT_EQ(lines[0], QStringLiteral("用于CASIO fx-991ES Plus"));
  EXPECT_EQ(lines[1], QStringLiteral("拼图/字的按键自动生成程序。"));
  EXPECT_TRUE(lines[2].isEmpty() && lines[4].isEmpty() && lines[6].isEmpty());
  EXPECT_FALSE(lines[3].isEmpty());
  EXPECT_EQ(lines[5], QStringLiteral("2013年8月 v2重新修正"));
  EXPECT_EQ(lines[7], QStringLiteral("Tarnwick 荣誉出品"));
  const QPixmap icon = Child<QLabel>(box, "picIcon")->pixmap();
  EXPECT_EQ(icon.size(), QSize(48, 48));

  // Places are in twips, 15 to a pixel, so picIcon's 720 by 720 is the 48 by 48 of its pixmap. A
  // null caption means that the text is not compared here.
  const struct {
    const char* name;
    int x, y, w, h;
    const char* caption;
  } places[] = {
      {"picIcon", 120, 240, 720, 720, ""},           {"lblTitle", 1080, 120, 1005, 360, "Lumidot"},
      {"lblVersion", 2280, 210, 1365, 225, nullptr}, {"lblDesc", 1080, 600, 2565, 1530, nullptr},
      {"cmdOK", 720, 2280, 1080, 375, "确定"},       {"cHelp", 2160, 2280, 1080, 375, "帮助"},
  };
  for (const auto& p : places) {
    QWidget* w = Child<QWidget>(box, p.name);
    if (!w) continue;
    // Widgets above the description stay put, the description itself grows, and those below it
    // move down. With a description 110 pixels high, extra is 8 and cmdOK sits at 2280 / 15 + 8 =
    // 160.
    const bool below_desc = p.y > 600;
    const bool desc = p.y == 600;
    EXPECT_EQ(w->geometry(), QRect(p.x / 15, p.y / 15 + (below_desc ? extra : 0), p.w / 15,
                                   p.h / 15 + (desc ? extra : 0)))
        << p.name;
    if (p.caption) {
      EXPECT_EQ(w->property("text").toString(), QString::fromUtf8(p.caption));
    }
  }
  EXPECT_TRUE(Child<QPushButton>(box, "cmdOK")->isDefault());
  auto* desc = Child<QLabel>(box, "lblDesc");
  EXPECT_GE(desc->height(), desc->sizeHint().height()) << "the last lines are cut off";

  // The licence line sits below the buttons, whole, inside the box.
  auto* licence = Child<QLabel>(box, "lblLicence");
  ASSERT_NE(licence, nullptr);
  EXPECT_TRUE(licence->text().contains(QStringLiteral("GPL-3.0-or-later")));
  EXPECT_GE(licence->y(), Child<QWidget>(box, "cmdOK")->geometry().bottom());
  // Wrapped text needs more height the narrower the label is, so the height is checked against the
  // label's actual width.
  EXPECT_GE(licence->height(), licence->heightForWidth(licence->width()));
  EXPECT_TRUE(box->rect().contains(licence->geometry()));

  // Asking again shows the same box.
  EXPECT_EQ(Open(), box);
}

TEST_F(AboutBoxTest, OkEscAndTheCloseBoxDestroyIt) {
  const std::function<void(frmAbout*)> enders[] = {
      [](frmAbout* b) { QTest::mouseClick(Child<QPushButton>(b, "cmdOK"), Qt::LeftButton); },
      [](frmAbout* b) { QTest::keyClick(b, Qt::Key_Escape); },
      [](frmAbout* b) { b->close(); },
  };
  // Each way of ending the box destroys it, so every round opens a new one. The pointer must not
  // be used after DeleteLater.
  for (const auto& end : enders) {
    frmAbout* box = Open();
    ASSERT_NE(box, nullptr);
    end(box);
    DeleteLater();
    EXPECT_EQ(window.AboutBox(), nullptr);
  }
}

TEST_F(AboutBoxTest, HelpButtonAndF1OpenTheHelpDocument) {
  QAction* help = window.findChild<QAction*>(QStringLiteral("mHelp"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
  frmAbout* box = Open();
  ASSERT_NE(box, nullptr);
  auto* c_help = Child<QPushButton>(box, "cHelp");

  // Missing beside the program.
  help->trigger();
  QTest::mouseClick(c_help, Qt::LeftButton);
  // One message from the menu action and one from the button in the box.
  ASSERT_EQ(platform.messages.size(), 2u);
  for (const ShownMessage& m : platform.messages) {
    EXPECT_EQ(m.text, QStringLiteral("找不到帮助文件。"));
    EXPECT_EQ(m.icon, MessageIcon::kWarning);
  }
  EXPECT_TRUE(platform.opened_documents.empty());

  // An empty file is enough here: the test needs the document to exist, not to be readable.
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("Lumidot-help.pdf"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Set while the window and the box are already open, so the folder has to be looked up at each
  // request for help.
  platform.program_folder = folder.path();
  help->trigger();
  QTest::mouseClick(c_help, Qt::LeftButton);
  EXPECT_EQ(platform.opened_documents, (std::vector<QString>{path, path}));
  // Still the two messages from before; finding the file adds none.
  EXPECT_EQ(platform.messages.size(), 2u);
  EXPECT_TRUE(box->isVisible());
}

TEST_F(AboutBoxTest, ClickingThePictureRunsTheTimingTest) {
  frmAbout* box = Open();
  ASSERT_NE(box, nullptr);
  // The point (24, 24) is the middle of the 48 by 48 picture.
  QTest::mouseClick(Child<QLabel>(box, "picIcon"), Qt::LeftButton, {}, QPoint(24, 24));
  // The test runs from the event loop.
  QTRY_VERIFY_WITH_TIMEOUT(!platform.messages.empty(), 20000);
  DeleteLater();
  EXPECT_EQ(window.AboutBox(), nullptr);
  EXPECT_EQ(settings.Mode, 0);
  EXPECT_TRUE(window.findChild<QRadioButton*>(QStringLiteral("Option1_2"))->isChecked());
  // One call for each of the 1000 rounds that the message below reports.
  EXPECT_EQ(platform.process_events_calls, 1000);
  ASSERT_EQ(platform.messages.size(), 1u);
  // The time differs from run to run, so only its form is checked: seconds with three decimals.
  const QRegularExpression shape(QStringLiteral("^1000 次：\\d+\\.\\d{3}秒$"));
  EXPECT_TRUE(shape.match(platform.messages[0].text).hasMatch())
      << platform.messages[0].text.toStdString();
  EXPECT_EQ(platform.messages[0].icon, MessageIcon::kNone);
  EXPECT_EQ(platform.messages[0].title, QStringLiteral("Lumidot"));

  // The random picture replaced the drawing: one undo step brings back the start mode.
  const MemoryImage random = window.document().ScreenMemory;
  window.findChild<QAction*>(QStringLiteral("mUndo"))->trigger();
  EXPECT_EQ(settings.Mode, 1);
  EXPECT_NE(window.document().ScreenMemory, random);
  // Byte 180 is 128 + 52, the place of the first control character in the block.
  EXPECT_EQ(window.document().ScreenMemory[180], 104);
}

// The parts are written as plain numbers without padding, whether they have one digit or two.
TEST(AboutTextTest, VersionWithoutLeadingZeros) {
  EXPECT_EQ(VersionText({2, 0, 75}), QStringLiteral("版本 2.0.75"));
  EXPECT_EQ(VersionText({10, 3, 7}), QStringLiteral("版本 10.3.7"));
  EXPECT_EQ(AboutCaption(), QStringLiteral("关于 Lumidot"));
}

}  // namespace
