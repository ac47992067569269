// The commands: their options and help, the session they set up, and what they print.
#include "cli/commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <variant>

#include "cli/arguments.h"
#include "cli/import_options.h"
#include "cli/lettering_text.h"
#include "cli/output_names.h"
#include "cli/session.h"
#include "dialogs/options_model.h"
#include "files/memory_file.h"
#include "files/picture_import.h"
#include "files/png_export.h"
#include "guide/checklist_pdf.h"
#include "guide/guide_list.h"
#include "guide/slip_text.h"
#include "guide/slips.h"
#include "keys/key_export.h"
#include "keys/make_typeable.h"
#include "lettering/lookup.h"
#include "picture/picture_decoder.h"
#include "screen/screen_memory.h"

namespace {

const QString kProgram = QStringLiteral("lumidot-cli");

const QString kExitText = QStringLiteral(
    "\nExit status: 0 done; 1 unreadable or invalid input, or a failed write (nothing is\n"
    "written then); 2 a usage error.\n");

const QString kPictureOptionsHelp =
    QStringLiteral(
        "  --mode frame|single  drawing mode: the 32 x 25 frame (default) or the single loop\n") +
    ImportOptionsHelp();

const QString kBmpPictureOptionsHelp =
    QStringLiteral(
        "  --mode frame|single|free\n"
        "                       drawing mode: the 32 x 25 frame (default), the single loop, or\n"
        "                       free drawing (the whole screen writable)\n") +
    ImportOptionsHelp();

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

const QString kKeysHelp =
    QStringLiteral(
        "Usage: lumidot-cli keys FILE... [OPTIONS]\n"
        "\n"
        "Opens FILE as the editor's Open does (the first 372 bytes of a screen-memory file,\n"
        "cleared by the drawing mode's rules), or with --at or --fit imports FILE as a\n"
        "picture and places it as the import panel would with the same settings (with none\n"
        "of them, as a click on that dot would), then prints the list of entries that\n"
        "\"输出按键\" (F6) writes, in UTF-8.\n"
        "\n") +
    kPictureOptionsHelp +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104); with two, byte 182\n"
        "                       belongs to the picture\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  --sep TEXT           separator after every entry, \\n \\r \\t \\\\ as escapes\n"
        "                       (default \\r\\n)\n"
        "  --short              write \"CONST \" as \"K\" and \"CONV \" as \"D\"\n"
        "  --key-font           key letters for the key font ES03 instead of names, when every\n"
        "                       byte can be typed\n"
        "  -o FILE              write the list to FILE as the text export does (UTF-16LE with\n"
        "                       a byte-order mark) instead of printing it\n") +
    ManyFilesHelp(".txt") + kExitText;

const QString kTextHelp =
    QStringLiteral(
        "Usage: lumidot-cli text [--text TEXT] [OPTIONS]\n"
        "\n"
        "Types up to 4 lines of up to 16 characters on the lettering page and prints the\n"
        "list of entries that \"输出按键\" (F6) writes, in UTF-8. The text comes from --text\n"
        "or standard input: printable ASCII, a character the calculator has under a code of\n"
        "its own in UTF-8 (é is code 004, as the window types it), \\NNN for the character\n"
        "with code NNN (000 to 255), \\\\ for a backslash and \\n for a line break.\n"
        "\n"
        "  --text TEXT          the text, instead of standard input\n"
        "  --sep TEXT           separator after every entry, \\n \\r \\t \\\\ as escapes\n"
        "                       (default \\r\\n)\n"
        "  -o FILE              write the list to FILE as UTF-16LE text with a byte-order\n"
        "                       mark instead of printing it\n") +
    kExitText;

const QString kBmpHelp =
    QStringLiteral(
        "Usage: lumidot-cli bmp FILE... -o OUT.bmp [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the canvas as the editor then shows it, 384 x\n"
        "124 pixels, as the bitmap export does (uncompressed 24-bit BMP).\n"
        "\n") +
    kBmpPictureOptionsHelp +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  -o OUT.bmp           the picture to write (required)\n") +
    ManyFilesHelp(".bmp") + kExitText;

