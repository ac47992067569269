// SPDX-License-Identifier: GPL-3.0-or-later
// The picture options every importing command takes (keys, bmp and any later one): where
// the picture goes, its size, tone and dithering. Add ImportOptionSpecs() to the command's
// own options, then read them with ReadImportOptions.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "cli/arguments.h"
#include "picture/import_settings.h"
#include "picture/picture_rows.h"

struct ImportOptions {
  ImportSettings settings;
  std::optional<DotPosition> at;  // --at; without it a fit mode centres the result
  bool fewest_untypeable = false;
  bool suggest = false;
  DecodeLimits limits;  // --max-pixels, --max-memory

  // Whether FILE is to be imported as a picture: --at or a fit mode given.
  bool Importing() const { return at.has_value() || settings.fit != FitMode::kNone; }
  // Whether anything differs from the plain import at a dot.
  bool Plain() const { return settings == ImportSettings() && !fewest_untypeable && !suggest; }
};

// --at --fit --scale --threshold --brightness --contrast --gamma --invert --dither
// --serpentine --rotate --flip --fewest-untypeable --typeable-only.
std::vector<OptionSpec> ImportOptionSpecs();

// `specs` followed by ImportOptionSpecs().
std::vector<OptionSpec> WithImportOptions(std::vector<OptionSpec> specs);

// Reads the picture options of `parsed` into `out`; the usage error, if any.
std::optional<QString> ReadImportOptions(const ParsedArguments& parsed, ImportOptions& out);

// The options' lines for a command's --help.
QString ImportOptionsHelp();
