// SPDX-License-Identifier: GPL-3.0-or-later
// lumidot-cli read: the screen memory read from a photo of the calculator's screen, saved
// as the editor saves a screen-memory file.
#include <QStringList>
#include <cmath>
#include <cstdio>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "files/bitmap_export.h"
#include "files/memory_file.h"
#include "readback/screen_photo.h"

namespace {

// Reads the screen memory out of a photo and then saves it, compares it with another picture's
// list, or does both. RunRead checks its own options before it opens the photo, and corners given
// by the user go to ReadScreenPhoto in place of a search for the display. The memory read goes
// first to RunMistakeForScreen when a comparison is asked for, and then to WriteMemoryFile, so a
// comparison that fails leaves no file. Dots that were hard to call are listed at the end.
const QString kReadHelp = QStringLiteral(
    "Usage: lumidot-cli read PHOTO (-o OUT.ldm | --compare FILE) [OPTIONS]\n"
    "\n"
    "Finds the calculator's display in PHOTO (BMP, PNG, GIF, JPEG ...), reads its 96 x 31 dots\n"
    "and writes the 372 bytes of screen memory they show to OUT.ldm. With --compare FILE it\n"
    "prints what 'lumidot-cli mistake FILE --seen' prints for the screen read: the entries of\n"
    "FILE's list that differ and the slip that explains the screen; --mode, --fill, --ctrl,\n"
    "--short, --after and the picture options of mistake then describe FILE's list.\n"
    "\n"
    "  -o OUT.ldm           the screen-memory file to write\n"
    "  --corners X1,Y1,...  the display window's corners in the photo's pixels, top-left,\n"
    "                       top-right, bottom-right, bottom-left, instead of finding them\n"
    "  --compare FILE       the picture whose typing the photo shows\n"
    "\n"
    "Dots too close to call are listed on standard error; they are read all the same.\n"
    "\n"
    "Exit status: 0 done; 1 unreadable photo, no screen found, or a failed write (nothing is\n"
    "written then); 2 a usage error.\n");

// "--corners": eight numbers, four points in the photo's pixels.
std::optional<ScreenCorners> ReadCorners(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  // Exactly eight parts are needed, so a comma at the end, which makes a ninth, empty part, is
  // refused.
  if (parts.size() != 8) return std::nullopt;
  double v[8];
  for (int i = 0; i < 8; ++i) {
    bool ok = false;
    v[i] = parts[i].trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v[i])) return std::nullopt;
  }
  return ScreenCorners{QPointF(v[0], v[1]), QPointF(v[2], v[3]), QPointF(v[4], v[5]),
                       QPointF(v[6], v[7])};
}

}  // namespace

int RunRead(const QStringList& args) {
  const QString command = QStringLiteral("read");
  ParsedArguments parsed;
  std::vector<OptionSpec> specs = {{QStringLiteral("-o"), true},
                                   {QStringLiteral("--corners"), true},
                                   {QStringLiteral("--compare"), true}};
  // The same list serves twice: here to let the parser accept the options, and below to pass them
  // on, so an option added to it is forwarded without a change in this function.
  const std::vector<OptionSpec> compare_specs = MistakeCompareOptions();
  specs.insert(specs.end(), compare_specs.begin(), compare_specs.end());
  const std::optional<QString> error = ParseArguments(args, specs, parsed);
  // Help is tested first, so it is printed even when the parser also found an error.
  if (parsed.help) return PrintResult(kReadHelp);
  if (error) return UsageError(command, *error);
  if (parsed.operands.size() != 1) {
    return UsageError(command, parsed.operands.isEmpty() ? QStringLiteral("no PHOTO given")
                                                         : QStringLiteral("one PHOTO only"));
  }
  const QString out_path = parsed.Value(QStringLiteral("-o"));
  const bool compare = parsed.Has(QStringLiteral("--compare"));
  if (compare && parsed.Value(QStringLiteral("--compare")).isEmpty()) {
    return UsageError(command, QStringLiteral("--compare needs a file name"));
  }
  if (out_path.isEmpty() && !compare) {
    return UsageError(command, QStringLiteral("-o OUT.ldm or --compare FILE is required"));
  }
  // The options that describe FILE's list go to the comparison as they were given.
  QStringList compare_args = {parsed.Value(QStringLiteral("--compare"))};
  // Goes in the order of compare_specs, not of the command line. With --fill 65 and --short given,
  // the first adds two entries and the second one. Without --compare such an option would have
  // nothing to describe, so it is an error rather than being passed over.
  for (const OptionSpec& option : compare_specs) {
    if (!parsed.Has(option.name)) continue;
    if (!compare) {
      return UsageError(command, option.name + QStringLiteral(" describes the --compare FILE"));
    }
    compare_args << option.name;
    if (option.takes_value) compare_args << parsed.Value(option.name);
  }
  // Stays empty without --corners, which leaves finding the display to ReadScreenPhoto.
  std::optional<ScreenCorners> corners;
  if (parsed.Has(QStringLiteral("--corners"))) {
    corners = ReadCorners(parsed.Value(QStringLiteral("--corners")));
    if (!corners) {
      return UsageError(command, QStringLiteral("--corners takes eight numbers: "
                                                "X1,Y1,X2,Y2,X3,Y3,X4,Y4"));
    }
  }
  const QString photo = parsed.operands.first();
  const PhotoReadOutcome read = ReadScreenPhoto(photo, corners);
  if (!read.reading) {
    // This failure and the next get messages of their own because the user can act on them with
    // --corners; the rest go to PictureReadFailure.
    if (read.failure == kNoScreenFound) {
      return CommandFailure(photo +
                            QStringLiteral(": no calculator screen found; give its "
                                           "corners with --corners (") +
                            kNoScreenFound + QLatin1Char(')'));
    }
    if (read.failure == kBadCorners) {
      return CommandFailure(photo +
                            QStringLiteral(": the corners given do not enclose a part of "
                                           "the photo; give them clockwise from the "
                                           "top-left (") +
                            kBadCorners + QLatin1Char(')'));
    }
    return CommandFailure(PictureReadFailure(photo, read.failure));
  }
  // The comparison first: a mistake in its options then writes nothing.
  if (compare) {
    const int status = RunMistakeForScreen(compare_args, command, read.reading->memory);
    if (status != kExitOk) return status;
  }
  QString why;
  // With --compare alone out_path is empty, and && stops before WriteMemoryFile is called.
  if (!out_path.isEmpty() && !WriteMemoryFile(out_path, read.reading->memory, &why)) {
    return CommandFailure(FileWriteFailure(out_path, SaveFailedText(), why));
  }
  // Doubtful dots are only a notice: the exit status stays kExitOk, and a file asked for is
  // already written.
  if (read.reading->uncertain_count > 0) {
    QStringList dots;
    // Y is the outer loop, so the dots are listed row by row, counted from 1; DotBit turns each
    // pair into its index in uncertain.
    for (int Y = 1; Y <= kDotsY; ++Y) {
      for (int X = 1; X <= kDotsX; ++X) {
        if (read.reading->uncertain[static_cast<size_t>(DotBit(X, Y))]) {
          dots << QStringLiteral("(%1,%2)").arg(X).arg(Y);
        }
      }
    }
    std::fprintf(stderr, "lumidot-cli read: uncertain dots (%d): %s\n",
                 read.reading->uncertain_count, qPrintable(dots.join(QLatin1Char(' '))));
  }
  return kExitOk;
}
