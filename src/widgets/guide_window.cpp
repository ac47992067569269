// SPDX-License-Identifier: GPL-3.0-or-later
// The guide window: widgets that show a GuideSession and turn keys into its steps.
#include "widgets/guide_window.h"

#include <QBoxLayout>
#include <QEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "dialogs/help_document.h"
#include "guide/checklist_pdf.h"
#include "guide/checkpoint.h"
#include "guide/key_cap_painter.h"
#include "guide/untypeable_entries.h"
#include "settings/settings_store.h"
#include "widgets/mistake_panel.h"
#include "widgets/untypeable_banner.h"

namespace {

// Entries the calculator cannot type stand out in the list.
const QString kUntypeableStyle = QStringLiteral("color: rgb(160, 0, 0);");

const QString kGeometryKey = QStringLiteral("guide/geometry");

// A pixel_size of 0 keeps the default size. The font is set only when size or weight differs, so
// plain labels go on following the inherited font.
QLabel* MakeLabel(QWidget* parent, const char* name, int pixel_size = 0, bool bold = false) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  if (pixel_size > 0 || bold) {
    QFont f = label->font();
    if (pixel_size > 0) f.setPixelSize(pixel_size);
    f.setBold(bold);
    label->setFont(f);
  }
  return label;
}

}  // namespace

// ---- KeyCapsView ----

KeyCapsView::KeyCapsView(int cap_height, QWidget* parent)
    : QWidget(parent), cap_height_(cap_height) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setMinimumHeight(cap_height + 4);
}

void KeyCapsView::SetKeying(const EntryKeying& keying) {
  keying_ = keying;
  update();
}

QSize KeyCapsView::sizeHint() const { return QSize(cap_height_ * 8, cap_height_ + 4); }

void KeyCapsView::paintEvent(QPaintEvent*) {
  // A keying that cannot be typed leaves the widget blank.
  if (!keying_.Typeable()) return;
  QPainter painter(this);
  double height = cap_height_;
  const double needed = KeyingWidth(keying_, font(), height);
  // Shrinks the caps in proportion when they are too wide, keeping 2 pixels free at each side:
  // with a width of 204 and 400 needed, a height of 60 becomes 60 * 200 / 400 = 30. Caps that fit
  // are never enlarged.
  if (needed > width() - 4) height *= (width() - 4) / needed;
  PaintKeying(painter, QPointF(2, (this->height() - height) / 2), keying_, font(), height);
}

// ---- GuideWindow ----

