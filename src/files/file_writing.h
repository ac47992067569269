// SPDX-License-Identifier: GPL-3.0-or-later
// Writing files so that a failure, or a kill at any moment, leaves an existing file as it was.
#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `data`. A regular file is written to a temporary file
// beside it and renamed over it, so a failure keeps the old file whole; the temporary is
// removed on failure, and one left by a killed earlier write is removed by the next write
// of the same file. A file this user may not write is refused. Where a rename would break
// links or change the owner or group (or the folder cannot be written, or has no room for
// the copy), the file is written in place and cut to the new length, its old bytes written
// back on failure. A character device or pipe is written directly; a folder or block device
// is refused. On failure `error`, when given, says why in the system's words.
bool ReplaceFile(const QString& path, const QByteArray& data, QString* error = nullptr);

// What the writers do with an existing target of a kind: a regular file is replaced or
// written in place, a character device or pipe takes the bytes as a stream, anything else
// (a folder, a block device such as a disk, a socket) is refused.
enum class TargetKind { kRegular, kStream, kRefused };
TargetKind TargetKindOf(mode_t mode);

// Writes `data` at offset 0 of the file at `path` without shortening it: bytes after
// data.size() stay as they were, and a missing file is created. An existing file is
// replaced as a whole (as ReplaceFile does) only where that keeps everything about it: its
// folder can be written, it has one link, it belongs to this user and it is at most
// kWholeCopyLimit bytes. Otherwise, and when there is no room for a second copy, its head
// is written in place: the old head is kept in memory, the write is flushed to the disk and
// checked, and on failure the old head is written back. A file this user may not write is
// refused either way. Owner, group, permissions and links stay as they were.
bool WriteFileHead(const QString& path, const QByteArray& data, QString* error = nullptr);

constexpr qint64 kWholeCopyLimit = 64 * 1024 * 1024;

// Whether `name` (a file name without folder) is a temporary file that a write of the file
// named `target_name` makes beside it.
bool IsTemporaryFor(const QString& name, const QString& target_name);
