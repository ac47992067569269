// SPDX-License-Identifier: GPL-3.0-or-later
// Screen-memory files: the 372 bytes of ScreenMemory with no header. Open takes the first
// 372 bytes of any longer file (calculator memory dumps); Save rewrites those bytes and
// keeps the rest of a longer file.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <optional>

#include "document/document.h"

// The first kMemorySize bytes of the file at `path`, reading no more than that. Nothing
// for a file that is shorter, is not a regular file, or cannot be read.
std::optional<MemoryImage> ReadMemoryFile(const QString& path);

// Writes `memory` at offset 0 of the file at `path` (see WriteFileHead).
bool WriteMemoryFile(const QString& path, const MemoryImage& memory, QString* error = nullptr);

// "打开(&O)": asks for a file, loads it, clears what the mode does not let the user write,
// and makes it the current file.
// Returns whether a file was opened.
bool OpenMemoryFile(Document& doc);
// The message shown when a screen-memory file cannot be read.
inline QString OpenFailedText() { return QCoreApplication::translate("MemoryFile", "打开失败!"); }

// Loads the file at `path` as Open does after its dialog, without a message: clears what the
// mode does not let the user write, repaints and makes it the current file. False (and
// nothing changed) when it cannot be read.
bool LoadMemoryFile(Document& doc, const QString& path);
// LoadMemoryFile with OpenFailedText() shown when it fails, the reason on the line below it.
bool OpenMemoryFileAt(Document& doc, const QString& path);
// Why the file at `path` cannot be opened as screen memory, in one short sentence.
QString MemoryFileProblem(const QString& path);
// "保存(&S)": writes ScreenMemory to the current file, or asks for one first.
// Returns whether the file was written.
bool SaveMemoryFile(Document& doc);
// Writes ScreenMemory to `path` as Save does, without a message; on failure
// doc.LastWriteError says why.
bool SaveMemoryFileTo(Document& doc, const QString& path);
// "另存为...": asks for a file name, makes it the current file and saves.
bool SaveMemoryFileAs(Document& doc);
