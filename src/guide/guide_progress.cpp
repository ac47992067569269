// SPDX-License-Identifier: GPL-3.0-or-later
// Stepping through the guide and remembering the place.
#include "guide/guide_progress.h"

#include <QStringList>
#include <algorithm>

#include "settings/settings_store.h"

void GuideProgress::Next() {
  // Passing a check step leaves done_ alone: from 9, one call gives 10 with the check, the next
  // only clears the check, and entry 11 becomes current.
  if (checking_) {
    checking_ = false;
    return;
  }
  if (done_ >= count_) return;
  ++done_;
  // A list of 25 entries stops at 10, 20 and 25.
  checking_ = done_ % kCheckEvery == 0 || done_ == count_;
}

void GuideProgress::Back() {
  checking_ = false;
  // From the check after entry 10 this gives done_ = 9, so entry 10 is current again.
  if (done_ > 0) --done_;
}

void GuideProgress::JumpTo(int entry) {
  // With no entries the clamp below would have its upper bound under its lower one, which
  // std::clamp does not allow.
  if (count_ == 0) return;
  done_ = std::clamp(entry, 1, count_) - 1;
  checking_ = false;
}

void GuideProgress::Restore(int done, bool checking) {
  done_ = std::clamp(done, 0, count_);
  // A stored check is kept only where Next() would have stopped; elsewhere it is dropped.
  checking_ = checking && done_ > 0 && (done_ % kCheckEvery == 0 || done_ == count_);
}

namespace {

const QString kRecent = QStringLiteral("guide/recent");

QString PlaceGroup(const QString& key) { return QStringLiteral("guide/places/") + key; }

}  // namespace

std::optional<GuidePlace> LoadGuidePlace(const QString& key) {
  QSettings& store = SettingsStore();
  const QString group = PlaceGroup(key);
  if (!store.contains(group + QStringLiteral("/done"))) return std::nullopt;
  bool ok = false;
  GuidePlace place;
  place.done = store.value(group + QStringLiteral("/done")).toInt(&ok);
  // A count that is no number or is negative makes the whole place count as absent.
  if (!ok || place.done < 0) return std::nullopt;
  place.checking = store.value(group + QStringLiteral("/checking")).toBool();
  place.elapsed_ms = std::clamp<int64_t>(
      store.value(group + QStringLiteral("/elapsed_ms")).toLongLong(), 0, kMaxGuideElapsedMs);
  return place;
}

void SaveGuidePlace(const QString& key, const GuidePlace& place) {
  QSettings& store = SettingsStore();
  const QString group = PlaceGroup(key);
  store.setValue(group + QStringLiteral("/done"), place.done);
  store.setValue(group + QStringLiteral("/checking"), place.checking);
  store.setValue(group + QStringLiteral("/elapsed_ms"), static_cast<qlonglong>(place.elapsed_ms));
  QStringList recent = store.value(kRecent).toStringList();
  // Removing the key before putting it in front keeps it in the list once, newest first, so the
  // places dropped from the end are those saved longest ago.
  recent.removeAll(key);
  recent.prepend(key);
  while (recent.size() > kGuidePlacesKept) store.remove(PlaceGroup(recent.takeLast()));
  store.setValue(kRecent, recent);
}

QString FormatElapsed(int64_t ms) {
  // Negative times count as 0 and part seconds are dropped: 3,725,900 ms is 3725 s, shown as
  // 1:02:05.
  const int64_t seconds = std::max<int64_t>(ms, 0) / 1000;
  const int64_t h = seconds / 3600;
  const int64_t m = seconds / 60 % 60;
  const int64_t s = seconds % 60;
  if (h > 0) {
    return QStringLiteral("%1:%2:%3")
        .arg(h)
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
  }
  return QStringLiteral("%1:%2").arg(m).arg(s, 2, 10, QLatin1Char('0'));
}