// The picture options without the import's "--scale PCT": png's --scale is the size of a dot.
QString PngPictureOptionsHelp() {
  QStringList lines = kBmpPictureOptionsHelp.split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("--scale PCT")); });
  return lines.join(QLatin1Char('\n'));
}

const QString kPngHelp =
    QStringLiteral(
        "Usage: lumidot-cli png FILE... -o OUT.png [--scale N] [--preview] [--bw] [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the dots of the screen as a PNG picture, for\n"
        "sharing: the dots only (no outlines, grids or marks), N pixels a dot, in the\n"
        "screen's colours.\n"
        "\n") +
    PngPictureOptionsHelp() +
    QStringLiteral(
        "  --scale N            pixels a dot, 1 to 16 (default 4); here not a picture's size,\n"
        "                       which --fit chooses\n"
        "  --preview            the calculator's screen as the preview (F5) shows it: the\n"
        "                       100 typed bytes repeated, empty bytes as the fill character\n"
        "                       (not with --mode free)\n"
        "  --bw                 black dots on white instead of the screen's colours\n"
        "  --fill N             fill character of the preview's empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  -o OUT.png           the picture to write (required)\n") +
    ManyFilesHelp(".png") + kExitText;

const QString kLdmHelp =
    QStringLiteral(
        "Usage: lumidot-cli ldm FILE... -o OUT.ldm [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the screen memory to OUT.ldm as the editor's\n"
        "Save does: a new file of 372 bytes, or over an existing file its first 372 bytes\n"
        "only, so that the rest of a longer memory dump stays as it was. An existing file\n"
        "keeps its owner, permissions and links.\n"
        "\n") +
    kPictureOptionsHelp +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  -o OUT.ldm           the screen-memory file to write (required)\n") +
    ManyFilesHelp(".ldm") + kExitText;

const QString kLookupHelp =
    QStringLiteral(
        "Usage: lumidot-cli lookup QUERY [--glyphs]\n"
        "\n"
        "Prints the lookup's result: the code QUERY names as a number, then every code\n"
        "whose name contains QUERY (any case). An empty QUERY lists every code.\n"
        "\n"
        "  --glyphs             add the section over the glyph names, as F3 does\n") +
    kExitText;

const QString kGuideHelp =
    QStringLiteral(
        "Usage: lumidot-cli guide FILE -o LIST.pdf [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the typing checklist that \"打印清单\" writes:\n"
        "an A4 PDF with the final screen, every entry numbered with its keys and a tick box,\n"
        "and the screen to check after every tenth entry.\n"
        "\n") +
    kPictureOptionsHelp +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --short              write \"CONST \" as \"K\" and \"CONV \" as \"D\"\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  -o LIST.pdf          the checklist to write (required)\n") +
    kExitText;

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

enum class InputKind { kMemory, kPicture };

