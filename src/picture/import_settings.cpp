// SPDX-License-Identifier: GPL-3.0-or-later
// Names, comparisons and the remembered copy of the import choices.
#include "picture/import_settings.h"

#include <QSettings>
#include <algorithm>
#include <array>
#include <utility>

#include "screen/mode_area.h"
#include "screen/screen_memory.h"
#include "settings/settings_store.h"

namespace {

// These names also go into the settings store, so renaming one makes a value stored earlier
// unknown, and LastImportSettings then falls back to kNone. An enumerator without a row here has
// no name to store.
const std::array<std::pair<FitMode, const char*>, 6> kFitNames = {{
    {FitMode::kNone, "none"},
    {FitMode::kScreen, "screen"},
    {FitMode::kArea, "area"},
    {FitMode::kFill, "fill"},
    {FitMode::kStretch, "stretch"},
    {FitMode::kScale, "scale"},
}};

const std::array<std::pair<DitherMethod, const char*>, 12> kDitherNames = {{
    {DitherMethod::kNone, "none"},
    {DitherMethod::kFloydSteinberg, "floyd-steinberg"},
    {DitherMethod::kAtkinson, "atkinson"},
    {DitherMethod::kJarvis, "jarvis"},
    {DitherMethod::kStucki, "stucki"},
    {DitherMethod::kSierra, "sierra"},
    {DitherMethod::kBayer2, "bayer2"},
    {DitherMethod::kBayer4, "bayer4"},
    {DitherMethod::kBayer8, "bayer8"},
    {DitherMethod::kBlueNoise, "blue-noise"},
    {DitherMethod::kRiemersma, "riemersma"},
    {DitherMethod::kBest, "best"},
}};

const std::array<std::pair<FlipMode, const char*>, 3> kFlipNames = {{
    {FlipMode::kNone, "none"},
    {FlipMode::kHorizontal, "h"},
    {FlipMode::kVertical, "v"},
}};

// The parameter type is taken from the table's first column, so looking up a DitherMethod in
// kFitNames does not compile.
template <typename Table>
QString NameOf(const Table& table, decltype(table[0].first) value) {
  for (const auto& [v, name] : table) {
    if (v == value) return QString::fromLatin1(name);
  }
  // A value without a row gives a null string, which callers can tell from a real name.
  return QString();
}

// The reverse search. Its return type also comes from the table; the Table() inside decltype is
// never constructed. The comparison is exact and case-sensitive: "fill" gives kFill, "Fill" gives
// nothing.
template <typename Table>
std::optional<decltype(Table().at(0).first)> ValueOf(const Table& table, const QString& name) {
  for (const auto& [v, n] : table) {
    if (name == QLatin1String(n)) return v;
  }
  return std::nullopt;
}

}  // namespace

// Builds on SameGeometry, so scale_percent counts only under kScale: two kScreen settings with 50
// and 100 percent are equal. A new field has to be added here or in SameGeometry, or a change to
// it goes unnoticed.
bool ImportSettings::operator==(const ImportSettings& o) const {
  return SameGeometry(o) && threshold == o.threshold && auto_threshold == o.auto_threshold &&
         brightness == o.brightness && contrast == o.contrast && gamma == o.gamma &&
         invert == o.invert && dither == o.dither && serpentine == o.serpentine &&
         sharpen == o.sharpen && typeable_only == o.typeable_only;
}

// FileReductions::Kept reuses a decoded picture on the strength of this test. A setting that
// changes the reduction must be compared here, or a picture reduced for other choices would be
// returned. That is why linear and keep_lines are included while threshold and gamma are not.
bool ImportSettings::SameGeometry(const ImportSettings& o) const {
  return fit == o.fit && (fit != FitMode::kScale || scale_percent == o.scale_percent) &&
         rotate == o.rotate && flip == o.flip && linear == o.linear && keep_lines == o.keep_lines;
}

bool ImportSettings::ToneIsIdentity() const {
  return brightness == 0 && contrast == 0 && gamma == 1.0 && !invert;
}

QString FitModeName(FitMode mode) { return NameOf(kFitNames, mode); }
std::optional<FitMode> FitModeFromName(const QString& name) { return ValueOf(kFitNames, name); }
QString DitherName(DitherMethod method) { return NameOf(kDitherNames, method); }
std::optional<DitherMethod> DitherFromName(const QString& name) {
  return ValueOf(kDitherNames, name);
}
QString FlipName(FlipMode mode) { return NameOf(kFlipNames, mode); }
std::optional<FlipMode> FlipFromName(const QString& name) { return ValueOf(kFlipNames, name); }

