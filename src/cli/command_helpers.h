// SPDX-License-Identifier: GPL-3.0-or-later
// The parts the commands of lumidot-cli share: their help texts' common lines, printing and
// failures in words, parsing FILE and the picture options, and opening FILE into a session.
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/import_options.h"
#include "cli/session.h"
#include "picture/picture_decoder.h"

// The help's last lines: what the exit status means.
QString ExitText();
// The help of --mode frame|single and the import's options.
QString PictureOptionsHelp();
// The same with --mode free as well.
QString BmpPictureOptionsHelp();
// How a command converts several FILEs in one run.
QString ManyFilesHelp(const char* extension);

void Print(FILE* stream, const QString& text);
// Prints on standard output; a failed write is a failure like any other.
int PrintStdout(const QString& text);
// Writes "lumidot-cli: WHAT" on standard error, and gives kExitFailure.
int Failure(const QString& what);

enum class InputKind { kMemory, kPicture };

// Why the editor refused to read `path`, in words, with the editor's own message; `status`
// is the decoder's reason when a picture did not load.
QString ReadFailure(const QString& path, InputKind kind, const QString& message,
                    DecodeStatus status = DecodeStatus::kUnreadable);
// Why a write to `path` failed: in words, the editor's message, then the system's reason.
QString WriteFailure(const QString& path, const QString& message, const QString& system_reason);

// A command's help or its usage error, when either is due.
std::optional<int> HelpOrError(const QString& command, const QString& help,
                               const std::optional<QString>& error, const ParsedArguments& parsed);
// Parses a command that takes one FILE (or, when `many`, one or more), `own` options and the
// picture options; a status when the command ends here (its help, or a usage error).
std::optional<int> ParseFileCommand(const QStringList& args, const QString& command,
                                    const QString& help, std::vector<OptionSpec> own,
                                    ParsedArguments& parsed, bool many = false);
// The outputs of a many-FILE command's FILEs, or the usage error.
std::optional<QString> ReadOutputs(const ParsedArguments& parsed, const char* extension,
                                   QStringList& outputs);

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
                                          ImportOptions& import, bool free_allowed);
// Reads --sep into `options`, or gives the usage error.
std::optional<QString> ReadSeparatorOption(const ParsedArguments& parsed, SessionOptions& options);
// A file named as a picture without --at or --fit: a usage error when it is one, a failure
// when it is not a picture at all; picture options without an import are a usage error too.
std::optional<int> PictureWithoutAt(const QString& command, const QString& path,
                                    const ImportOptions& import);
// Opens or imports FILE into the session; the failure's line, or nothing.
std::optional<QString> Load(Session& session, const QString& path, const ImportOptions& import);
// Reads --fill into `options`, or gives the usage error.
std::optional<QString> ReadFillOption(const ParsedArguments& parsed, SessionOptions& options);
// --make-typeable once FILE is open: fixes the block and notes on standard error what it
// leaves alone.
void MakeTypeableIfAsked(Session& session, const ParsedArguments& parsed);
// The list of the session's last generation, printed or exported.
int PrintOrExport(Session& session, const QString& out_path, bool key_font);
