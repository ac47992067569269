// SPDX-License-Identifier: GPL-3.0-or-later
// The tracing picture's menu entries and the state they keep.
#include "app/tracing_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QFile>
#include <QImageReader>
#include <QKeySequence>
#include <QMenu>
#include <vector>

#include "files/dialog_folder.h"
#include "platform/native_path.h"
#include "platform/regular_file.h"
#include "settings/settings_store.h"
#include "widgets/canvas_view.h"

namespace {

// Builds the tracing picture's menu entries and keeps the picture, its size, offset, opacity and
// visibility in step between menu, canvas and stored settings. A triggered entry calls a setter,
// which changes a field and then calls Apply; Apply hands the canvas a fresh layer, corrects the
// marks on the entries and saves. Restore loads the fields from the settings store and switches
// saving on, so Apply calls made before it leave the stored values untouched. Apply also copes
// with entries that do not exist yet, so Restore does not depend on AddTo having run.
const QString kPathKey = QStringLiteral("tracing/path");
const QString kShownKey = QStringLiteral("tracing/shown");
const QString kOpacityKey = QStringLiteral("tracing/opacity");
const QString kFitKey = QStringLiteral("tracing/fit");
const QString kOffsetKey = QStringLiteral("tracing/offset");
const QString kScaleKey = QStringLiteral("tracing/scale");

// Pictures far larger than a screen of 96 x 31 dots need not be read whole.
constexpr int kReadLimitMb = 256;

// The picture a file holds, opened by the name's bytes; null for anything but a regular file
// (a pipe put in its place would wait for ever) and for what does not decode.
QImage ReadPicture(const QString& path) {
  QFile file;
  if (!IsRegularFile(path) || !OpenForReading(file, path)) return {};
  QImageReader reader(&file);
  // Turns the picture as its orientation metadata asks, so a photo taken sideways comes out
  // upright.
  reader.setAutoTransform(true);
  // A picture that needs more memory than this fails to decode and read() gives a null image. At
  // four bytes a pixel the limit is about 8192 x 8192 pixels.
  reader.setAllocationLimit(kReadLimitMb);
  return reader.read();
}

}  // namespace

TracingMenu::TracingMenu(Platform& platform, CanvasView* canvas, QObject* parent)
    : QObject(parent), platform_(platform), canvas_(canvas) {
  // The offset is noted at the grab because the drag handler below computes from that starting
  // point, not from the offset_ it keeps changing.
  connect(canvas_, &CanvasView::TracingGrabbed, this, [this] { grabbed_offset_ = offset_; });
  connect(canvas_, &CanvasView::TracingDragged, this, [this](QPointF from, QPointF to) {
    const QPoint offset = DraggedOffset(grabbed_offset_, from, to);
    // Pointer moves that leave the whole-dot offset unchanged stop here, which spares rebuilding
    // the layer and writing the settings.
    if (offset == offset_) return;
    offset_ = offset;
    Apply();
  });
}