// Why the editor refused to read `path`, in words, with the editor's own message; `status`
// is the decoder's reason when a picture did not load.
QString ReadFailure(const QString& path, InputKind kind, const QString& message,
                    DecodeStatus status = DecodeStatus::kUnreadable) {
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
                                    ParsedArguments& parsed, bool many = false) {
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

// Converts each FILE to its output with `one`, in one process, as separate calls would (a
// fresh session each); the highest exit status of them.
template <typename One>
int ForEachFile(const QStringList& files, const QStringList& outputs, One&& one) {
  int status = kExitOk;
  for (int i = 0; i < files.size(); ++i) status = std::max(status, one(files[i], outputs[i]));
  return status;
}

// Reads the options shared by the picture commands into `options` and `import`, or gives
// the usage error.
std::optional<QString> ReadPictureOptions(const ParsedArguments& parsed, SessionOptions& options,
                                          ImportOptions& import, bool free_allowed) {
  if (parsed.Has(QStringLiteral("--mode"))) {
    const std::optional<int> button =
        ReadModeButton(parsed.Value(QStringLiteral("--mode")), free_allowed);
    if (!button) {
      return free_allowed ? QStringLiteral("--mode must be frame, single or free")
                          : QStringLiteral("--mode must be frame or single");
    }
    options.mode_button = *button;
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

const QString kMistakeHelp =
    QStringLiteral(
        "Usage: lumidot-cli mistake FILE (--seen SEEN.ldm | --dot X,Y ...) [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and compares the calculator screen in SEEN.ldm (its first\n"
        "372 bytes as the calculator shows them, taken raw, e.g. saved from a read-back) with\n"
        "the screen the list of FILE gives: prints the entries whose bytes differ (number,\n"
        "name and keys, separated by tabs), then the slip that explains the screen on a line\n"
        "of its own: \"skipped K\", \"doubled K\", \"swapped K K+1\" or \"wrong K\", the one\n"
        "whose screen differs in the fewest dots (the earliest K on a tie). With --dot it\n"
        "names the entry that writes each dot of the screen instead.\n"
        "\n") +
    kPictureOptionsHelp +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --short              write \"CONST \" as \"K\" and \"CONV \" as \"D\"\n"
        "  --seen SEEN.ldm      the screen the calculator shows\n"
        "  --after N            SEEN.ldm is the screen after entry N (default: every entry)\n"
        "  --dot X,Y            a dot of the screen, X 1 to 96, Y 1 to 31 (repeatable)\n") +
    kExitText;

}  // namespace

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

int RunKeys(const QStringList& args) {
  const QString command = QStringLiteral("keys");
  ParsedArguments parsed;
  if (std::optional<int> status = ParseFileCommand(args, command, kKeysHelp,
                                                   {{QStringLiteral("--mode"), true},
                                                    {QStringLiteral("--fill"), true},
                                                    {QStringLiteral("--ctrl"), true},
                                                    {QStringLiteral("--sep"), true},
                                                    {QStringLiteral("--short"), false},
                                                    {QStringLiteral("--key-font"), false},
                                                    {QStringLiteral("--make-typeable"), false},
                                                    {QStringLiteral("-o"), true}},
                                                   parsed, true)) {
    return *status;
  }
  SessionOptions options;
  ImportOptions import;
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, false);
  if (!bad) bad = ReadSeparatorOption(parsed, options);
  if (!bad) bad = ReadFillOption(parsed, options);
  if (!bad && parsed.Has(QStringLiteral("-o")) && parsed.Value(QStringLiteral("-o")).isEmpty()) {
    bad = QStringLiteral("-o needs a file name");
  }
  if (bad) return UsageError(command, *bad);
  options.short_const_conv = parsed.Has(QStringLiteral("--short"));
  options.key_font = parsed.Has(QStringLiteral("--key-font"));
  QStringList outputs;
  if (std::optional<QString> bad_out = ReadOutputs(parsed, ".txt", outputs)) {
    return UsageError(command, *bad_out);
  }

  return ForEachFile(parsed.operands, outputs, [&](const QString& file, const QString& out) {
    if (std::optional<int> status = PictureWithoutAt(command, file, import)) return *status;
    Session session(options);
    if (std::optional<QString> failure = Load(session, file, import)) return Failure(*failure);
    MakeTypeableIfAsked(session, parsed);
    return PrintOrExport(session, out, options.key_font);
  });
}

int RunText(const QStringList& args) {
  const QString command = QStringLiteral("text");
  ParsedArguments parsed;
  const std::optional<QString> error = ParseArguments(args,
                                                      {{QStringLiteral("--text"), true},
                                                       {QStringLiteral("--sep"), true},
                                                       {QStringLiteral("-o"), true}},
                                                      parsed);
  if (std::optional<int> status = HelpOrError(command, kTextHelp, error, parsed)) return *status;
  if (!parsed.operands.isEmpty()) {
    return UsageError(command, QStringLiteral("unexpected '%1'; the text goes in --text or on "
                                              "standard input")
                                   .arg(parsed.operands.first()));
  }
  SessionOptions options;
  options.mode_button = 3;
  std::optional<QString> bad = ReadSeparatorOption(parsed, options);
  if (!bad && parsed.Has(QStringLiteral("-o")) && parsed.Value(QStringLiteral("-o")).isEmpty()) {
    bad = QStringLiteral("-o needs a file name");
  }
  if (bad) return UsageError(command, *bad);

  QByteArray input;
  if (parsed.Has(QStringLiteral("--text"))) {
    input = parsed.Value(QStringLiteral("--text")).toUtf8();
  } else {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
      return Failure(QStringLiteral("cannot read standard input: ") + in.errorString());
    }
    // Far more than 4 lines of 16 codes can take, so the reader gives the reason.
    constexpr qint64 kLimit = 1 << 16;
    input = in.read(kLimit + 1);
    if (in.error() != QFileDevice::NoError) {
      return Failure(QStringLiteral("cannot read standard input: ") + in.errorString());
    }
    if (input.size() > kLimit) return Failure(QStringLiteral("standard input: too much text"));
  }
  const std::variant<std::vector<TextLine>, QString> lines = ReadLetteringText(input);
  if (const QString* reason = std::get_if<QString>(&lines)) {
    return Failure((parsed.Has(QStringLiteral("--text")) ? QStringLiteral("--text: ")
                                                         : QStringLiteral("standard input: ")) +
                   *reason);
  }
  Session session(options);
  session.TypeLines(std::get<std::vector<TextLine>>(lines));
  return PrintOrExport(session, parsed.Value(QStringLiteral("-o")), false);
}

