// SPDX-License-Identifier: GPL-3.0-or-later
// guide and mistake: the typing checklist of FILE, and the mistake behind a screen.
#include <QStringList>
#include <algorithm>

#include "cli/command_helpers.h"
#include "cli/commands.h"
#include "dialogs/options_model.h"
#include "files/memory_file.h"
#include "guide/checklist_pdf.h"
#include "guide/guide_list.h"
#include "guide/slip_text.h"
#include "guide/slips.h"

namespace {

// Turns a loaded FILE into a numbered list of entries, which one command writes out as a PDF and
// the other compares with a screen. Both take the same route: parse the words, read the options,
// load FILE into a Session, then derive a GuideList from its document. Option errors are settled
// before Load, so a malformed option ends the command without FILE being loaded; failures of
// loading, reading or writing come later. The screen to compare comes from a file or straight from
// a calling command, and MistakeCommand serves both cases.
const QString kGuideHelp =
    QStringLiteral(
        "Usage: lumidot-cli guide FILE -o LIST.pdf [OPTIONS]\n"
        "\n"
        "Opens FILE as \"keys\" does and writes the typing checklist that \"打印清单\" writes:\n"
        "an A4 PDF with the final screen, every entry numbered with its keys and a tick box,\n"
        "and the screen to check after every tenth entry.\n"
        "\n") +
    PictureOptionsHelp() +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --short              write \"CONST \" as \"K\" and \"CONV \" as \"D\"\n"
        "  --make-typeable      after opening or importing FILE, give every byte that cannot\n"
        "                       be typed the typeable value that changes the fewest dots\n"
        "  -o LIST.pdf          the checklist to write (required)\n") +
    ExitText();

// Like kGuideHelp this is built during static initialisation, so PictureOptionsHelp and ExitText
// must not depend on namespace-scope objects of other source files that may not be constructed
// yet. The dot ranges and defaults are typed by hand and have to be changed together with the
// checks in MistakeCommand.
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
    PictureOptionsHelp() +
    QStringLiteral(
        "  --fill N             fill character written for empty bytes (default 48)\n"
        "  --ctrl A,B[,C]       control characters (default 104,152,104)\n"
        "  --short              write \"CONST \" as \"K\" and \"CONV \" as \"D\"\n"
        "  --seen SEEN.ldm      the screen the calculator shows\n"
        "  --after N            SEEN.ldm is the screen after entry N (default: every entry)\n"
        "  --dot X,Y            a dot of the screen, X 1 to 96, Y 1 to 31 (repeatable)\n") +
    ExitText();

