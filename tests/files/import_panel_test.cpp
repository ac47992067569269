// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel in the real window: files whose name does not tell their kind are
// decided on the worker, Escape stops a decode wherever the focus is, and the panel's
// controls reach the import.

#include "widgets/import_panel.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

#include "app/main_window.h"
#include "editing/modes.h"
#include "files/file_test_support.h"
#include "files/import_preview.h"
#include "files/picture_files.h"
#include "widgets/canvas_view.h"

namespace {

// Counts the times a file is opened (by anyone), through inotify. The closes are watched
// too: inotify merges an event with the one before when they are the same.
class OpenCounter {
 public:
  // Non-blocking mode lets Count() read until the queue is empty and then stop; a blocking
  // descriptor would hang the test there. The file has to exist by now, since a watch on a missing
  // path fails and leaves `watching_` false. Opens made before this point are not counted.
  explicit OpenCounter(const QString& path) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    watching_ = fd_ >= 0 && inotify_add_watch(fd_, QFile::encodeName(path).constData(),
                                              IN_OPEN | IN_CLOSE) >= 0;
  }
  // Closing the descriptor drops its watch and the events still queued.
  ~OpenCounter() {
    if (fd_ >= 0) close(fd_);
  }
  // The destructor closes `fd_`, so a copy would close the same descriptor a second time.
  OpenCounter(const OpenCounter&) = delete;
  OpenCounter& operator=(const OpenCounter&) = delete;
  // To be asserted before a count is relied on: without a watch Count() gives 0, which would read
  // as "not opened".
  bool watching() const { return watching_; }
  // Drains the events queued since the last call and adds the opens to `count_`. The result is
  // therefore the total since construction, not the number since the last call.
  int Count() {
    // One read can return several events. The alignment is needed because the bytes are then read
    // in place as `inotify_event`.
    alignas(inotify_event) char buffer[4096];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      // With the queue empty the read fails at once and returns -1, which is the normal way out; a
      // real error ends the loop the same way.
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (event->mask & IN_OPEN) ++count_;
        // Events vary in length: a fixed header, then `len` bytes of name. Stepping by the header
        // alone would land inside the name whenever there is one.
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return count_;
  }

 private:
  int fd_;
  bool watching_ = false;
  int count_ = 0;
};

class ImportPanelTest : public ::testing::Test {
 protected:
  // Waits until the window is active, because a widget takes the keyboard focus only in the active
  // window and the tests below call setFocus().
  ImportPanelTest() : window(settings, platform) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    canvas = window.findChild<CanvasView*>();
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QString Write(const char* name, const QByteArray& bytes) const {
    const QString path = Path(name);
    // Leaving the function closes the file and flushes its buffer, so the bytes are on disk before
    // the caller opens the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
  }
  // A picture whose top-left corner takes a while to decode: a progressive JPEG is read
  // whole for any row.
  QString SlowPicture(const char* name) const {
    const QString path = Path(name);
    EXPECT_TRUE(test_pictures::WriteLargeProgressiveJpeg(path, 12000, 12000, QRect(0, 0, 40, 20)));
    return path;
  }
  QString SmallPicture(const char* name) const {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 20; x += 2) image.setPixel(x, 3, qRgb(0, 0, 0));
    const QString path = Path(name);
    // The format is named rather than left to the suffix, so "picture.bin" holds PNG bytes too.
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
  }

  // The order of these members matters: `window` is built from `settings` and `platform`, so it is
  // declared after them and destroyed before them.
  QTemporaryDir dir;
  Settings settings;
  FakePlatform platform;
  MainWindow window;
  // The import panel, made by the window when a file or picture first goes to it.
  ImportPanel* Panel() {
    ImportPanel* panel = window.importPanel();
    EXPECT_NE(panel, nullptr);
    return panel;
  }
  CanvasView* canvas = nullptr;
};

