// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's file commands: open, save, import, export, dropped and recent files,
// the question before changes are lost, and the autosave's timer.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>
#include <algorithm>

#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/tool_actions.h"
#include "editing/edit_restore.h"
#include "editing/selection.h"
#include "files/bitmap_export.h"
#include "files/import_preview.h"
#include "files/key_files.h"
#include "files/memory_file.h"
#include "files/open_by_name.h"
#include "files/picture_import.h"
#include "platform/native_path.h"
#include "settings/settings_store.h"
#include "widgets/import_panel.h"

namespace {

// Runs the window's file commands between paths, dialogs and the document. Opening by name
// branches on the file's kind: pictures and undecided names go to the import panel, while memory
// files load through RunFileCommand once MaybeSaveChanges has settled unsaved work. Successful
// saves meet in FileSaved, which marks the history before the title and the autosave read it.
// UpdateTitle and AutosaveNow both end in ScheduleAutosave, so the timer follows the same history
// state as the title's star. The recent list is read from the settings store for each change, and
// the menu is rebuilt from there.
constexpr int kRecentFilesMax = 8;
const QString kRecentKey = QStringLiteral("files/recent");

}  // namespace

// Asks no question about unsaved changes; OpenAsMemory asks it for the files that load directly.
void MainWindow::StartImport(const QString& path, bool or_memory) {
  if (doc_.settings.Mode == kLetteringMode) {
    // The lettering mode types Enter and letters; the picture waits for its click as usual.
    ImportPanelMade()->OpenPendingPicture(path, or_memory);
    return;
  }
  ImportPanelMade()->OpenPicture(path, or_memory);
}

// The leading :: picks the free function; without it the name would be looked up as this member.
void MainWindow::ShowPendingPicture(const QString& path, const DecodedPicture& picture,
                                    uint32_t pick_time) {
  ::ShowPendingPicture(doc_, path, picture, pick_time);
}

// The question comes first because the load works on the document itself; a cancelled question
// leaves it untouched.
void MainWindow::OpenAsMemory(const QString& path) {
  if (!MaybeSaveChanges()) return;
  RunFileCommand([&] { return OpenMemoryFileAt(doc_, path); });
}

void MainWindow::CommitImport() {
  // The panel pointer is tested first because it can still be null and Busy() goes through it.
  // While the panel is busy the commit is ignored and the panel stays open.
  if (!import_panel_ || !doc_.import_preview.active || import_panel_->Busy()) return;
  CommitImportPreview(doc_);
  import_panel_->hide();
}

void MainWindow::PasteImage() {
  if (doc_.settings.Mode == kLetteringMode) return;
  const QImage image = doc_.platform.ClipboardImage();
  switch (WhatPasteTakes(doc_, image)) {
    case PasteSource::kOwnCopy:
      // Triggering the action rather than pasting here runs its handler in ToolActions, which also
      // switches to the select tool and syncs the buttons. The action is found by object name, so
      // "mPaste" must match the name given there.
      if (QAction* paste = tool_actions_->findChild<QAction*>(QStringLiteral("mPaste"))) {
        if (paste->isEnabled()) paste->trigger();
      }
      break;
    case PasteSource::kPicture:
      // A returned text means the picture is refused and is shown as the reason; an empty optional
      // lets it through to the panel.
      if (const std::optional<QString> problem = PastedPictureProblem(image)) {
        doc_.platform.MessageBox(*problem, MessageIcon::kWarning);
        break;
      }
      ImportPanelMade()->OpenImage(image);
      break;
    case PasteSource::kNothing:
      doc_.ShowStatus(NoPictureToPasteText());
      break;
  }
}

void MainWindow::UpdateTitle() {
  const QString caption = doc_.controls.caption;
  setWindowTitle(doc_.history.Modified() ? caption + QLatin1Char('*') : caption);
  // Title and timer depend on the same history state, so whoever refreshes the title after an edit
  // also gets the autosave clock started.
  ScheduleAutosave();
}

void MainWindow::ScheduleAutosave() {
  if (!autosave_timer_) return;
  // The clock runs only while there is work the autosave has not caught, so an idle editor
  // is not woken; the first change after an autosave starts it again.
  const bool pending = doc_.history.Modified() ? doc_.history.Position() != doc_.autosaved_position
                                               : QFile::exists(autosave_.FilePath());
  // Starting a running QTimer restarts its interval. Without the isActive test, an edit every 10
  // seconds would keep pushing a 30-second timer back and no autosave would come. An unmodified
  // document still counts as pending while its autosave file exists.
  if (pending && !autosave_timer_->isActive()) autosave_timer_->start();
  if (!pending && autosave_timer_->isActive()) autosave_timer_->stop();
}

void MainWindow::mImMemory_Click() {
  if (!MaybeSaveChanges()) return;
  RunFileCommand([&] { return OpenMemoryFile(doc_); });
}

void MainWindow::OpenFileNamed(const QString& path) {
  const std::optional<FileKind> kind = KindByName(path);
  if (!kind) {
    // Only a decode tells, and a large picture takes a while: on the worker, with the
    // import's progress and stop; what is no picture opens as screen memory.
    StartImport(path, true);
  } else if (*kind == FileKind::kPicture) {
    StartImport(path);
  } else {
    OpenAsMemory(path);
  }
}

