// SPDX-License-Identifier: GPL-3.0-or-later
// The find-the-mistake panel: words for the marked entry and a button per likely slip.
#include "widgets/mistake_panel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "guide/dot_entry.h"
#include "guide/slip_text.h"

namespace {

// Lays out explanatory text above one sideways-scrolling row of small screens, and refills that
// row on each Show. Show deletes the old candidate buttons, words what the marks point to, ranks
// the slips and makes buttons for the first kCandidatesShown of them. The expected-screen cell and
// the trailing stretch are built once and stay in the row, with the buttons inserted between them.
// entries_ is filled in step with the buttons, and a click emits Picked with the entry number
// captured when its button was made.
constexpr int kSmallDot = 2;

}  // namespace

QImage SmallScreen(const MemoryImage& screen, RgbColor back, RgbColor ink, int dot) {
  PixelCanvas canvas(kDotsX * dot, kDotsY * dot, back);
  for (int Y = 1; Y <= kDotsY; ++Y) {
    for (int X = 1; X <= kDotsX; ++X) {
      if (GetBit(screen, DotBit(X, Y))) {
        // X and Y count from 1 but canvas pixels from 0: with dot = 2, X = 3 gives 4 and 5 as the
        // left and right columns.
        canvas.FillRect(ink, (X - 1) * dot, (Y - 1) * dot, X * dot - 1, Y * dot - 1);
      }
    }
  }
  return canvas.Image();
}

MistakePanel::MistakePanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MistakePanel"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  auto* how = new QLabel(tr("<b>找错</b>：在上面的检查图上点出与计算器屏幕不同的点，"
                            "再点一下取消；Esc 退出。标记只在这里，不会改动图案。"),
                         this);
  how->setWordWrap(true);
  entry_ = new QLabel(this);
  entry_->setObjectName(QStringLiteral("MistakeEntry"));
  entry_->setWordWrap(true);
  entry_->setTextFormat(Qt::RichText);
  candidates_heading_ = new QLabel(this);
  candidates_heading_->setObjectName(QStringLiteral("MistakeCandidatesHeading"));
  candidates_heading_->setWordWrap(true);
  // One row: the expected screen, then the candidates, scrolled sideways when they do not fit.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("MistakeCandidatesArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  // Lets the scroll area resize the row as buttons come and go.
  scroll->setWidgetResizable(true);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  candidates_ = new QWidget(scroll);
  row_ = new QHBoxLayout(candidates_);
  row_->setContentsMargins(0, 0, 0, 0);
  auto* expected_cell = new QWidget(candidates_);
  auto* expected_column = new QVBoxLayout(expected_cell);
  expected_column->setContentsMargins(4, 4, 4, 4);
  expected_ = new QLabel(expected_cell);
  expected_->setObjectName(QStringLiteral("MistakeExpected"));
  expected_->setAlignment(Qt::AlignHCenter);
  auto* expected_caption = new QLabel(tr("应有的屏幕"), expected_cell);
  expected_caption->setAlignment(Qt::AlignHCenter);
  expected_column->addWidget(expected_);
  expected_column->addWidget(expected_caption);
  row_->addWidget(expected_cell);
  // Stays last in the row, so the cells before it are packed to the left.
  row_->addStretch(1);
  scroll->setWidget(candidates_);
  column->addWidget(how);
  column->addWidget(entry_);
  column->addSpacing(4);
  column->addWidget(candidates_heading_);
  column->addWidget(scroll);
  column->addStretch(1);
  // The height of the fullest panel from the start, so the checkpoint screen above does not
  // move under the pointer while the user marks dots.
  const int line = fontMetrics().lineSpacing();
  // With 31 rows of dots and a line of 16 pixels this is 62 + 16 + 20 = 98: the small screen, its
  // caption and some margin.
  const int button = kDotsY * kSmallDot + line + 20;
  scroll->setFixedHeight(button + scroll->horizontalScrollBar()->sizeHint().height());
  setFixedHeight(4 * line + 24 + scroll->height());
}

void MistakePanel::ClearCandidates() {
  // findChildren returns a list of its own, so the loop can delete what it walks. Deleting a
  // button also takes it out of row_, which puts the insertion indexes in Show back to their
  // start. The expected cell holds labels only and survives.
  for (QToolButton* b : candidates_->findChildren<QToolButton*>()) delete b;
  entries_.clear();
}

