// Writing files so that a failure leaves an existing file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `data`. A regular file is written to a temporary file
// beside it and renamed over it, so a failure keeps the old file whole and leaves no
// temporary behind. A device or pipe is written directly; a directory is refused.
bool ReplaceFile(const QString& path, const QByteArray& data);

// Writes `data` at offset 0 of the file at `path` without shortening it: bytes after
// data.size() stay as they were, and a missing file is created. Files up to
// kWholeCopyLimit bytes are rewritten as a whole through ReplaceFile, so a failure changes
// nothing. Larger ones (memory dumps of gigabytes) are patched in place; if that write
// fails, the old head is written back.
bool WriteFileHead(const QString& path, const QByteArray& data);

constexpr qint64 kWholeCopyLimit = 64 * 1024 * 1024;