namespace {

// bmp and ldm: one FILE in, one file written by `write` to the path of -o.
int RunFileWriter(const QStringList& args, const QString& command, const QString& help,
                  const QString& out_hint, const char* extension, bool free_mode_allowed,
                  std::optional<QString> (Session::*write)(const QString&)) {
  ParsedArguments parsed;
  if (std::optional<int> status = ParseFileCommand(args, command, help,
                                                   {{QStringLiteral("--mode"), true},
                                                    {QStringLiteral("--fill"), true},
                                                    {QStringLiteral("--ctrl"), true},
                                                    {QStringLiteral("--make-typeable"), false},
                                                    {QStringLiteral("-o"), true}},
                                                   parsed, true)) {
    return *status;
  }
  if (parsed.Value(QStringLiteral("-o")).isEmpty() && !parsed.Has(QStringLiteral("--suffix"))) {
    return UsageError(command, out_hint + QStringLiteral(" is required"));
  }
  SessionOptions options;
  ImportOptions import;
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, free_mode_allowed);
  if (!bad) bad = ReadFillOption(parsed, options);
  QStringList outputs;
  if (!bad) bad = ReadOutputs(parsed, extension, outputs);
  if (bad) return UsageError(command, *bad);
  return ForEachFile(parsed.operands, outputs, [&](const QString& file, const QString& out) {
    if (std::optional<int> status = PictureWithoutAt(command, file, import)) return *status;
    Session session(options);
    if (std::optional<QString> failure = Load(session, file, import)) return Failure(*failure);
    MakeTypeableIfAsked(session, parsed);
    if (std::optional<QString> m = (session.*write)(out)) {
      return Failure(WriteFailure(out, *m, session.LastWriteError()));
    }
    return static_cast<int>(kExitOk);
  });
}

}  // namespace

int RunBmp(const QStringList& args) {
  return RunFileWriter(args, QStringLiteral("bmp"), kBmpHelp, QStringLiteral("-o OUT.bmp"), ".bmp",
                       true, &Session::ExportBitmapTo);
}

int RunLdm(const QStringList& args) {
  return RunFileWriter(args, QStringLiteral("ldm"), kLdmHelp, QStringLiteral("-o OUT.ldm"), ".ldm",
                       false, &Session::SaveMemoryTo);
}

