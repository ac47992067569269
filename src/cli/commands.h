// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of lumidot-cli. Each takes the words after its name and returns the
// exit status: 0 done, 1 unreadable or invalid input or a failed write, 2 a usage error.
#pragma once

#include <QStringList>
#include <vector>

#include "cli/arguments.h"
#include "screen/screen_memory.h"

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int RunKeys(const QStringList& args);
int RunText(const QStringList& args);
int RunBmp(const QStringList& args);
int RunLdm(const QStringList& args);
int RunPng(const QStringList& args);
int RunLookup(const QStringList& args);
int RunGuide(const QStringList& args);
int RunMistake(const QStringList& args);
int RunRead(const QStringList& args);

// Prints `text` on standard output: kExitOk, or kExitFailure with a message when it cannot
// be written.
int PrintResult(const QString& text);
// Text of `lumidot-cli --help`.
QString MainUsage();
// Writes a usage error with the hint to ask for help, and gives kExitUsage.
int UsageError(const QString& command, const QString& what);
// "mistake FILE --seen" for a screen already read: `args` are FILE and mistake's options
// (MistakeCompareOptions); `command` names the command in usage errors.
int RunMistakeForScreen(const QStringList& args, const QString& command, const MemoryImage& screen);
// The options of mistake that describe FILE's list (all but --seen and --dot).
std::vector<OptionSpec> MistakeCompareOptions();

// Writes "lumidot-cli: WHAT" as a failure, and gives kExitFailure.
int CommandFailure(const QString& what);
// Why the picture at `path` could not be read, in words, with the editor's `message`.
QString PictureReadFailure(const QString& path, const QString& message);
// Why a write to `path` failed: in words, the editor's message, then the system's reason.
QString FileWriteFailure(const QString& path, const QString& message, const QString& system_reason);
