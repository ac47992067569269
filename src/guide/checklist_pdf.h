// SPDX-License-Identifier: GPL-3.0-or-later
// The printable checklist of the typing guide: an A4 PDF with the final screen, every
// entry numbered with its key caps and a tick box, and after every tenth entry a large
// checkpoint picture with the block's check value.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "document/document.h"
#include "guide/guide_list.h"

// A first page with the final screen and how to read the list, then one block of this many
// entries with its checkpoint on each further page.
constexpr int kChecklistEntriesPerPage = 10;
int ChecklistPageCount(int entries);

struct ChecklistInfo {
  QString source;  // the file the picture came from, or empty
  RgbColor back = kEsBackColor;
  RgbColor ink = kEsDotColor;
};

// The PDF's bytes, or nothing when it cannot be laid out.
std::optional<QByteArray> ChecklistPdf(const GuideList& list, const ChecklistInfo& info);

// Writes the checklist to `path`; the message to show when that fails, or nothing. `error`,
// when given, then says why the write failed in the system's words.
std::optional<QString> WriteChecklistPdf(const QString& path, const GuideList& list,
                                         const ChecklistInfo& info, QString* error = nullptr);

// "打印清单": asks for a file and writes the checklist of the current picture or page.
void PrintChecklist(Document& doc);
// The same for a list already made (the one the guide window shows).
void PrintChecklist(Document& doc, const GuideList& list);