GuideWindow::GuideWindow(Document& doc, QWidget* parent) : QWidget(parent, Qt::Window), doc_(doc) {
  setObjectName(QStringLiteral("GuideWindow"));
  setWindowTitle(tr("逐条输入"));
  setFocusPolicy(Qt::StrongFocus);
  SetUpPhotoCheck();

  auto* root = new QVBoxLayout(this);
  banner_ = new UntypeableBanner(this);
  connect(banner_, &UntypeableBanner::FixRequested, this, &GuideWindow::FixPictureRequested);
  root->addWidget(banner_);
  top_bar_ = new QWidget(this);
  auto* top = new QHBoxLayout(top_bar_);
  top->setContentsMargins(0, 0, 0, 0);
  position_ = MakeLabel(this, "GuidePosition");
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("GuideProgress"));
  progress_->setTextVisible(false);
  time_ = MakeLabel(this, "GuideTime");
  // The number box stands where %1 is, so each language keeps its own word order.
  const QString jump_text = tr("跳到第(&J) %1 条", "the entry number box stands at %1");
  qsizetype box_at = jump_text.indexOf(QLatin1String("%1"));
  // A translation without %1 puts the box after the whole text. The mid() call below then starts
  // past the end and yields an empty string, so the unit label is hidden.
  if (box_at < 0) box_at = jump_text.size();
  auto* jump_label = MakeLabel(this, "GuideJumpLabel");
  jump_label->setText(jump_text.left(box_at).trimmed());
  jump_ = new QSpinBox(this);
  jump_->setObjectName(QStringLiteral("GuideJump"));
  jump_->setFocusPolicy(Qt::ClickFocus);
  // The spin box handles its own keys while it has focus, so eventFilter has to catch Enter and
  // Esc before it does.
  jump_->installEventFilter(this);
  jump_label->setBuddy(jump_);
  auto* jump_unit = MakeLabel(this, "GuideJumpUnit");
  jump_unit->setText(jump_text.mid(box_at + 2).trimmed());
  if (jump_unit->text().isEmpty()) jump_unit->hide();
  top->addWidget(position_);
  top->addWidget(progress_, 1);
  top->addWidget(time_);
  top->addSpacing(12);
  top->addWidget(jump_label);
  top->addWidget(jump_);
  top->addWidget(jump_unit);
  top->addSpacing(12);
  auto* print = new QPushButton(tr("打印清单(&P)..."), this);
  print->setObjectName(QStringLiteral("GuidePrint"));
  // The session is looked up at the click, not captured, because Reload may have replaced it
  // since.
  connect(print, &QPushButton::clicked, this, [this] { PrintChecklist(doc_, session_->List()); });
  top->addWidget(print);
  root->addWidget(top_bar_);

  auto* middle = new QHBoxLayout;
  entry_column_ = new QWidget(this);
  auto* left = new QVBoxLayout(entry_column_);
  left->setContentsMargins(0, 0, 0, 0);
  step_ = MakeLabel(this, "GuideStep", 18, true);
  name_ = MakeLabel(this, "GuideName", 34, true);
  name_->setTextInteractionFlags(Qt::NoTextInteraction);
  caps_ = new KeyCapsView(60, this);
  caps_->setObjectName(QStringLiteral("GuideCaps"));
  note_ = MakeLabel(this, "GuideNote");
  note_->setWordWrap(true);
  note_->setTextFormat(Qt::RichText);
  note_->setFocusPolicy(Qt::NoFocus);
  connect(note_, &QLabel::linkActivated, this, [this] { OpenHelp(doc_.platform); });

  offer_buttons_ = new QWidget(this);
  auto* offer_row = new QHBoxLayout(offer_buttons_);
  offer_row->setContentsMargins(0, 0, 0, 0);
  auto* accept = new QPushButton(tr("继续"), offer_buttons_);
  accept->setObjectName(QStringLiteral("GuideContinue"));
  auto* decline = new QPushButton(tr("从头开始"), offer_buttons_);
  decline->setObjectName(QStringLiteral("GuideRestart"));
  for (QPushButton* b : {accept, decline}) b->setFocusPolicy(Qt::NoFocus);
  connect(accept, &QPushButton::clicked, this, &GuideWindow::Accept);
  connect(decline, &QPushButton::clicked, this, &GuideWindow::Decline);
  offer_row->addWidget(accept);
  offer_row->addWidget(decline);
  offer_row->addStretch(1);

  left->addWidget(step_);
  left->addWidget(name_);
  left->addWidget(caps_);
  left->addWidget(note_);
  left->addWidget(offer_buttons_);
  left->addSpacing(16);
  next_heading_ = MakeLabel(this, "GuideNextHeading", 0, true);
  next_heading_->setText(tr("接下来"));
  left->addWidget(next_heading_);
  for (size_t i = 0; i < next_names_.size(); ++i) {
    next_names_[i] = MakeLabel(this, "GuideNextName", 15);
    next_names_[i]->setObjectName(QStringLiteral("GuideNextName%1").arg(i + 1));
    next_caps_[i] = new KeyCapsView(28, this);
    next_caps_[i]->setObjectName(QStringLiteral("GuideNextCaps%1").arg(i + 1));
    left->addWidget(next_names_[i]);
    left->addWidget(next_caps_[i]);
  }
  left->addStretch(1);

  auto* right = new QVBoxLayout;
  checkpoint_ = new CheckpointView(this);
  checkpoint_->setObjectName(QStringLiteral("GuideCheckpoint"));
  checkpoint_area_ = new QScrollArea(this);
  checkpoint_area_->setObjectName(QStringLiteral("GuideCheckpointArea"));
  checkpoint_area_->setWidgetResizable(true);
  checkpoint_area_->setFrameShape(QFrame::NoFrame);
  checkpoint_area_->setWidget(checkpoint_);
  checkpoint_caption_ = MakeLabel(this, "GuideCheckpointCaption");
  checkpoint_caption_->setAlignment(Qt::AlignHCenter);
  checkpoint_caption_->setWordWrap(true);
  right->addWidget(checkpoint_caption_);
  right->addWidget(checkpoint_area_, 1);
  // Must come after checkpoint_ is made, since the tool buttons connect to it, and before Reload,
  // since Sync uses photo_button_.
  right->addWidget(MakeCheckpointTools());
  mistake_panel_ = new MistakePanel(this);
  mistake_panel_->hide();
  connect(mistake_panel_, &MistakePanel::Picked, this, &GuideWindow::PickMistake);
  right->addWidget(mistake_panel_);

  middle->addWidget(entry_column_, 2);
  middle->addLayout(right, 3);
  root->addLayout(middle, 1);

  auto* hint = MakeLabel(this, "GuideHint");
  hint_ = hint;
  hint->setText(
      tr("空格 / 回车 / →：下一步　　退格 / ←：上一步　　Alt+J：跳到某条　　"
         "Ctrl+= / Ctrl+-：缩放检查图　　Alt+B：大图　　Alt+M：找错　　"
         "Alt+R：从照片检查　　Esc：关闭"));
  root->addWidget(hint);

  // Keeps Space and Enter with the window; a focused button would take them as a press. The number
  // box and its inner line edit are spared so that they can be typed in. Only widgets that already
  // exist are reached, so this has to follow the building of the layout.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w != jump_ && w->parent() != jump_) w->setFocusPolicy(Qt::NoFocus);
  }

  clock_ = new QTimer(this);
  // The timer is only set up here; showEvent starts it and hideEvent stops it.
  clock_->setInterval(1000);
  connect(clock_, &QTimer::timeout, this, &GuideWindow::Tick);

  resize(960, 580);
  const QByteArray geometry = SettingsStore().value(kGeometryKey).toByteArray();
  // The size set above stands when no geometry is stored or Qt rejects it, and PlaceFirstTime
  // positions the window by that size.
  if (geometry.isEmpty() || !restoreGeometry(geometry)) PlaceFirstTime();
  // Comes last because it creates session_, which the other methods use without a null check, and
  // its Sync writes to nearly all the widgets made above.
  Reload();
}

