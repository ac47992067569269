// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands share: printing, failures in words, the options of the picture
// commands, and opening FILE into a session.
#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

#include "cli/command_helpers.h"
#include "cli/import_options.h"
#include "cli/output_names.h"
#include "cli/session.h"
#include "dialogs/options_model.h"
#include "files/picture_import.h"
#include "keys/make_typeable.h"
#include "picture/picture_decoder.h"
#include "screen/screen_memory.h"

namespace {

const QString kProgram = QStringLiteral("lumidot-cli");

}  // namespace

QString ExitText() {
  return QStringLiteral(
      "\nExit status: 0 done; 1 unreadable or invalid input, or a failed write (nothing is\n"
      "written then); 2 a usage error.\n");
}

QString PictureOptionsHelp() {
  return QStringLiteral(
             "  --mode frame|single  drawing mode: the 32 x 25 frame (default) or the single "
             "loop\n") +
         ImportOptionsHelp();
}

QString BmpPictureOptionsHelp() {
  return QStringLiteral(
             "  --mode frame|single|free\n"
             "                       drawing mode: the 32 x 25 frame (default), the single loop, "
             "or\n"
             "                       free drawing (the whole screen writable)\n") +
         ImportOptionsHelp();
}

// How a command converts several FILEs in one run.
QString ManyFilesHelp(const char* extension) {
  return QStringLiteral(
             "  -o FOLDER            with more than one FILE: an existing folder, which gets\n"
             "                       NAME%1 for each FILE (NAME: the FILE's name without its\n"
             "                       extension)\n"
             "  --suffix TEXT        write NAME followed by TEXT beside each FILE instead, e.g.\n"
             "                       --suffix -screen%1\n"
             "Each FILE gives what a call with it alone gives; a FILE that fails is reported\n"
             "and the others are still converted.\n")
      .arg(QString::fromLatin1(extension));
}

void Print(FILE* stream, const QString& text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
}

// Prints on standard output; a failed write is a failure like any other.
int PrintStdout(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  errno = 0;
  const size_t written =
      std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  if (written != static_cast<size_t>(bytes.size()) || std::fflush(stdout) != 0) {
    const int err = errno;
    Print(stderr, kProgram + QStringLiteral(": cannot write to standard output") +
                      (err ? QStringLiteral(": ") + qt_error_string(err) : QString()) +
                      QLatin1Char('\n'));
    return kExitFailure;
  }
  return kExitOk;
}

int Failure(const QString& what) {
  Print(stderr, kProgram + QStringLiteral(": ") + what + QLatin1Char('\n'));
  return kExitFailure;
}

// Why the editor refused to read `path`, in words, with the editor's own message; `status`
// is the decoder's reason when a picture did not load.
QString ReadFailure(const QString& path, InputKind kind, const QString& message,
                    DecodeStatus status) {
  const QFileInfo info(path);
  QString reason;
  if (!info.exists()) {
    reason = QStringLiteral("no such file");
  } else if (info.isDir()) {
    reason = QStringLiteral("is a folder");
  } else if (!info.isFile()) {
    reason = QStringLiteral("is not a regular file");
  } else if (!info.isReadable()) {
    reason = QStringLiteral("permission denied");
  } else if (kind == InputKind::kMemory) {
    // The size that stat reports is no guide for files such as those under /proc.
    QFile file(path);
    qint64 got = -1;
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) got = file.read(kMemorySize).size();
    if (file.error() != QFileDevice::NoError) {
      reason = file.errorString();
    } else if (got < kMemorySize) {
      reason = QStringLiteral("holds %1 bytes, a screen-memory file at least %2")
                   .arg(got)
                   .arg(kMemorySize);
    } else {
      reason = QStringLiteral("cannot be read");
    }
  } else if (status == DecodeStatus::kTooLarge) {
    reason = QStringLiteral("is too large to import");
  } else {
    reason = QStringLiteral("is not a BMP, PNG, GIF, JPEG or ICO picture, or it is damaged");
  }
  return path + QStringLiteral(": ") + reason + QStringLiteral(" (") + message + QLatin1Char(')');
}

// Why a write to `path` failed: in words, the editor's message, then the system's reason.
QString WriteFailure(const QString& path, const QString& message, const QString& system_reason) {
  const QFileInfo info(path);
  QString reason = QStringLiteral("cannot be written");
  if (info.isDir()) {
    reason = QStringLiteral("is a folder");
  } else if (!info.absoluteDir().exists()) {
    reason = QStringLiteral("its folder does not exist");
  }
  QString line =
      path + QStringLiteral(": ") + reason + QStringLiteral(" (") + message + QLatin1Char(')');
  if (!system_reason.isEmpty()) line += QStringLiteral(": ") + system_reason;
  return line;
}

