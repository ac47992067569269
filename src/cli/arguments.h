// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of one command split into options and operands, and the readers of the
// option values the commands share.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

#include "settings/settings.h"

struct OptionSpec {
  QString name;  // "--mode", "-o"
  bool takes_value = false;
};

struct ParsedArguments {
  std::map<QString, QString> options;  // the last value of each option given ("" for flags)
  std::map<QString, QStringList> all;  // every value of each option, in order
  QStringList operands;
  bool help = false;

  bool Has(const QString& name) const { return options.count(name) > 0; }
  QString Value(const QString& name) const;
  // Every value given to a repeatable option.
  QStringList Values(const QString& name) const;
};

// Splits `args` (the words after the command's name) by the command's options: "--name
// value", "--name=value", "-o value"; "--" ends the options; "-h" and "--help" ask for
// help. A usage error when something is wrong.
std::optional<QString> ParseArguments(const QStringList& args, const std::vector<OptionSpec>& specs,
                                      ParsedArguments& out);

// "--mode": frame or single; with `free_allowed` also free.
std::optional<DrawingMode> ReadMode(const QString& text, bool free_allowed = false);

// "--at X,Y": a dot of the screen, X 1 to 96, Y 1 to 31.
struct DotPosition {
  int X = 1;
  int Y = 1;
};
std::optional<DotPosition> ReadDot(const QString& text);

// "--ctrl A,B[,C]": two or three codes as the settings dialog reads its boxes.
std::optional<QStringList> ReadCtrlCodes(const QString& text);

// "--sep TEXT": \n, \r, \t and \\ written out; nothing for another escape.
std::optional<QString> ReadSeparator(const QString& text);
