// The scratch file of the fuzz targets and their start-up.
#include "fuzz_input.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

namespace {

std::string& ScratchFolder() {
  static std::string folder;
  return folder;
}

void RemoveScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchFolder(), ignored);
}

}  // namespace

QString InputFile(const uint8_t* data, size_t size, const char* name) {
  static const QString folder = [] {
    const QString base = qEnvironmentVariable("TMPDIR", QStringLiteral("/tmp"));
    const QString path = QStringLiteral("%1/lumidot-fuzz-%2").arg(base).arg(getpid());
    QDir().mkpath(path);
    ScratchFolder() = QFile::encodeName(path).toStdString();
    std::atexit(RemoveScratchFolder);
    return path;
  }();
  const QString path = folder + QLatin1Char('/') + QString::fromLatin1(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      (size > 0 && file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
                       static_cast<qint64>(size))) {
    // Not a finding in the code under test: say so before stopping.
    std::fprintf(stderr, "ERROR: cannot write the scratch file %s: %s\n", qPrintable(path),
                 qPrintable(file.errorString()));
    std::abort();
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
  return 0;
}