// Call this once: Apply finds the opacity and size entries by their index in the vectors, and a
// second call would append entries whose indexes no longer fit. The actions belong to their menus
// and are held here as plain pointers, so the menus must live as long as Apply can run.
void TracingMenu::AddTo(QMenu* menu) {
  menu->addSeparator()->setObjectName(QStringLiteral("mHrTracing"));
  QAction* choose = menu->addAction(tr("描摹底图(&T)..."));
  choose->setObjectName(QStringLiteral("TracingChooseAction"));
  connect(choose, &QAction::triggered, this, [this] { Choose(); });

  show_action_ = menu->addAction(tr("显示描摹底图"));
  show_action_->setObjectName(QStringLiteral("TracingShowAction"));
  show_action_->setCheckable(true);
  show_action_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F8));
  show_action_->setShortcutContext(Qt::WindowShortcut);
  // triggered comes from the user's choice, not from setChecked, so Apply can set the marks
  // without calling the setters again.
  connect(show_action_, &QAction::triggered, this, [this](bool on) { SetShown(on); });
  needs_picture_.push_back(show_action_);

  drag_action_ = menu->addAction(tr("移动底图"));
  drag_action_->setObjectName(QStringLiteral("TracingDragAction"));
  drag_action_->setCheckable(true);
  drag_action_->setToolTip(tr("用鼠标拖动描摹底图，不画点"));
  connect(drag_action_, &QAction::triggered, this, [this](bool on) { SetDragging(on); });

  QMenu* opacity = menu->addMenu(tr("描摹底图不透明度"));
  opacity->setObjectName(QStringLiteral("TracingOpacityMenu"));
  auto* opacity_group = new QActionGroup(this);
  // Entry i stands for kTracingOpacityMin + 10 * i percent; Apply uses the same formula to find
  // the entry to check, so the step must change in both places.
  for (int percent = kTracingOpacityMin; percent <= kTracingOpacityMax; percent += 10) {
    QAction* a = opacity->addAction(QStringLiteral("%1%").arg(percent));
    a->setObjectName(QStringLiteral("TracingOpacity%1").arg(percent));
    a->setCheckable(true);
    opacity_group->addAction(a);
    connect(a, &QAction::triggered, this, [this, percent] { SetOpacity(percent); });
    opacity_actions_.push_back(a);
  }
  needs_picture_.push_back(opacity->menuAction());

  QMenu* size = menu->addMenu(tr("描摹底图大小"));
  size->setObjectName(QStringLiteral("TracingSizeMenu"));
  auto* fit_group = new QActionGroup(this);
  // The rows must follow the integer values of TracingFit, since Apply compares an entry's index
  // with the value of fit_. The captions are only marked for translation here; tr() looks them up
  // in the loop.
  const struct {
    TracingFit fit;
    const char* caption;
  } fits[] = {{TracingFit::kScreen, QT_TRANSLATE_NOOP("TracingMenu", "适合屏幕")},
              {TracingFit::kFill, QT_TRANSLATE_NOOP("TracingMenu", "填满屏幕（裁剪）")},
              {TracingFit::kOriginal, QT_TRANSLATE_NOOP("TracingMenu", "原始大小（一像素一点）")}};
  for (const auto& f : fits) {
    QAction* a = size->addAction(tr(f.caption));
    a->setCheckable(true);
    fit_group->addAction(a);
    const TracingFit fit = f.fit;
    connect(a, &QAction::triggered, this, [this, fit] { SetFit(fit); });
    fit_actions_.push_back(a);
  }
  // The caption stays empty until Apply writes the current percentage into it. Added after the
  // three fixed sizes, this entry has index 3, the highest fit value Restore accepts.
  scale_action_ = size->addAction(QString());
  scale_action_->setObjectName(QStringLiteral("TracingScaleAction"));
  scale_action_->setCheckable(true);
  fit_group->addAction(scale_action_);
  connect(scale_action_, &QAction::triggered, this, [this] { AskScale(); });
  fit_actions_.push_back(scale_action_);
  size->addSeparator();
  // Ctrl+Alt+arrows: no mode types these, and the shifts keep Alt+arrows.
  const struct {
    const char* caption;
    Qt::Key key;
    int dx, dy;
  } moves[] = {{QT_TRANSLATE_NOOP("TracingMenu", "左移一点"), Qt::Key_Left, -1, 0},
               {QT_TRANSLATE_NOOP("TracingMenu", "右移一点"), Qt::Key_Right, 1, 0},
               {QT_TRANSLATE_NOOP("TracingMenu", "上移一点"), Qt::Key_Up, 0, -1},
               {QT_TRANSLATE_NOOP("TracingMenu", "下移一点"), Qt::Key_Down, 0, 1}};
  for (const auto& m : moves) {
    QAction* a = size->addAction(tr(m.caption));
    a->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | m.key));
    a->setShortcutContext(Qt::WindowShortcut);
    const int dx = m.dx;
    const int dy = m.dy;
    connect(a, &QAction::triggered, this, [this, dx, dy] { MoveBy(dx, dy); });
    // These are listed one by one as well as through their submenu, so their shortcuts are off too
    // while there is no picture.
    needs_picture_.push_back(a);
  }
  QAction* centre = size->addAction(tr("居中"));
  connect(centre, &QAction::triggered, this, [this] {
    offset_ = QPoint();
    Apply();
  });
  needs_picture_.push_back(size->menuAction());

  QAction* remove = menu->addAction(tr("移除描摹底图"));
  remove->setObjectName(QStringLiteral("TracingRemoveAction"));
  connect(remove, &QAction::triggered, this, &TracingMenu::Remove);
  needs_picture_.push_back(remove);
  // Sets the first captions, marks and enabled states.
  Apply();
}