void MistakePanel::Show(const GuideList& list, int typed, const DotMarks& marks, RgbColor back,
                        RgbColor ink) {
  ClearCandidates();
  const int earliest = EarliestMarkedEntry(list, marks);
  // The order of these tests matters: earliest is 0 when no entry writes a marked dot, and it can
  // lie beyond typed. The last branch alone uses it as an index into list.entries.
  if (marks.none()) {
    entry_->setText(tr("还没有标出点。"));
  } else if (earliest == 0) {
    entry_->setText(tr("标出的点不由任何一条写入。"));
  } else if (earliest > typed) {
    // After typed = 5, a mark belonging to entry 7 lands here: that byte should still be blank, so
    // the text suggests that an earlier entry was typed twice.
    entry_->setText(tr("标出的点属于还没有输入的第 %1 条的字节，计算器上这里应是空白；"
                       "多半是前面有一条输了两次。")
                        .arg(earliest));
  } else {
    // Entries are numbered from 1, so entry 3 is entries[2].
    const GuideEntry& e = list.entries[static_cast<size_t>(earliest - 1)];
    const int back_to = CheckpointBefore(earliest);
    // The label shows rich text, so the item and the keys are escaped. They go in through one arg
    // call with several strings, which does not search inserted text for further place markers. A
    // back_to of 10 sends the user to the check after entry 10 and on from 11; 0 means there is no
    // earlier checkpoint, so checking starts at entry 1.
    entry_->setText(tr("标出的点中最早由<b>第 %1 条</b>写入：%2　按键：%3<br>%4")
                        .arg(earliest)
                        .arg(e.item.toHtmlEscaped(), KeysText(e.keying).toHtmlEscaped(),
                             back_to > 0 ? tr("请回到第 %1 条后的检查点，从第 %2 条起核对。")
                                               .arg(back_to)
                                               .arg(back_to + 1)
                                         : tr("请从第 1 条起核对。")));
  }
  const std::vector<SlipCandidate> ranked =
      RankSlipsForMarks(list, typed, CheckpointBefore(typed), marks);
  if (list.path == GuidePath::kLettering) {
    candidates_heading_->setText(marks.none() ? QString()
                                              : tr("拼字页面只指出条目，不推测漏输或多输。"));
    // Hides the expected screen too, as it sits in the same row. entries_ was emptied above, so it
    // agrees with the absence of buttons.
    candidates_->setVisible(false);
    return;
  }
  candidates_->setVisible(!ranked.empty());
  if (ranked.empty()) {
    candidates_heading_->setText(
        marks.none() ? QString() : tr("没有一种漏输、多输、颠倒或输错能改变标出的点。"));
    return;
  }
  candidates_heading_->setText(
      tr("可能的错误（最像的在前）：选出与计算器屏幕一样的那一个，就会跳到那一条。"));
  expected_->setPixmap(
      QPixmap::fromImage(SmallScreen(ExpectedScreen(list, typed), back, ink, kSmallDot)));
  const int shown = std::min(static_cast<int>(ranked.size()), kCandidatesShown);
  for (int i = 0; i < shown; ++i) {
    const SlipCandidate& c = ranked[static_cast<size_t>(i)];
    auto* button = new QToolButton(candidates_);
    button->setObjectName(QStringLiteral("MistakeCandidate%1").arg(i + 1));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    const QImage image = SmallScreen(c.screen, back, ink, kSmallDot);
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    // Without this the style's own icon size would apply and the screen would be scaled down.
    button->setIconSize(image.size());
    button->setText(SlipCaption(c.slip));
    button->setToolTip(tr("改变 %1 个标出的点和 %2 个其他的点").arg(c.marked).arg(c.other));
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(false);
    // Copied out because c refers into ranked, which is gone by the time the button is clicked.
    const int entry = c.slip.entry;
    connect(button, &QToolButton::clicked, this, [this, entry] { emit Picked(entry); });
    // Index 0 is the expected cell, so candidate i goes to i + 1, ahead of the stretch.
    row_->insertWidget(i + 1, button);
    entries_.push_back(entry);
  }
}