// A command's help or its usage error, when either is due.
std::optional<int> HelpOrError(const QString& command, const QString& help,
                               const std::optional<QString>& error, const ParsedArguments& parsed) {
  if (parsed.help) return PrintStdout(help);
  if (error) return UsageError(command, *error);
  return std::nullopt;
}

// Parses a command that takes one FILE (or, when `many`, one or more), `own` options and the
// picture options; a status when the command ends here (its help, or a usage error).
std::optional<int> ParseFileCommand(const QStringList& args, const QString& command,
                                    const QString& help, std::vector<OptionSpec> own,
                                    ParsedArguments& parsed, bool many) {
  if (many) own.push_back({QStringLiteral("--suffix"), true});
  const std::optional<QString> error =
      ParseArguments(args, WithImportOptions(std::move(own)), parsed);
  if (std::optional<int> status = HelpOrError(command, help, error, parsed)) return status;
  if (parsed.operands.isEmpty() || (!many && parsed.operands.size() != 1)) {
    return UsageError(command, parsed.operands.isEmpty() ? QStringLiteral("no FILE given")
                                                         : QStringLiteral("one FILE only"));
  }
  return std::nullopt;
}

// The outputs of a many-FILE command's FILEs, or the usage error.
std::optional<QString> ReadOutputs(const ParsedArguments& parsed, const char* extension,
                                   QStringList& outputs) {
  OutputChoice choice;
  choice.o = parsed.Value(QStringLiteral("-o"));
  if (parsed.Has(QStringLiteral("--suffix")))
    choice.suffix = parsed.Value(QStringLiteral("--suffix"));
  choice.extension = QString::fromLatin1(extension);
  return OutputPaths(parsed.operands, choice, outputs);
}

// Reads the options shared by the picture commands into `options` and `import`, or gives
// the usage error.
std::optional<QString> ReadPictureOptions(const ParsedArguments& parsed, SessionOptions& options,
                                          ImportOptions& import, bool free_allowed) {
  if (parsed.Has(QStringLiteral("--mode"))) {
    const std::optional<DrawingMode> mode =
        ReadMode(parsed.Value(QStringLiteral("--mode")), free_allowed);
    if (!mode) {
      return free_allowed ? QStringLiteral("--mode must be frame, single or free")
                          : QStringLiteral("--mode must be frame or single");
    }
    options.mode = *mode;
  }
  if (std::optional<QString> bad = ReadImportOptions(parsed, import)) return bad;
  if (parsed.Has(QStringLiteral("--ctrl"))) {
    const std::optional<QStringList> codes = ReadCtrlCodes(parsed.Value(QStringLiteral("--ctrl")));
    if (!codes)
      return QStringLiteral("--ctrl must be two or three codes from 1 to 255, as 104,152");
    options.ctrl = *codes;
  }
  return std::nullopt;
}

std::optional<QString> ReadSeparatorOption(const ParsedArguments& parsed, SessionOptions& options) {
  if (!parsed.Has(QStringLiteral("--sep"))) return std::nullopt;
  options.separator = ReadSeparator(parsed.Value(QStringLiteral("--sep")));
  if (!options.separator)
    return QStringLiteral("--sep knows the escapes \\n \\r \\t and \\\\ only");
  return std::nullopt;
}

// A file named as a picture without --at or --fit: a usage error when it is one (it would be
// opened as raw screen memory, which is never meant), a failure when it is not a picture at
// all, as the editor would report it given the file by name. Picture options without an
// import are a usage error too.
std::optional<int> PictureWithoutAt(const QString& command, const QString& path,
                                    const ImportOptions& import) {
  if (import.Importing()) return std::nullopt;
  if (QFileInfo(path).isFile() && IsPictureFile(path)) {
    DecodedPicture picture;
    const DecodeOutcome outcome = DecodeTopLeft(path, picture, import.limits);
    if (outcome.status != DecodeStatus::kOk) {
      return Failure(
          ReadFailure(path, InputKind::kPicture, DecodeFailureMessage(outcome), outcome.status));
    }
    return UsageError(command,
                      path + QStringLiteral(" is a picture: give --at X,Y or --fit to import it"));
  }
  if (!import.Plain()) {
    return UsageError(command, QStringLiteral("the picture options need --at X,Y or --fit"));
  }
  return std::nullopt;
}