GuideWindow::~GuideWindow() {
  // Saved here because hideEvent of this class can no longer be reached once the base destructor
  // runs.
  if (session_) session_->Save();
}

void GuideWindow::Reload() {
  GuideList list = GuideListFor(doc_);
  // An equal key keeps the running session with its place, and the freshly built list is dropped.
  // Otherwise the old session is saved before it is replaced, or its progress since the last save
  // would be lost.
  if (!session_ || session_->List().key != list.key) {
    if (session_) session_->Save();
    session_ = std::make_unique<GuideSession>(std::move(list));
  }
  last_tick_ = last_step_ = doc_.platform.TickCount();
  Sync();
  // Entries without keys are named before the user starts.
  const QString untypeable = banner_->ShowFor(session_->List());
  if (!untypeable.isEmpty()) doc_.ShowStatus(untypeable);
}

void GuideWindow::Tick() {
  const uint32_t now = doc_.platform.TickCount();
  // Time counts while the user works: not while the window is minimised, and no longer than
  // kIdleMs after the last step (a window left open overnight adds nothing).
  const int64_t from_tick = static_cast<uint32_t>(now - last_tick_);
  // Unsigned 32-bit subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 is
  // 10 ms.
  const int64_t from_step = static_cast<uint32_t>(now - last_step_);
  // The bracket is how long after the last step the previous tick came, so the second term is what
  // remains of the idle allowance. If that tick came 299500 ms after the step and this one 1000 ms
  // later, min(1000, 300000 - 299500) counts 500 ms. One second later the remainder is -500 and
  // nothing is added.
  const int64_t counted = std::min(from_tick, kIdleMs - (from_step - from_tick));
  if (!isMinimized() && counted > 0) session_->AddTime(counted);
  last_tick_ = now;
  time_->setText(tr("用时 ") + FormatElapsed(session_->Progress().ElapsedMs()));
}

