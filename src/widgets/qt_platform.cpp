// SPDX-License-Identifier: GPL-3.0-or-later
// Qt implementation of the platform services.
#include "widgets/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTime>
#include <QUrl>

// Carries out the platform calls with Qt's dialogs, clipboard, font list and clocks. The dialogs
// take owner_ as parent and run modally, so a call returns only once the user has answered, while
// other events go on being handled. Cancelling a file or text question comes back as nullopt, so
// callers can tell it from an answer. The tick clock starts here, so TickCount counts milliseconds
// from construction.
QtPlatform::QtPlatform() { clock_.start(); }

namespace {

std::optional<QString> RunFileDialog(QWidget* owner, const FileDialogRequest& request, bool save) {
  QFileDialog dialog(owner, request.title, request.folder);
  dialog.setNameFilters(request.filters);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // AnyFile lets a save name a file that does not exist yet; ExistingFile makes an open insist on
  // one that does.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  if (save && !request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  // Qt asks before replacing a file unless told not to. With confirm_overwrite false, an existing
  // name is accepted without a question.
  if (save && !request.confirm_overwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // An accepted but blank name counts as cancelled. Trimming is only for this test; the name is
  // returned as chosen.
  if (files.isEmpty() || files.first().trimmed().isEmpty()) return std::nullopt;
  return files.first();
}

}  // namespace

std::optional<QString> QtPlatform::OpenFileName(const FileDialogRequest& request) {
  return RunFileDialog(owner_, request, false);
}

std::optional<QString> QtPlatform::SaveFileName(const FileDialogRequest& request) {
  return RunFileDialog(owner_, request, true);
}

void QtPlatform::MessageBox(const QString& text, MessageIcon icon, const QString& title) {
  QMessageBox box(owner_);
  box.setWindowTitle(title);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Ok);
  switch (icon) {
    case MessageIcon::kWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::kNone:
      box.setIcon(QMessageBox::NoIcon);
      break;
  }
  box.exec();
}

std::optional<QString> QtPlatform::InputBox(const QString& title, const QString& prompt) {
  bool ok = false;
  // ok separates cancelling from confirming an empty line: the first gives nullopt, the second an
  // empty string.
  QString text = QInputDialog::getText(owner_, title, prompt, QLineEdit::Normal, QString(), &ok);
  if (!ok) return std::nullopt;
  return text;
}

void QtPlatform::SetClipboardImage(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

QImage QtPlatform::ClipboardImage() const { return QGuiApplication::clipboard()->image(); }

void QtPlatform::SetClipboardText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
}

bool QtPlatform::FontFamilyInstalled(const QString& family) {
  const QStringList families = QFontDatabase::families();
  for (const QString& f : families) {
    // The whole name must match apart from case: "arial" finds "Arial", but "Ari" does not.
    if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

bool QtPlatform::OpenDocument(const QString& path) {
  // fromLocalFile keeps characters such as # in a file name as part of the path, where parsing the
  // string as a URL would cut it there.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtPlatform::MessageBoxWithCopy(const QString& text, const QString& copyable) {
  QMessageBox box(owner_);
  box.setWindowTitle(QStringLiteral("Lumidot"));
  box.setIcon(QMessageBox::Warning);
  box.setText(text);
  box.setInformativeText(copyable);
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  QPushButton* copy =
      box.addButton(QCoreApplication::translate("QtPlatform", "复制路径"), QMessageBox::ActionRole);
  box.addButton(QMessageBox::Ok);
  box.exec();
  // Any button closes the box, so the copying is done afterwards, from the button that was
  // clicked.
  if (box.clickedButton() == copy) SetClipboardText(copyable);
}

SaveChoice QtPlatform::AskSaveChanges(const QString& text) {
  QMessageBox box(owner_);
  box.setWindowTitle(QStringLiteral("Lumidot"));
  box.setIcon(QMessageBox::Question);
  box.setText(text);
  QPushButton* save =
      box.addButton(QCoreApplication::translate("QtPlatform", "保存(&S)"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QCoreApplication::translate("QtPlatform", "不保存(&N)"),
                                       QMessageBox::DestructiveRole);
  QPushButton* cancel =
      box.addButton(QCoreApplication::translate("QtPlatform", "取消"), QMessageBox::RejectRole);
  box.setDefaultButton(save);
  // Esc and closing the window count as cancel, while Enter takes the default, save.
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveChoice::kSave;
  if (box.clickedButton() == discard) return SaveChoice::kDiscard;
  // Anything but the two buttons tested above ends here, so changes are discarded only on an
  // explicit click.
  return SaveChoice::kCancel;
}

bool QtPlatform::AskYesNo(const QString& text) {
  QMessageBox box(owner_);
  box.setWindowTitle(QStringLiteral("Lumidot"));
  box.setIcon(QMessageBox::Question);
  box.setText(text);
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  // Qt takes the lone No button as the escape button, so closing the box answers false.
  return box.exec() == QMessageBox::Yes;
}

QString QtPlatform::ProgramFolder() { return QCoreApplication::applicationDirPath(); }

// The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days. Subtracting two
// readings as unsigned values still gives the right interval across one wrap.
uint32_t QtPlatform::TickCount() { return static_cast<uint32_t>(clock_.elapsed()); }

// Half past midnight gives 1800.0. The value falls back to 0 at midnight, so a later reading can
// be smaller than an earlier one.
double QtPlatform::SecondsOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

// Handlers of waiting events run inside this call, so the caller's state may have changed when it
// returns.
void QtPlatform::ProcessEvents() { QCoreApplication::processEvents(); }
