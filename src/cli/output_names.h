// SPDX-License-Identifier: GPL-3.0-or-later
// Where each FILE of a command that converts many FILEs in one run writes its result: -o OUT
// for a single FILE, -o FOLDER or --suffix TEXT for many.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct OutputChoice {
  QString o;                      // -o as given (empty when not)
  std::optional<QString> suffix;  // --suffix
  QString extension;              // the command's own, with its dot: ".bmp"
};

// The output of each of `files`, in order: -o itself for one FILE without --suffix (empty when
// it was not given); FOLDER/NAME plus the extension with -o FOLDER; beside the FILE, NAME
// plus TEXT with --suffix, NAME being the FILE's name without its last extension. Gives the
// usage error instead when the choice does not fit the FILEs, or when two FILEs would write
// the same output or an output would overwrite a FILE.
std::optional<QString> OutputPaths(const QStringList& files, const OutputChoice& choice,
                                   QStringList& outputs);