TEST_F(ImportPanelTest, AFileWhoseNameSaysNothingIsDecidedByDecoding) {
  Document& doc = window.document();
  SelectModeButton(doc, 2);  // every byte of the memory is kept
  // A screen-memory dump that begins as a BMP does, and a PNG without its suffix.
  QByteArray dump(kMemorySize, '\x21');
  dump[0] = 'B';
  dump[1] = 'M';
  const QString memory = Write("dump.bin", dump);
  const QString picture = SmallPicture("picture.bin");

  window.OpenFileNamed(memory);
  // The kind is settled on the worker, so the checks wait for it here.
  Panel()->Finish();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_EQ(doc.CurrentFile, memory) << "opened as screen memory";
  // Byte 5 lies past the "BM" at the start, so it shows the dump's filler arrived in the memory.
  EXPECT_EQ(doc.ScreenMemory[5], 0x21);
  EXPECT_FALSE(doc.import_preview.active);
  EXPECT_FALSE(Panel()->isVisible());

  // Made after SmallPicture() has written the file; otherwise that write would count as an open.
  OpenCounter opens(picture);
  ASSERT_TRUE(opens.watching());
  window.OpenFileNamed(picture);
  Panel()->Finish();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(doc.import_preview.active) << "imported as a picture";
  // The decode that tells the kind is the import's own, on the worker.
  EXPECT_EQ(opens.Count(), 1) << "decoded once";
  EXPECT_EQ(doc.CurrentFile, memory);
  // Ends this preview, so that the last check below speaks only of the opening in the lettering
  // mode.
  Panel()->Cancel();

  // The lettering mode takes the picture for its placement click.
  SelectModeButton(doc, 3);
  window.OpenFileNamed(picture);
  Panel()->Finish();
  EXPECT_TRUE(platform.messages.empty());
  EXPECT_TRUE(doc.PlacingPicture);
  EXPECT_EQ(doc.PicWidth, 20);
  EXPECT_FALSE(doc.import_preview.active);
}

TEST_F(ImportPanelTest, EscapeOnTheCanvasStopsALongDecode) {
  Document& doc = window.document();
  const QString picture = SlowPicture("slow.jpg");
  const QString unnamed = Path("slow.bin");
  // The same bytes under two names: one tells it is a picture, the other has to be decided by
  // decoding, and Escape must stop both.
  ASSERT_TRUE(QFile::copy(picture, unnamed));
  for (const QString& path : {picture, unnamed}) {
    SCOPED_TRACE(path.toStdString());
    const MemoryImage before = doc.ScreenMemory;
    const QString file_before = doc.CurrentFile;
    OpenCounter opens(path);
    ASSERT_TRUE(opens.watching());
    QElapsedTimer timer;
    timer.start();
    window.OpenFileNamed(path);
    // Printed for the reader only; no time limit is checked.
    std::cout << "OpenFileNamed returned after " << timer.elapsed() << " ms\n";
    // If the decode had already ended, Escape would stop nothing and the checks below would prove
    // nothing.
    ASSERT_TRUE(Panel()->Busy()) << "the decode was too quick to be stopped";
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Escape);
    Panel()->Finish();
    // Delivers whatever the worker left queued, so a late import or message would show up in the
    // checks below.
    QApplication::processEvents();
    EXPECT_FALSE(Panel()->Busy());
    EXPECT_FALSE(doc.import_preview.active) << "stopped, not imported";
    EXPECT_TRUE(platform.messages.empty()) << "a stop is no failure";
    EXPECT_EQ(doc.CurrentFile, file_before) << "nor opened as screen memory";
    EXPECT_EQ(doc.ScreenMemory, before);
    // Reading the file as screen memory after the stop would open it again and make this 2.
    EXPECT_EQ(opens.Count(), 1) << "one decode, the one stopped";
  }
}

