// SPDX-License-Identifier: GPL-3.0-or-later
// A row of a table of cases that cannot run here (one that needs root, say): noted on the
// output as skipped, or a failure under CI=true, where every row must run.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>

inline void SkipRow(const char* row, const QString& why) {
  const char* ci = std::getenv("CI");
  if (ci && std::strcmp(ci, "true") == 0) {
    ADD_FAILURE() << "row \"" << row << "\" cannot run: " << why.toStdString();
    return;
  }
  std::printf("[  SKIPPED ] row \"%s\": %s\n", row, why.toUtf8().constData());
}
