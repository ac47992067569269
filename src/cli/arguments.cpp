// SPDX-License-Identifier: GPL-3.0-or-later
// Option splitting and the readers of the shared option values.
#include "cli/arguments.h"

#include "dialogs/options_model.h"
#include "screen/screen_memory.h"

// Splits a command's words into options and operands in one pass, and turns the texts of shared
// options into modes, dots, codes and separators. ParseArguments fills its result even when it
// returns an error, so a caller can look at the help flag first. The readers give nothing for text
// they refuse and leave the wording of the error to the caller. Value gives an empty string both
// for a flag and for an option not given; Has tells them apart.
QString ParsedArguments::Value(const QString& name) const {
  const auto it = options.find(name);
  return it == options.end() ? QString() : it->second;
}

// Flags are not entered in `all`, so a flag gives an empty list here even when it was on the line.
QStringList ParsedArguments::Values(const QString& name) const {
  const auto it = all.find(name);
  return it == all.end() ? QStringList() : it->second;
}

namespace {

const OptionSpec* FindSpec(const std::vector<OptionSpec>& specs, const QString& name) {
  for (const OptionSpec& option : specs) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// A whole decimal number without sign or spaces.
std::optional<int> ReadWhole(const QString& text) {
  // At most four digits, so toInt cannot overflow.
  if (text.isEmpty() || text.size() > 4) return std::nullopt;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  }
  return text.toInt();
}

}  // namespace

std::optional<QString> ParseArguments(const QStringList& args, const std::vector<OptionSpec>& specs,
                                      ParsedArguments& out) {
  // The first error is kept, but the words after it are still read, so that a request
  // for help anywhere on the line is seen.
  std::optional<QString> error;
  auto fail = [&error](const QString& what) {
    if (!error) error = what;
  };
  bool options_ended = false;
  for (int i = 0; i < args.size(); ++i) {
    const QString& arg = args[i];
    // A lone "-" is an operand, and so is everything after "--": "-- -x" gives the operand "-x".
    if (options_ended || arg == QStringLiteral("-") || !arg.startsWith(QLatin1Char('-'))) {
      out.operands.append(arg);
      continue;
    }
    if (arg == QStringLiteral("--")) {
      options_ended = true;
      continue;
    }
    if (arg == QStringLiteral("-h") || arg == QStringLiteral("--help")) {
      out.help = true;
      continue;
    }
    QString name = arg;
    std::optional<QString> value;
    const int eq = arg.indexOf(QLatin1Char('='));
    // Splits at the first "=" of a long option: "--at=3,4" gives "--at" and "3,4". "--=x" has its
    // sign at index 2 and stays whole, as does "-o=x"; both are then looked up as complete names.
    if (arg.startsWith(QStringLiteral("--")) && eq > 2) {
      name = arg.left(eq);
      value = arg.mid(eq + 1);
    }
    const OptionSpec* option = FindSpec(specs, name);
    if (!option) {
      fail(QStringLiteral("unknown option '%1'").arg(name));
      continue;
    }
    if (!option->takes_value) {
      if (value) fail(QStringLiteral("option '%1' takes no value").arg(name));
      out.options[name] = QString();
      continue;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        fail(QStringLiteral("option '%1' needs a value").arg(name));
        continue;
      }
      // The next word is taken as it stands, even with a leading dash, so "--suffix -screen.bmp"
      // works; "--help" in this place is a value, not a request for help.
      value = args[++i];
    }
    out.options[name] = *value;
    out.all[name].append(*value);
  }
  return error;
}

std::optional<DrawingMode> ReadMode(const QString& text, bool free_allowed) {
  if (text == QStringLiteral("frame")) return kFrameMode;
  if (text == QStringLiteral("single")) return kSingleLoopMode;
  if (free_allowed && text == QStringLiteral("free")) return kFreeMode;
  return std::nullopt;
}

// Spaces around a number are allowed, as in "3, 4"; "3,4,5" and "+3,4" are refused, and so is a
// dot off the screen.
std::optional<DotPosition> ReadDot(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() != 2) return std::nullopt;
  const std::optional<int> x = ReadWhole(parts[0].trimmed());
  const std::optional<int> y = ReadWhole(parts[1].trimmed());
  if (!x || !y || !OnScreen(*x, *y)) return std::nullopt;
  return DotPosition{*x, *y};
}

// The codes are only checked here and are returned as the text that was given.
std::optional<QStringList> ReadCtrlCodes(const QString& text) {
  const QStringList parts = text.split(QLatin1Char(','));
  if (parts.size() < 2 || parts.size() > 3) return std::nullopt;
  for (const QString& part : parts) {
    if (!ParseCode(part)) return std::nullopt;
  }
  return parts;
}

// An empty text gives an empty separator, which is not the same as nothing.
std::optional<QString> ReadSeparator(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\\')) {
      out += text[i];
      continue;
    }
    // Steps onto the character after the backslash; a backslash at the very end has none and is
    // refused.
    if (++i >= text.size()) return std::nullopt;
    switch (text[i].unicode()) {
      case 'n':
        out += QLatin1Char('\n');
        break;
      case 'r':
        out += QLatin1Char('\r');
        break;
      case 't':
        out += QLatin1Char('\t');
        break;
      case '\\':
        out += QLatin1Char('\\');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}
