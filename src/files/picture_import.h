// SPDX-License-Identifier: GPL-3.0-or-later
// Picture import: a raster picture waits for a click on the canvas, then every dark pixel
// becomes a set dot with the picture's top-left pixel on the clicked dot.
#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

#include "document/document.h"
#include "picture/import_settings.h"
#include "picture/picture_decoder.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"
#include "picture/picture_rows.h"

// Gray level 0 to 255 of a colour (red in the low byte), rounded half to even; 0 when the
// colour equals keyColour.
int GetGray(uint32_t colour, uint32_t keyColour);

// Makes `picture` the pending picture, chosen at `pick_time`: its top-left 96 x 31 pixels
// are kept, composited over white (transparent pixels count as white, half-transparent ones
// as their blend with white). `width` and `height` are the whole picture's size.
void SetPendingPicture(Document& doc, const QImage& picture, int width, int height,
                       uint32_t pick_time);

// The open dialog of "导入图片"; nothing when it was cancelled.
std::optional<QString> AskPictureFile(Document& doc);

// "导入图片": asks for a picture file and makes it the pending picture. A file that cannot be
// loaded is reported and changes nothing: a picture already pending stays pending.
void ImportPicture(Document& doc);
// The message shown when a picture cannot be loaded.
inline QString PictureLoadFailedText() {
  return QCoreApplication::translate("PictureImport", "图片载入错误");
}

// Makes the picture at `path` the pending picture, without a message; false (and nothing
// changed) when it cannot be decoded, with the message for it in `failure` when given:
// PictureLoadFailedText(), or TooLargeMessage for a picture that would not fit in memory; the
// decoder's reason in `status` when given.
bool LoadPendingPicture(Document& doc, const QString& path, QString* failure = nullptr,
                        DecodeStatus* status = nullptr, const DecodeLimits& limits = {});
// What LoadPendingPicture does with a picture decoded elsewhere (on a worker thread).
void ShowPendingPicture(Document& doc, const QString& path, const DecodedPicture& picture,
                        uint32_t pick_time);
// Loads the picture at `path` as the import does after its dialog; PictureLoadFailedText() when
// it cannot be decoded.
bool ImportPictureFile(Document& doc, const QString& path);

// Places the pending picture with its top-left pixel on dot (c, d): every dark pixel that
// falls on a writable dot of the current mode (any dot in mode 4) is set. Ends the pending
// state and reports "图片已插入。" in the output box.
void PlacePendingPictureAt(Document& doc, int c, int d);

// The placement click (mouse release at canvas pixel x, y) while a picture is pending:
// ignored off the canvas and within half a second of choosing the file.
void PlacePicture(Document& doc, double x, double y);

// Places the dots of an import made with other choices than the plain one (the import
// panel, the command line's options) with the top-left cell on dot (X, Y), as the placement
// click ends: a pending picture is dropped, the canvas refreshed, "图片已插入。" shown.
void PlacePictureResult(Document& doc, const DotMask& dots, int X, int Y);

// An import with choices: the settings, where the result's top-left cell goes (centred in
// its target area when not given) and whether to look for fewer untypeable bytes.
struct ImportChoice {
  ImportSettings settings;
  std::optional<QPoint> at;
  bool fewest_untypeable = false;
  // Tone and dithering chosen by the picture's content (ContentStart) before anything else.
  bool content_start = false;
  DecodeLimits limits;
};

// Where the dots of `picture` go and which they are, for `choice` over the document's
// memory in its mode. The search, when asked for, changes the threshold (to a fixed one)
// and the position in `choice`.
DotMask PlanImport(const Document& doc, const GrayPicture& picture, ImportChoice& choice);

// Decodes `path` for `choice` and places the result at once. On failure changes nothing and
// gives the message (PictureLoadFailedText(), or that the picture is too large), and the decoder's
// reason in `status` when given.
std::optional<QString> ImportPictureWith(Document& doc, const QString& path, ImportChoice choice,
                                         DecodeStatus* status = nullptr);

// What the clipboard says when it holds neither a picture nor a copy of our own (or one
// that cannot be read).
inline QString NoPictureToPasteText() {
  return QCoreApplication::translate("PictureImport", "剪贴板里没有可用的图片。");
}
// Why a picture pasted from another program cannot be imported (it would need more memory
// than a decode may take), or nothing.
std::optional<QString> PastedPictureProblem(const QImage& image);

// The message for a failed decode.
QString DecodeFailureMessage(const DecodeOutcome& outcome);