void GuideWindow::Next() {
  // Tick runs against the old last_step_, so an idle stretch before this key is still capped. Only
  // then does the allowance restart, from the time Tick has just stored. Back, JumpToBox and
  // PickMistake keep the same order.
  Tick();
  last_step_ = last_tick_;
  session_->Next();
  Sync();
}

void GuideWindow::Back() {
  Tick();
  last_step_ = last_tick_;
  session_->Back();
  Sync();
}

void GuideWindow::JumpToBox() {
  Tick();
  last_step_ = last_tick_;
  session_->JumpTo(jump_->value());
  // Focus goes back to the window, so that the next Space or Enter moves on instead of reaching
  // the number box.
  setFocus(Qt::OtherFocusReason);
  Sync();
}

void GuideWindow::Accept() {
  session_->AcceptResume();
  // Both clocks restart without a Tick, so the time since the last tick is not counted as work.
  // Decline does the same.
  last_tick_ = last_step_ = doc_.platform.TickCount();
  Sync();
}

void GuideWindow::Decline() {
  session_->DeclineResume();
  last_tick_ = last_step_ = doc_.platform.TickCount();
  Sync();
}

void GuideWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Asked first so that Esc leaves 找错 or 大图 before it can close the window. With both on, the
  // first Esc ends 找错, the second 大图 and the third closes the guide.
  if (CheckpointKey(event)) return;
  if (key == Qt::Key_Escape) {
    close();
    return;
  }
  // While a resume is offered, the forward keys answer it instead of stepping, and Backspace and
  // Left do nothing here. Starting over has a key of its own, Home, so a habitual Space cannot
  // trigger it.
  if (session_->ResumeOffer()) {
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Right) {
      Accept();
    } else if (key == Qt::Key_Home) {
      Decline();
    } else {
      QWidget::keyPressEvent(event);
    }
    return;
  }
  switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
      Next();
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
      Back();
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

bool GuideWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == jump_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Commits the typed digits, so that value() in JumpToBox returns what the box shows.
      jump_->interpretText();
      JumpToBox();
      // Consumed, so the same Enter does not also reach keyPressEvent and step forward.
      return true;
    }
    if (key == Qt::Key_Escape) {
      setFocus(Qt::OtherFocusReason);
      // Sync puts the current entry's number back over whatever was typed. Esc here leaves only
      // the box, not the window.
      Sync();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void GuideWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Time spent hidden is not work, so both clocks start afresh before the timer runs.
  last_tick_ = last_step_ = doc_.platform.TickCount();
  clock_->start();
}

void GuideWindow::hideEvent(QHideEvent* event) {
  // Counts the part of a second since the last tick before the session is saved.
  Tick();
  clock_->stop();
  session_->Save();
  SaveGeometry();
  QWidget::hideEvent(event);
}

