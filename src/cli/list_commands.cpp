// SPDX-License-Identifier: GPL-3.0-or-later
// keys, text and lookup: the commands that print a list or export it as text.
#include <QFile>
#include <QStringList>
#include <variant>

#include "cli/command_helpers.h"
#include "cli/commands.h"
#include "cli/lettering_text.h"
#include "lettering/lookup.h"

namespace {

// Runs three commands that end in text: the entry list of a picture, the entry list of typed
// lettering, and the result of a name lookup. Each one parses its arguments into a
// ParsedArguments, answers help or a usage error first, and only then does its work. The two list
// commands fill a SessionOptions, build a Session from it, put the picture or the lines into that
// Session and hand it to PrintOrExport. The lookup needs no Session and prints its text directly.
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
    PictureOptionsHelp() +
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
    ManyFilesHelp(".txt") + ExitText();

// The limits of 4 lines and 16 characters are plain words here, while ReadLetteringText checks
// kTextRows and kTextCols, so a change of either constant needs this text changed too. Backslashes
// are doubled for C++: four of them in the source print as two.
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
    ExitText();

const QString kLookupHelp =
    QStringLiteral(
        "Usage: lumidot-cli lookup QUERY [--glyphs]\n"
        "\n"
        "Prints the lookup's result: the code QUERY names as a number, then every code\n"
        "whose name contains QUERY (any case). An empty QUERY lists every code.\n"
        "\n"
        "  --glyphs             add the section over the glyph names, as F3 does\n") +
    ExitText();

}  // namespace

// Reads the options and settles the output names before the first FILE is loaded. Each reader
// below runs only while bad is still empty, so the first complaint is the one reported.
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
  // A missing -o means printing, and Value gives an empty text for it, so an -o with an empty name
  // has to be refused here or it would pass for a missing one.
  if (!bad && parsed.Has(QStringLiteral("-o")) && parsed.Value(QStringLiteral("-o")).isEmpty()) {
    bad = QStringLiteral("-o needs a file name");
  }
  if (bad) return UsageError(command, *bad);
  // The Session takes these options when it is built, so both flags must be set before the lambda
  // below runs.
  options.short_const_conv = parsed.Has(QStringLiteral("--short"));
  options.key_font = parsed.Has(QStringLiteral("--key-font"));
  QStringList outputs;
  if (std::optional<QString> bad_out = ReadOutputs(parsed, ".txt", outputs)) {
    return UsageError(command, *bad_out);
  }

  // Every FILE gets a Session of its own, so nothing from one picture carries over to the next.
  // Loading comes before MakeTypeableIfAsked, which works on the picture in the Session, and
  // printing comes last so that the list has the changed bytes.
  return ForEachFile(parsed.operands, outputs, [&](const QString& file, const QString& out) {
    if (std::optional<int> status = PictureWithoutAt(command, file, import)) return *status;
    Session session(options);
    if (std::optional<QString> failure = Load(session, file, import)) return Failure(*failure);
    MakeTypeableIfAsked(session, parsed);
    return PrintOrExport(session, out, options.key_font);
  });
}

// The options are checked before any input is read, so a mistake in them is reported without
// waiting for standard input. Faults in the command line go through UsageError, faults in the text
// or in reading it through Failure.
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
  options.mode = kLetteringMode;
  std::optional<QString> bad = ReadSeparatorOption(parsed, options);
  if (!bad && parsed.Has(QStringLiteral("-o")) && parsed.Value(QStringLiteral("-o")).isEmpty()) {
    bad = QStringLiteral("-o needs a file name");
  }
  if (bad) return UsageError(command, *bad);

  QByteArray input;
  if (parsed.Has(QStringLiteral("--text"))) {
    // The argument is turned back into UTF-8 because ReadLetteringText works on bytes, as it gets
    // them from standard input.
    input = parsed.Value(QStringLiteral("--text")).toUtf8();
  } else {
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
      return Failure(QStringLiteral("cannot read standard input: ") + in.errorString());
    }
    // Far more than 4 lines of 16 codes can take, so the reader gives the reason.
    constexpr qint64 kLimit = 1 << 16;
    // One byte more than the limit is asked for: 65,536 bytes still pass, while a 65,537th shows
    // that there is too much, and an endless stream is not read any further.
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
  // Without -o the value is empty, which makes this print the list. The key font is off, as this
  // command has no option for it.
  return PrintOrExport(session, parsed.Value(QStringLiteral("-o")), false);
}

int RunLookup(const QStringList& args) {
  const QString command = QStringLiteral("lookup");
  ParsedArguments parsed;
  const std::optional<QString> error =
      ParseArguments(args, {{QStringLiteral("--glyphs"), false}}, parsed);
  if (std::optional<int> status = HelpOrError(command, kLookupHelp, error, parsed)) return *status;
  // An empty QUERY still counts as one operand, so '' passes this check while leaving it out does
  // not.
  if (parsed.operands.size() != 1) {
    return UsageError(command, parsed.operands.isEmpty()
                                   ? QStringLiteral("no QUERY given ('' lists every code)")
                                   : QStringLiteral("one QUERY only; quote a query with spaces"));
  }
  // An empty query lists every code, as confirming the editor's empty query box does.
  return PrintResult(LookupText(parsed.operands.first(), parsed.Has(QStringLiteral("--glyphs"))));
}
