// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the work of a run that ends without closing its window: the document's state,
// written every 30 seconds to a file in the user's data folder and offered back at the next
// start. Each running editor holds a lock on its own file, so two editors never share one
// and a file whose lock is free was left by a run that did not end cleanly.
#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "document/document.h"
#include "document/edit_history.h"

struct AutosaveContent {
  EditSnapshot state;
  QString current_file;
};

QByteArray EncodeAutosave(const AutosaveContent& content);
// Nothing for bytes that are not a whole autosave.
std::optional<AutosaveContent> DecodeAutosave(const QByteArray& bytes);

class AutosaveSlot {
 public:
  // An empty folder disables the autosave.
  explicit AutosaveSlot(QString folder);
  ~AutosaveSlot();
  AutosaveSlot(const AutosaveSlot&) = delete;
  AutosaveSlot& operator=(const AutosaveSlot&) = delete;

  // The content of a file left behind by an earlier run, if any; its slot becomes this
  // run's, so the next write replaces it. An unreadable leftover is kept as it is (this run
  // writes elsewhere) and listed by UnreadableLeftovers.
  std::optional<AutosaveContent> TakeLeftover();
  // The leftovers TakeLeftover found but could not read.
  const QStringList& UnreadableLeftovers() const { return unreadable_; }
  // Writes `content` to this run's file (taking a slot first); false when it cannot.
  bool Write(const AutosaveContent& content);
  // Removes this run's file, keeping the slot.
  void Remove();
  // Whether there is a folder to write to at all.
  bool Enabled() const { return !folder_.isEmpty(); }
  const QString& Folder() const { return folder_; }
  // This run's file, empty before a slot is taken.
  QString FilePath() const { return file_; }

 private:
  bool TakeSlot(int index);
  bool TakeFreeSlot();

  QString folder_;
  std::unique_ptr<QLockFile> lock_;
  QString file_;
  QStringList unreadable_;
};

enum class AutosaveResult { kUnchanged, kWritten, kFailed };
// The autosave of the timer: removes this run's file while the document is unmodified, and
// writes the document when its history moved since the last write (or the file is gone).
AutosaveResult AutosaveDocument(Document& doc, AutosaveSlot& slot);