int RunPng(const QStringList& args) {
  const QString command = QStringLiteral("png");
  ParsedArguments parsed;
  if (std::optional<int> status = ParseFileCommand(args, command, kPngHelp,
                                                   {{QStringLiteral("--mode"), true},
                                                    {QStringLiteral("--ctrl"), true},
                                                    {QStringLiteral("--fill"), true},
                                                    {QStringLiteral("--preview"), false},
                                                    {QStringLiteral("--bw"), false},
                                                    {QStringLiteral("-o"), true}},
                                                   parsed, true)) {
    return *status;
  }
  if (parsed.Value(QStringLiteral("-o")).isEmpty() && !parsed.Has(QStringLiteral("--suffix"))) {
    return UsageError(command, QStringLiteral("-o OUT.png is required"));
  }
  SessionOptions options;
  ImportOptions import;
  PngExportOptions png;
  // --scale is the dot size here, so the import options must not read it as a percentage.
  const std::optional<QString> scale =
      parsed.Has(QStringLiteral("--scale"))
          ? std::optional<QString>(parsed.Value(QStringLiteral("--scale")))
          : std::nullopt;
  parsed.options.erase(QStringLiteral("--scale"));
  png.preview = parsed.Has(QStringLiteral("--preview"));
  png.black_on_white = parsed.Has(QStringLiteral("--bw"));
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, true);
  if (!bad && parsed.Has(QStringLiteral("--fill"))) {
    options.fill = parsed.Value(QStringLiteral("--fill"));
    if (!ParseCode(*options.fill)) bad = QStringLiteral("--fill must be a code from 1 to 255");
  }
  if (!bad && scale) {
    bool ok = false;
    png.scale = scale->toInt(&ok);
    if (!ok || png.scale < kPngScaleMin || png.scale > kPngScaleMax) {
      bad = QStringLiteral("--scale must be a whole number from 1 to 16");
    }
  }
  if (!bad && png.preview && options.mode_button == 2) {
    bad = QStringLiteral("--preview needs --mode frame or single: free drawing has no preview");
  }
  QStringList outputs;
  if (!bad) bad = ReadOutputs(parsed, ".png", outputs);
  if (bad) return UsageError(command, *bad);
  return ForEachFile(parsed.operands, outputs, [&](const QString& file, const QString& out) {
    if (std::optional<int> status = PictureWithoutAt(command, file, import)) return *status;
    Session session(options);
    if (std::optional<QString> failure = Load(session, file, import)) return Failure(*failure);
    if (std::optional<QString> m = session.ExportPngTo(out, png)) {
      return Failure(WriteFailure(out, *m, session.LastWriteError()));
    }
    return static_cast<int>(kExitOk);
  });
}

int RunLookup(const QStringList& args) {
  const QString command = QStringLiteral("lookup");
  ParsedArguments parsed;
  const std::optional<QString> error =
      ParseArguments(args, {{QStringLiteral("--glyphs"), false}}, parsed);
  if (std::optional<int> status = HelpOrError(command, kLookupHelp, error, parsed)) return *status;
  if (parsed.operands.size() != 1) {
    return UsageError(command, parsed.operands.isEmpty()
                                   ? QStringLiteral("no QUERY given ('' lists every code)")
                                   : QStringLiteral("one QUERY only; quote a query with spaces"));
  }
  // An empty query lists every code, as confirming the editor's empty query box does.
  return PrintResult(LookupText(parsed.operands.first(), parsed.Has(QStringLiteral("--glyphs"))));
}

int RunGuide(const QStringList& args) {
  const QString command = QStringLiteral("guide");
  ParsedArguments parsed;
  if (std::optional<int> status = ParseFileCommand(args, command, kGuideHelp,
                                                   {{QStringLiteral("--mode"), true},
                                                    {QStringLiteral("--fill"), true},
                                                    {QStringLiteral("--ctrl"), true},
                                                    {QStringLiteral("--short"), false},
                                                    {QStringLiteral("--make-typeable"), false},
                                                    {QStringLiteral("-o"), true}},
                                                   parsed)) {
    return *status;
  }
  const QString out_path = parsed.Value(QStringLiteral("-o"));
  if (out_path.isEmpty()) return UsageError(command, QStringLiteral("-o LIST.pdf is required"));
  SessionOptions options;
  ImportOptions import;
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, false);
  if (!bad) bad = ReadFillOption(parsed, options);
  if (bad) return UsageError(command, *bad);
  options.short_const_conv = parsed.Has(QStringLiteral("--short"));
  if (std::optional<int> status = PictureWithoutAt(command, parsed.operands.first(), import)) {
    return *status;
  }
  Session session(options);
  if (std::optional<QString> failure = Load(session, parsed.operands.first(), import)) {
    return Failure(*failure);
  }
  MakeTypeableIfAsked(session, parsed);
  ChecklistInfo info;
  info.source = parsed.operands.first();
  info.back = session.doc().settings.BackColor;
  info.ink = session.doc().settings.DotColor;
  QString why;
  if (std::optional<QString> m =
          WriteChecklistPdf(out_path, GuideListFor(session.doc()), info, &why)) {
    return Failure(WriteFailure(out_path, *m, why));
  }
  return kExitOk;
}