void MainWindow::OpenRecentFile(const QString& path) {
  // Cancelling here keeps the entry in the list; only an open that was tried and failed removes
  // it.
  if (!MaybeSaveChanges()) return;
  if (!RunFileCommand([&] { return OpenMemoryFileAt(doc_, path); })) {
    RemoveRecentFile(path);
    RebuildRecentMenu();
  }
}

void MainWindow::mExMemory_Click() {
  // False leaves the history marked as modified, so the star and the question before closing work
  // stay in place.
  if (SaveMemoryFile(doc_)) FileSaved();
}

void MainWindow::mSaveAs_Click() {
  if (SaveMemoryFileAs(doc_)) FileSaved();
}

// MarkSaved has to come first: UpdateTitle takes the star from the history, and the autosave's
// schedule compares against it.
void MainWindow::FileSaved() {
  doc_.history.MarkSaved();
  if (!doc_.CurrentFile.isEmpty()) {
    AddRecentFile(doc_.CurrentFile);
    // A disabled submenu never opens, so it cannot wait for its own aboutToShow.
    RebuildRecentMenu();
  }
  UpdateTitle();
  AutosaveNow();
}

// True means the caller may replace the document: nothing was changed, the changes were saved, or
// they were given up. A save that returns false counts as a cancel, so work is not dropped after a
// failed write.
bool MainWindow::MaybeSaveChanges() {
  if (!doc_.history.Modified()) return true;
  const QString name = doc_.CurrentFile.isEmpty()
                           ? tr("未命名的图片")
                           : ShownPath(QFileInfo(doc_.CurrentFile).fileName());
  switch (doc_.platform.AskSaveChanges(tr("保存对“%1”的更改?").arg(name))) {
    case SaveChoice::kSave:
      if (!SaveMemoryFile(doc_)) return false;
      FileSaved();
      return true;
    case SaveChoice::kDiscard:
      return true;
    case SaveChoice::kCancel:
      break;
  }
  return false;
}

void MainWindow::AutosaveNow() {
  switch (AutosaveDocument(doc_, autosave_)) {
    case AutosaveResult::kWritten:
      // A successful write rearms the message, so a later failure is reported again.
      autosave_failure_shown_ = false;
      break;
    case AutosaveResult::kFailed:
      if (autosave_.Enabled() && !autosave_failure_shown_) {
        // Said once, until a write works again: the timer tries every 30 seconds.
        autosave_failure_shown_ = true;
        doc_.ShowStatus(tr("自动保存失败，无法写入：") + autosave_.Folder());
      }
      break;
    case AutosaveResult::kUnchanged:
      break;
  }
  // Whatever the result, the timer is checked again, since the autosaved position or the file may
  // have changed.
  ScheduleAutosave();
}

bool MainWindow::OfferAutosave() {
  // Returns true only when a picture was restored. Unreadable files are reported before the early
  // return, so the user hears of them even when there is nothing to restore.
  const std::optional<AutosaveContent> left = autosave_.TakeLeftover();
  if (!autosave_.UnreadableLeftovers().isEmpty()) {
    doc_.platform.MessageBox(tr("上次自动保存的文件无法读取，已保留：\n") +
                                 autosave_.UnreadableLeftovers().join(QLatin1Char('\n')),
                             MessageIcon::kWarning);
  }
  if (!left) return false;
  if (!doc_.platform.AskYesNo(tr("上次未保存的图片已自动保存，要恢复吗？"))) {
    // Declining deletes the leftover, so the same question is not asked at the next start.
    autosave_.Remove();
    return false;
  }
  RestoreAutosave(doc_, *left);
  // Restored work is autosaved at once instead of waiting for the timer.
  AutosaveNow();
  return true;
}

QStringList MainWindow::RecentFiles() { return PathsFromStored(SettingsStore().value(kRecentKey)); }

void MainWindow::StoreRecentFiles(const QStringList& files) {
  QVariantList stored;
  for (const QString& file : files) stored.append(StoredPath(file));
  SettingsStore().setValue(kRecentKey, stored);
}

// Paths are compared in absolute form, so a file reached by a relative name does not appear twice.
// With eight entries, a new path makes nine and the oldest drops off; a path already listed just
// moves to the front and the count stays eight.
void MainWindow::AddRecentFile(const QString& path) {
  const QString absolute = AbsolutePath(path);
  QStringList files = RecentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kRecentFilesMax) files.removeLast();
  StoreRecentFiles(files);
}

void MainWindow::RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  // Must use the same absolute form as AddRecentFile, or the entry would not match and would stay.
  files.removeAll(AbsolutePath(path));
  StoreRecentFiles(files);
}

void MainWindow::RebuildRecentMenu() {
  // The old items go later: the one triggered may be running this.
  for (QAction* old : recent_menu_->actions()) {
    recent_menu_->removeAction(old);
    old->deleteLater();
  }
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    // Copied into the handler, so the path outlives this list and the menu item that held it.
    const QString path = files[i];
    // The ampersand makes the number the item's access key: index 0 shows as 1 and answers to the
    // key 1. Only the file name is shown; the full path goes to the tips.
    QAction* action = recent_menu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(ShownPath(QFileInfo(path).fileName())));
    action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    action->setToolTip(ShownPath(path));
    action->setStatusTip(ShownPath(path));
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
  }
  recent_menu_->setEnabled(!files.isEmpty());
}

void MainWindow::mExBmp_Click() { ExportBitmap(doc_); }

void MainWindow::mExBtnTxt_Click() { ExportKeysText(doc_); }

void MainWindow::mExBtnFon_Click() { ExportKeysFont(doc_); }