TEST_F(ImportPanelTest, CancellingThePreviewTakesBackTheLoadedMessage) {
  Document& doc = window.document();
  const QString picture = SmallPicture("small.png");
  const struct {
    const char* name;
    std::function<void(ImportPanel*)> cancel;
  } rows[] = {
      {"Escape on the canvas", [&](ImportPanel*) { QTest::keyClick(canvas, Qt::Key_Escape); }},
      {"Escape in the panel", [](ImportPanel* panel) { QTest::keyClick(panel, Qt::Key_Escape); }},
      {"the cancel button",
       [](ImportPanel* panel) {
         panel->findChild<QPushButton*>(QStringLiteral("ImportCancel"))->click();
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.OpenFileNamed(picture);
    ImportPanel* panel = Panel();
    panel->Finish();
    ASSERT_TRUE(doc.import_preview.active);
    // The loaded message has to be there first, or its replacement below would show nothing.
    ASSERT_TRUE(window.statusBar()->currentMessage().startsWith(QStringLiteral("图片已载入")));
    canvas->setFocus();
    row.cancel(panel);
    EXPECT_FALSE(doc.import_preview.active);
    EXPECT_EQ(window.statusBar()->currentMessage(), QStringLiteral("已取消导入图片"));
  }
}

TEST_F(ImportPanelTest, PastingAPictureImportsItOrSaysWhyNot) {
  Document& doc = window.document();
  // An empty `message` means no message box may appear; an empty `status` leaves the status bar
  // unchecked. The large picture has one bit a pixel, so its 16000 x 9000 pixels take 18 MB rather
  // than the 576 MB of 32-bit ones.
  const struct {
    const char* name;
    QImage clipboard;
    bool imports;
    QString message;  // in a message box
    QString status;   // in the status bar
  } rows[] = {
      {"a picture of another program", QImage(SmallPicture("pasted.png")), true, {}, {}},
      {"nothing", QImage(), false, {}, QStringLiteral("剪贴板里没有可用的图片。")},
      {"a picture too large to import",
       QImage(16000, 9000, QImage::Format_Mono),
       false,
       QStringLiteral("图片太大（16000 × 9000 像素），无法载入"),
       {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears what the row before left, since the checks count the messages and compare the status
    // text.
    platform.messages.clear();
    window.statusBar()->clearMessage();
    platform.clipboard_image = row.clipboard;
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
    Panel()->Finish();
    EXPECT_EQ(doc.import_preview.active, row.imports);
    if (row.message.isEmpty()) {
      EXPECT_TRUE(platform.messages.empty());
    } else {
      ASSERT_EQ(platform.messages.size(), 1u);
      EXPECT_EQ(platform.messages[0].text, row.message);
    }
    if (!row.status.isEmpty()) {
      EXPECT_EQ(window.statusBar()->currentMessage(), row.status);
    }
    // A preview left open would make the next row, which expects none, fail.
    if (doc.import_preview.active) Panel()->Cancel();
  }
}

TEST_F(ImportPanelTest, TheThresholdControlsReachThePreview) {
  Document& doc = window.document();
  SelectModeButton(doc, 2);
  // 20 x 10: ten black dots in row 3, a gray (100) row 5.
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::white);
  for (int x = 0; x < 20; ++x) {
    // Row 3 gives 10 black dots and row 5 gives 20 gray ones. Gray 100 is dark at thresholds 128
    // and 101, so 10 + 20 = 30 positions, and light at 90, which leaves 10.
    if (x % 2 == 0) image.setPixel(x, 3, qRgb(0, 0, 0));
    image.setPixel(x, 5, qRgb(100, 100, 100));
  }
  const QString path = Path("gray.png");
  ASSERT_TRUE(image.save(path, "PNG"));
  window.OpenFileNamed(path);
  Panel()->Finish();
  ASSERT_TRUE(doc.import_preview.active);
  EXPECT_EQ(doc.import_preview.positions.size(), 30u) << "128: the gray row is dark";
  auto* spin = Panel()->findChild<QSpinBox*>(QStringLiteral("ImportThreshold"));
  auto* slider = Panel()->findChild<QSlider*>(QStringLiteral("ImportThresholdSlider"));
  ASSERT_TRUE(spin && slider);
  spin->setValue(90);
  EXPECT_EQ(doc.import_preview.settings.threshold, 90);
  EXPECT_EQ(doc.import_preview.positions.size(), 10u) << "90: the gray row is light";
  // Moving the slider has to carry both the spin box and the preview with it.
  slider->setValue(101);
  EXPECT_EQ(spin->value(), 101);
  EXPECT_EQ(doc.import_preview.positions.size(), 30u);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    // False passes the event on, so the widget still paints itself while being counted.
    return false;
  }
  int paints = 0;
};

TEST_F(ImportPanelTest, AThresholdChangeRepaintsNoOtherControl) {
  Document& doc = window.document();
  window.OpenFileNamed(SmallPicture("small.png"));
  Panel()->Finish();
  ASSERT_TRUE(doc.import_preview.active);
  // Lets the paints caused by opening the picture happen before the counters are installed, so
  // they are not counted.
  QApplication::processEvents();
  auto* threshold = Panel()->findChild<QSpinBox*>(QStringLiteral("ImportThreshold"));
  ASSERT_NE(threshold, nullptr);
  PaintCounter changed(threshold);
  // Held by pointer because a QObject can be neither copied nor moved, and each box keeps the
  // address of its filter.
  std::vector<std::unique_ptr<PaintCounter>> others;
  for (const char* name :
       {"ImportScale", "ImportBrightness", "ImportContrast", "ImportGamma", "ImportSharpen"}) {
    // The common base class finds whole-number and decimal spin boxes alike.
    auto* box = Panel()->findChild<QAbstractSpinBox*>(QString::fromLatin1(name));
    ASSERT_NE(box, nullptr) << name;
    others.push_back(std::make_unique<PaintCounter>(box));
  }
  threshold->setFocus();
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(threshold, Qt::Key_Up);
    // Run after each key so that each step is painted by itself; three steps up from 128 give 131.
    QApplication::processEvents();
  }
  EXPECT_EQ(doc.import_preview.settings.threshold, 131);
  EXPECT_GT(changed.paints, 0) << "the changed control shows its value";
  for (const auto& other : others) EXPECT_EQ(other->paints, 0);
  // A change that comes from the model still reaches every control it touches.
  ImportSettings s = doc.import_preview.settings;
  s.gamma = 1.15;
  s.sharpen = 40;
  // Goes straight to the document, past the controls, so the boxes can show 1.15 and 40 only if
  // the panel follows the model.
  SetImportSettings(doc, s);
  EXPECT_DOUBLE_EQ(Panel()->findChild<QDoubleSpinBox*>(QStringLiteral("ImportGamma"))->value(),
                   1.15);
  EXPECT_EQ(Panel()->findChild<QSpinBox*>(QStringLiteral("ImportSharpen"))->value(), 40);
}

TEST_F(ImportPanelTest, AChangeOfTheWindowDuringADecodeKeepsTheNewSettingsShown) {
  Document& doc = window.document();
  window.OpenFileNamed(SlowPicture("slow.jpg"));
  Panel()->Finish();
  ASSERT_TRUE(doc.import_preview.active);
  auto* size = Panel()->findChild<QComboBox*>(QStringLiteral("ImportSize"));
  ASSERT_NE(size, nullptr);
  size->setCurrentIndex(1);  // 适合屏幕: decoded again, reduced
  // The change of mode below has to fall within the decode, or the case is not tested.
  ASSERT_TRUE(Panel()->Busy()) << "the decode was too quick";
  // The window changes meanwhile (a mode button, here): the panel still shows the choice.
  SelectModeButton(doc, 2);
  doc.NotifyControls();
  QApplication::processEvents();
  // Checked while the new size is still being decoded: a refresh that put the earlier size back
  // into the box would fail here.
  EXPECT_EQ(size->currentIndex(), 1);
  Panel()->Finish();
  QApplication::processEvents();
  // Once the decode is done, the document and the box have to agree on the new size.
  EXPECT_EQ(doc.import_preview.settings.fit, FitMode::kScreen);
  EXPECT_EQ(size->currentIndex(), 1);
}

}  // namespace