// The mistake command, with the seen screen read from --seen or, when `given`, that screen
// (and --seen and --dot not taken).
int MistakeCommand(const QStringList& args, const QString& command,
                   const std::optional<MemoryImage>& given) {
  ParsedArguments parsed;
  // The flag beside each name tells whether a value follows it. A returned status ends the command
  // at once with that exit code; otherwise `parsed` has been filled and the command goes on.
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
  // A given screen counts as seen too, so past the next check `seen` is false only when there are
  // dots to report.
  const bool seen = given.has_value() || parsed.Has(QStringLiteral("--seen"));
  const QStringList dot_words = parsed.Values(QStringLiteral("--dot"));
  // Without a given screen exactly one source is wanted: the equality holds when both --seen and
  // --dot are present and when neither is. With a given screen, either of them is an error.
  if (given ? parsed.Has(QStringLiteral("--seen")) || !dot_words.isEmpty()
            : seen == !dot_words.isEmpty()) {
    return UsageError(command, QStringLiteral("give either --seen SEEN.ldm or --dot X,Y"));
  }
  SessionOptions options;
  ImportOptions import;
  // `bad` keeps the first error found. The checks below either run only while it is empty or leave
  // an earlier message in place.
  std::optional<QString> bad = ReadPictureOptions(parsed, options, import, false);
  if (!bad && parsed.Has(QStringLiteral("--fill"))) {
    options.fill = parsed.Value(QStringLiteral("--fill"));
    if (!ParseCode(*options.fill)) bad = QStringLiteral("--fill must be a code from 1 to 255");
  }
  std::vector<ScreenDot> dots;
  // Stops at the first malformed dot, since the command then ends in a usage error and a partial
  // list is never used.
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
    // A word that is no number converts to 0, which is a valid count here (nothing typed yet), so
    // `ok` has to be tested as well as the range.
    after = parsed.Value(QStringLiteral("--after")).toInt(&ok);
    if (!ok || *after < 0 || *after > kInputBlockSize) {
      bad = QStringLiteral("--after must be a number of entries from 0 to 100");
    }
  }
  // A given screen needs no file name, so only a screen that is to be read from --seen is checked.
  if (!bad && !given && seen && parsed.Value(QStringLiteral("--seen")).isEmpty()) {
    bad = QStringLiteral("--seen needs a file name");
  }
  if (bad) return UsageError(command, *bad);
  options.short_const_conv = parsed.Has(QStringLiteral("--short"));
  // first() needs a non-empty list, so this relies on ParseFileCommand leaving FILE among the
  // operands whenever it returns no status.
  if (std::optional<int> status = PictureWithoutAt(command, parsed.operands.first(), import)) {
    return *status;
  }
  // The session takes its options at construction, so the fill, control characters and --short
  // must be in `options` by now.
  Session session(options);
  if (std::optional<QString> failure = Load(session, parsed.operands.first(), import)) {
    return Failure(*failure);
  }
  const GuideList list = GuideListFor(session.doc());
  // Dots are looked up in the list alone; no seen screen is read on this path.
  if (!seen) return PrintResult(DotReport(list, dots));
  const QString seen_path = parsed.Value(QStringLiteral("--seen"));
  // A given screen takes precedence and always holds a value, so the failure below can only
  // concern the file named by --seen.
  const std::optional<MemoryImage> screen = given ? given : ReadMemoryFile(seen_path);
  if (!screen) {
    return Failure(ReadFailure(seen_path, InputKind::kMemory, QStringLiteral("the seen screen")));
  }
  // Without --after the whole list counts as typed, and a larger count is cut to the list's
  // length. For a list of 42 entries, --after 10 gives 10, --after 60 gives 42 and no --after
  // gives 42. The comparison and the report must get the same number to describe the same stage of
  // typing.
  const int typed = std::min(after.value_or(list.Count()), list.Count());
  return PrintResult(SeenReport(list, CompareSeenScreen(list, *screen, typed), typed));
}

}  // namespace

// Checks everything about the options first, then loads FILE, adjusts its bytes if asked and
// writes the PDF. Nothing goes to standard output on success; the exit status is the only sign.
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
  // An empty path is refused here, before the picture options are read and before FILE is loaded.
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
  // Has to stand between Load and GuideListFor: it changes the loaded document, and the list must
  // be built from the changed bytes for the checklist to show them.
  MakeTypeableIfAsked(session, parsed);
  ChecklistInfo info;
  info.source = parsed.operands.first();
  // The colours come from the loaded document's settings, so they can only be read once Load has
  // succeeded.
  info.back = session.doc().settings.BackColor;
  info.ink = session.doc().settings.DotColor;
  QString why;
  // A returned message means the write failed. `why` is filled through the pointer, and both go
  // into the failure text.
  if (std::optional<QString> m =
          WriteChecklistPdf(out_path, GuideListFor(session.doc()), info, &why)) {
    return Failure(WriteFailure(out_path, *m, why));
  }
  return kExitOk;
}

// Passing no screen makes MistakeCommand demand either --seen or --dot.
int RunMistake(const QStringList& args) {
  return MistakeCommand(args, QStringLiteral("mistake"), std::nullopt);
}

// `screen` is copied into a temporary optional that lives until MistakeCommand returns, which is
// as long as its reference parameter needs it.
int RunMistakeForScreen(const QStringList& args, const QString& command,
                        const MemoryImage& screen) {
  return MistakeCommand(args, command, screen);
}

// Repeats MistakeCommand's own option table without --seen and --dot, which it refuses for a given
// screen. An option added to that table and meant for such screens has to be added here too.
std::vector<OptionSpec> MistakeCompareOptions() {
  return WithImportOptions({{QStringLiteral("--mode"), true},
                            {QStringLiteral("--fill"), true},
                            {QStringLiteral("--ctrl"), true},
                            {QStringLiteral("--short"), false},
                            {QStringLiteral("--after"), true}});
}
