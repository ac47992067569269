// SPDX-License-Identifier: GPL-3.0-or-later
// Key cap labels from the character table, and the keying of each kind of list entry.
#include "guide/key_caps.h"

#include <QHash>
#include <QRegularExpression>

#include "lettering/char_table.h"

namespace {

// Key letter -> name of the character whose Keys text is that key alone.
const QHash<QChar, QString>& SingleKeyNames() {
  // Built on the first call and kept for the rest of the run. If several codes share a one-letter
  // Keys text, insert replaces the earlier name and the highest code wins.
  static const QHash<QChar, QString> names = [] {
    QHash<QChar, QString> map;
    const CharTable& table = TheCharTable();
    for (int code = 0; code < 256; ++code) {
      if (table.Keys(code).size() == 1) map.insert(table.Keys(code).at(0), table.Name(code));
    }
    return map;
  }();
  return names;
}

// Name -> code of every typeable character (names of typeable codes are unique).
const QHash<QString, int>& TypeableCodes() {
  static const QHash<QString, int> codes = [] {
    QHash<QString, int> map;
    const CharTable& table = TheCharTable();
    for (int code = 0; code < 256; ++code) {
      if (table.Typeable(code)) map.insert(table.Name(code), code);
    }
    return map;
  }();
  return codes;
}

// An empty result means that no typeable character has this name; callers use it as a test, not as
// an error.
std::vector<KeyCap> CapsOfName(const QString& name) {
  const auto it = TypeableCodes().constFind(name);
  if (it == TypeableCodes().constEnd()) return {};
  return KeyCapsOf(TheCharTable().Keys(*it));
}

// All or nothing: one digit without keys empties the whole result, so a number is never shown with
// a digit missing.
std::vector<KeyCap> CapsOfDigits(const QString& digits) {
  std::vector<KeyCap> caps;
  for (const QChar d : digits) {
    std::vector<KeyCap> one = CapsOfName(QString(d));
    if (one.empty()) return {};
    caps.insert(caps.end(), one.begin(), one.end());
  }
  return caps;
}

bool AllDigits(const QString& text) {
  if (text.isEmpty()) return false;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

}  // namespace

// Prefix letters are settled before the table is asked, so a table character typed by one of them
// alone cannot rename the prefix key.
KeyCap KeyCapFor(QChar key) {
  switch (key.unicode()) {
    case 'q':
      return {key, QStringLiteral("SHIFT"), true};
    case 'Q':
      return {key, QStringLiteral("ALPHA"), true};
    case 'c':
      return {key, QStringLiteral("hyp"), true};
    case 'B':
      return {key, QStringLiteral("DRG"), true};
    default:
      break;
  }
  const auto it = SingleKeyNames().constFind(key);
  if (it != SingleKeyNames().constEnd()) return {key, *it, true};
  return {key, QString(key), false};
}

std::vector<KeyCap> KeyCapsOf(const QString& keys) {
  std::vector<KeyCap> caps;
  caps.reserve(static_cast<size_t>(keys.size()));
  for (const QChar key : keys) caps.push_back(KeyCapFor(key));
  return caps;
}

QString UnlabelledKeys() {
  QString letters;
  const CharTable& table = TheCharTable();
  for (int code = 0; code < 256; ++code) {
    for (const QChar key : table.Keys(code)) {
      if (!KeyCapFor(key).labelled && !letters.contains(key)) letters += key;
    }
  }
  return letters;
}

EntryKeying KeyingForCode(int code, const QString& item) {
  const CharTable& table = TheCharTable();
  EntryKeying keying;
  // A typeable code gets its own keys whatever the item text says; the text matters only for codes
  // without keys.
  if (table.Typeable(code)) {
    keying.caps = KeyCapsOf(table.Keys(code));
    return keying;
  }
  // The offset form: "name  = [base] + k".
  const int bracket = item.lastIndexOf(QStringLiteral("] "));
  if (code <= 0 || !item.contains(QStringLiteral("  = [")) || bracket < 0) return keying;
  // The base comes from the table, not from the text: the nearest typeable code below this one. If
  // 40 and 39 have no keys and 38 has, the caps are those of 38, so the offset written in the item
  // must count from the same code. Code 0 is not accepted as a base.
  int base = code - 1;
  while (base > 0 && !table.Typeable(base)) --base;
  if (base <= 0) return keying;
  keying.caps = KeyCapsOf(table.Keys(base));
  keying.bracketed = true;
  keying.after = item.mid(bracket + 2);
  return keying;
}

EntryKeying KeyingForText(const QString& item) {
  EntryKeying keying;
  static const QRegularExpression repeat(QStringLiteral("^\\[([0-9]+)\\](\\x{00D7}[0-9]+)$"));
  // For "[13]×18" the caps are those of 1 and 3, and "×18" becomes the text after the bracket.
  if (const QRegularExpressionMatch m = repeat.match(item); m.hasMatch()) {
    keying.caps = CapsOfDigits(m.captured(1));
    if (keying.caps.empty()) return keying;
    keying.bracketed = true;
    keying.after = m.captured(2);
    return keying;
  }
  // The whole text is tried as one name before it is split, so a name containing spaces, or a
  // single digit, is taken as that character.
  if (std::vector<KeyCap> caps = CapsOfName(item); !caps.empty()) {
    keying.caps = std::move(caps);
    return keying;
  }
  if (AllDigits(item)) {
    keying.caps = CapsOfDigits(item);
    return keying;
  }
  const QStringList words = item.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // A single word has already failed as a name above, so splitting can add nothing.
  if (words.size() < 2) return keying;
  for (const QString& word : words) {
    std::vector<KeyCap> caps = CapsOfName(word);
    // Returns a fresh keying, because `keying` may already hold the caps of earlier words and
    // would then count as typeable.
    if (caps.empty()) return {};
    keying.caps.insert(keying.caps.end(), caps.begin(), caps.end());
  }
  return keying;
}
