// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the typing guide tests: QString printing, a started-up document, and key cap
// labels as plain strings.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "guide/key_caps.h"
#include "support/document_fixture.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The labels of the caps, "?" in front of an unlabelled one.
inline QStringList Labels(const std::vector<KeyCap>& caps) {
  QStringList labels;
  for (const KeyCap& cap : caps) {
    labels.append(cap.labelled ? cap.label : QStringLiteral("?") + cap.label);
  }
  return labels;
}

inline QStringList Words(const char* text) {
  return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
