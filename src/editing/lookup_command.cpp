// SPDX-License-Identifier: GPL-3.0-or-later
// The lookup's result in the output box.
#include "editing/lookup_command.h"

#include "lettering/lookup.h"

void LookupIntoOutput(Document& doc) {
  doc.Text2.text = LookupChr(doc.platform, QString(), true);
  doc.Text2.made_from.reset();
  doc.NotifyControls();
}
