// Whole-file replacement through QSaveFile, and head writes that keep a file's tail.
#include "files/file_writing.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Devices and pipes cannot be replaced by renaming; they take the bytes as they come.
bool WriteDirectly(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  const bool written = file.write(data) == data.size();
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

// Patches the head of a large regular file. The old head is read first so that a failed
// write can be undone.
bool PatchInPlace(const QString& path, const QByteArray& data) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) return false;
  const QByteArray old_head = file.read(data.size());
  if (old_head.size() != data.size() || !file.seek(0)) return false;
  if (file.write(data) != data.size()) {
    if (file.seek(0)) file.write(old_head);
    return false;
  }
  file.close();
  return file.error() == QFileDevice::NoError;
}

}  // namespace

bool ReplaceFile(const QString& path, const QByteArray& data) {
  const QFileInfo info(path);
  if (info.isDir()) return false;
  if (info.exists() && !info.isFile()) return WriteDirectly(path, data);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // commit() does not notice a buffered write that failed (a full disk): flush first.
  if (file.write(data) != data.size() || !file.flush()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

bool WriteFileHead(const QString& path, const QByteArray& data) {
  const QFileInfo info(path);
  if (!info.exists()) return ReplaceFile(path, data);
  if (info.isDir()) return false;
  if (!info.isFile()) return WriteDirectly(path, data);
  if (info.size() > kWholeCopyLimit) return PatchInPlace(path, data);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray whole = file.readAll();
  const bool complete = file.error() == QFileDevice::NoError && whole.size() == info.size();
  file.close();
  if (!complete) return false;
  whole.replace(0, data.size(), data);
  return ReplaceFile(path, whole);
}
