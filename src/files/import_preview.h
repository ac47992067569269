// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel's model: a chosen picture shown live on the canvas as an overlay, in the
// current mode's colours and writable area, moved by dragging, the arrow keys or "居中",
// changed by the panel's settings, then placed as one edit or dropped without a trace.
#pragma once

#include <QString>
#include <optional>

#include "document/document.h"
#include "editing/canvas_tool.h"
#include "picture/import_settings.h"
#include "picture/picture_decoder.h"

// Opens the preview of `picture` (its top-left part as DecodeTopLeft gives it), chosen at
// `pick_time`, with the plain settings at the writable area's corner. The picture is also
// pending as the plain import leaves it, so that a click places it on the clicked dot.
void BeginImportPreview(Document& doc, const QString& path, const DecodedPicture& picture,
                        uint32_t pick_time);
// The settings a picture of `width` x `height` pixels starts with in the panel: fitted to
// the writable area when it is larger than the area, the plain ones otherwise.
ImportSettings OpeningSettings(const Document& doc, int width, int height);
// The start proposed for a large picture once it is reduced with the fitted `opening`
// settings: tone and dithering chosen by its content, as lumidot-cli --suggest chooses them,
// each candidate weighed on its own reduction of the file (decoded by `reductions`).
ImportSettings ProposedOpening(const GrayPicture& reduced, const ImportSettings& opening,
                               FileReductions& reductions);
// Decodes `path` and opens its preview; the failure's message when it cannot be read.
std::optional<QString> OpenImportPreview(Document& doc, const QString& path);

// Whether `settings` need the picture decoded again (another size or orientation).
bool ImportNeedsDecode(const Document& doc, const ImportSettings& settings);
// Takes new settings whose decoded picture is at hand (ImportNeedsDecode false).
void SetImportSettings(Document& doc, const ImportSettings& settings);
// Takes new settings with the picture decoded for them; a fit mode centres the result.
void SetImportPicture(Document& doc, const ImportSettings& settings, const GrayPicture& picture);
// Decodes for `settings` here and now and takes them; the failure's message otherwise.
std::optional<QString> ChangeImportSettings(Document& doc, const ImportSettings& settings);

// Moves the result's top-left cell to dot (X, Y), or by (dx, dy); kept so that at least one
// cell stays on the screen.
void MoveImportPreviewTo(Document& doc, int X, int Y);
void MoveImportPreview(Document& doc, int dx, int dy);
// "居中": centres the result in its fit target (the writable area for the plain size).
void CentreImportPreview(Document& doc);
// "减少不可输入字节": the nearby position and threshold with the fewest untypeable bytes.
void ReduceUntypeable(Document& doc);

// While `refining`: the slow method's dots for the preview's `generation`, computed as
// ComputeDots(picture, settings) gives them; dropped when the preview has changed since.
void SetImportRefinedDots(Document& doc, int generation, const DotMask& dots);
// Stops waiting for the slow method: the quick start shown is what "确定" places.
void KeepQuickImportDots(Document& doc);

// "确定": places the result, remembers the settings as the last import's, closes. With the
// slow method still refining, its dots are computed here first.
void CommitImportPreview(Document& doc);
// "取消": closes, leaving everything as it was before the picture was chosen.
void CancelImportPreview(Document& doc);

// "按计算器显示": whether the preview shows the block as the calculator will (empty bytes as
// the fill character) or only the picture's dots.
void ShowImportAsCalculator(Document& doc, bool on);

// Repaints the overlay (after a change of mode or colours).
void RepaintImportPreview(Document& doc);

// The canvas tool while the preview is open: a drag moves the result, a click without
// movement places its top-left cell on the clicked dot and confirms, as the plain
// placement click does.
CanvasTool& ImportPreviewTool();