namespace {

// The mistake command, with the seen screen read from --seen or, when `given`, that screen
// (and --seen and --dot not taken).
int MistakeCommand(const QStringList& args, const QString& command,
                   const std::optional<MemoryImage>& given) {
  ParsedArguments parsed;
  if (std::optional<int> status = ParseFileCommand(args, command, kMistakeHelp,
                                                   {{QStringLiteral("--mode"), true},
                                                    {QStringLiteral("--fill"), true},
                                                    {QStringLiteral("--ctrl"), true},
                                                    {QStringLiteral("--short"), false},
                                                    {QStringLiteral("--seen"), true},
                                                    {QStringLiteral("--after"), true},
                                                    {QStringLiteral("--dot"), true}},
                                                   parsed)) {
    return *status;
  }
  const bool seen = given.has_value() || parsed.Has(QStringLiteral("--seen"));
  const QStringList dot_words = parsed.Values(QStringLiteral("--dot"));
  if (given ? parsed.Has(QStringLiteral("--seen")) || !dot_words.isEmpty()
            : seen == !dot_words.isEmpty()) {
    return UsageError(command, QStringLiteral("give either --seen SEEN.ldm or --dot X,Y"));
  }
  SessionOptions options;
  ImportOptions import;
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, false);
  if (!bad && parsed.Has(QStringLiteral("--fill"))) {
    options.fill = parsed.Value(QStringLiteral("--fill"));
    if (!ParseCode(*options.fill)) bad = QStringLiteral("--fill must be a code from 1 to 255");
  }
  std::vector<ScreenDot> dots;
  for (const QString& word : dot_words) {
    const std::optional<DotPosition> dot = ReadDot(word);
    if (!dot) {
      if (!bad) bad = QStringLiteral("--dot must be X,Y with X from 1 to 96 and Y from 1 to 31");
      break;
    }
    dots.push_back(ScreenDot{dot->X, dot->Y});
  }
  std::optional<int> after;
  if (!bad && parsed.Has(QStringLiteral("--after"))) {
    bool ok = false;
    after = parsed.Value(QStringLiteral("--after")).toInt(&ok);
    if (!ok || *after < 0 || *after > kInputBlockSize) {
      bad = QStringLiteral("--after must be a number of entries from 0 to 100");
    }
  }
  if (!bad && !given && seen && parsed.Value(QStringLiteral("--seen")).isEmpty()) {
    bad = QStringLiteral("--seen needs a file name");
  }
  if (bad) return UsageError(command, *bad);
  options.short_const_conv = parsed.Has(QStringLiteral("--short"));
  if (std::optional<int> status = PictureWithoutAt(command, parsed.operands.first(), import)) {
    return *status;
  }
  Session session(options);
  if (std::optional<QString> failure = Load(session, parsed.operands.first(), import)) {
    return Failure(*failure);
  }
  const GuideList list = GuideListFor(session.doc());
  if (!seen) return PrintResult(DotReport(list, dots));
  const QString seen_path = parsed.Value(QStringLiteral("--seen"));
  const std::optional<MemoryImage> screen = given ? given : ReadMemoryFile(seen_path);
  if (!screen) {
    return Failure(ReadFailure(seen_path, InputKind::kMemory, QStringLiteral("the seen screen")));
  }
  const int typed = std::min(after.value_or(list.Count()), list.Count());
  return PrintResult(SeenReport(list, CompareSeenScreen(list, *screen, typed), typed));
}

}  // namespace

int RunMistake(const QStringList& args) {
  return MistakeCommand(args, QStringLiteral("mistake"), std::nullopt);
}

int RunMistakeForScreen(const QStringList& args, const QString& command,
                        const MemoryImage& screen) {
  return MistakeCommand(args, command, screen);
}

std::vector<OptionSpec> MistakeCompareOptions() {
  return WithImportOptions({{QStringLiteral("--mode"), true},
                            {QStringLiteral("--fill"), true},
                            {QStringLiteral("--ctrl"), true},
                            {QStringLiteral("--short"), false},
                            {QStringLiteral("--after"), true}});
}