// Opens or imports FILE into the session; the failure's line, or nothing.
std::optional<QString> Load(Session& session, const QString& path, const ImportOptions& import) {
  if (import.Importing()) {
    DecodeStatus status = DecodeStatus::kOk;
    if (std::optional<QString> m = session.ImportPicture(path, import, &status)) {
      return ReadFailure(path, InputKind::kPicture, *m, status);
    }
  } else if (std::optional<QString> m = session.OpenMemory(path)) {
    return ReadFailure(path, InputKind::kMemory, *m);
  }
  return std::nullopt;
}

// Reads --fill into `options`, or gives the usage error.
std::optional<QString> ReadFillOption(const ParsedArguments& parsed, SessionOptions& options) {
  if (!parsed.Has(QStringLiteral("--fill"))) return std::nullopt;
  options.fill = parsed.Value(QStringLiteral("--fill"));
  if (!ParseCode(*options.fill)) return QStringLiteral("--fill must be a code from 1 to 255");
  return std::nullopt;
}

// --make-typeable once FILE is open: fixes the block and notes on standard error what it
// leaves alone.
void MakeTypeableIfAsked(Session& session, const ParsedArguments& parsed) {
  if (!parsed.Has(QStringLiteral("--make-typeable"))) return;
  if (!IsBlockMode(session.doc().settings.Mode)) {
    Print(stderr, kProgram + QStringLiteral(": note: --make-typeable changes nothing in free "
                                            "drawing\n"));
    return;
  }
  const TypeableFix fix = session.MakeTypeable();
  if (fix.ctrl_untypeable) {
    Print(stderr, kProgram + QStringLiteral(": note: a control character cannot be typed; "
                                            "--make-typeable leaves control characters alone\n"));
  }
}

// The list of the session's last generation, printed or exported.
int PrintOrExport(Session& session, const QString& out_path, bool key_font) {
  if (!out_path.isEmpty()) {
    if (std::optional<QString> m = session.ExportKeysTo(out_path)) {
      return Failure(WriteFailure(out_path, *m, session.LastWriteError()));
    }
  } else {
    const QString list = session.GenerateKeyList();
    if (const int status = PrintStdout(list); status != kExitOk) return status;
  }
  if (key_font && !session.KeyFontOutput()) {
    Print(stderr, kProgram + QStringLiteral(": note: some bytes cannot be typed, so the list "
                                            "names the characters instead of keys\n"));
  }
  return kExitOk;
}

int PrintResult(const QString& text) { return PrintStdout(text); }

int CommandFailure(const QString& what) { return Failure(what); }

QString PictureReadFailure(const QString& path, const QString& message) {
  return ReadFailure(path, InputKind::kPicture, message);
}

QString FileWriteFailure(const QString& path, const QString& message,
                         const QString& system_reason) {
  return WriteFailure(path, message, system_reason);
}

QString MainUsage() {
  return QStringLiteral(
      "Usage: lumidot-cli COMMAND [OPTIONS]\n"
      "\n"
      "The editor's conversions for scripts, with the same results byte for byte.\n"
      "\n"
      "Commands:\n"
      "  keys FILE            the key list of a screen-memory file, or of a picture (--at)\n"
      "  text                 the key list of up to 4 lines of lettering\n"
      "  bmp FILE -o OUT.bmp  the canvas after opening FILE, as a BMP picture\n"
      "  ldm FILE -o OUT.ldm  the screen memory after opening FILE, saved as the editor saves\n"
      "  png FILE -o OUT.png  the dots after opening FILE, as a PNG picture for sharing\n"
      "  lookup QUERY         the codes whose names contain QUERY\n"
      "  guide FILE -o LIST.pdf  the printable typing checklist of FILE\n"
      "  mistake FILE --seen SEEN.ldm | --dot X,Y\n"
      "                       the typing mistake behind a calculator screen, or the entries\n"
      "                       that write dots\n"
      "  read PHOTO -o OUT.ldm  the screen memory read from a photo of the calculator\n"
      "\n"
      "Run 'lumidot-cli COMMAND --help' for a command's options.\n");
}

int UsageError(const QString& command, const QString& what) {
  const QString name = command.isEmpty() ? kProgram : kProgram + QLatin1Char(' ') + command;
  Print(stderr, name + QStringLiteral(": ") + what + QLatin1Char('\n'));
  Print(stderr, QStringLiteral("Try '") + name + QStringLiteral(" --help'.\n"));
  return kExitUsage;
}
