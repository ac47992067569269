// SPDX-License-Identifier: GPL-3.0-or-later
// With English chosen, every window a user meets (the main window and its menus, the import
// panel, the guide and its 找错 panel, the settings, the special characters, the about box,
// the screen read from a photo) shows no Han character, apart from the language menu's own
// name for Chinese.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>

#include "app/language.h"
#include "app/main_window.h"
#include "editing/modes.h"
#include "readback/screen_photo.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "widgets/canvas_view.h"
#include "widgets/guide_window.h"
#include "widgets/import_panel.h"
#include "widgets/read_photo_dialog.h"
#include "widgets/status_text.h"

namespace {

bool HasHan(const QString& text) {
  for (QChar c : text) {
    if (c.script() == QChar::Script_Han) return true;
  }
  return false;
}

// Texts that name Chinese in Chinese on purpose, so that a Chinese reader finds them.
bool NamesChinese(const QString& text) {
  return text == QStringLiteral("中文") || text == QStringLiteral("语言 / Language");
}

class EnglishWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(translators.Install(Language::kEnglish));
    SettingsStore().remove(QStringLiteral("guide"));
    platform.documents_folder = dir.path();
    platform.pictures_folder = dir.path();
    window = std::make_unique<MainWindow>(settings, platform);
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  }
  void TearDown() override {
    window.reset();
    translators.Remove();
  }

  // Every text the visible windows show, each with where it was found.
  void CheckVisibleTexts(const char* step) {
    SCOPED_TRACE(step);
    auto check = [](const QString& text, const QString& where) {
      if (!text.isEmpty() && !NamesChinese(text)) {
        EXPECT_FALSE(HasHan(text)) << where.toStdString() << ": " << text.toStdString();
      }
    };
    auto check_actions = [&](const QList<QAction*>& actions, const QString& where) {
      for (QAction* a : actions) {
        check(a->text(), where + QStringLiteral(" action ") + a->objectName());
        check(a->toolTip(), where + QStringLiteral(" action tip ") + a->objectName());
        check(a->statusTip(), where + QStringLiteral(" action status ") + a->objectName());
      }
    };
    for (QWidget* top : QApplication::topLevelWidgets()) {
      const bool is_menu = qobject_cast<QMenu*>(top) != nullptr;
      if (!top->isVisible() && !is_menu) continue;
      QList<QWidget*> widgets = top->findChildren<QWidget*>();
      widgets.prepend(top);
      for (QWidget* w : widgets) {
        if (!is_menu && !w->isVisibleTo(top) && w != top) continue;
        const QString where = top->objectName() + QLatin1Char('/') + w->objectName();
        check(w->windowTitle(), where + QStringLiteral(" title"));
        check(w->toolTip(), where + QStringLiteral(" tip"));
        check(w->statusTip(), where + QStringLiteral(" status tip"));
        if (auto* l = qobject_cast<QLabel*>(w)) check(l->text(), where);
        if (auto* t = qobject_cast<StatusText*>(w)) check(t->text(), where);
        if (auto* b = qobject_cast<QAbstractButton*>(w)) check(b->text(), where);
        if (auto* g = qobject_cast<QGroupBox*>(w)) check(g->title(), where);
        if (auto* m = qobject_cast<QMenu*>(w)) check(m->title(), where);
        if (auto* s = qobject_cast<QStatusBar*>(w)) check(s->currentMessage(), where);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
          for (int i = 0; i < c->count(); ++i)
            check(c->itemText(i), where + QStringLiteral(" item"));
        }
        check_actions(w->actions(), where);
      }
    }
    for (const ShownMessage& m : platform.messages) {
      check(m.text, QStringLiteral("message"));
      check(m.title, QStringLiteral("message title"));
    }
  }

  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  LanguageTranslators translators;
  std::unique_ptr<MainWindow> window;
};

TEST_F(EnglishWindowsTest, EveryWindowIsEnglish) {
  CheckVisibleTexts("main window");

  // Drawing: a dot under the mouse, then the auto check and the preview.
  QWidget* canvas = window->canvas();
  QTest::mouseMove(canvas, QPoint(4 * 80 + 2, 4 * 20 + 2));
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(4 * 80 + 2, 4 * 20 + 2));
  QTest::keyClick(window.get(), Qt::Key_F9);
  CheckVisibleTexts("drawing");
  QTest::keyClick(window.get(), Qt::Key_F5);
  CheckVisibleTexts("preview");
  QTest::keyClick(window.get(), Qt::Key_F5);

  // Importing a picture: the import panel with its choices.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::black);
  const QString path = dir.filePath(QStringLiteral("small.png"));
  ASSERT_TRUE(picture.save(path));
  platform.open_answers.push_back(path);
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Command4")), Qt::LeftButton);
  ASSERT_TRUE(window->importPanel()->isVisible());
  window->importPanel()->Finish();
  CheckVisibleTexts("import panel");
  window->importPanel()->Cancel();

  // Generating keys and the typing guide.
  Document& doc = window->document();
  for (int i = 0; i < kInputBlockSize; ++i) {
    doc.ScreenMemory[kInputBlockFirst + i] = static_cast<uint8_t>(10 + i);
  }
  QTest::keyClick(window.get(), Qt::Key_F6);
  CheckVisibleTexts("generated keys");
  QTest::keyClick(window.get(), Qt::Key_F7);
  GuideWindow* guide = window->Guide();
  ASSERT_NE(guide, nullptr);
  CheckVisibleTexts("guide");
  QApplication::setActiveWindow(guide);
  for (int i = 0; i < 11; ++i) QTest::keyClick(guide, Qt::Key_Space);
  CheckVisibleTexts("guide checkpoint");
  QTest::keyClick(guide, Qt::Key_M, Qt::AltModifier);
  CheckVisibleTexts("find mistake");
  guide->close();

  // The settings, the special characters and the about box.
  // The settings dialog is modal: it is looked at and closed from inside its own loop.
  QApplication::setActiveWindow(window.get());
  bool settings_seen = false;
  QTimer::singleShot(0, window.get(), [&] {
    CheckVisibleTexts("settings");
    settings_seen = true;
    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  });
  QTest::keyClick(window.get(), Qt::Key_F2);
  EXPECT_TRUE(settings_seen);
  QTest::keyClick(window.get(), Qt::Key_F4);
  CheckVisibleTexts("special characters");
  window->findChild<QAction*>(QStringLiteral("mAbout"))->trigger();
  CheckVisibleTexts("about");

  // Reading the screen from a photo that shows none: the corners to drag and what was read.
  QString failure;
  std::optional<ScreenPhoto> photo = ScreenPhoto::Load(path, &failure);
  ASSERT_TRUE(photo.has_value()) << failure.toStdString();
  ReadPhotoDialog read(std::move(*photo), true, window.get());
  read.show();
  CheckVisibleTexts("read screen from photo");
}

}  // namespace
