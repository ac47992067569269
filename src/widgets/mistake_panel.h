// SPDX-License-Identifier: GPL-3.0-or-later
// "找错": the guide's panel for finding a typing mistake. It names the entry that writes the
// earliest marked dot and the check step to go back to, and shows the likely slips as small
// screens beside the expected one; picking one sends the guide to its entry.
#pragma once

#include <QWidget>
#include <vector>

#include "guide/guide_list.h"
#include "guide/slips.h"
#include "screen/pixel_canvas.h"

class QHBoxLayout;
class QLabel;

// A screen memory drawn `dot` pixels a dot in the two colours.
QImage SmallScreen(const MemoryImage& screen, RgbColor back, RgbColor ink, int dot);

class MistakePanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kCandidatesShown = 5;

  explicit MistakePanel(QWidget* parent = nullptr);

  // Shows what the marks on the checkpoint after entry `typed` say.
  void Show(const GuideList& list, int typed, const DotMarks& marks, RgbColor back, RgbColor ink);
  // The entries the candidate buttons lead to, in the order shown.
  const std::vector<int>& CandidateEntries() const { return entries_; }

 signals:
  // The user picked the slip at `entry`.
  void Picked(int entry);

 private:
  void ClearCandidates();

  QLabel* entry_ = nullptr;
  QLabel* candidates_heading_ = nullptr;
  QLabel* expected_ = nullptr;
  QWidget* candidates_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  std::vector<int> entries_;
};
