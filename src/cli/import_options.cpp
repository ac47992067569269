// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the picture options of the importing commands.
#include "cli/import_options.h"

#include <cmath>

namespace {

// A whole number, optionally signed, within [low, high].
std::optional<int> ReadInt(const QString& text, int low, int high) {
  // Text that is no whole number, such as "12.5", converts to 0 with `ok` false. Without testing
  // `ok` it would pass as 0 wherever the range includes 0.
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  if (!ok || v < low || v > high) return std::nullopt;
  return v;
}

std::optional<double> ReadNumber(const QString& text, double low, double high) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || v < low || v > high) return std::nullopt;
  return v;
}

// A whole number from 1 to `high`.
std::optional<qint64> ReadCount(const QString& text, qint64 high) {
  bool ok = false;
  // Needs 64 bits, since the limits passed in go up to 2^50.
  const qint64 v = text.trimmed().toLongLong(&ok);
  if (!ok || v < 1 || v > high) return std::nullopt;
  return v;
}

QString Opt(const char* name) { return QString::fromLatin1(name); }

}  // namespace

// The flag tells whether a value follows the name. Options are matched by their text, so a new one
// needs an entry here, a matching read in ReadImportOptions and a line in ImportOptionsHelp.
std::vector<OptionSpec> ImportOptionSpecs() {
  return {{Opt("--at"), true},
          {Opt("--fit"), true},
          {Opt("--scale"), true},
          {Opt("--threshold"), true},
          {Opt("--brightness"), true},
          {Opt("--contrast"), true},
          {Opt("--gamma"), true},
          {Opt("--invert"), false},
          {Opt("--dither"), true},
          {Opt("--serpentine"), false},
          {Opt("--linear"), false},
          {Opt("--sharpen"), true},
          {Opt("--keep-lines"), false},
          {Opt("--rotate"), true},
          {Opt("--flip"), true},
          {Opt("--fewest-untypeable"), false},
          {Opt("--typeable-only"), false},
          {Opt("--suggest"), false},
          {Opt("--max-pixels"), true},
          {Opt("--max-memory"), true}};
}

// Takes its list by value and appends, so the command's own options stay in front in their order.
// The entries are moved out of a temporary list that lasts for the whole loop.
std::vector<OptionSpec> WithImportOptions(std::vector<OptionSpec> specs) {
  for (OptionSpec& option : ImportOptionSpecs()) specs.push_back(std::move(option));
  return specs;
}

// Works through the options in a fixed order and returns at the first error, so `out` may be
// partly changed by then and should not be used. An absent option that takes a value leaves its
// field as the caller had it, whereas the plain flags are overwritten either way.
std::optional<QString> ReadImportOptions(const ParsedArguments& parsed, ImportOptions& out) {
  ImportSettings& s = out.settings;
  const auto has = [&parsed](const char* name) { return parsed.Has(Opt(name)); };
  const auto value = [&parsed](const char* name) { return parsed.Value(Opt(name)); };
  if (has("--at")) {
    out.at = ReadDot(value("--at"));
    if (!out.at) return QStringLiteral("--at must be X,Y with X 1 to 96 and Y 1 to 31");
  }
  if (has("--fit")) {
    const std::optional<FitMode> fit = FitModeFromName(value("--fit"));
    // The scale mode is refused by name because it needs a percentage, which only --scale
    // supplies.
    if (!fit || *fit == FitMode::kScale) {
      return QStringLiteral("--fit must be none, screen, area, fill or stretch");
    }
    s.fit = *fit;
  }
  if (has("--scale")) {
    // Depends on --fit having been read just above. "--fit none --scale 50" is accepted, while
    // "--fit screen --scale 50" asks for two sizes and is an error.
    if (has("--fit") && s.fit != FitMode::kNone) {
      return QStringLiteral("--scale and --fit choose the size both; give one");
    }
    const std::optional<double> pct = ReadNumber(value("--scale"), 1, 1000);
    if (!pct) return QStringLiteral("--scale must be a percentage from 1 to 1000");
    // Setting the mode also makes Importing() true, so --scale alone is enough to have FILE
    // treated as a picture, without --at.
    s.fit = FitMode::kScale;
    s.scale_percent = *pct;
  }
  if (has("--threshold")) {
    // Only the exact lower-case word is taken; "Auto" falls through to the number reader and is
    // refused. With auto, s.threshold keeps its value and only the flag is set.
    if (value("--threshold") == QStringLiteral("auto")) {
      s.auto_threshold = true;
    } else {
      const std::optional<int> t = ReadInt(value("--threshold"), 0, 255);
      if (!t) return QStringLiteral("--threshold must be 0 to 255 or auto");
      s.threshold = *t;
    }
  }
  if (has("--brightness")) {
    const std::optional<int> b = ReadInt(value("--brightness"), -100, 100);
    if (!b) return QStringLiteral("--brightness must be -100 to 100");
    s.brightness = *b;
  }
  if (has("--contrast")) {
    const std::optional<int> c = ReadInt(value("--contrast"), -100, 100);
    if (!c) return QStringLiteral("--contrast must be -100 to 100");
    s.contrast = *c;
  }
  if (has("--gamma")) {
    // The lower limit keeps out zero and negative values; both ends, 0.1 and 10, are allowed.
    const std::optional<double> g = ReadNumber(value("--gamma"), 0.1, 10);
    if (!g) return QStringLiteral("--gamma must be a number from 0.1 to 10");
    s.gamma = *g;
  }
  // Assigned even when absent, so a flag already set in `out` is cleared. The other plain flags
  // below behave the same way.
  s.invert = has("--invert");
  if (has("--dither")) {
    const std::optional<DitherMethod> d = DitherFromName(value("--dither"));
    if (!d) {
      return QStringLiteral(
          "--dither must be none, floyd-steinberg, atkinson, jarvis, stucki, sierra, bayer2, "
          "bayer4, bayer8, blue-noise, riemersma or best");
    }
    s.dither = *d;
  }
  s.serpentine = has("--serpentine");
  s.linear = has("--linear");
  if (has("--sharpen")) {
    const std::optional<int> pct = ReadInt(value("--sharpen"), 0, 200);
    if (!pct) return QStringLiteral("--sharpen must be a percentage from 0 to 200");
    s.sharpen = *pct;
  }
  s.keep_lines = has("--keep-lines");
  if (has("--rotate")) {
    const std::optional<int> r = ReadInt(value("--rotate"), 0, 270);
    // The range and the remainder together leave only quarter turns: 45 leaves a remainder of 45,
    // and 360 is already outside the range. `r` is tested first because it may hold no value.
    if (!r || *r % 90 != 0) return QStringLiteral("--rotate must be 90, 180 or 270");
    s.rotate = *r;
  }
  if (has("--flip")) {
    const std::optional<FlipMode> f = FlipFromName(value("--flip"));
    if (!f) return QStringLiteral("--flip must be h or v");
    s.flip = *f;
  }
  // These two are kept beside the settings, not inside them, so Plain() has to test them
  // separately from its comparison of the settings.
  out.fewest_untypeable = has("--fewest-untypeable");
  out.suggest = has("--suggest");
  s.typeable_only = has("--typeable-only");
  if (has("--max-pixels")) {
    // The 1 has to be a qint64 before the shift, as 2^50 does not fit a 32-bit int.
    const std::optional<qint64> n = ReadCount(value("--max-pixels"), qint64{1} << 50);
    if (!n) return QStringLiteral("--max-pixels must be a whole number from 1 to 2^50");
    out.limits.max_pixels = *n;
  }
  if (has("--max-memory")) {
    const std::optional<qint64> mb = ReadCount(value("--max-memory"), qint64{1} << 20);
    if (!mb) return QStringLiteral("--max-memory must be a number of megabytes from 1 to 1048576");
    // Megabytes become bytes by a shift of 20: 512 gives 536870912. The largest accepted value,
    // 2^20, gives 2^40, well within 64 bits.
    out.limits.memory_bytes = *mb << 20;
  }
  // An empty result means success here, the opposite of the small readers above, where it means
  // the text was refused.
  return std::nullopt;
}

