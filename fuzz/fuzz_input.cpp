// SPDX-License-Identifier: GPL-3.0-or-later
// The scratch file of the fuzz targets and their start-up.
#include "fuzz_input.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

// The status with which a target stops when it cannot keep its inputs in a file: a fault of
// the machine it runs on, not a finding, so not the status of a crash.
constexpr int kExitNoScratch = 73;  // EX_CANTCREAT

std::string& ScratchFolder() {
  static std::string folder;
  return folder;
}

QString& ScratchPath() {
  static QString path;
  return path;
}

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

// Writes `size` bytes to the scratch file `path`; why not, when that fails.
std::optional<QString> WriteScratch(const QString& path, const char* data, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    return file.errorString();
  }
  const qint64 written = size > 0 ? file.write(data, size) : 0;
  if (written == size) return std::nullopt;
  if (written < 0) return file.errorString();
  return QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(size);
}

[[noreturn]] void StopWithoutScratch(const QString& path, const QString& why) {
  std::fprintf(stderr,
               "ERROR: cannot write the scratch file %s: %s\n"
               "This is not a finding in the code under test; point TMPDIR at a folder that "
               "can be written. Stopping with status %d.\n",
               qPrintable(path), qPrintable(why), kExitNoScratch);
  RemoveScratchFolder();
  // Straight out: libFuzzer's exit handlers would report an exit during a run as a crash.
  std::_Exit(kExitNoScratch);
}

// Makes the scratch folder and checks that a file in it takes bytes, once at start.
void SetUpScratchFolder() {
  const QString base = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
  const QString path = QStringLiteral("%1/lumidot-fuzz-%2").arg(base).arg(getpid());
  if (!QDir().mkpath(path)) StopWithoutScratch(path, QStringLiteral("cannot make the folder"));
  ScratchFolder() = QFile::encodeName(path).toStdString();
  ScratchPath() = path;
  std::atexit(RemoveScratchFolder);
  const QString probe = path + QStringLiteral("/probe");
  if (std::optional<QString> why = WriteScratch(probe, "probe", 5)) StopWithoutScratch(probe, *why);
  QFile::remove(probe);
}

}  // namespace

QString InputFile(const uint8_t* data, size_t size, const char* name) {
  const QString path = ScratchPath() + QLatin1Char('/') + QString::fromLatin1(name);
  if (std::optional<QString> why =
          WriteScratch(path, reinterpret_cast<const char*>(data), static_cast<qint64>(size))) {
    StopWithoutScratch(path, *why);  // the disk filled up during the run
  }
  return path;
}

namespace {

// The decoders warn about every damaged input; millions of lines would hide the report.
void DropQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "ERROR: Qt fatal message: %s\n", qPrintable(message));
    std::abort();
  }
}

// Names the exception that ends the run, which a bare abort would not.
[[noreturn]] void ReportTermination() {
  try {
    if (const std::exception_ptr e = std::current_exception()) std::rethrow_exception(e);
    std::fprintf(stderr, "ERROR: std::terminate without an exception\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ERROR: uncaught exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "ERROR: uncaught exception of an unknown type\n");
  }
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::set_terminate(ReportTermination);
  qInstallMessageHandler(DropQtMessages);
  SetUpScratchFolder();
  return 0;
}
