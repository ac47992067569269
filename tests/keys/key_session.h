// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the generator and export tests: a freshly started document on a fake platform
// with a chosen set of installed fonts, and splitting a key list into its items.
#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

#include "document/document.h"
#include "editing/startup.h"
#include "support/fake_platform.h"

// Lets failure messages show QString texts (defined in char_table_test.cpp).
void PrintTo(const QString& text, std::ostream* os);

struct KeySession {
  explicit KeySession(const QStringList& fonts = {}) : doc(settings, platform) {
    platform.installed_fonts = fonts;
    StartUp(doc);
  }
  Settings settings;
  FakePlatform platform;
  Document doc;
};

// The items of a list in which every item is followed by `separator`; a list whose end is
// not a separator gets a marker item so that the comparison fails.
inline QStringList SplitItems(const QString& text, const QString& separator) {
  if (text.isEmpty()) return {};
  QStringList items = text.split(separator);
  if (items.last().isEmpty()) {
    items.removeLast();
  } else {
    items.append(QStringLiteral("<no trailing separator>"));
  }
  return items;
}

// `count` copies of `item`.
inline QStringList Repeat(const QString& item, int count) {
  QStringList items;
  for (int i = 0; i < count; ++i) items.append(item);
  return items;
}
