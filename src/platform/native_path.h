// SPDX-License-Identifier: GPL-3.0-or-later
// File names that are not valid UTF-8. Qt decodes a name's bytes as UTF-8 and turns bytes it
// cannot decode into U+FFFD, so such a name does not survive a trip through QString: opening
// the decoded name would open another file, or none. The program keeps each such byte in the
// string as a lone surrogate (U+DC80 to U+DCFF, one per byte) and turns it back into the byte
// wherever a name goes to the system. Valid names are left exactly as Qt has them.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

// The name for the bytes `native`: Qt's own decoding when it gives the bytes back, else the
// valid parts decoded and each other byte kept as its surrogate.
QString PathFromNative(const QByteArray& native);

// The bytes of the name `path` for the system's calls.
QByteArray NativePath(const QString& path);

// Whether `path` holds bytes that are not UTF-8.
bool HoldsRawBytes(const QString& path);

// `path` as it is shown to the user: the bytes that are not UTF-8 as U+FFFD, as Qt shows them.
QString ShownPath(const QString& path);

// `path` made absolute from the working folder and cleaned of "." and "..", its bytes kept.
// (QFileInfo's absolute path loses them for a relative name.)
QString AbsolutePath(const QString& path);

// The local file a URL names (a dropped file, say), its percent-encoded bytes kept where they
// are not UTF-8. Empty for a URL that names no local file.
QString PathFromUrl(const QUrl& url);

// The names the command line gives: `parsed` (the positional arguments as Qt decoded them,
// in order), each replaced by the bytes of its own argument in `argv` when those are not
// UTF-8. Matched in order, so two names that Qt decodes alike stay apart.
QStringList PathsFromArguments(const QStringList& parsed, int argc, char* argv[]);

// A name as the settings keep it: the string itself, or its bytes when they are not UTF-8
// (a settings file holds text only, and would keep U+FFFD in their place).
QVariant StoredPath(const QString& path);
QString PathFromStored(const QVariant& stored);
// A list of names as the settings give it back: a list of stored names, or, as the settings
// file keeps a list of one plain name, a single string.
QStringList PathsFromStored(const QVariant& stored);

// For a name a file dialog gave, which shows each byte that is not UTF-8 as U+FFFD: when no
// file has that name but exactly one entry of its folder is shown by it, that entry's name.
// Else `path` as it is.
QString ListedPath(const QString& path);

// Opens `file` for reading on the file `path` names, byte for byte. False, with errno set,
// when it cannot be opened.
bool OpenForReading(QFile& file, const QString& path, QIODevice::OpenMode extra = {});
