// SPDX-License-Identifier: GPL-3.0-or-later
// Character devices of a test's own: a node made in the test's temporary folder, so that a
// writer under test, whatever its faults, never reaches the machine's /dev. Only the null,
// zero and full devices are made, and only root may make them.
#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <cerrno>
#include <cstring>

enum class CharDevice { kNull, kZero, kFull };

// Makes the device `kind` as `name` in `folder` and returns its path, or an empty path with
// the reason in `why_not` (not root, or a file system without devices).
inline QString MakePrivateDevice(const QString& folder, CharDevice kind, const QString& name,
                                 QString* why_not = nullptr) {
  auto fail = [&](const QString& why) {
    if (why_not) *why_not = why;
    return QString();
  };
  if (::geteuid() != 0) return fail(QStringLiteral("only root can make a device node"));
  const unsigned minor = kind == CharDevice::kNull ? 3 : kind == CharDevice::kZero ? 5 : 7;
  const QString path = QDir(folder).filePath(name);
  if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
    return fail(QStringLiteral("cannot make a device node: ") + QString::fromUtf8(strerror(errno)));
  }
  return path;
}
