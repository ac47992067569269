// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file replacement through a temporary file and a rename, and head writes in place
// that undo themselves on failure. POSIX calls, since the choice between the two depends
// on links, owners and the errors of single steps, which Qt's file classes hide.
#include "files/file_writing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>

#include "platform/native_path.h"

namespace {

struct CloseDir {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

constexpr char kTempMark[] = ".lumidot-";
constexpr int kTempRandomChars = 6;
// Room for the mark and the dot within the 255 bytes a name may have.
constexpr int kTempNameBytes = 200;

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now; false (with errno) when the close reports a failed write.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

void SetError(QString* error, int err) {
  if (error) *error = qt_error_string(err);
}

// A name's bytes, those that are not UTF-8 included.
QByteArray Native(const QString& path) { return NativePath(path); }

bool WriteAllAt(int fd, const char* data, qint64 size, qint64 offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, static_cast<size_t>(size), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

bool ReadAllAt(int fd, char* data, qint64 size, qint64 offset) {
  while (size > 0) {
    const ssize_t n = ::pread(fd, data, static_cast<size_t>(size), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // the file became shorter while it was read
      return false;
    }
    data += n;
    size -= n;
    offset += n;
  }
  return true;
}

// Flushes a written file to the disk, where a late failure (a full disk, a lost network
// share) shows. A file system that cannot sync at all is not a failure.
bool SyncToDisk(int fd) {
  if (::fsync(fd) == 0) return true;
  return errno == EINVAL || errno == ENOTSUP;
}

// The part of the target's name that its temporary files carry, short enough that the
// temporary name is still a valid name.
QString TempStem(const QString& target_name) {
  QString stem = target_name;
  while (Native(stem).size() > kTempNameBytes) stem.chop(1);
  return QLatin1Char('.') + stem + QLatin1String(kTempMark);
}

// Removes temporary files that a killed earlier write of `target` left beside it. Only
// regular files of this user that carry the exact mark are touched; a write of the same
// file running in another process at this moment loses its temporary and writes in place.
void RemoveLeftovers(const QFileInfo& target) {
  const QString name = target.fileName();
  // Read by the folder's bytes, so that names that are not UTF-8 are seen as they are.
  const QString folder = target.absolutePath();
  const std::unique_ptr<DIR, CloseDir> entries(::opendir(Native(folder).constData()));
  if (!entries) return;
  while (const dirent* entry = ::readdir(entries.get())) {
    const QString entry_name = PathFromNative(QByteArray(entry->d_name));
    if (!IsTemporaryFor(entry_name, name)) continue;
    const QByteArray path = Native(folder + QLatin1Char('/') + entry_name);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
      continue;
    }
    ::unlink(path.constData());
  }
}

enum class Replaced { kDone, kFailed };

// Writes `data` to a new temporary file beside `target` and renames it over `target`.
// With `existing` (the target's status) the temporary takes its permissions and group;
// when the group cannot be kept and `need_group` is set, nothing is written. Whatever
// fails, `target` is untouched and the temporary is gone.
Replaced ReplaceWhole(const QFileInfo& target, const QByteArray& data, const struct stat* existing,
                      bool need_group, QString* error) {
  RemoveLeftovers(target);
  const QString stem = target.absolutePath() + QLatin1Char('/') + TempStem(target.fileName());
  static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  QByteArray temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    QString name = stem;
    for (int i = 0; i < kTempRandomChars; ++i) {
      name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(62)]);
    }
    temp = Native(name);
    // A new file gets the permissions the umask and the folder's defaults give it.
    fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existing ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    SetError(error, errno);
    return Replaced::kFailed;
  }
  Fd file(fd);
  auto fail = [&](int err) {
    SetError(error, err);
    file.Close();
    ::unlink(temp.constData());
    return Replaced::kFailed;
  };
  if (existing) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) return fail(errno);
    if (made.st_gid != existing->st_gid && ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid)) {
      if (need_group) return fail(errno);
    }
    // After the group: a change of group may clear the set-group-ID bit.
    if (::fchmod(fd, existing->st_mode & 07777) != 0) return fail(errno);
  }
  if (!WriteAllAt(fd, data.constData(), data.size(), 0) || !SyncToDisk(fd)) return fail(errno);
  if (!file.Close()) {
    SetError(error, errno);
    ::unlink(temp.constData());
    return Replaced::kFailed;
  }
  // The last look before the rename: whatever the checks before decided, only a regular
  // file (or nothing) is ever replaced, never a device, folder or link.
  const QByteArray target_path = Native(target.absoluteFilePath());
  struct stat now {};
  if (::lstat(target_path.constData(), &now) == 0 && !S_ISREG(now.st_mode)) {
    SetError(error, S_ISDIR(now.st_mode) ? EISDIR : EEXIST);
    ::unlink(temp.constData());
    return Replaced::kFailed;
  }
  if (::rename(temp.constData(), target_path.constData()) != 0) {
    SetError(error, errno);
    ::unlink(temp.constData());
    return Replaced::kFailed;
  }
  return Replaced::kDone;
}

