// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the list in the output box is out of date: the generator's inputs now against
// those the list was made from.
#pragma once

#include <QCoreApplication>
#include <QString>

#include "document/document.h"
#include "document/generator_inputs.h"

// What "输出按键" would read now: the lettering page in mode 4, else the InputBlock with
// the control characters written, with the settings that shape the list.
GeneratorInputs CurrentGeneratorInputs(const Document& doc);

// Records that the output box now shows the list made from the current inputs.
void MarkOutputFresh(Document& doc);

// True when the box shows a list and the inputs have changed since it was made.
bool OutputStale(const Document& doc);

// The banner above a stale box.
inline QString StaleBannerText() {
  return QCoreApplication::translate("StaleOutput", "已过期，按 F6 重新生成");
}
