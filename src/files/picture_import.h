// Picture import: a raster picture waits for a click on the canvas, then every dark pixel
// becomes a set dot with the picture's top-left pixel on the clicked dot.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <optional>

#include "document/document.h"
#include "files/import_settings.h"
#include "files/picture_dots.h"
#include "files/picture_reduction.h"

// Gray level 0 to 255 of a colour (red in the low byte), rounded half to even; 0 when the
// colour equals keyColour.
int GetGray(uint32_t colour, uint32_t keyColour);

// Makes `picture` the pending picture, chosen at `pick_time`: its top-left 96 x 31 pixels
// are kept, composited over white (transparent pixels count as white, half-transparent ones
// as their blend with white). `width` and `height` are the whole picture's size.
void SetPendingPicture(Document& doc, const QImage& picture, int width, int height,
                       uint32_t pick_time);

// "导入图片": asks for a picture file and makes it the pending picture. A file that cannot be
// loaded is reported and changes nothing: a picture already pending stays pending.
void ImportPicture(Document& doc);
// Loads the picture at `path` as the import does after its dialog; "图片载入错误" when it
// cannot be decoded.
bool ImportPictureFile(Document& doc, const QString& path);

// The placement click (mouse release at canvas pixel x, y) while a picture is pending.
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
};

// Where the dots of `picture` go and which they are, for `choice` over the document's
// memory in its mode. The search, when asked for, changes the threshold (to a fixed one)
// and the position in `choice`.
DotMask PlanImport(const Document& doc, const GrayPicture& picture, ImportChoice& choice);

// Decodes `path` for `choice` and places the result at once; on failure shows the message
// ("图片载入错误", or that the picture is too large) and changes nothing.
bool ImportPictureWith(Document& doc, const QString& path, ImportChoice choice);
