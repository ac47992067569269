// SPDX-License-Identifier: GPL-3.0-or-later
// What the import panel works on while it is open: the picture decoded for its settings,
// where the result goes, the dots it would set and what they do to the typed bytes, and
// what to give back when the import is cancelled. Plain data held by the document.
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "document/generator_inputs.h"
#include "picture/import_settings.h"
#include "picture/picture_dots.h"
#include "picture/picture_reduction.h"

class PlacementStages;  // the import's kept stages (files/typeable_dither.h)

struct ImportPreview {
  bool active = false;
  QString path;
  int width = 0;  // the picture's own size
  int height = 0;
  ImportSettings settings;                // what the panel shows
  ImportSettings decoded_for;             // the geometry `picture` was decoded for
  DrawingMode decoded_mode = kFrameMode;  // and the mode whose writable area it fits
  DrawingMode shown_mode = kFrameMode;    // the mode the dots and counts were made for
  GrayPicture picture;
  // What the dots were last made from, made at the first recompute; its levels are reset
  // whenever `picture` changes.
  std::shared_ptr<PlacementStages> stages;
  QPoint at{1, 1};  // dot of the result's top-left cell
  DotMask dots;
  // With the slow method ("best"): the dots shown are its quick start (Floyd-Steinberg) until
  // the search, run off the main thread, brings its own for this `generation`.
  bool refining = false;
  int generation = 0;
  std::vector<QPoint> positions;  // the dots it would set on the screen
  int untypeable = 0;
  int entries = 0;
  int threshold = 128;  // the threshold in force: the automatic one's choice when it is on
  // "按计算器显示": the overlay also shows the fill character's dots in every empty byte of the
  // block, as the calculator will.
  bool as_calculator = false;

  // A drag of the preview on the canvas.
  bool pressed = false;
  bool moved = false;
  QPoint grab;
  QPoint grab_at;

  // The pending picture and output box from before, given back on cancel.
  struct Before {
    QImage pending;
    int width = 0;
    int height = 0;
    uint32_t pick_time = 0;
    bool placing = false;
    QString text2;
    std::optional<GeneratorInputs> text2_made_from;
  } before;
};
