// SPDX-License-Identifier: GPL-3.0-or-later
// Names kept as bytes where they are not UTF-8 (see native_path.h).
#include "platform/native_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdlib>
#include <memory>

namespace {

// Lets a unique_ptr own the folder stream in ListedPath, so that each return closes it; unique_ptr
// skips the call for a null stream.
struct CloseDir {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Byte b is kept as 0xDC00 + b, which puts 0x80 to 0xFF in this range. Bytes below 0x80 are valid
// UTF-8 by themselves and never need it.
constexpr char16_t kFirstRaw = 0xDC80;
constexpr char16_t kLastRaw = 0xDCFF;

// The length of the valid UTF-8 sequence at `at`, or 0 when its first byte begins none.
int Utf8Length(const QByteArray& bytes, qsizetype at) {
  const auto byte = [&](qsizetype i) {
    // Past the end reads as 0, which is no continuation byte, so a sequence cut short by the end
    // of the name fails the range checks below.
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0u;
  };
  const unsigned b = byte(at);
  if (b < 0x80) return 1;
  // The range the second byte must fall in, which rules out overlong forms, surrogates and
  // code points past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  int length = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    // E0 9F BF would spell U+07FF, which fits in two bytes. ED B2 80 would spell U+DC80, the very
    // mark of a raw byte 0x80, so taking it as text would lose two of its bytes on the way back.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  const unsigned second = byte(at + 1);
  if (second < low || second > high) return 0;
  for (int i = 2; i < length; ++i) {
    const unsigned next = byte(at + i);
    if (next < 0x80 || next > 0xBF) return 0;
  }
  return length;
}

// A surrogate that stands for a byte: one in the range that no high surrogate comes before.
bool IsRawAt(const QString& path, qsizetype i) {
  const char16_t u = path.at(i).unicode();
  // U+1F480 is D83D DC80 in UTF-16: its second half lies in the range but belongs to an ordinary
  // character.
  return u >= kFirstRaw && u <= kLastRaw && (i == 0 || !path.at(i - 1).isHighSurrogate());
}

}  // namespace

QString PathFromNative(const QByteArray& native) {
  const QString decoded = QFile::decodeName(native);
  // A name "a" FF decodes to "a" U+FFFD, which encodes to 61 EF BF BD, not 61 FF, so it goes on to
  // the loop and becomes "a" U+DCFF.
  if (QFile::encodeName(decoded) == native) return decoded;
  QString path;
  for (qsizetype at = 0; at < native.size();) {
    const int length = Utf8Length(native, at);
    if (length == 0) {
      path += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(native[at])));
      // Only the one byte is passed over, so the next is tried afresh: in E4 41 the 41 is still
      // read as "A".
      ++at;
    } else {
      path += QString::fromUtf8(native.constData() + at, length);
      at += length;
    }
  }
  return path;
}

bool HoldsRawBytes(const QString& path) {
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (IsRawAt(path, i)) return true;
  }
  return false;
}

QByteArray NativePath(const QString& path) {
  if (!HoldsRawBytes(path)) return QFile::encodeName(path);
  QByteArray native;
  qsizetype run = 0;  // where the text not yet encoded begins
  for (qsizetype i = 0; i < path.size(); ++i) {
    if (!IsRawAt(path, i)) continue;
    // Text is encoded in whole runs between raw bytes, which keeps surrogate pairs together. "a"
    // U+DCFF "b" gives 61, then FF, then 62 after the loop.
    native += QFile::encodeName(path.mid(run, i - run));
    native += static_cast<char>(path.at(i).unicode() - 0xDC00);
    run = i + 1;
  }
  native += QFile::encodeName(path.mid(run));
  return native;
}

QString ShownPath(const QString& path) {
  // As Qt shows the name's bytes (in a file dialog, say).
  return HoldsRawBytes(path) ? QFile::decodeName(NativePath(path)) : path;
}

QString PathFromUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  const QString decoded = url.toLocalFile();
  // With a host, Qt's local name begins with "//host"; the path alone would drop it.
  if (!url.host().isEmpty()) return decoded;
  // Taken still percent-encoded, the path is plain ASCII, and %FF turns straight into the byte FF
  // without being decoded as text first.
  return PathFromNative(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

QString AbsolutePath(const QString& path) {
  if (path.startsWith(QLatin1Char('/'))) return QDir::cleanPath(path);
  // Asks the system for the folder's bytes, which QDir::currentPath would give already decoded.
  // getcwd allocates the buffer here, hence std::free.
  const std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
  if (!cwd) return QDir::cleanPath(QDir::currentPath() + QLatin1Char('/') + path);
  return QDir::cleanPath(PathFromNative(QByteArray(cwd.get())) + QLatin1Char('/') + path);
}

QStringList PathsFromArguments(const QStringList& parsed, int argc, char* argv[]) {
  QStringList paths;
  int next = 1;
  for (const QString& name : parsed) {
    QString path = name;
    for (int i = next; i < argc; ++i) {
      const QByteArray arg(argv[i]);
      if (QString::fromLocal8Bit(arg) != name) continue;
      path = PathFromNative(arg);
      // Arguments FF and FE both decode to U+FFFD; searching on from after the first match gives
      // the second name FE. A name with no match keeps Qt's decoding and leaves the search
      // position alone.
      next = i + 1;
      break;
    }
    paths.append(path);
  }
  return paths;
}

QVariant StoredPath(const QString& path) {
  // The variant's type is the mark PathFromStored goes by: a byte array holds raw bytes, anything
  // else is read as text.
  if (HoldsRawBytes(path)) return NativePath(path);
  return path;
}

QString PathFromStored(const QVariant& stored) {
  if (stored.typeId() == QMetaType::QByteArray) return PathFromNative(stored.toByteArray());
  return stored.toString();
}

QStringList PathsFromStored(const QVariant& stored) {
  QStringList paths;
  if (!stored.isValid()) return paths;
  if (stored.typeId() == QMetaType::QString) {
    if (!stored.toString().isEmpty()) paths.append(stored.toString());
    return paths;
  }
  for (const QVariant& one : stored.toList()) paths.append(PathFromStored(one));
  return paths;
}

QString ListedPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (!path.contains(QChar::ReplacementCharacter) || slash < 0) return path;
  struct stat st {};
  // lstat does not follow links, so a link whose target is gone still counts as an existing name.
  if (::lstat(NativePath(path).constData(), &st) == 0) return path;
  const QString folder = path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  const std::unique_ptr<DIR, CloseDir> dir(::opendir(NativePath(folder).constData()));
  if (!dir) return path;
  QString found;
  int matches = 0;
  while (const dirent* entry = ::readdir(dir.get())) {
    const QByteArray bytes(entry->d_name);
    const QString entry_name = PathFromNative(bytes);
    // An entry that is valid UTF-8 and truly contains U+FFFD is passed over here, since it holds
    // no raw bytes.
    if (HoldsRawBytes(entry_name) && QFile::decodeName(bytes) == name) {
      found = folder + entry_name;
      ++matches;
    }
  }
  // Entries FE and FF are both shown as U+FFFD; with two matches the choice would be a guess, so
  // the path stays as given.
  return matches == 1 ? found : path;
}

bool OpenForReading(QFile& file, const QString& path, QIODevice::OpenMode extra) {
  const int fd = ::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // On success the file owns the descriptor and closes it; on failure it is still ours to close,
  // and errno is kept across that close for the caller.
  if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return false;
  }
  return true;
}
