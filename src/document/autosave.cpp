// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave file: a tag, the display memory, the text page, the cursor, the mode and the
// current file's name.
#include "document/autosave.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

#include "platform/native_path.h"
#include "platform/regular_file.h"

namespace {

// The second format stores the mode's own number; the first stored its button's index.
const QByteArray kTag = QByteArrayLiteral("LUMIDOT-AUTOSAVE-2\n");
const QByteArray kButtonTag = QByteArrayLiteral("LUMIDOT-AUTOSAVE-1\n");
constexpr int kSlots = 16;
constexpr int kFixedSize = kMemorySize + kTextCols * kTextRows + 3;

}  // namespace

QByteArray EncodeAutosave(const AutosaveContent& content) {
  QByteArray out = kTag;
  const EditSnapshot& s = content.state;
  out.append(reinterpret_cast<const char*>(s.memory.data()), kMemorySize);
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) out.append(static_cast<char>(s.text.At(col, row)));
  }
  out.append(static_cast<char>(s.cursor_col));
  out.append(static_cast<char>(s.cursor_row));
  out.append(static_cast<char>(s.mode));
  out.append(NativePath(content.current_file));
  return out;
}

std::optional<AutosaveContent> DecodeAutosave(const QByteArray& bytes) {
  // Both tags have the same length.
  const bool by_button = bytes.startsWith(kButtonTag);
  if (!(bytes.startsWith(kTag) || by_button) || bytes.size() < kTag.size() + kFixedSize) {
    return std::nullopt;
  }
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + kTag.size();
  AutosaveContent c;
  std::copy(p, p + kMemorySize, c.state.memory.begin());
  p += kMemorySize;
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) c.state.text.At(col, row) = *p++;
  }
  c.state.cursor_col = *p++;
  c.state.cursor_row = *p++;
  const int mode = *p++;
  if (c.state.cursor_col >= kTextCols || c.state.cursor_row >= kTextRows ||
      (by_button ? mode > 3 : !IsDrawingMode(mode))) {
    return std::nullopt;
  }
  c.state.mode = by_button ? kModeOfButton[mode] : static_cast<DrawingMode>(mode);
  c.current_file = PathFromNative(bytes.mid(kTag.size() + kFixedSize));
  return c;
}

AutosaveSlot::AutosaveSlot(QString folder) : folder_(std::move(folder)) {}

AutosaveSlot::~AutosaveSlot() = default;

bool AutosaveSlot::TakeSlot(int index) {
  const QDir dir(folder_);
  // QLockFile reads a lock it cannot take; a pipe there would stop the start for ever.
  if (!IsRegularOrMissing(dir.filePath(QStringLiteral("autosave-%1.lock").arg(index))) ||
      !IsRegularOrMissing(dir.filePath(QStringLiteral("autosave-%1.dat").arg(index)))) {
    return false;
  }
  auto lock =
      std::make_unique<QLockFile>(dir.filePath(QStringLiteral("autosave-%1.lock").arg(index)));
  // Held for the whole run, however long: only a lock of a process that is gone is stale.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  lock_ = std::move(lock);
  file_ = dir.filePath(QStringLiteral("autosave-%1.dat").arg(index));
  return true;
}

bool AutosaveSlot::TakeFreeSlot() {
  if (lock_) return true;
  if (folder_.isEmpty() || !QDir().mkpath(folder_)) return false;
  for (int i = 0; i < kSlots; ++i) {
    if (unreadable_.contains(QDir(folder_).filePath(QStringLiteral("autosave-%1.dat").arg(i)))) {
      continue;
    }
    if (TakeSlot(i)) return true;
  }
  return false;
}

std::optional<AutosaveContent> AutosaveSlot::TakeLeftover() {
  if (folder_.isEmpty() || lock_) return std::nullopt;
  const QDir dir(folder_);
  for (int i = 0; i < kSlots; ++i) {
    const QString path = dir.filePath(QStringLiteral("autosave-%1.dat").arg(i));
    if (!QFile::exists(path)) continue;
    // Another editor's, still running, or not a file that can be read without waiting.
    if (!TakeSlot(i)) continue;
    QFile file(file_);
    std::optional<AutosaveContent> content;
    if (file.open(QIODevice::ReadOnly)) content = DecodeAutosave(file.read(1 << 16));
    file.close();
    if (content) return content;
    // Kept for the user to look at; this run writes to another slot.
    if (!unreadable_.contains(path)) unreadable_.append(path);
    lock_.reset();
    file_.clear();
  }
  return std::nullopt;
}

bool AutosaveSlot::Write(const AutosaveContent& content) {
  if (!TakeFreeSlot()) return false;
  QSaveFile file(file_);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = EncodeAutosave(content);
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

void AutosaveSlot::Remove() {
  if (!file_.isEmpty()) QFile::remove(file_);
}

AutosaveResult AutosaveDocument(Document& doc, AutosaveSlot& slot) {
  const EditHistory& history = doc.history;
  if (!history.Modified()) {
    slot.Remove();
    doc.autosaved_position = history.Position();
    return AutosaveResult::kUnchanged;
  }
  if (history.Position() == doc.autosaved_position && QFile::exists(slot.FilePath())) {
    return AutosaveResult::kUnchanged;
  }
  if (!slot.Write({CaptureEdit(doc), doc.CurrentFile})) return AutosaveResult::kFailed;
  doc.autosaved_position = history.Position();
  return AutosaveResult::kWritten;
}
