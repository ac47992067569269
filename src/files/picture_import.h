// Picture import: a raster picture waits for a click on the canvas, then every dark pixel
// becomes a set dot with the picture's top-left pixel on the clicked dot.
#pragma once

#include <QImage>
#include <QString>

#include "app/document.h"

// Gray level 0 to 255 of a colour (red in the low byte), rounded half to even; 0 when the
// colour equals keyColour.
int GetGray(uint32_t colour, uint32_t keyColour);

// Makes `picture` the pending picture (only its top-left 96 x 31 pixels are kept, composited
// over white), chosen at `pick_time`.
void SetPendingPicture(Document& doc, const QImage& picture, int width, int height,
                       uint32_t pick_time);

// The placement click (mouse release at canvas pixel x, y) while a picture is pending.
void PlacePicture(Document& doc, double x, double y);
