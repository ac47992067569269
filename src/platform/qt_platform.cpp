// Qt implementation of the platform services.
#include "platform/qt_platform.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QMessageBox>
#include <QTime>
#include <QUrl>

// TickCount counts from this moment.
QtPlatform::QtPlatform() { clock_.start(); }

namespace {

// Runs the dialog for both opening and saving, and blocks until it is closed. Cancelling and
// choosing nothing usable both give nullopt, so callers have one case to handle.
std::optional<QString> RunFileDialog(QWidget* owner, const FileDialogRequest& request, bool save) {
  QFileDialog dialog(owner, request.title, request.folder);
  dialog.setNameFilters(request.filters);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save may name a file that does not exist yet; opening takes one that does.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!request.default_suffix.isEmpty()) dialog.setDefaultSuffix(request.default_suffix);
  // Qt asks before overwriting unless told not to, so the option is set when the request does not
  // want the question.
  if (save && !request.confirm_overwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList files = dialog.selectedFiles();
  // Trimming is for the test only: a name with spaces around it is returned as chosen.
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
  QString text = QInputDialog::getText(owner_, title, prompt, QLineEdit::Normal, QString(), &ok);
  // The flag tells cancelling from confirming an empty field, which returns an empty string.
  if (!ok) return std::nullopt;
  return text;
}

void QtPlatform::SetClipboardImage(const QImage& image) {
  QGuiApplication::clipboard()->setImage(image);
}

void QtPlatform::SetClipboardText(const QString& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(text);
}

bool QtPlatform::FontFamilyInstalled(const QString& family) {
  const QStringList families = QFontDatabase::families();
  for (const QString& f : families) {
    // The whole name must match apart from case: "arial" finds "Arial" but not "Arial Black".
    if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

void QtPlatform::OpenDocument(const QString& path) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

QString QtPlatform::ProgramFolder() { return QCoreApplication::applicationDirPath(); }

// The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned differences
// stay right across the wrap: 5 - 4294967290 gives 11.
uint32_t QtPlatform::TickCount() { return static_cast<uint32_t>(clock_.elapsed()); }

// Follows the local wall clock, so it falls back to 0 at midnight and a difference across it is
// negative. 00:01:30.500 gives 90.5.
double QtPlatform::SecondsOfDay() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

// Event handlers run inside this call, so a caller's state may have changed when it returns.
void QtPlatform::ProcessEvents() { QCoreApplication::processEvents(); }
