// Writing files so that a failure, or a kill at any moment, leaves an existing file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `data`. A regular file is written to a temporary file
// beside it and renamed over it, so a failure keeps the old file whole; the temporary is
// removed on failure, and one left by a killed earlier write is removed by the next write
// of the same file. A device or pipe is written directly; a directory is refused. On
// failure `error`, when given, says why in the system's words.
bool ReplaceFile(const QString& path, const QByteArray& data, QString* error = nullptr);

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
