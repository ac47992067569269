// SPDX-License-Identifier: GPL-3.0-or-later
// Open, Save and Save As of screen-memory files.
#include "files/memory_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "document/canvas_render.h"
#include "document/edit_scope.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "files/dialog_folder.h"
#include "files/file_writing.h"
#include "platform/native_path.h"
#include "platform/regular_file.h"

namespace {

// Keeps the full path for later Saves but shows only the file name in the caption. LoadMemoryFile
// calls this once the load has succeeded, SaveMemoryFileAs before it writes.
void MakeCurrentFile(Document& doc, const QString& path) {
  doc.CurrentFile = path;
  doc.controls.caption = QStringLiteral("Lumidot - ") + ShownPath(QFileInfo(path).fileName());
  doc.NotifyControls();
}

}  // namespace

std::optional<MemoryImage> ReadMemoryFile(const QString& path) {
  // Only regular files: a pipe would block, and a directory has no bytes.
  if (!IsRegularFile(path)) return std::nullopt;
  QFile file;
  // Unbuffered, so that no more than the picture is read from a large dump.
  if (!OpenForReading(file, path, QIODevice::Unbuffered)) return std::nullopt;
  MemoryImage memory{};
  char* out = reinterpret_cast<char*>(memory.data());
  qint64 got = 0;
  // One read may return fewer bytes than asked for, so each round continues at out + got and asks
  // only for the rest; got can't pass kMemorySize.
  while (got < kMemorySize) {
    const qint64 n = file.read(out + got, kMemorySize - got);
    // Zero means end of file, a negative value an error. Either rejects the whole file, so a
    // 371-byte file gives nothing rather than a partly filled image.
    if (n <= 0) return std::nullopt;
    got += n;
  }
  return memory;
}

bool WriteMemoryFile(const QString& path, const MemoryImage& memory, QString* error) {
  return WriteFileHead(path,
                       QByteArray(reinterpret_cast<const char*>(memory.data()),
                                  static_cast<qsizetype>(memory.size())),
                       error);
}

bool OpenMemoryFile(Document& doc) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("MemoryFile", "导入内存数据");
  request.filters = {
      QCoreApplication::translate("MemoryFile", "计算器显存数据 (*.ldm *.ram *.dmp)"),
      QCoreApplication::translate("MemoryFile", "所有文件 (*)")};
  const std::optional<QString> path =
      AskOpenFileName(doc.platform, request, UserFolder::kDocuments);
  if (!path || path->isEmpty()) return false;
  return OpenMemoryFileAt(doc, *path);
}

bool OpenMemoryFileAt(Document& doc, const QString& path) {
  // The reason is worked out only after a failed load, by examining the file a second time.
  if (LoadMemoryFile(doc, path)) return true;
  doc.platform.MessageBox(OpenFailedText() + QLatin1Char('\n') + MemoryFileProblem(path),
                          MessageIcon::kWarning);
  return false;
}

// Retraces the steps of ReadMemoryFile (file type, open, read) and words the first one that fails.
// Every path returns some text, so the caller's second line is not left out.
QString MemoryFileProblem(const QString& path) {
  const QByteArray native = NativePath(path);
  struct stat st {};
  if (::stat(native.constData(), &st) != 0)
    return QCoreApplication::translate("MemoryFile", "找不到这个文件。");
  // Tested before S_ISREG, which a folder would fail too, ending in the vaguer message. stat
  // follows symbolic links, so a link is judged by its target.
  if (S_ISDIR(st.st_mode)) return QCoreApplication::translate("MemoryFile", "这是一个文件夹。");
  if (!S_ISREG(st.st_mode)) return QCoreApplication::translate("MemoryFile", "这不是普通文件。");
  QFile file;
  if (!OpenForReading(file, path, QIODevice::Unbuffered)) {
    // Saved at once, because the faccessat call below may overwrite errno.
    const int error = errno;
    // AT_EACCESS checks with the effective user and group, as opening does; the default would use
    // the real ones. Anything but EACCES falls through to the system's text for the saved error.
    const bool denied =
        ::faccessat(AT_FDCWD, native.constData(), R_OK, AT_EACCESS) != 0 && errno == EACCES;
    return denied
               ? QCoreApplication::translate("MemoryFile", "没有读取这个文件的权限。")
               : QCoreApplication::translate("MemoryFile", "无法读取：") + qt_error_string(error);
  }
  // The size that stat reports is no guide for files such as those under /proc.
  const qint64 got = file.read(kMemorySize).size();
  // Must precede the length test: a failed read also yields few bytes and would be reported as a
  // short file.
  if (file.error() != QFileDevice::NoError) {
    return QCoreApplication::translate("MemoryFile", "无法读取：") + file.errorString();
  }
  if (got < kMemorySize) {
    return QCoreApplication::translate("MemoryFile", "文件只有 %1 字节，显存数据至少要 %2 字节。")
        .arg(got)
        .arg(kMemorySize);
  }
  // Reached when every check passes now although the load failed, for instance because the file
  // changed in between.
  return QCoreApplication::translate("MemoryFile", "无法读取这个文件。");
}

