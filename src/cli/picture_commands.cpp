// SPDX-License-Identifier: GPL-3.0-or-later
// bmp, ldm and png: the commands that open FILE and write the screen as a file.
#include <QStringList>

#include "cli/command_helpers.h"
#include "cli/commands.h"
#include "dialogs/options_model.h"
#include "files/png_export.h"

namespace {

// Opens each FILE, puts it into a Session and writes the screen to a file in one of three formats.
// Two of the commands differ only in a few values and share RunFileWriter, which gets the Session
// method to call as a member pointer; the PNG command has extra options and goes through similar
// steps itself. Those steps are parsing, reading the options, settling the output paths, and then
// loading and writing FILE by FILE.
const QString kBmpHelp =
    QStringLiteral(
        "Usage: lumidot-cli bmp FILE... -o OUT.bmp [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the canvas as the editor then shows it, 384 x\n"
        "124 pixels, as the bitmap export does (uncompressed 24-bit BMP).\n"
        "\n") +
    BmpPictureOptionsHelp() +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  -o OUT.bmp           the picture to write (required)\n") +
    ManyFilesHelp(".bmp") + ExitText();

// The picture options without the import's "--scale PCT": png's --scale is the size of a dot.
QString PngPictureOptionsHelp() {
  // Drops each line that holds "--scale PCT" from the shared help. The match is on the wording and
  // on single lines: if that entry were reworded it would stay, and if it ran over two lines its
  // second line would be left behind.
  QStringList lines = BmpPictureOptionsHelp().split(QLatin1Char('\n'));
  lines.removeIf([](const QString& line) { return line.contains(QStringLiteral("--scale PCT")); });
  return lines.join(QLatin1Char('\n'));
}

// The range 1 to 16 stands here as plain text and again in RunPng's message, while the check uses
// kPngScaleMin and kPngScaleMax; all of them must change together.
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
    ManyFilesHelp(".png") + ExitText();

const QString kLdmHelp =
    QStringLiteral(
        "Usage: lumidot-cli ldm FILE... -o OUT.ldm [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the screen memory to OUT.ldm as the editor's\n"
        "Save does: a new file of 372 bytes, or over an existing file its first 372 bytes\n"
        "only, so that the rest of a longer memory dump stays as it was. An existing file\n"
        "keeps its owner, permissions and links.\n"
        "\n") +
    PictureOptionsHelp() +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  -o OUT.ldm           the screen-memory file to write (required)\n") +
    ManyFilesHelp(".ldm") + ExitText();

// bmp and ldm: one FILE in, one file written by `write` to the path of -o.
int RunFileWriter(const QStringList& args, const QString& command, const QString& help,
                  const QString& out_hint, const char* extension, bool free_mode_allowed,
                  std::optional<QString> (Session::*write)(const QString&)) {
  // The callers pass what differs: the help, the -o wording for the error, the extension for many
  // FILEs, whether free mode may be chosen, and the Session method that writes.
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
  // Value is empty both when -o is missing and when its name is empty, so one test covers both.
  // With --suffix the names come from the FILEs, and giving the two together is refused in
  // OutputPaths.
  if (parsed.Value(QStringLiteral("-o")).isEmpty() && !parsed.Has(QStringLiteral("--suffix"))) {
    return UsageError(command, out_hint + QStringLiteral(" is required"));
  }
  SessionOptions options;
  ImportOptions import;
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, free_mode_allowed);
  if (!bad) bad = ReadFillOption(parsed, options);
  QStringList outputs;
  // Gives one path for each FILE, in the same order, so that ForEachFile can hand them to the
  // lambda in pairs.
  if (!bad) bad = ReadOutputs(parsed, extension, outputs);
  if (bad) return UsageError(command, *bad);
  return ForEachFile(parsed.operands, outputs, [&](const QString& file, const QString& out) {
    if (std::optional<int> status = PictureWithoutAt(command, file, import)) return *status;
    Session session(options);
    if (std::optional<QString> failure = Load(session, file, import)) return Failure(*failure);
    MakeTypeableIfAsked(session, parsed);
    // A value here is the failure message, and nothing means the write succeeded. LastWriteError
    // is asked on the same Session straight after, because the Session is what keeps the detail.
    if (std::optional<QString> m = (session.*write)(out)) {
      return Failure(WriteFailure(out, *m, session.LastWriteError()));
    }
    // The cast gives this return the same type as the int returns above, which a lambda without a
    // stated return type requires.
    return static_cast<int>(kExitOk);
  });
}

}  // namespace

int RunBmp(const QStringList& args) {
  return RunFileWriter(args, QStringLiteral("bmp"), kBmpHelp, QStringLiteral("-o OUT.bmp"), ".bmp",
                       true, &Session::ExportBitmapTo);
}

// Same path as RunBmp, but with free mode not allowed and with the Session's memory writer in
// place of the bitmap export.
int RunLdm(const QStringList& args) {
  return RunFileWriter(args, QStringLiteral("ldm"), kLdmHelp, QStringLiteral("-o OUT.ldm"), ".ldm",
                       false, &Session::SaveMemoryTo);
}

// Cannot go through RunFileWriter: ExportPngTo takes a second argument, which the member pointer
// there has no room for, and --scale has another meaning here. There is no --make-typeable among
// the options listed, and the picture is written as loaded.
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
  // The value was copied above, so the entry can go; this has to happen before ReadPictureOptions
  // looks at the options.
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
    // Through ok, toInt refuses an empty text, "2.5" and "4x"; the range test then turns down
    // numbers such as 0 or 17. Without --scale, png.scale keeps the default of PngExportOptions.
    png.scale = scale->toInt(&ok);
    if (!ok || png.scale < kPngScaleMin || png.scale > kPngScaleMax) {
      bad = QStringLiteral("--scale must be a whole number from 1 to 16");
    }
  }
  // Can only be tested after ReadPictureOptions, which fills in options.mode.
  if (!bad && png.preview && options.mode == kFreeMode) {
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
