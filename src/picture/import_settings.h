// SPDX-License-Identifier: GPL-3.0-or-later
// The choices of a picture import: size, orientation, tone and dithering. The defaults give
// the plain import: one pixel per dot, gray level below 128 is a dot.
#pragma once

#include <QRect>
#include <QString>
#include <optional>

#include "settings/settings.h"

enum class FitMode {
  kNone,     // one pixel per dot
  kScreen,   // fit inside the whole screen, aspect kept
  kArea,     // fit inside the bounding rectangle of the mode's writable dots
  kFill,     // cover the writable area's rectangle and crop what sticks out
  kStretch,  // fill that rectangle, aspect not kept
  kScale,    // scale_percent of the picture's size
};

enum class DitherMethod {
  kNone,
  kFloydSteinberg,
  kAtkinson,
  kJarvis,
  kStucki,
  kSierra,
  kBayer2,
  kBayer4,
  kBayer8,
  kBlueNoise,  // a 64 x 64 void-and-cluster threshold map, tiled
  kRiemersma,  // error diffusion along a Hilbert curve
  kBest,       // direct binary search from Floyd-Steinberg (slow)
};

enum class FlipMode { kNone, kHorizontal, kVertical };

struct ImportSettings {
  FitMode fit = FitMode::kNone;
  double scale_percent = 100;  // for kScale
  int rotate = 0;              // 0, 90, 180 or 270 degrees clockwise
  FlipMode flip = FlipMode::kNone;

  int threshold = 128;          // gray levels below it are dots
  bool auto_threshold = false;  // a threshold chosen from the histogram instead
  int brightness = 0;           // -100 to 100, in percent of full white
  int contrast = 0;             // -100 to 100
  double gamma = 1.0;           // 0.1 to 10; above 1 lightens the middle grays
  bool invert = false;
  DitherMethod dither = DitherMethod::kNone;
  bool serpentine = false;
  bool linear = false;      // average, diffuse and judge the gray in linear light
  int sharpen = 0;          // 0 to 200 percent of an unsharp mask after the reduction
  bool keep_lines = false;  // a cell crossed by a thin dark line keeps it
  // In the block modes every byte the import writes takes a value the calculator can type.
  bool typeable_only = false;

  bool operator==(const ImportSettings& o) const;
  bool operator!=(const ImportSettings& o) const { return !(*this == o); }
  // Whether the size, orientation and kind of reduction are the same, so that a decoded
  // picture can be reused.
  bool SameGeometry(const ImportSettings& o) const;
  // Whether the tone stage leaves the gray levels as they are.
  bool ToneIsIdentity() const;
};

// The names the command line and the settings store use.
QString FitModeName(FitMode mode);
std::optional<FitMode> FitModeFromName(const QString& name);
QString DitherName(DitherMethod method);
std::optional<DitherMethod> DitherFromName(const QString& name);
QString FlipName(FlipMode mode);
std::optional<FlipMode> FlipFromName(const QString& name);

// The rectangle (1-based dots) a fit mode fits into and a result is centred in: the whole
// screen for kScreen and in the lettering mode, the writable area's bounds otherwise.
QRect FitTarget(FitMode fit, DrawingMode mode);

// Writes `settings` to the settings store as the last import's, and reads them back.
void RememberImportSettings(const ImportSettings& settings);
std::optional<ImportSettings> LastImportSettings();
