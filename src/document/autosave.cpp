// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave file: a tag, the display memory, the text page, the cursor, the mode button
// and the current file's name.
#include "document/autosave.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace {

const QByteArray kTag = QByteArrayLiteral("LUMIDOT-AUTOSAVE-1\n");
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
  out.append(static_cast<char>(s.mode_button));
  out.append(content.current_file.toUtf8());
  return out;
}

std::optional<AutosaveContent> DecodeAutosave(const QByteArray& bytes) {
  if (!bytes.startsWith(kTag) || bytes.size() < kTag.size() + kFixedSize) return std::nullopt;
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData()) + kTag.size();
  AutosaveContent c;
  std::copy(p, p + kMemorySize, c.state.memory.begin());
  p += kMemorySize;
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) c.state.text.At(col, row) = *p++;
  }
  c.state.cursor_col = *p++;
  c.state.cursor_row = *p++;
  c.state.mode_button = *p++;
  if (c.state.cursor_col >= kTextCols || c.state.cursor_row >= kTextRows ||
      c.state.mode_button > 3) {
    return std::nullopt;
  }
  c.current_file = QString::fromUtf8(bytes.mid(kTag.size() + kFixedSize));
  return c;
}

AutosaveSlot::AutosaveSlot(QString folder) : folder_(std::move(folder)) {}

AutosaveSlot::~AutosaveSlot() = default;

bool AutosaveSlot::TakeSlot(int index) {
  const QDir dir(folder_);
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
    if (TakeSlot(i)) return true;
  }
  return false;
}

std::optional<AutosaveContent> AutosaveSlot::TakeLeftover() {
  if (folder_.isEmpty() || lock_) return std::nullopt;
  const QDir dir(folder_);
  for (int i = 0; i < kSlots; ++i) {
    if (!QFile::exists(dir.filePath(QStringLiteral("autosave-%1.dat").arg(i)))) continue;
    if (!TakeSlot(i)) continue;  // another editor's, still running
    QFile file(file_);
    std::optional<AutosaveContent> content;
    if (file.open(QIODevice::ReadOnly)) content = DecodeAutosave(file.read(1 << 16));
    file.close();
    if (content) return content;
    Remove();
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
