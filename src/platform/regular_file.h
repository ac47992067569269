// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a path may be opened for reading without waiting: a file the program reads on its
// own (at start, say) is opened only when it is a regular file, since reading a pipe or a
// device put in its place would wait for ever or never end.
#pragma once

#include <sys/stat.h>

#include <QString>

#include "platform/native_path.h"

// True for a regular file (through symbolic links); false for anything else, and for a
// path that names nothing.
inline bool IsRegularFile(const QString& path) {
  struct stat st {};
  return ::stat(NativePath(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// True when the path names nothing, or a regular file.
inline bool IsRegularOrMissing(const QString& path) {
  struct stat st {};
  if (::lstat(NativePath(path).constData(), &st) != 0) return true;
  return IsRegularFile(path);
}
