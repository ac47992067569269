// SPDX-License-Identifier: GPL-3.0-or-later
// One run of the typing guide over a list: the place in it, the offer to continue where
// the last run on the same list stopped, and the place written back after every step.
#pragma once

#include <optional>

#include "guide/guide_list.h"
#include "guide/guide_progress.h"

class GuideSession {
 public:
  // Reads the place remembered for this list: a run that stopped part way is offered.
  explicit GuideSession(GuideList list);

  const GuideList& List() const { return list_; }
  const GuideProgress& Progress() const { return progress_; }

  // How many entries the last run on this list had done, while the offer to continue after
  // them is open.
  std::optional<int> ResumeOffer() const { return offer_; }
  // Continue at the offered place, with its time.
  void AcceptResume();
  // Start again at entry 1.
  void DeclineResume();

  // Each step closes an open offer (declining it) and remembers the place.
  void Next();
  void Back();
  void JumpTo(int entry);
  void AddTime(int64_t ms);
  // Writes the place and time to the settings store.
  void Save() const;

 private:
  void CloseOffer();

  GuideList list_;
  GuideProgress progress_;
  std::optional<int> offer_;
  std::optional<GuidePlace> saved_;
};
