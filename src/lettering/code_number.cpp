// SPDX-License-Identifier: GPL-3.0-or-later
// Number forms accepted as a character code, and half-to-even rounding.
#include "lettering/code_number.h"

#include <QRegularExpression>
#include <cmath>

std::optional<int> ReadCodeNumber(const QString& text) {
  static const QRegularExpression kNumber(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
  const QString t = text.trimmed();
  if (!kNumber.match(t).hasMatch()) return std::nullopt;
  bool ok = false;
  const double v = t.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;  // too long to be a code anyway
  double whole = std::floor(v);
  const double rest = v - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  if (whole < 0.0 || whole > 255.0) return std::nullopt;
  return static_cast<int>(whole);
}