// Devices and pipes cannot be replaced by renaming; they take the bytes as they come. A pipe
// that nobody reads fails at once (instead of waiting for a reader forever).
bool WriteDirectly(const QString& path, const QByteArray& data, QString* error) {
  Fd file(::open(Native(path).constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
  if (file.get() < 0) {
    SetError(error, errno);
    return false;
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    SetError(error, errno);
    return false;
  }
  const char* p = data.constData();
  qint64 left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(file.get(), p, static_cast<size_t>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      SetError(error, n == 0 ? EIO : errno);
      return false;
    }
    p += n;
    left -= n;
  }
  if (!file.Close()) {
    SetError(error, errno);
    return false;
  }
  return true;
}

enum class Tail { kKeep, kCut };

// Writes the head of an existing regular file in place. The old head is read first, so a
// write that fails can be undone; a file that grew is cut back to its old size. With
// Tail::kCut the file ends after `data` once it is safely written, so nothing of a longer
// old file stays behind.
bool PatchInPlace(const QString& path, const QByteArray& data, Tail tail, QString* error) {
  Fd file(::open(Native(path).constData(), O_RDWR | O_CLOEXEC));
  struct stat st {};
  if (file.get() < 0 || ::fstat(file.get(), &st) != 0) {
    SetError(error, errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {  // replaced by something else since it was looked at
    SetError(error, EEXIST);
    return false;
  }
  const qint64 old_size = st.st_size;
  QByteArray old_head(static_cast<qsizetype>(std::min<qint64>(old_size, data.size())), '\0');
  if (!ReadAllAt(file.get(), old_head.data(), old_head.size(), 0)) {
    SetError(error, errno);
    return false;
  }
  if (WriteAllAt(file.get(), data.constData(), data.size(), 0) && SyncToDisk(file.get()) &&
      (tail == Tail::kKeep || old_size <= data.size() ||
       (::ftruncate(file.get(), data.size()) == 0 && SyncToDisk(file.get())))) {
    if (file.Close()) return true;
    SetError(error, errno);
    return false;
  }
  SetError(error, errno);
  WriteAllAt(file.get(), old_head.constData(), old_head.size(), 0);
  // Best effort: the error already reported stands whatever these give.
  if (old_size < data.size()) (void)!::ftruncate(file.get(), old_size);
  ::fsync(file.get());
  return false;
}

// The file a path names: the target of a symbolic link (which then stays a link).
// By the name's bytes: Qt's own look would miss a link whose name is not UTF-8.
QFileInfo Resolved(const QString& given) {
  const QString path = AbsolutePath(given);
  const QFileInfo info(path);
  const QByteArray native = Native(path);
  struct stat st {};
  if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return info;
  if (char* real = ::realpath(native.constData(), nullptr)) {
    const QString canonical = PathFromNative(QByteArray(real));
    std::free(real);
    return QFileInfo(canonical);
  }
  // A link to nothing yet: the file it names, from the link's folder.
  QByteArray target(PATH_MAX, '\0');
  const ssize_t n =
      ::readlink(native.constData(), target.data(), static_cast<size_t>(target.size()));
  if (n <= 0 || n >= target.size()) return info;
  target.truncate(n);
  return QFileInfo(QDir::cleanPath(QDir(info.absolutePath()).filePath(PathFromNative(target))));
}

bool MayWrite(const QString& path) {
  return ::faccessat(AT_FDCWD, Native(path).constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

bool IsTemporaryFor(const QString& name, const QString& target_name) {
  const QString stem = TempStem(target_name);
  if (name.size() != stem.size() + kTempRandomChars || !name.startsWith(stem)) return false;
  return std::all_of(name.cbegin() + stem.size(), name.cend(), [](QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
  });
}

namespace {

// What both writers do with a target that is not an existing regular file: a new file is
// written whole, a folder or block device (a disk) refused, a character device or pipe
// written directly. No answer means a regular file, whose status is then in `st`.
std::optional<bool> WriteUnlessRegular(const QFileInfo& target, const QByteArray& data,
                                       struct stat& st, QString* error) {
  const QString file_path = target.absoluteFilePath();
  if (::stat(Native(file_path).constData(), &st) != 0) {
    if (errno != ENOENT) {
      SetError(error, errno);
      return false;
    }
    return ReplaceWhole(target, data, nullptr, false, error) == Replaced::kDone;
  }
  switch (TargetKindOf(st.st_mode)) {
    case TargetKind::kRegular:
      return std::nullopt;
    case TargetKind::kStream:
      return WriteDirectly(file_path, data, error);
    case TargetKind::kRefused:
      if (error) {
        *error = S_ISDIR(st.st_mode) ? qt_error_string(EISDIR)
                                     : QStringLiteral("Not a regular file, device or pipe");
      }
      return false;
  }
  return false;
}

}  // namespace

TargetKind TargetKindOf(mode_t mode) {
  if (S_ISREG(mode)) return TargetKind::kRegular;
  if (S_ISCHR(mode) || S_ISFIFO(mode)) return TargetKind::kStream;
  return TargetKind::kRefused;
}

bool ReplaceFile(const QString& path, const QByteArray& data, QString* error) {
  const QFileInfo target = Resolved(path);
  const QString file_path = target.absoluteFilePath();
  struct stat st {};
  if (std::optional<bool> done = WriteUnlessRegular(target, data, st, error)) return *done;
  if (!MayWrite(file_path)) {
    SetError(error, errno);
    return false;
  }
  // A rename would give the file a new owner or group, or cut it off from its other names;
  // such a file, one in a folder this user may not write, and one for whose copy there is
  // no room are written in place.
  const bool replace_keeps_all =
      st.st_nlink == 1 && st.st_uid == ::geteuid() && MayWrite(target.absolutePath());
  if (replace_keeps_all && ReplaceWhole(target, data, &st, true, nullptr) == Replaced::kDone) {
    return true;
  }
  return PatchInPlace(file_path, data, Tail::kCut, error);
}

bool WriteFileHead(const QString& path, const QByteArray& data, QString* error) {
  const QFileInfo target = Resolved(path);
  const QString file_path = target.absoluteFilePath();
  struct stat st {};
  if (std::optional<bool> done = WriteUnlessRegular(target, data, st, error)) return *done;
  // A file this user may not write is not replaced behind its back through the folder.
  if (!MayWrite(file_path)) {
    SetError(error, errno);
    return false;
  }
  const bool replace_keeps_all = st.st_nlink == 1 && st.st_uid == ::geteuid() &&
                                 st.st_size <= kWholeCopyLimit && MayWrite(target.absolutePath());
  if (replace_keeps_all) {
    Fd file(::open(Native(file_path).constData(), O_RDONLY | O_CLOEXEC));
    QByteArray whole(static_cast<qsizetype>(st.st_size), '\0');
    if (file.get() >= 0 && ReadAllAt(file.get(), whole.data(), whole.size(), 0)) {
      whole.replace(0, std::min<qsizetype>(data.size(), whole.size()), data);
      // Without room for the copy (or with any other failure of it), the old file is still
      // whole, and the head goes in place.
      if (ReplaceWhole(target, whole, &st, true, nullptr) == Replaced::kDone) return true;
    }
  }
  return PatchInPlace(file_path, data, Tail::kKeep, error);
}