// An empty writable area also selects the whole screen, so the result is never an empty target.
// The rectangle starts at 1, so its right() and bottom() are kDotsX and kDotsY themselves.
QRect FitTarget(FitMode fit, DrawingMode mode) {
  const QRect area = WritableBounds(mode);
  return fit == FitMode::kScreen || area.isEmpty() ? QRect(1, 1, kDotsX, kDotsY) : area;
}

namespace {
// The slash puts the keys into a group of their own in QSettings. Writer and reader spell the rest
// of each key separately, so both must change together.
const QString kGroup = QStringLiteral("last_import/");
}

// Enums are stored by name, which keeps stored values valid when enumerators are reordered.
// Nothing is range-checked here; LastImportSettings does that on reading.
void RememberImportSettings(const ImportSettings& s) {
  QSettings& store = SettingsStore();
  store.setValue(kGroup + QStringLiteral("fit"), FitModeName(s.fit));
  store.setValue(kGroup + QStringLiteral("scale"), s.scale_percent);
  store.setValue(kGroup + QStringLiteral("rotate"), s.rotate);
  store.setValue(kGroup + QStringLiteral("flip"), FlipName(s.flip));
  store.setValue(kGroup + QStringLiteral("threshold"), s.threshold);
  store.setValue(kGroup + QStringLiteral("auto_threshold"), s.auto_threshold);
  store.setValue(kGroup + QStringLiteral("brightness"), s.brightness);
  store.setValue(kGroup + QStringLiteral("contrast"), s.contrast);
  store.setValue(kGroup + QStringLiteral("gamma"), s.gamma);
  store.setValue(kGroup + QStringLiteral("invert"), s.invert);
  store.setValue(kGroup + QStringLiteral("dither"), DitherName(s.dither));
  store.setValue(kGroup + QStringLiteral("serpentine"), s.serpentine);
  store.setValue(kGroup + QStringLiteral("linear"), s.linear);
  store.setValue(kGroup + QStringLiteral("sharpen"), s.sharpen);
  store.setValue(kGroup + QStringLiteral("keep_lines"), s.keep_lines);
  store.setValue(kGroup + QStringLiteral("typeable_only"), s.typeable_only);
  // Writes the changes out now instead of leaving them to a later automatic sync.
  store.sync();
}

// Treats the store as input that may have been edited by hand: numbers are clamped, unknown names
// become kNone, and a missing key takes the default given with it. A stored threshold of 300, for
// example, comes back as 255.
std::optional<ImportSettings> LastImportSettings() {
  QSettings& store = SettingsStore();
  // The fit key stands for the whole group: without it nothing counts as remembered, even if other
  // keys exist.
  if (!store.contains(kGroup + QStringLiteral("fit"))) return std::nullopt;
  ImportSettings s;
  const auto text = [&store](const char* key) {
    return store.value(kGroup + QLatin1String(key)).toString();
  };
  s.fit = FitModeFromName(text("fit")).value_or(FitMode::kNone);
  // The default of 100 serves only a missing key. Text that is no number converts to 0 and is
  // clamped to 1 percent.
  s.scale_percent =
      std::clamp(store.value(kGroup + QStringLiteral("scale"), 100).toDouble(), 1.0, 1000.0);
  const int rotate = store.value(kGroup + QStringLiteral("rotate"), 0).toInt();
  // Clamping would let through angles that are no quarter turn, so the values are listed: 45, 360
  // and -90 all become 0.
  s.rotate = rotate == 90 || rotate == 180 || rotate == 270 ? rotate : 0;
  s.flip = FlipFromName(text("flip")).value_or(FlipMode::kNone);
  s.threshold = std::clamp(store.value(kGroup + QStringLiteral("threshold"), 128).toInt(), 0, 255);
  s.auto_threshold = store.value(kGroup + QStringLiteral("auto_threshold"), false).toBool();
  s.brightness =
      std::clamp(store.value(kGroup + QStringLiteral("brightness"), 0).toInt(), -100, 100);
  s.contrast = std::clamp(store.value(kGroup + QStringLiteral("contrast"), 0).toInt(), -100, 100);
  s.gamma = std::clamp(store.value(kGroup + QStringLiteral("gamma"), 1.0).toDouble(), 0.1, 10.0);
  s.invert = store.value(kGroup + QStringLiteral("invert"), false).toBool();
  s.dither = DitherFromName(text("dither")).value_or(DitherMethod::kNone);
  s.serpentine = store.value(kGroup + QStringLiteral("serpentine"), false).toBool();
  s.linear = store.value(kGroup + QStringLiteral("linear"), false).toBool();
  s.sharpen = std::clamp(store.value(kGroup + QStringLiteral("sharpen"), 0).toInt(), 0, 200);
  s.keep_lines = store.value(kGroup + QStringLiteral("keep_lines"), false).toBool();
  s.typeable_only = store.value(kGroup + QStringLiteral("typeable_only"), false).toBool();
  return s;
}
