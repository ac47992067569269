// SPDX-License-Identifier: GPL-3.0-or-later
// A file whose name is not UTF-8 (byte 0xFF) in the window: opened as named or dropped,
// saved back to itself, kept in the recent files across runs and reopened from there; the
// same for the tracing picture.
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <memory>

#include "app/main_window.h"
#include "app/tracing_menu.h"
#include "platform/native_path.h"
#include "settings/settings_store.h"
#include "support/fake_platform.h"
#include "support/raw_name_dir.h"
#include "widgets/canvas_view.h"

namespace {

class WindowRawNamesTest : public ::testing::Test {
 protected:
  WindowRawNamesTest() {
    platform.documents_folder = dir.Path();
    platform.data_folder = dir.Path() + QStringLiteral("/data");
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
  // A setting as a later run reads it from the settings file (a copy of it, so that nothing
  // comes from the settings kept in memory).
  QVariant OnDisk(const char* key) const {
    SettingsStore().sync();
    const QString copy = dir.Path() + QStringLiteral("/settings-copy.ini");
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(SettingsFilePath(), copy));
    return QSettings(copy, QSettings::IniFormat).value(QString::fromLatin1(key));
  }
  QList<QByteArray> RecentFilesOnDisk() const {
    QList<QByteArray> files;
    for (const QVariant& v : OnDisk("files/recent").toList()) {
      files.append(NativePath(PathFromStored(v)));
    }
    return files;
  }

  RawNameDir dir;
  Settings settings;
  FakePlatform platform;
  std::unique_ptr<MainWindow> window;
};

TEST_F(WindowRawNamesTest, OpenSaveAndTheRecentFilesKeepTheNamesBytes) {
  const QByteArray raw = dir.Write("a\xFF.ldm", QByteArray(kMemorySize, '\0'));
  // The decoded name, U+FFFD in the byte's place, is another file.
  const QByteArray decoy = dir.Write("a\xEF\xBF\xBD.ldm", QByteArray(kMemorySize, '\x55'));
  const QByteArray other = dir.Write("other.ldm", QByteArray(kMemorySize, '\0'));

  window->OpenFileNamed(PathFromNative(raw));
  ASSERT_EQ(NativePath(window->document().CurrentFile), raw);
  EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("a\uFFFD.ldm")));
  EXPECT_EQ(RecentFilesOnDisk(), QList<QByteArray>{raw});

  // A dot drawn with the mouse in the frame, then 保存 (Ctrl+S).
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(4 * 80 + 2, 4 * 20 + 2));
  const MemoryImage drawn = window->document().ScreenMemory;
  ASSERT_NE(drawn, MemoryImage{});
  Find<QAction>("mExMemory")->trigger();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(RawNameDir::Read(raw),
            QByteArray(reinterpret_cast<const char*>(drawn.data()), kMemorySize));
  EXPECT_EQ(RawNameDir::Read(decoy), QByteArray(kMemorySize, '\x55'));

  // Another file, then the first again from the menu, which shows the name as Qt does.
  window->OpenFileNamed(PathFromNative(other));
  EXPECT_EQ(RecentFilesOnDisk(), (QList<QByteArray>{other, raw}));
  auto* menu = Find<QMenu>("RecentMenu");
  emit menu->aboutToShow();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("&2 a\uFFFD.ldm"));
  menu->actions()[1]->trigger();
  EXPECT_EQ(NativePath(window->document().CurrentFile), raw);
  EXPECT_EQ(window->document().ScreenMemory, drawn);
  EXPECT_EQ(RecentFilesOnDisk(), (QList<QByteArray>{raw, other}));
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(WindowRawNamesTest, ADroppedFileWithSuchANameOpens) {
  const QByteArray raw = dir.Write("d\xFF.ldm", QByteArray(kMemorySize, '\x03'));
  ASSERT_FALSE(dir.Write("d\xEF\xBF\xBD.ldm", QByteArray(kMemorySize, '\x55')).isEmpty());
  // As a file manager gives it: the byte percent-encoded in the URL.
  QMimeData data;
  data.setUrls({QUrl(QStringLiteral("file://") + QString::fromLatin1(dir.Native()) +
                     QStringLiteral("/d%FF.ldm"))});
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(window.get(), &drop);
  EXPECT_EQ(NativePath(window->document().CurrentFile), raw);
  EXPECT_EQ(window->document().ScreenMemory[130], 0x03);
}

TEST_F(WindowRawNamesTest, ATracingPictureWithSuchANameIsShownAndRemembered) {
  QImage picture(4, 4, QImage::Format_RGB32);
  picture.fill(Qt::black);
  const QString png_path = dir.Path() + QStringLiteral("/plain.png");
  ASSERT_TRUE(picture.save(png_path, "PNG"));
  QFile png(png_path);
  ASSERT_TRUE(png.open(QIODevice::ReadOnly));
  const QByteArray raw = dir.Write("t\xFF.png", png.readAll());
  platform.open_answers.push_back(dir.Path() + QStringLiteral("/t\uFFFD.png"));
  Find<QAction>("TracingChooseAction")->trigger();
  ASSERT_TRUE(window->Tracing()->HasPicture());
  EXPECT_TRUE(platform.messages.empty());
  window->Tracing()->Save();
  EXPECT_EQ(NativePath(PathFromStored(OnDisk("tracing/path"))), raw);
}

}  // namespace