bool LoadMemoryFile(Document& doc, const QString& path) {
  // Read into a local first, so a failure returns before the document is touched.
  const std::optional<MemoryImage> loaded = ReadMemoryFile(path);
  if (!loaded) return false;
  // Lives until the function returns, so the dropped selection, the new memory and the redraw fall
  // within one scope.
  EditScope edit(doc);
  DropSelection(doc);
  doc.ScreenMemory = *loaded;
  const int mode = doc.settings.Mode;
  // Modes other than 1 and 2 keep all the loaded bytes. Clearing alters only the copy in memory,
  // but a later Save writes the cleared bytes to the file.
  if (mode == 2) {
    ClearRuleA(doc.ScreenMemory);
  } else if (mode == 1) {
    ClearRuleB(doc.ScreenMemory);
  }
  // Comes after the clearing, so that the redraw works from the bytes that remain.
  MemRedraw(doc, 0);
  if (mode == 1 || mode == 2) AvaiArea(doc, false);
  doc.Refresh();
  MakeCurrentFile(doc, path);
  doc.ShowStatus(QCoreApplication::translate("MemoryFile", "已打开：") +
                 ShownPath(QFileInfo(path).fileName()));
  return true;
}

bool SaveMemoryFile(Document& doc) {
  // SaveMemoryFileAs sets a non-empty CurrentFile and calls back here, so the two functions call
  // each other only once.
  if (doc.CurrentFile.isEmpty()) return SaveMemoryFileAs(doc);
  if (!SaveMemoryFileTo(doc, doc.CurrentFile)) {
    doc.platform.MessageBox(QCoreApplication::translate("MemoryFile", "保存失败!"),
                            MessageIcon::kNone);
    return false;
  }
  doc.ShowStatus(QCoreApplication::translate("MemoryFile", "已保存：") +
                 ShownPath(QFileInfo(doc.CurrentFile).fileName()));
  return true;
}

bool SaveMemoryFileTo(Document& doc, const QString& path) {
  // Emptied first, so that the reason for an earlier failure does not outlive a successful write.
  doc.LastWriteError.clear();
  return WriteMemoryFile(path, doc.ScreenMemory, &doc.LastWriteError);
}

bool SaveMemoryFileAs(Document& doc) {
  FileDialogRequest request;
  request.title = QCoreApplication::translate("MemoryFile", "保存内存数据");
  request.filters = {QCoreApplication::translate("MemoryFile", "计算器显存数据 (*.ldm)"),
                     QCoreApplication::translate("MemoryFile", "所有文件 (*)")};
  request.default_suffix = QStringLiteral("ldm");
  request.confirm_overwrite = true;
  const std::optional<QString> path =
      AskSaveFileName(doc.platform, request, UserFolder::kDocuments);
  // Cancelling returns before CurrentFile changes, so the next Save still goes to the old file.
  if (!path || path->isEmpty()) return false;
  // The name is taken before anything is written: a failed write keeps it for the next Save.
  MakeCurrentFile(doc, *path);
  return SaveMemoryFile(doc);
}