bool TracingMenu::Choose() {
  FileDialogRequest request;
  request.title = tr("选择描摹底图");
  request.filters = {tr("所有图片文件 (*.bmp *.dib *.png *.gif *.jpg *.jpe *.jpeg *.ico)")};
  const std::optional<QString> path = AskOpenFileName(platform_, request, UserFolder::kPictures);
  // A cancelled dialog leaves the present picture as it is.
  if (!path || path->isEmpty()) return false;
  return Load(*path);
}

// Reads into a local image first, so a failure leaves the old picture, path and offset in place. A
// new picture is shown even if the old one was hidden, and starts at offset zero; size and opacity
// carry over.
bool TracingMenu::Load(const QString& path) {
  const QImage picture = ReadPicture(path);
  if (picture.isNull()) {
    platform_.MessageBox(tr("无法读取这张图片，描摹底图未改变。"), MessageIcon::kWarning);
    return false;
  }
  picture_ = picture;
  path_ = path;
  shown_ = true;
  offset_ = QPoint();
  Apply();
  return true;
}

void TracingMenu::SetShown(bool shown) {
  shown_ = shown;
  Apply();
}

void TracingMenu::SetOpacity(int percent) {
  opacity_ = std::clamp(percent, kTracingOpacityMin, kTracingOpacityMax);
  Apply();
}

void TracingMenu::SetFit(TracingFit fit) {
  fit_ = fit;
  Apply();
}

// Clamps silently, unlike AskScale, which refuses a number out of range with a message. Setting a
// percentage also selects the kScale size.
void TracingMenu::SetScale(int percent) {
  scale_ = std::clamp(percent, kTracingScaleMin, kTracingScaleMax);
  fit_ = TracingFit::kScale;
  Apply();
}

bool TracingMenu::AskScale() {
  const std::optional<QString> answer =
      platform_.InputBox(tr("描摹底图缩放"), tr("缩放比例（%1 到 %2，100 为一像素一点，现为 %3）：")
                                                 .arg(kTracingScaleMin)
                                                 .arg(kTracingScaleMax)
                                                 .arg(scale_));
  if (!answer) {
    Apply();  // the size chosen before stays checked
    return false;
  }
  QString text = answer->trimmed();
  // Accepts "150%" as well as "150"; the second trim below handles "150 %", which still ends in a
  // space once the sign is gone.
  if (text.endsWith(QLatin1Char('%'))) text.chop(1);
  bool ok = false;
  const int percent = text.trimmed().toInt(&ok);
  if (!ok || percent < kTracingScaleMin || percent > kTracingScaleMax) {
    platform_.MessageBox(tr("缩放比例须为 %1 到 %2 之间的整数，描摹底图未改变。")
                             .arg(kTracingScaleMin)
                             .arg(kTracingScaleMax),
                         MessageIcon::kWarning);
    // Choosing the entry has already checked it, so the mark must go back to the size still in
    // force.
    Apply();
    return false;
  }
  SetScale(percent);
  return true;
}

// Apply may undo the request at once: without a visible picture dragging_ falls back to false.
void TracingMenu::SetDragging(bool on) {
  dragging_ = on;
  Apply();
}

