// SPDX-License-Identifier: GPL-3.0-or-later
// Checking the calculator's screen from a photo in the guide: the screen read beside the
// checkpoint shown, and the dots that differ marked in 找错, which names their entries.
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

#include "files/picture_import.h"
#include "guide/slips.h"
#include "platform/native_path.h"
#include "widgets/checkpoint_view.h"
#include "widgets/guide_window.h"
#include "widgets/read_photo_dialog.h"

namespace {

// The first local file among the dropped ones.
QString DroppedFile(const QMimeData* mime) {
  // An empty string stands for nothing usable: no URLs, or none that is local, such as an image
  // dragged from a web page. Both drag handlers test for it with isEmpty().
  if (!mime || !mime->hasUrls()) return {};
  for (const QUrl& url : mime->urls()) {
    if (url.isLocalFile()) return PathFromUrl(url);
  }
  return {};
}

}  // namespace

void GuideWindow::SetUpPhotoCheck() {
  setAcceptDrops(true);
  auto* paste = new QShortcut(QKeySequence::Paste, this);
  // The paste shortcut stays connected on the lettering path too; CheckPhotoImage makes the test
  // there. A clipboard without an image gives a null QImage and the key press does nothing.
  connect(paste, &QShortcut::activated, this, [this] {
    const QImage image = doc_.platform.ClipboardImage();
    if (!image.isNull()) CheckPhotoImage(image);
  });
}

bool GuideWindow::CanCheckPhoto() const { return session_->List().path != GuidePath::kLettering; }

void GuideWindow::CheckPhoto() {
  if (!CanCheckPhoto()) return;
  if (const std::optional<QString> path = AskPictureFile(doc_)) CheckPhotoAt(*path);
}

void GuideWindow::CheckPhotoAt(const QString& path) {
  if (!CanCheckPhoto()) return;
  // The expected screen is worked out here, from the list and the checkpoint shown at this moment,
  // and handed over as a value. The callback brings back the numbers of the differing dots.
  OpenCheckPhotoDialogFor(doc_, path, ExpectedScreen(session_->List(), shown_), this,
                          [this](const std::vector<int>& dots) { MarkDifferingDots(dots); });
}

void GuideWindow::CheckPhotoImage(const QImage& image) {
  if (!CanCheckPhoto()) return;
  OpenCheckPhotoDialogFor(image, ExpectedScreen(session_->List(), shown_), this,
                          [this](const std::vector<int>& dots) { MarkDifferingDots(dots); });
}

void GuideWindow::MarkDifferingDots(const std::vector<int>& dots) {
  SetFindingMistake(true);
  DotMarks marks;
  // The dot numbers are bit positions in the marks: {0, 5} sets bits 0 and 5. An empty list still
  // replaces the marks shown, with none set.
  for (const int bit : dots) marks.set(static_cast<size_t>(bit));
  checkpoint_->SetMarks(marks);
  ShowMistake();
}

void GuideWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop unless the drag was accepted on entering, so a refused file type or path
  // shows the "forbidden" cursor.
  if (CanCheckPhoto() && !DroppedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void GuideWindow::dropEvent(QDropEvent* event) {
  const QString path = DroppedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  CheckPhotoAt(path);
}
