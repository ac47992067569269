// SPDX-License-Identifier: GPL-3.0-or-later
// The services the program asks of the desktop: file dialogs, message boxes, the input box,
// the clipboard, the font test, opening a document, clocks and event processing.
// The editor uses the Qt implementation; tests use a fake.
#pragma once

#include <QDir>
#include <QImage>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct FileDialogRequest {
  QString title;
  QStringList filters;     // "name (*.a *.b)" entries, the first selected
  QString folder;          // folder shown first
  QString default_suffix;  // added to a name typed without one (save dialogs)
  bool confirm_overwrite = false;
  QString file_name;  // save dialogs: the name offered in the folder
};

enum class MessageIcon { kNone, kWarning, kInformation };

// The answers to "保存更改?".
enum class SaveChoice { kSave, kDiscard, kCancel };

// The user's folders the program starts its dialogs in or keeps its files in.
enum class UserFolder { kDocuments, kPictures, kData };

class Platform {
 public:
  virtual ~Platform() = default;

  // The chosen path, or nothing when the user cancels.
  virtual std::optional<QString> OpenFileName(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFileName(const FileDialogRequest& request) = 0;

  // A modal message with an OK button.
  virtual void MessageBox(const QString& text, MessageIcon icon,
                          const QString& title = QStringLiteral("Lumidot")) = 0;

  // The text confirmed by the user, or nothing when cancelled.
  virtual std::optional<QString> InputBox(const QString& title, const QString& prompt) = 0;

  virtual void SetClipboardText(const QString& text) = 0;
  // Puts a picture on the clipboard for other programs.
  virtual void SetClipboardImage(const QImage& image) { (void)image; }
  // The picture on the clipboard, null when it holds none.
  virtual QImage ClipboardImage() const { return {}; }

  // Whether a font family of this name (any case) is installed.
  virtual bool FontFamilyInstalled(const QString& family) = 0;

  // Hands a document to the system's viewer; false when no viewer took it.
  virtual bool OpenDocument(const QString& path) = 0;

  // A message naming `copyable` (a path) with a button that copies it to the clipboard.
  virtual void MessageBoxWithCopy(const QString& text, const QString& copyable) {
    MessageBox(text + QLatin1Char('\n') + copyable, MessageIcon::kWarning);
  }

  // "保存更改?" with save, discard and cancel. Without a window there is nobody to ask.
  virtual SaveChoice AskSaveChanges(const QString& text) {
    (void)text;
    return SaveChoice::kCancel;
  }

  // A yes / no question; false without a window.
  virtual bool AskYesNo(const QString& text) {
    (void)text;
    return false;
  }

  // The user's documents, pictures or data folder (the data folder is the program's own).
  virtual QString Folder(UserFolder which) {
    switch (which) {
      case UserFolder::kDocuments:
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
      case UserFolder::kPictures:
        return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
      case UserFolder::kData:
        return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("lumidot"));
    }
    return {};
  }

  // The folder that holds the program's executable.
  virtual QString ProgramFolder() = 0;

  // Milliseconds since an arbitrary start, wrapping at 2^32.
  virtual uint32_t TickCount() = 0;
  // Seconds since midnight.
  virtual double SecondsOfDay() = 0;

  // Lets pending user-interface events run.
  virtual void ProcessEvents() = 0;
};