void TracingMenu::MoveBy(int dx, int dy) {
  offset_ += QPoint(dx, dy);
  Apply();
}

// Size, opacity and the shown state are kept for the next picture. The cleared path is saved too,
// so the removed picture does not return with the next Restore.
void TracingMenu::Remove() {
  picture_ = QImage();
  path_.clear();
  offset_ = QPoint();
  Apply();
}

// Brings canvas, entries and store in line with the fields; a method that changes a field must end
// here. dragging_ has to be corrected before it is passed to the canvas and to the drag entry.
void TracingMenu::Apply() {
  const bool has = HasPicture();
  const bool visible = has && shown_;
  // The layer is made anew from the untouched picture_, so repeated changes of size do not build
  // on one another. A null image stands for no tracing.
  canvas_->SetTracing(visible ? TracingLayer(picture_, fit_, offset_, scale_) : QImage(), opacity_);
  // Dragging a picture that is not shown would move the pointer's clicks off the tools for
  // nothing.
  if (!visible) dragging_ = false;
  if (canvas_->TracingDrag() != dragging_) canvas_->SetTracingDrag(dragging_);
  for (QAction* a : needs_picture_) a->setEnabled(has);
  // Follows visible rather than shown_, which may be true while no picture is loaded.
  if (show_action_) show_action_->setChecked(visible);
  if (drag_action_) {
    drag_action_->setEnabled(visible);
    drag_action_->setChecked(dragging_);
  }
  if (scale_action_) {
    scale_action_->setText(tr("缩放（%1%）...").arg(scale_));
  }
  for (size_t i = 0; i < opacity_actions_.size(); ++i) {
    opacity_actions_[i]->setChecked(kTracingOpacityMin + 10 * static_cast<int>(i) == opacity_);
  }
  for (size_t i = 0; i < fit_actions_.size(); ++i) {
    fit_actions_[i]->setChecked(static_cast<int>(i) == static_cast<int>(fit_));
  }
  // Every change is remembered at once, once the remembered state has been read.
  if (restored_) Save();
}

// Stored numbers are not taken on trust: opacity and scale are clamped, and a fit outside 0 to 3,
// such as 7, becomes kScreen.
void TracingMenu::Restore() {
  QSettings& store = SettingsStore();
  opacity_ =
      std::clamp(store.value(kOpacityKey, 30).toInt(), kTracingOpacityMin, kTracingOpacityMax);
  const int fit = store.value(kFitKey, 0).toInt();
  fit_ = fit >= 0 && fit <= 3 ? static_cast<TracingFit>(fit) : TracingFit::kScreen;
  scale_ = std::clamp(store.value(kScaleKey, 100).toInt(), kTracingScaleMin, kTracingScaleMax);
  const QString path = PathFromStored(store.value(kPathKey));
  picture_ = QImage();
  path_.clear();
  if (!path.isEmpty()) {
    picture_ = ReadPicture(path);  // a picture that went away is simply not shown
    // path_ is set only with a decoded picture, so the two are either both present or both empty.
    if (!picture_.isNull()) path_ = path;
  }
  shown_ = store.value(kShownKey, true).toBool();
  offset_ = store.value(kOffsetKey, QPoint()).toPoint();
  // Must come after the fields are read and before Apply, which then writes the corrected values
  // back.
  restored_ = true;
  Apply();
}

// Writes the fields that Restore reads. The fit is stored as its integer, so renumbering
// TracingFit would change the meaning of saved settings. Dragging is left out and does not outlast
// the session.
void TracingMenu::Save() const {
  QSettings& store = SettingsStore();
  store.setValue(kPathKey, StoredPath(path_));
  store.setValue(kShownKey, shown_);
  store.setValue(kOpacityKey, opacity_);
  store.setValue(kFitKey, static_cast<int>(fit_));
  store.setValue(kOffsetKey, offset_);
  store.setValue(kScaleKey, scale_);
}
