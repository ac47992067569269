// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's steps with the place remembered.
#include "guide/guide_session.h"

GuideSession::GuideSession(GuideList list)
    : list_(std::move(list)), progress_(list_.Count()), saved_(LoadGuidePlace(list_.key)) {
  if (!saved_) return;
  GuideProgress stored(list_.Count());
  stored.Restore(saved_->done, saved_->checking);
  // Nothing to continue at the start, and a finished list starts again.
  if (stored.Done() > 0 && !stored.Finished()) {
    offer_ = stored.Done();
  }
}

void GuideSession::AcceptResume() {
  if (!offer_ || !saved_) return;
  progress_.Restore(saved_->done, saved_->checking);
  progress_.SetElapsedMs(saved_->elapsed_ms);
  offer_.reset();
  Save();
}

void GuideSession::DeclineResume() {
  if (!offer_) return;
  offer_.reset();
  progress_ = GuideProgress(list_.Count());
  Save();
}

void GuideSession::CloseOffer() {
  if (offer_) DeclineResume();
}

void GuideSession::Next() {
  CloseOffer();
  progress_.Next();
  Save();
}

void GuideSession::Back() {
  CloseOffer();
  progress_.Back();
  Save();
}

void GuideSession::JumpTo(int entry) {
  CloseOffer();
  progress_.JumpTo(entry);
  Save();
}

void GuideSession::AddTime(int64_t ms) {
  if (!offer_) progress_.AddTime(ms);
}

void GuideSession::Save() const {
  if (offer_) return;  // the remembered place stays until the user chooses
  SaveGuidePlace(list_.key, {progress_.Done(), progress_.Checking(), progress_.ElapsedMs()});
}
