// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window's checkpoint tools: zooming the checkpoint screen, showing it full-window
// (大图), and finding a typing mistake (找错) by marking the dots that differ.
#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

#include "guide/checkpoint.h"
#include "widgets/guide_window.h"
#include "widgets/mistake_panel.h"

QWidget* GuideWindow::MakeCheckpointTools() {
  auto* tools = new QWidget(this);
  auto* row = new QHBoxLayout(tools);
  row->setContentsMargins(0, 0, 0, 0);
  auto* zoom_out = new QPushButton(QStringLiteral("−"), tools);
  zoom_out->setObjectName(QStringLiteral("GuideZoomOut"));
  zoom_out->setToolTip(tr("缩小检查图（Ctrl+-）"));
  auto* zoom_in = new QPushButton(QStringLiteral("+"), tools);
  zoom_in->setObjectName(QStringLiteral("GuideZoomIn"));
  zoom_in->setToolTip(tr("放大检查图（Ctrl+=）"));
  for (QPushButton* b : {zoom_out, zoom_in}) b->setFixedWidth(b->sizeHint().height() + 4);
  zoom_label_ = new QLabel(tools);
  zoom_label_->setObjectName(QStringLiteral("GuideZoom"));
  big_button_ = new QPushButton(tr("大图(&B)"), tools);
  big_button_->setObjectName(QStringLiteral("GuideBigScreen"));
  big_button_->setCheckable(true);
  big_button_->setToolTip(tr("检查图占满整个窗口，再按一次还原"));
  mistake_button_ = new QPushButton(tr("找错(&M)"), tools);
  mistake_button_->setObjectName(QStringLiteral("GuideFindMistake"));
  mistake_button_->setCheckable(true);
  mistake_button_->setToolTip(
      tr("计算器屏幕与检查图不一致时，在检查图上点出不同的点，找出输错的那一条"));
  photo_button_ = new QPushButton(tr("从照片检查(&R)…"), tools);
  photo_button_->setObjectName(QStringLiteral("GuideCheckPhoto"));
  photo_button_->setToolTip(
      tr("拍下计算器屏幕，与检查图逐点对照；也可以把照片拖到这个窗口或按 Ctrl+V 粘贴"));
  connect(photo_button_, &QPushButton::clicked, this, &GuideWindow::CheckPhoto);
  connect(zoom_out, &QPushButton::clicked, checkpoint_, &CheckpointView::ZoomOut);
  connect(zoom_in, &QPushButton::clicked, checkpoint_, &CheckpointView::ZoomIn);
  connect(big_button_, &QPushButton::toggled, this, &GuideWindow::SetBigScreen);
  connect(mistake_button_, &QPushButton::toggled, this, &GuideWindow::SetFindingMistake);
  connect(checkpoint_, &CheckpointView::MarksChanged, this, [this] {
    if (finding_) ShowMistake();
  });
  const auto show_zoom = [this] {
    zoom_label_->setText(checkpoint_->DotPixels() == 0
                             ? tr("适合窗口")
                             : tr("每点 %1 像素").arg(checkpoint_->DotPixels()));
  };
  connect(checkpoint_, &CheckpointView::ZoomChanged, this, show_zoom);
  show_zoom();
  row->addWidget(zoom_out);
  row->addWidget(zoom_in);
  row->addWidget(zoom_label_);
  row->addStretch(1);
  row->addWidget(big_button_);
  row->addWidget(mistake_button_);
  row->addWidget(photo_button_);
  return tools;
}

// Ctrl+= and Ctrl+- zoom the checkpoint, Ctrl+0 fits it again; Esc first leaves 找错 and
// 大图. True when the key was one of these.
bool GuideWindow::CheckpointKey(QKeyEvent* event) {
  const int key = event->key();
  if (event->modifiers() & Qt::ControlModifier) {
    if (key == Qt::Key_Equal || key == Qt::Key_Plus) {
      checkpoint_->ZoomIn();
      return true;
    }
    if (key == Qt::Key_Minus) {
      checkpoint_->ZoomOut();
      return true;
    }
    if (key == Qt::Key_0) {
      checkpoint_->SetDotPixels(0);
      return true;
    }
  }
  if (key == Qt::Key_Escape && (finding_ || big_)) {
    if (finding_) {
      mistake_button_->setChecked(false);
    } else {
      big_button_->setChecked(false);
    }
    return true;
  }
  return false;
}

// In 大图 and in 找错 the checkpoint screen takes the room of everything else but the panel.
void GuideWindow::ShowCheckpointLarge() {
  const bool large = big_ || finding_;
  top_bar_->setVisible(!large);
  hint_->setVisible(!large);
  entry_column_->setVisible(!large);
  mistake_panel_->setVisible(finding_);
}

void GuideWindow::SetBigScreen(bool on) {
  big_ = on;
  if (big_button_->isChecked() != on) big_button_->setChecked(on);
  ShowCheckpointLarge();
}

void GuideWindow::SetFindingMistake(bool on) {
  finding_ = on;
  if (mistake_button_->isChecked() != on) mistake_button_->setChecked(on);
  checkpoint_->SetMarking(on);
  if (!on) checkpoint_->ClearMarks();
  ShowCheckpointLarge();
  checkpoint_->setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
  if (on) ShowMistake();
}

void GuideWindow::ShowMistake() {
  mistake_panel_->Show(session_->List(), shown_, checkpoint_->Marks(), doc_.settings.BackColor,
                       doc_.settings.DotColor);
}

// At a check step the caption also gives the block's check value, the dots to count.
void GuideWindow::ShowCheckValue() {
  const GuideProgress& p = session_->Progress();
  if (!p.Checking() || session_->ResumeOffer()) return;
  const EntryBlock block = BlockOfEntry(session_->List(), p.Done());
  const int value = BlockCheckValue(session_->List(), block.first, block.last);
  const QString what =
      session_->List().path == GuidePath::kLettering ? tr("输入的字") : tr("写入的字节（浅黄色）");
  checkpoint_caption_->setText(checkpoint_caption_->text() +
                               tr("\n检查值：第 %1–%2 条%3共有 %4 个点")
                                   .arg(block.first)
                                   .arg(block.last)
                                   .arg(what)
                                   .arg(value));
}

// A slip picked among the candidates: the guide goes to its entry, the marks are done with.
void GuideWindow::PickMistake(int entry) {
  SetFindingMistake(false);
  Tick();
  last_step_ = last_tick_;
  session_->JumpTo(entry);
  Sync();
}
