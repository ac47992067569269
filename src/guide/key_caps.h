// SPDX-License-Identifier: GPL-3.0-or-later
// Key caps: the calculator keys an entry of the key list is typed with, each with the label
// the typing guide draws on it.
#pragma once

#include <QChar>
#include <QString>
#include <vector>

struct KeyCap {
  QChar key;      // the key's letter in the Keys notation
  QString label;  // what the cap shows
  // False when no character is typed by this key alone and it is no prefix key: the label
  // is then the letter itself.
  bool labelled = true;

  bool operator==(const KeyCap& other) const {
    return key == other.key && label == other.label && labelled == other.labelled;
  }
};

// SHIFT, ALPHA, hyp and DRG for the prefix keys q, Q, c and B; otherwise the name of the
// character whose Keys text is this key alone; otherwise the letter itself.
KeyCap KeyCapFor(QChar key);
// One cap per letter of a Keys text.
std::vector<KeyCap> KeyCapsOf(const QString& keys);
// The key letters of the character table that get no label: no character is typed by that
// key alone and it is no prefix key. In table order.
QString UnlabelledKeys();

// How one entry of the list is typed.
struct EntryKeying {
  std::vector<KeyCap> caps;
  // The caps type another character, which the entry then turns into its own by what
  // `after` says, as the list writes it ("+ 1", "× 18").
  bool bracketed = false;
  QString after;

  bool Typeable() const { return !caps.empty(); }
};

// An entry that types character `code` and reads `item` in the list: its keys; for an
// offset item the keys of the character in brackets and the offset as written. A code
// without keys that the list writes by its bare name (an untypeable fill character) has
// no keying.
EntryKeying KeyingForCode(int code, const QString& item);

// A fixed set-up entry of the lettering list, read from its text: a character's name, a
// number typed digit by digit, names separated by spaces ("× 5 × 5"), or a number in
// brackets with a repeat count ("[13]×18"). Nothing for a text of another form.
EntryKeying KeyingForText(const QString& item);
