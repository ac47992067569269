// SPDX-License-Identifier: GPL-3.0-or-later
// Where the user is in the typing guide: the entries done, the "check your screen" steps
// after every tenth entry and after the last, the time spent, and the place remembered
// per list across runs.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>

// The typing time kept for one list stops here (10,000 hours), whatever a stored place says.
constexpr int64_t kMaxGuideElapsedMs = int64_t{10000} * 3600 * 1000;

class GuideProgress {
 public:
  static constexpr int kCheckEvery = 10;

  explicit GuideProgress(int count = 0) : count_(count) {}

  int Count() const { return count_; }
  // Entries marked done, 0 to Count().
  int Done() const { return done_; }
  // At the check step after entry Done(): every tenth entry and the last.
  bool Checking() const { return checking_; }
  // Every entry done and the last check passed.
  bool Finished() const { return done_ == count_ && !checking_; }
  // The entry to type now (1-based), or 0 at a check step and when finished.
  int Current() const { return checking_ || done_ == count_ ? 0 : done_ + 1; }

  // Marks the current entry done (stopping at a check step when one is due), or passes a
  // check step.
  void Next();
  // Back to the entry before: from a check step to the entry just done.
  void Back();
  // Makes `entry` (1 to Count()) the current one, the entries before it done.
  void JumpTo(int entry);
  // A place read back; out-of-range values are clamped.
  void Restore(int done, bool checking);

  int64_t ElapsedMs() const { return elapsed_ms_; }
  // The time stops at kMaxGuideElapsedMs.
  void AddTime(int64_t ms) {
    elapsed_ms_ =
        std::min(elapsed_ms_ + std::clamp<int64_t>(ms, 0, kMaxGuideElapsedMs), kMaxGuideElapsedMs);
  }
  void SetElapsedMs(int64_t ms) { elapsed_ms_ = std::clamp<int64_t>(ms, 0, kMaxGuideElapsedMs); }

 private:
  int count_ = 0;
  int done_ = 0;
  bool checking_ = false;
  int64_t elapsed_ms_ = 0;
};

// The place reached in one list.
struct GuidePlace {
  int done = 0;
  bool checking = false;
  int64_t elapsed_ms = 0;
};

// Places kept in the settings store under the list's content key; the most recent lists
// only.
constexpr int kGuidePlacesKept = 40;
std::optional<GuidePlace> LoadGuidePlace(const QString& key);
void SaveGuidePlace(const QString& key, const GuidePlace& place);

// "1:05" or "1:02:05": minutes and seconds, hours when there are any.
QString FormatElapsed(int64_t ms);