// Beside the main window when the screen has room, else over its middle.
void GuideWindow::PlaceFirstTime() {
  QWidget* owner = parentWidget();
  if (!owner) return;
  const QRect frame = owner->frameGeometry();
  const QScreen* screen = owner->screen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  QPoint at(frame.right() + 8, frame.top());
  // With the owner's right edge at 900, a width of 960 and a screen ending at 1919, 908 + 960 =
  // 1868 fits beside it. With the edge at 1000 it would reach 1968, so the window is centred over
  // the owner.
  if (at.x() + width() > room.right()) at = frame.center() - QPoint(width() / 2, height() / 2);
  // std::clamp needs its low bound not above its high one. The inner max ensures this for a window
  // wider than the screen, which then starts at the left edge; the next line does the same for the
  // height.
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
  at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - height())));
  move(at);
}

// Kept as it changes, so a program that is killed still opens the guide where it was.
void GuideWindow::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // Moves and resizes before the window is shown, such as those in the constructor, must not
  // overwrite the stored geometry.
  if (isVisible()) SaveGeometry();
}

void GuideWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (isVisible()) SaveGeometry();
}

void GuideWindow::SaveGeometry() { SettingsStore().setValue(kGeometryKey, saveGeometry()); }

// Rebuilds the display from the session and the settings, so each method that changes the session
// ends by calling it. Entry numbers are 1-based here, and 0 means none.
void GuideWindow::Sync() {
  const GuideList& list = session_->List();
  const GuideProgress& p = session_->Progress();
  const int count = list.Count();
  const bool lettering = list.path == GuidePath::kLettering;
  photo_button_->setEnabled(!lettering);

  // While the last session's place is offered, the bar shows how far that session got.
  const int done = session_->ResumeOffer().value_or(p.Done());
  // A QProgressBar with the range 0 to 0 turns into a busy indicator, so an empty list gets a
  // maximum of 1.
  progress_->setRange(0, std::max(count, 1));
  progress_->setValue(done);
  position_->setText(tr("已完成 %1 / %2 条").arg(done).arg(count));
  time_->setText(tr("用时 ") + FormatElapsed(p.ElapsedMs()));
  {
    // Setting the box from the program must not look like input to anything listening to it.
    const QSignalBlocker block(jump_);
    jump_->setRange(1, std::max(count, 1));
    // With no current entry, the box shows the last one done, and at least 1 when nothing is done
    // yet.
    jump_->setValue(std::clamp(p.Current() > 0 ? p.Current() : p.Done(), 1, std::max(count, 1)));
  }

  offer_buttons_->setVisible(session_->ResumeOffer().has_value());
  // Cleared up front, so a branch below that has no caps or note to show leaves nothing behind
  // from the previous entry.
  caps_->SetKeying({});
  note_->clear();
  int shown = 0;      // the checkpoint's k
  int next_from = 0;  // first entry of the "next" rows (1-based), 0 for none
  // The offer is tested first because it hides the session's own state until it is answered. The
  // last branch relies on Current() being at least 1, as it indexes the list with k - 1.
  if (const std::optional<int> offer = session_->ResumeOffer()) {
    step_->setText(tr("继续上次的进度？"));
    name_->setText(tr("上次已输入 %1 / %2 条").arg(*offer).arg(count));
    note_->setText(tr("回车：接着上次继续；Home：从第 1 条重新开始"));
    shown = *offer;
    next_from = *offer + 1;
  } else if (p.Finished()) {
    step_->setText(tr("完成"));
    name_->setText(tr("全部 %1 条已输入").arg(count));
    note_->setText(tr("计算器屏幕应与右图一致。退格可返回最后一条。"));
    shown = count;
  } else if (p.Checking()) {
    step_->setText(tr("请核对计算器屏幕"));
    // A check step can fall on the last entry before the session counts as finished, hence the two
    // wordings.
    name_->setText(p.Done() == count ? tr("全部 %1 条已输入").arg(count)
                                     : tr("已输入 %1 条").arg(p.Done()));
    note_->setText(tr("屏幕应与右图一致。一致请按空格继续；不一致请按退格回到前面检查。"));
    shown = p.Done();
    next_from = p.Done() + 1;
  } else {
    const int k = p.Current();
    const GuideEntry& entry = list.entries[static_cast<size_t>(k - 1)];
    step_->setText(tr("第 %1 / %2 条").arg(k).arg(count));
    name_->setText(entry.item);
    name_->setStyleSheet(EntryTypeable(entry) ? QString() : kUntypeableStyle);
    caps_->SetKeying(entry.keying);
    QStringList notes;
    if (lettering) {
      // A negative col marks a setup entry that belongs to no cell. Row and column are stored from
      // 0 and shown from 1.
      notes << (entry.col >= 0 ? tr("第 %1 行第 %2 格").arg(entry.row + 1).arg(entry.col + 1)
                               : tr("固定的设置条目，请照原样输入"));
    }
    if (!entry.keying.Typeable()) {
      notes << tr("此字符无法直接输入，请回到图案中修改这个字节。");
    } else if (entry.keying.bracketed) {
      // The note is rich text, so the character is escaped; a bare "<" would be read as the start
      // of a tag.
      notes << tr("方括号中的键输入的是另一个字符，“%1”照列表原样写出。"
                  "<a href=\"help\">这是什么？</a>")
                   .arg(entry.keying.after.toHtmlEscaped());
    }
    note_->setText(notes.join(QStringLiteral("<br>")));
    shown = k;
    next_from = k + 1;
  }

  bool any_next = false;
  for (size_t i = 0; i < next_names_.size(); ++i) {
    // With 40 entries and next_from at 39, the three rows ask for 39, 40 and 41, and the last is
    // hidden. A next_from of 0 hides all rows, and the heading with them.
    const int n = next_from > 0 ? next_from + static_cast<int>(i) : 0;
    const bool has = n >= 1 && n <= count;
    any_next = any_next || has;
    next_names_[i]->setVisible(has);
    next_caps_[i]->setVisible(has);
    if (!has) continue;
    const GuideEntry& entry = list.entries[static_cast<size_t>(n - 1)];
    next_names_[i]->setText(QStringLiteral("%1.  %2").arg(n).arg(entry.item));
    next_names_[i]->setStyleSheet(EntryTypeable(entry) ? QString() : kUntypeableStyle);
    next_caps_[i]->SetKeying(entry.keying);
  }
  next_heading_->setVisible(any_next);

  const RgbColor back = doc_.settings.BackColor;
  const RgbColor ink = doc_.settings.DotColor;
  // An open offer shows its own checkpoint even if the progress counts as finished.
  if (p.Finished() && !session_->ResumeOffer()) {
    PaintFinalScreen(checkpoint_->Canvas(), list, back, ink);
    checkpoint_caption_->setText(lettering ? tr("拼字页面") : tr("最终屏幕"));
  } else {
    PaintGuideCheckpoint(checkpoint_->Canvas(), list, shown, back, ink);
    if (shown == 0) {
      checkpoint_caption_->setText(tr("尚未输入"));
    } else if (lettering) {
      checkpoint_caption_->setText(
          tr("拼字页面：蓝色为已输入的格，淡黄底橙色字为第 %1 条").arg(shown));
    } else {
      checkpoint_caption_->setText(
          tr("第 %1 条输入后的屏幕：淡黄色一段是这一条写入的 8 个点的位置，"
             "其中橙色为点")
              .arg(shown));
    }
  }
  checkpoint_->update();
  // Marks belong to the dots of one checkpoint, so they go when another is shown and stay when the
  // same one is redrawn. shown_ is set first because the MarksChanged handler may call
  // ShowMistake, which reads it.
  if (shown != shown_) {
    shown_ = shown;
    checkpoint_->ClearMarks();
  }
  if (finding_) ShowMistake();
  // Appends to the caption, so it has to follow the code that sets it. The caption is written anew
  // on each Sync, so the added text does not pile up.
  ShowCheckValue();
}