// Ranges, defaults and method names are written out by hand, so a change to a check in
// ReadImportOptions or to a default in ImportSettings or DecodeLimits needs the same change here.
// Each line carries its own indentation and line break, because the pieces are joined into one
// string exactly as they stand.
QString ImportOptionsHelp() {
  return QStringLiteral(
      "  --at X,Y             import FILE as a picture (BMP, PNG, GIF, JPEG, ICO) and place its\n"
      "                       top-left pixel on dot (X, Y), X 1 to 96, Y 1 to 31\n"
      "  --fit MODE           size: none (one pixel a dot, the default), screen (fit inside\n"
      "                       the screen), area (fit inside the mode's writable area), fill\n"
      "                       (cover the area, cropped), stretch; without --at the result is\n"
      "                       centred in its area\n"
      "  --scale PCT          size: PCT percent of the picture, 1 to 1000\n"
      "  --threshold N|auto   gray levels below N (0 to 255, default 128) are dots; auto\n"
      "                       chooses N from the picture\n"
      "  --brightness N       -100 to 100 (default 0)\n"
      "  --contrast N         -100 to 100 (default 0)\n"
      "  --gamma G            0.1 to 10 (default 1); above 1 lightens the middle grays\n"
      "  --invert             dark becomes light; transparent parts stay empty\n"
      "  --dither METHOD      none (default), floyd-steinberg, atkinson, jarvis, stucki,\n"
      "                       sierra, bayer2, bayer4, bayer8, blue-noise, riemersma, best\n"
      "                       (direct binary search from floyd-steinberg, slower)\n"
      "  --serpentine         error diffusion runs every other row from right to left\n"
      "  --linear             average and dither in linear light, so that the dots have the\n"
      "                       picture's brightness; the threshold keeps its meaning\n"
      "  --sharpen PCT        unsharp mask of PCT percent (0 to 200) after the reduction\n"
      "  --keep-lines         a dot crossed by a thin dark line stays dark when shrinking\n"

      "  --rotate 90|180|270  turn the picture clockwise\n"
      "  --flip h|v           mirror the picture horizontally or vertically\n"
      "  --fewest-untypeable  try positions within 2 dots and thresholds within 16 and take\n"
      "                       the one leaving the fewest bytes that cannot be typed\n"
      "  --suggest            choose threshold, dithering, linear light, gamma and keep-lines\n"
      "                       from the picture, each weighed against threshold 128 on the\n"
      "                       shrunk picture: keep-lines (and auto threshold where it scores\n"
      "                       no worse) for a picture of few gray levels, floyd-steinberg in\n"
      "                       linear light for a photo, with a higher gamma where that scores\n"
      "                       better, or the plain threshold where the photo thresholds better\n"
      "  --typeable-only      in the frame and single-loop modes every byte the picture\n"
      "                       reaches takes a value the calculator can type\n"
      "  --max-pixels N       refuse pictures of more than N pixels as too large (default\n"
      "                       4294967296, 2^32); a larger picture takes its time to read\n"
      "  --max-memory MB      memory the decoder may take, in megabytes (default 512); a\n"
      "                       progressive JPEG keeps the whole picture's coefficients\n");
}
