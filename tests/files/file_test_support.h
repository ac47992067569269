// SPDX-License-Identifier: GPL-3.0-or-later
// Shared pieces of the file tests: a started-up document with a temporary folder, file
// helpers, and a scoped limit on the size of files this process may write (a stand-in for
// a full disk that works for every user, root included), the process's peak memory, and
// for a test running as root: acting as an unprivileged user, and a small file system.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "support/document_fixture.h"
#include "support/process_memory.h"

class FileTest : public DocumentTest {
 protected:
  QString Path(const QString& name) const { return dir.filePath(name); }

  static bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
  }
  static QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  static QByteArray Pattern(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + 3) % 251);
    return bytes;
  }
  QStringList Entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  static bool IsRoot() { return geteuid() == 0; }

  QTemporaryDir dir;
};

// While alive, writes that would take a file past `bytes` fail (EFBIG), as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t old_handler_ = SIG_DFL;
};

// While alive, this process acts as the unprivileged user `nobody` (65534) towards the file
// system; only a process running as root can do that. ok() tells whether it worked.
class AsNobody {
 public:
  static constexpr uid_t kUid = 65534;
  static constexpr gid_t kGid = 65534;
  AsNobody() {
    if (geteuid() != 0) return;
    ok_ = setegid(kGid) == 0 && seteuid(kUid) == 0;
    if (!ok_) Restore();
  }
  ~AsNobody() {
    if (ok_) Restore();
  }
  AsNobody(const AsNobody&) = delete;
  AsNobody& operator=(const AsNobody&) = delete;
  bool ok() const { return ok_; }

 private:
  static void Restore() {
    if (seteuid(0) != 0 || setegid(0) != 0) std::abort();
  }
  bool ok_ = false;
};

// A file system of `kib` KiB (tmpfs) mounted on the existing folder `folder` while alive;
// only root may mount one. The mount is made in a mount namespace of the calling thread's
// own, made private first, so that nothing of it reaches the machine's mounts; the thread
// returns to its old namespace at the end. why_not() says why there is none.
class SmallFileSystem {
 public:
  SmallFileSystem(const QString& folder, int kib) : folder_(QFile::encodeName(folder)) {
    old_namespace_ = open("/proc/thread-self/ns/mnt", O_RDONLY | O_CLOEXEC);
    if (old_namespace_ < 0 || unshare(CLONE_NEWNS) != 0) {
      Fail("cannot make a mount namespace");
      return;
    }
    in_namespace_ = true;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      Fail("cannot make the mounts private");
      return;
    }
    const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
    if (mount("lumidot-test", folder_.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
              options.constData()) != 0) {
      Fail("cannot mount a tmpfs");
      return;
    }
    mounted_ = true;
  }
  ~SmallFileSystem() {
    if (mounted_) umount2(folder_.constData(), MNT_DETACH);
    LeaveNamespace();
  }
  SmallFileSystem(const SmallFileSystem&) = delete;
  SmallFileSystem& operator=(const SmallFileSystem&) = delete;
  bool mounted() const { return mounted_; }
  const QString& why_not() const { return why_not_; }

  // Fills what is left with a file of that name; true when the file system is then full.
  bool Fill(const QString& name) const {
    QFile filler(QFile::decodeName(folder_) + QLatin1Char('/') + name);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    for (int chunk = 64 * 1024; chunk >= 1; chunk /= 2) {
      const QByteArray bytes(chunk, 'f');
      while (filler.write(bytes) == chunk) {
      }
    }
    return filler.error() != QFileDevice::NoError;
  }

 private:
  void Fail(const char* what) {
    why_not_ = QString::fromUtf8(what) + QStringLiteral(": ") + QString::fromUtf8(strerror(errno));
    LeaveNamespace();
  }
  void LeaveNamespace() {
    // Staying in the private namespace would be harmless to the machine but would hide
    // the folder's real contents from the rest of the test.
    if (in_namespace_ && setns(old_namespace_, CLONE_NEWNS) != 0) std::abort();
    in_namespace_ = false;
    if (old_namespace_ >= 0) close(old_namespace_);
    old_namespace_ = -1;
  }

  QByteArray folder_;
  int old_namespace_ = -1;
  bool in_namespace_ = false;
  bool mounted_ = false;
  QString why_not_;
};
