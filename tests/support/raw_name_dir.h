// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary folder for files whose names are not UTF-8. QTemporaryDir cannot remove such
// names (it lists them decoded), so this one removes its contents by their bytes first.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

class RawNameDir {
 public:
  ~RawNameDir() {
    const QByteArray root = Native();
    // Depth first, links not followed: only what is inside the folder goes.
    ::nftw(
        root.constData(),
        [](const char* path, const struct stat*, int, FTW*) {
          std::remove(path);
          return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
  }
  // The folder's own name, as bytes.
  QByteArray Native() const { return QFile::encodeName(dir_.path()); }
  QString Path() const { return dir_.path(); }
  // Writes `bytes` to a new file whose name is `name` (bytes) in the folder; its path.
  QByteArray Write(const QByteArray& name, const QByteArray& bytes) const {
    const QByteArray path = Native() + '/' + name;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    const bool ok =
        ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    return ::close(fd) == 0 && ok ? path : QByteArray();
  }
  // The bytes of the file `path` names, empty when it cannot be read.
  static QByteArray Read(const QByteArray& path) {
    QByteArray bytes;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, n);
    ::close(fd);
    return bytes;
  }

  // The names in the folder, as bytes, sorted.
  QList<QByteArray> Entries() const {
    QList<QByteArray> names;
    if (DIR* dir = ::opendir(Native().constData())) {
      while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..") names.append(name);
      }
      ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  QTemporaryDir dir_;
};
