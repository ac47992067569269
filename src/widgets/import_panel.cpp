// SPDX-License-Identifier: GPL-3.0-or-later
// The import panel's widgets; every change goes to the import preview model.
#include "widgets/import_panel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <cmath>
#include <iterator>

#include "files/import_preview.h"
#include "files/picture_import.h"
#include "files/typeable_dither.h"
#include "picture/picture_decoder.h"
#include "platform/native_path.h"
#include "screen/screen_memory.h"
#include "widgets/status_text.h"

// One run of the slow search. The inputs are copies taken on the GUI thread, so the document can
// change while the search reads them. Across the threads the job shares just the atomic stop flag;
// dots is a plain field, read by the GUI thread after it has joined the worker.
struct ImportPanel::RefineJob {
  // The preview's generation when the search began. A different number in the preview means that
  // the result would belong to older settings, and SyncRefining ends the job.
  int generation = 0;
  GrayPicture picture;
  ImportSettings settings;
  MemoryImage memory;
  Settings doc_settings;
  QPoint at;
  std::atomic<bool> stop{false};
  DotMask dots;
};

// One run of the decoding worker. The fields down to pick_time are filled before the thread starts
// and the results are read after it is joined, so they need no lock; stop and permille are atomic
// because both threads use them during the run.
struct ImportPanel::Job {
  // Tells a queued DecodeDone whether it still concerns the current job.
  int id = 0;
  QString path;
  std::optional<ImportSettings> settings;  // nothing: a new picture is opened
  bool pending = false;
  bool or_memory = false;
  bool propose = false;
  DrawingMode mode = kFrameMode;
  uint32_t pick_time = 0;
  std::atomic<bool> stop{false};
  std::atomic<int> permille{0};
  DecodeOutcome outcome;
  // Filled when a new picture is opened, that is, without settings; a decode with settings fills
  // reduced instead.
  DecodedPicture top_left;
  GrayPicture reduced;
  // With `propose`: the start proposed for `reduced`, and its own reduction when it has one.
  std::optional<ImportSettings> proposed;
  std::optional<GrayPicture> proposed_reduced;
};

namespace {

QString CountText(int untypeable, int entries) {
  return QCoreApplication::translate("ImportPanel", "不可输入字节：%1 个\n按键列表：%2 项")
      .arg(untypeable)
      .arg(entries);
}

// The tables down to kFlips translate a combo box index into a value and back. Their order must
// match the addItems calls in the constructor, or a choice would apply the setting of another
// entry.
const FitMode kSizes[] = {FitMode::kNone, FitMode::kScreen,  FitMode::kArea,
                          FitMode::kFill, FitMode::kStretch, FitMode::kScale};
const DitherMethod kDithers[] = {
    DitherMethod::kNone,      DitherMethod::kFloydSteinberg, DitherMethod::kAtkinson,
    DitherMethod::kJarvis,    DitherMethod::kStucki,         DitherMethod::kSierra,
    DitherMethod::kBayer2,    DitherMethod::kBayer4,         DitherMethod::kBayer8,
    DitherMethod::kBlueNoise, DitherMethod::kRiemersma,      DitherMethod::kBest};
constexpr int kDitherCount = static_cast<int>(std::size(kDithers));
// Clockwise degrees: the fourth entry, 270, is the one labelled as 90° anticlockwise.
const int kRotations[] = {0, 90, 180, 270};
const FlipMode kFlips[] = {FlipMode::kNone, FlipMode::kHorizontal, FlipMode::kVertical};

// Gives the combo box index of a value: 180 in kRotations gives 2. A value that is not in the
// table, such as 45, gives 0, the first entry, so the box has a selection in any case.
template <typename T, size_t N>
int IndexOf(const T (&table)[N], T value) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i] == value) return static_cast<int>(i);
  }
  return 0;
}

// A spin box repaints itself at every setValue, even of the value it shows: the panel sets only
// values that differ, so that a change repaints the one control that changed.
void ShowValue(QSpinBox* box, int value) {
  if (box->value() != value) box->setValue(value);
}
void ShowValue(QDoubleSpinBox* box, double value) {
  // Within half a step of what the box shows, it would keep what it shows.
  if (std::abs(box->value() - value) * std::pow(10.0, box->decimals()) >= 0.5) box->setValue(value);
}

// Returns the widget it was given, with its own type, so that creating, naming and storing it fit
// in one expression.
template <typename W>
W* Named(W* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

}  // namespace

// Builds the controls first and connects them afterwards, so the starting values and list entries
// set on the way do not reach ControlChanged. The defaults are shown at the end through
// ShowSettings, which has its own guard.
ImportPanel::ImportPanel(Document& doc, QWidget* parent)
    : QDockWidget(tr("导入图片"), parent), doc_(doc) {
  // QMainWindow's saveState and restoreState recognise a dock by its object name, so changing it
  // would lose a saved position.
  setObjectName(QStringLiteral("ImportPanel"));
  setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
              QDockWidget::DockWidgetClosable);
  auto* body = new QWidget(this);
  auto* column = new QVBoxLayout(body);
  source_ = Named(new QLabel(body), "ImportSource");
  source_->setWordWrap(true);
  column->addWidget(source_);
  auto* form = new QFormLayout();
  column->addLayout(form);

  size_ = Named(new QComboBox(body), "ImportSize");
  // In the order of kSizes.
  size_->addItems({tr("原始大小"), tr("适合屏幕"), tr("适合可写区域"), tr("填满（裁剪）"),
                   tr("拉伸"), tr("缩放")});
  scale_ = Named(new QSpinBox(body), "ImportScale");
  scale_->setRange(1, 1000);
  scale_->setValue(100);
  scale_->setSuffix(QStringLiteral(" %"));
  auto* size_row = new QHBoxLayout();
  size_row->addWidget(size_, 1);
  size_row->addWidget(scale_);
  form->addRow(tr("大小"), size_row);

  threshold_slider_ = Named(new QSlider(Qt::Horizontal, body), "ImportThresholdSlider");
  threshold_slider_->setRange(0, 255);
  threshold_ = Named(new QSpinBox(body), "ImportThreshold");
  threshold_->setRange(0, 255);
  auto_ = Named(new QCheckBox(tr("自动"), body), "ImportAuto");
  auto* threshold_row = new QHBoxLayout();
  threshold_row->addWidget(threshold_slider_, 1);
  threshold_row->addWidget(threshold_);
  threshold_row->addWidget(auto_);
  form->addRow(tr("阈值"), threshold_row);

  brightness_ = Named(new QSpinBox(body), "ImportBrightness");
  brightness_->setRange(-100, 100);
  form->addRow(tr("亮度"), brightness_);
  contrast_ = Named(new QSpinBox(body), "ImportContrast");
  contrast_->setRange(-100, 100);
  form->addRow(tr("对比度"), contrast_);
  gamma_ = Named(new QDoubleSpinBox(body), "ImportGamma");
  gamma_->setRange(0.1, 10.0);
  gamma_->setSingleStep(0.1);
  gamma_->setDecimals(2);
  form->addRow(tr("伽马"), gamma_);
  invert_ = Named(new QCheckBox(tr("反色"), body), "ImportInvert");
  form->addRow(QString(), invert_);

  dither_ = Named(new QComboBox(body), "ImportDither");
  // In the order of kDithers, twelve entries in both.
  dither_->addItems({tr("不抖动"), QStringLiteral("Floyd–Steinberg"), QStringLiteral("Atkinson"),
                     QStringLiteral("Jarvis–Judice–Ninke"), QStringLiteral("Stucki"),
                     QStringLiteral("Sierra"), QStringLiteral("Bayer 2 × 2"),
                     QStringLiteral("Bayer 4 × 4"), QStringLiteral("Bayer 8 × 8"), tr("蓝噪声"),
                     QStringLiteral("Riemersma"), tr("最佳（较慢）")});
  serpentine_ = Named(new QCheckBox(tr("蛇形扫描"), body), "ImportSerpentine");
  form->addRow(tr("抖动"), dither_);
  form->addRow(QString(), serpentine_);
  linear_ = Named(new QCheckBox(tr("线性亮度"), body), "ImportLinear");
  linear_->setToolTip(tr("按光的强度平均和抖动，中间调不再偏亮"));
  keep_lines_ = Named(new QCheckBox(tr("保留细线"), body), "ImportKeepLines");
  keep_lines_->setToolTip(tr("缩小时保留细的深色线条"));
  auto* light_row = new QHBoxLayout();
  light_row->addWidget(linear_);
  light_row->addWidget(keep_lines_);
  light_row->addStretch(1);
  form->addRow(QString(), light_row);
  sharpen_ = Named(new QSpinBox(body), "ImportSharpen");
  sharpen_->setRange(0, 200);
  sharpen_->setSingleStep(10);
  sharpen_->setSuffix(QStringLiteral(" %"));
  form->addRow(tr("锐化"), sharpen_);
  typeable_ = Named(new QCheckBox(tr("只用可输入字符"), body), "ImportTypeableOnly");
  typeable_->setToolTip(tr("图框模式和单循环模式中，图片覆盖的每个字节都取计算器能输入的字符"));
  count_ = Named(new StatusText(body), "ImportCount");
  // Room for the largest counts from the start, so that a new count repaints the text alone
  // instead of laying out the panel again.
  count_->ReserveRoomFor(CountText(kInputBlockSize, kInputBlockSize));
  // The text is fetched through this callback, so count_text_ has to be updated before
  // count_->Changed() is called, as Sync does.
  count_->SetSource([this] { return count_text_; });
  auto* typeable_row = new QHBoxLayout();
  typeable_row->addWidget(typeable_);
  typeable_row->addWidget(count_, 1);
  form->addRow(QString(), typeable_row);

  rotate_ = Named(new QComboBox(body), "ImportRotate");
  rotate_->addItems({tr("不旋转"), tr("顺时针 90°"), QStringLiteral("180°"), tr("逆时针 90°")});
  form->addRow(tr("旋转"), rotate_);
  flip_ = Named(new QComboBox(body), "ImportFlip");
  flip_->addItems({tr("不翻转"), tr("水平翻转"), tr("垂直翻转")});
  form->addRow(tr("翻转"), flip_);

  auto* place_row = new QHBoxLayout();
  auto* centre = Named(new QPushButton(tr("居中"), body), "ImportCentre");
  auto* last = Named(new QPushButton(tr("上次设置"), body), "ImportLast");
  place_row->addWidget(centre);
  place_row->addWidget(last);
  column->addLayout(place_row);
  auto* fewest = Named(new QPushButton(tr("减少不可输入字节"), body), "ImportFewest");
  column->addWidget(fewest);
  as_calculator_ = Named(new QCheckBox(tr("按计算器显示"), body), "ImportAsCalculator");
  as_calculator_->setToolTip(tr("空字节显示为填充字符，与计算器上看到的一样"));
  column->addWidget(as_calculator_);

  progress_ = Named(new QProgressBar(body), "ImportProgress");
  // The same scale as Job::permille, which the timer copies into the bar unconverted.
  progress_->setRange(0, 1000);
  stop_ = Named(new QPushButton(tr("停止"), body), "ImportStop");
  auto* progress_row = new QHBoxLayout();
  progress_row->addWidget(progress_, 1);
  progress_row->addWidget(stop_);
  column->addLayout(progress_row);
  // The slow method's search, while the preview shows its quick start.
  refine_label_ = Named(new QLabel(tr("正在计算最佳结果…"), body), "ImportRefining");
  refine_stop_ = Named(new QPushButton(tr("停止"), body), "ImportRefineStop");
  auto* refine_row = new QHBoxLayout();
  refine_row->addWidget(refine_label_, 1);
  refine_row->addWidget(refine_stop_);
  column->addLayout(refine_row);

  auto* buttons = new QHBoxLayout();
  ok_ = Named(new QPushButton(tr("确定"), body), "ImportOk");
  auto* cancel = Named(new QPushButton(tr("取消"), body), "ImportCancel");
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  column->addStretch(1);
  // Opaque, so that a control repainting itself does not make the dock paint under it.
  body->setAutoFillBackground(true);
  // The controls that change at a key or a drag fill their own background, so that their
  // change does not repaint the body under them (in a clip of several rectangles).
  for (QWidget* control : std::initializer_list<QWidget*>{
           scale_, threshold_slider_, threshold_, brightness_, contrast_, gamma_, sharpen_}) {
    control->setAutoFillBackground(true);
  }
  setWidget(body);

  // These signals are emitted for changes made by code as well as by the user; syncing_ is what
  // lets ControlChanged tell them apart.
  connect(size_, &QComboBox::currentIndexChanged, this, &ImportPanel::ControlChanged);
  connect(scale_, &QSpinBox::valueChanged, this, &ImportPanel::ControlChanged);
  // The slider and the spin box drive each other. The circle ends because neither emits
  // valueChanged for a value it already has. The spin box alone is connected to ControlChanged, so
  // a slider step is applied once and not twice.
  connect(threshold_slider_, &QSlider::valueChanged, this,
          [this](int v) { ShowValue(threshold_, v); });
  connect(threshold_, &QSpinBox::valueChanged, threshold_slider_, &QSlider::setValue);
  connect(threshold_, &QSpinBox::valueChanged, this, &ImportPanel::ControlChanged);
  connect(auto_, &QCheckBox::toggled, this, &ImportPanel::ControlChanged);
  connect(brightness_, &QSpinBox::valueChanged, this, &ImportPanel::ControlChanged);
  connect(contrast_, &QSpinBox::valueChanged, this, &ImportPanel::ControlChanged);
  connect(gamma_, &QDoubleSpinBox::valueChanged, this, &ImportPanel::ControlChanged);
  connect(invert_, &QCheckBox::toggled, this, &ImportPanel::ControlChanged);
  connect(dither_, &QComboBox::currentIndexChanged, this, &ImportPanel::ControlChanged);
  connect(serpentine_, &QCheckBox::toggled, this, &ImportPanel::ControlChanged);
  connect(linear_, &QCheckBox::toggled, this, &ImportPanel::ControlChanged);
  connect(keep_lines_, &QCheckBox::toggled, this, &ImportPanel::ControlChanged);
  connect(sharpen_, &QSpinBox::valueChanged, this, &ImportPanel::ControlChanged);
  connect(typeable_, &QCheckBox::toggled, this, &ImportPanel::ControlChanged);
  connect(rotate_, &QComboBox::currentIndexChanged, this, &ImportPanel::ControlChanged);
  connect(flip_, &QComboBox::currentIndexChanged, this, &ImportPanel::ControlChanged);
  // This goes straight to the model without looking at syncing_, which is why Sync blocks the
  // signals of the box while setting it.
  connect(as_calculator_, &QCheckBox::toggled, this,
          [this](bool on) { ShowImportAsCalculator(doc_, on); });
  connect(centre, &QPushButton::clicked, this, &ImportPanel::Centre);
  connect(last, &QPushButton::clicked, this, &ImportPanel::ApplyLastSettings);
  connect(fewest, &QPushButton::clicked, this, &ImportPanel::ReduceUntypeable);
  connect(stop_, &QPushButton::clicked, this, &ImportPanel::StopDecoding);
  connect(refine_stop_, &QPushButton::clicked, this, &ImportPanel::StopRefining);
  connect(ok_, &QPushButton::clicked, this, &ImportPanel::CommitRequested);
  connect(cancel, &QPushButton::clicked, this, &ImportPanel::Cancel);

  // The progress bar follows the worker only while a decode runs, so an idle editor sleeps.
  poll_ = new QTimer(this);
  poll_->setObjectName(QStringLiteral("ImportProgressPoll"));
  poll_->setInterval(100);
  connect(poll_, &QTimer::timeout, this, [this] {
    // The timer may still fire while no job is held, so the pointer is tested. The load is atomic
    // because the worker is writing the value.
    if (job_) progress_->setValue(job_->permille.load());
  });

  // No preview is active yet; the controls merely take the default values and their enabled
  // states.
  ShowSettings(ImportSettings());
  ShowBusy(false);
  refine_label_->hide();
  refine_stop_->hide();
  hide();
}

// Both threads use this object and must be joined before it goes: destroying a std::thread that is
// still joinable ends the program. The stop flag is raised first, so that the join waits for the
// decoder's next progress report and not for the whole picture.
ImportPanel::~ImportPanel() {
  if (job_) job_->stop = true;
  if (worker_.joinable()) worker_.join();
  EndRefining();
}

// Reads a complete set of settings from the controls. A combo box without a selection has index
// -1, which the clamps turn into 0; the upper bounds are the last indexes of the tables.
ImportSettings ImportPanel::SettingsFromControls() const {
  ImportSettings s;
  s.fit = kSizes[std::clamp(size_->currentIndex(), 0, 5)];
  s.scale_percent = scale_->value();
  s.threshold = threshold_->value();
  s.auto_threshold = auto_->isChecked();
  s.brightness = brightness_->value();
  s.contrast = contrast_->value();
  s.gamma = gamma_->value();
  s.invert = invert_->isChecked();
  s.dither = kDithers[std::clamp(dither_->currentIndex(), 0, kDitherCount - 1)];
  s.serpentine = serpentine_->isChecked();
  s.linear = linear_->isChecked();
  s.keep_lines = keep_lines_->isChecked();
  s.sharpen = sharpen_->value();
  s.typeable_only = typeable_->isChecked();
  s.rotate = kRotations[std::clamp(rotate_->currentIndex(), 0, 3)];
  s.flip = kFlips[std::clamp(flip_->currentIndex(), 0, 2)];
  return s;
}

// Shows a set of settings without applying them: the guard makes ControlChanged ignore the signals
// that the setters emit. Without it the first changed control would apply a mixture of new and old
// values.
void ImportPanel::ShowSettings(const ImportSettings& s) {
  // The earlier value is restored at the end instead of false, so a call made inside another
  // guarded stretch does not lift that guard.
  const bool was = syncing_;
  syncing_ = true;
  size_->setCurrentIndex(IndexOf(kSizes, s.fit));
  // The box holds whole percents: a fitted scale of 66.6 shows as 67, and 67 is what
  // SettingsFromControls then reads.
  ShowValue(scale_, static_cast<int>(std::lround(s.scale_percent)));
  scale_->setEnabled(s.fit == FitMode::kScale);
  ShowValue(threshold_, s.threshold);
  threshold_slider_->setValue(s.threshold);
  threshold_->setEnabled(!s.auto_threshold);
  threshold_slider_->setEnabled(!s.auto_threshold);
  auto_->setChecked(s.auto_threshold);
  ShowValue(brightness_, s.brightness);
  ShowValue(contrast_, s.contrast);
  ShowValue(gamma_, s.gamma);
  invert_->setChecked(s.invert);
  dither_->setCurrentIndex(IndexOf(kDithers, s.dither));
  serpentine_->setChecked(s.serpentine);
  linear_->setChecked(s.linear);
  keep_lines_->setChecked(s.keep_lines);
  ShowValue(sharpen_, s.sharpen);
  typeable_->setChecked(s.typeable_only);
  rotate_->setCurrentIndex(IndexOf(kRotations, s.rotate));
  flip_->setCurrentIndex(IndexOf(kFlips, s.flip));
  syncing_ = was;
}

// Brings the panel in line with the preview model. The order of the tests matters: a closed
// preview ends the search even during a decode, a running decode leaves the controls alone, and a
// change of mode is applied before anything is shown.
void ImportPanel::Sync() {
  const ImportPreview& p = doc_.import_preview;
  if (!p.active) {
    EndRefining();
    if (!Busy() && isVisible()) hide();
    return;
  }
  // During a decode the controls already show the settings asked for while the model still holds
  // the former ones; copying the model now would make them jump back. DecodeDone calls Sync again
  // afterwards.
  if (Busy()) return;
  if (p.shown_mode != doc_.settings.Mode) {
    // Another mode: another writable area to fit and show.
    Apply(p.settings);
    return;
  }
  ShowSettings(p.settings);
  {
    // ControlChanged's guard does not cover this box, so setChecked would otherwise send the
    // model's own value back to it.
    const QSignalBlocker quiet(as_calculator_);
    as_calculator_->setChecked(p.as_calculator);
    as_calculator_->setEnabled(IsBlockMode(doc_.settings.Mode));
  }
  if (p.settings.auto_threshold) {
    // The automatic threshold shows the value it picked.
    const bool was = syncing_;
    syncing_ = true;
    ShowValue(threshold_, p.threshold);
    threshold_slider_->setValue(p.threshold);
    syncing_ = was;
  }
  typeable_->setEnabled(IsBlockMode(doc_.settings.Mode));
  // The texts are made again only when what they show changed.
  if (p.path != shown_path_ || QSize(p.width, p.height) != shown_size_) {
    shown_path_ = p.path;
    shown_size_ = QSize(p.width, p.height);
    source_->setText(QStringLiteral("%1（%2 × %3）")
                         .arg(ShownPath(QFileInfo(p.path).fileName()))
                         .arg(p.width)
                         .arg(p.height));
  }
  // The remembered counts start at -1, so the first real counts differ and the text is made.
  if (p.untypeable != shown_untypeable_ || p.entries != shown_entries_) {
    shown_untypeable_ = p.untypeable;
    shown_entries_ = p.entries;
    count_text_ = CountText(p.untypeable, p.entries);
    count_->Changed();
  }
  SyncRefining();
}

// Makes the search thread match what the preview asks for. A job that is no longer wanted or is of
// another generation is ended first, so the second test can start its replacement in the same
// call. A job of the current generation is left running, which makes repeated calls harmless.
void ImportPanel::SyncRefining() {
  const ImportPreview& p = doc_.import_preview;
  const bool wanted = p.active && p.refining;
  if (refine_ && (!wanted || refine_->generation != p.generation)) EndRefining();
  if (wanted && !refine_) {
    auto job = std::make_shared<RefineJob>();
    job->generation = p.generation;
    job->picture = p.picture;
    job->settings = p.settings;
    job->memory = doc_.ScreenMemory;
    job->doc_settings = doc_.settings;
    job->at = p.at;
    refine_ = job;
    // The thread holds its own reference to the job, so the pointer to job->stop stays valid until
    // the search returns, whatever happens to refine_.
    refine_worker_ = std::thread([this, job] {
      DbsControl control;
      control.stop = &job->stop;
      job->dots = DotsForPlacement(job->picture, job->settings, job->memory, job->doc_settings,
                                   job->doc_settings.Mode, job->at.x(), job->at.y(), control);
      // A stopped search may have left its dots incomplete, so it reports nothing.
      if (job->stop) return;
      // Queued, so RefineDone runs on the GUI thread, where the document and the widgets may be
      // touched. The inner capture keeps the job alive until then.
      QMetaObject::invokeMethod(
          this, [this, job] { RefineDone(job); }, Qt::QueuedConnection);
    });
  }
  refine_label_->setVisible(refine_ != nullptr);
  refine_stop_->setVisible(refine_ != nullptr);
}

// Abandons the search and blocks until its thread has noticed the stop flag. With no search
// running it does nothing, so callers need not test first.
void ImportPanel::EndRefining() {
  if (refine_) refine_->stop = true;
  if (refine_worker_.joinable()) refine_worker_.join();
  refine_.reset();
}

// Takes the result of a search that ran to its end.
void ImportPanel::RefineDone(const std::shared_ptr<RefineJob>& job) {
  // A result already queued when its job was ended or replaced arrives here late. Comparing
  // pointers is reliable because the queued call still holds the old job, so its address cannot
  // have been given to a new one.
  if (job != refine_) return;
  if (refine_worker_.joinable()) refine_worker_.join();
  refine_.reset();
  SetImportRefinedDots(doc_, job->generation, job->dots);
  SyncRefining();
}

// Unlike EndRefining it does not raise the stop flag: it waits for the whole search and uses its
// dots. The RefineDone call queued by the worker then finds refine_ changed and returns.
void ImportPanel::FinishRefining() {
  if (!refine_) return;
  if (refine_worker_.joinable()) refine_worker_.join();
  // A reference of its own, since the dots are still needed after refine_ is cleared.
  const std::shared_ptr<RefineJob> job = refine_;
  refine_.reset();
  if (!job->stop) SetImportRefinedDots(doc_, job->generation, job->dots);
  SyncRefining();
}

// The model is told before SyncRefining looks at it: if the preview still asked for refining, a
// new search would start at once.
void ImportPanel::StopRefining() {
  EndRefining();
  KeepQuickImportDots(doc_);
  SyncRefining();
}

// Where the connected controls end up: one change by the user applies the whole set as shown, not
// just the control that changed.
void ImportPanel::ControlChanged() {
  if (syncing_) return;
  Apply(SettingsFromControls());
}

// After a change by the user the values are already on show, so the enabled states are all that
// must follow: the scale counts for one size mode, and the threshold is locked while it is chosen
// automatically.
void ImportPanel::EnableFor(const ImportSettings& s) {
  scale_->setEnabled(s.fit == FitMode::kScale);
  threshold_->setEnabled(!s.auto_threshold);
  threshold_slider_->setEnabled(!s.auto_threshold);
}

// The one way for changed settings to reach the model. Settings that can use the reduction at hand
// are set directly; the others go through the worker and reach the model in DecodeDone, so until
// then the preview keeps the former ones. Without an active preview there is nothing to apply them
// to.
void ImportPanel::Apply(const ImportSettings& s) {
  if (!doc_.import_preview.active) return;
  EnableFor(s);
  if (ImportNeedsDecode(doc_, s)) {
    // A default NewPicture has all its flags off: this is the picture already open, decoded again.
    StartDecode(doc_.import_preview.path, s, NewPicture());
  } else {
    SetImportSettings(doc_, s);
  }
}

void ImportPanel::OpenPicture(const QString& path, bool or_memory) {
  // Having no settings marks a new picture; the braces set pending and or_memory, in that order.
  StartDecode(path, std::nullopt, {false, or_memory});
}

void ImportPanel::OpenPendingPicture(const QString& path, bool or_memory) {
  StartDecode(path, std::nullopt, {true, or_memory});
}

// Writes the image to a file so that it takes the same route as a picture chosen from disk. PNG
// loses nothing.
void ImportPanel::OpenImage(const QImage& image) {
  // A member and not a local, because the file is read again whenever a later setting needs a new
  // decode. QTemporaryDir deletes its folder when destroyed, so the next pasted image removes the
  // former one.
  clipboard_dir_ = std::make_unique<QTemporaryDir>();
  const QString path = clipboard_dir_->filePath(QStringLiteral("clipboard.png"));
  // An unusable folder is tested for first, so no save is attempted without one.
  if (!clipboard_dir_->isValid() || !image.save(path, "PNG")) {
    doc_.platform.MessageBox(PictureLoadFailedText(), MessageIcon::kWarning);
    return;
  }
  OpenPicture(path);
}

// Replaces any running decode with a new one and waits briefly for it. Because of that wait a
// quick decode has been taken by DecodeDone before this returns; a longer one is reported through
// the event loop.
void ImportPanel::StartDecode(const QString& path, std::optional<ImportSettings> settings,
                              NewPicture how) {
  // There is one worker at a time. Assigning to a std::thread that is still joinable would end the
  // program, so the old one is stopped and joined first.
  if (job_) job_->stop = true;
  if (worker_.joinable()) worker_.join();
  auto job = std::make_shared<Job>();
  job->id = ++job_id_;
  job->path = path;
  job->settings = settings;
  job->pending = how.pending;
  job->or_memory = how.or_memory;
  job->propose = how.propose;
  job->mode = doc_.settings.Mode;
  // Taken once the dialog has closed, so the release that ends a double-click in it does
  // not place the picture.
  job->pick_time = doc_.platform.TickCount();
  job_ = job;
  // Must come before the thread is created; afterwards it could overwrite the worker's true and
  // leave the panel busy for good.
  done_ = false;
  ShowBusy(true);
  if (!settings && !how.pending) show();
  worker_ = std::thread([this, job] {
    DecodeLimits limits;
    // Called on the worker. 0.4567 becomes 456, and values outside 0 to 1 are clamped to the range
    // of the bar. Returning false is how the stop flag reaches the decoder.
    limits.progress = [job](double done) {
      job->permille = static_cast<int>(std::clamp(done, 0.0, 1.0) * 1000);
      return !job->stop.load();
    };
    if (job->settings) {
      job->outcome = DecodeReduced(job->path, *job->settings, job->mode, job->reduced, limits);
      if (job->propose && job->outcome.status == DecodeStatus::kOk && !job->stop) {
        // The candidates are weighed on their own reductions, decoded here as well.
        FileReductions reductions(job->path, job->mode, limits);
        job->proposed = ProposedOpening(job->reduced, *job->settings, reductions);
        if (const GrayPicture* kept = reductions.Kept(*job->proposed)) {
          // Copied, because the pointer comes from reductions, which is gone at the end of this
          // block.
          job->proposed_reduced = *kept;
        }
      }
    } else {
      job->outcome = DecodeTopLeft(job->path, job->top_left, limits);
    }
    // A stop that came after the decoder's last progress report still counts, so DecodeDone does
    // not take a result the user gave up.
    if (job->stop) job->outcome.status = DecodeStatus::kCancelled;
    // Set after the last write to the job: the GUI thread takes the flag as the sign that the
    // results are complete.
    done_ = true;
    const int id = job->id;
    QMetaObject::invokeMethod(
        this, [this, id] { DecodeDone(id); }, Qt::QueuedConnection);
  });
  // A small picture is done at once, without the progress bar flashing up.
  for (int i = 0; i < 30 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done_) {
    // The call queued by the worker still arrives later; by then job_ is empty or has another id,
    // and it is ignored.
    DecodeDone(job->id);
  } else if (how.pending) {
    show();  // for the progress bar and "停止"
  }
}

void ImportPanel::Finish() {
  // A large picture decodes more than once: fitted, then for the settings proposed for it.
  while (job_) {
    if (worker_.joinable()) worker_.join();
    // DecodeDone clears job_ or puts a follow-up decode in it, so the loop ends when no further
    // decode was needed.
    DecodeDone(job_->id);
  }
  FinishRefining();
}

// Takes a finished decode on the GUI thread and passes it on by kind: a start to be proposed, new
// settings, a pending picture or a newly opened one. Paths that begin another decode or hand the
// file on return early; the others end by syncing the panel with the model.
void ImportPanel::DecodeDone(int id) {
  if (!job_ || job_->id != id) return;
  if (worker_.joinable()) worker_.join();
  const std::shared_ptr<Job> job = job_;
  // Cleared before the result is used, because Apply and StartDecode below may put a new job in
  // its place. The local reference keeps the results alive.
  job_.reset();
  ShowBusy(false);
  const DecodeStatus status = job->outcome.status;
  if (status == DecodeStatus::kOk) {
    if (job->settings && job->propose) {
      // Without a proposal the fitted settings themselves are taken, and same is then true.
      const ImportSettings proposed = job->proposed.value_or(*job->settings);
      ShowSettings(proposed);
      const bool same = proposed.SameGeometry(*job->settings);
      if (!same && !job->proposed_reduced) {
        // Keep-lines and linear light change the reduction itself.
        Apply(proposed);
        return;
      }
      EnableFor(proposed);
      // With the same geometry the fitted reduction serves; otherwise the worker has kept one for
      // the proposal, as the test above made sure.
      SetImportPicture(doc_, proposed, same ? job->reduced : *job->proposed_reduced);
    } else if (job->settings) {
      SetImportPicture(doc_, *job->settings, job->reduced);
    } else if (job->pending) {
      emit PendingPictureDecoded(job->path, job->top_left, job->pick_time);
    } else {
      // The preview is begun before the opening settings are compared with it: a picture that fits
      // keeps the settings it began with and goes on to Sync, while a larger one is decoded a
      // second time, now with propose set.
      BeginImportPreview(doc_, job->path, job->top_left, job->pick_time);
      // A picture larger than the writable area starts fitted to it, with settings
      // proposed by its content.
      const ImportSettings opening =
          OpeningSettings(doc_, job->top_left.width, job->top_left.height);
      if (opening != doc_.import_preview.settings) {
        ShowSettings(opening);
        StartDecode(job->path, opening, {false, false, true});
        return;
      }
    }
  } else if (status != DecodeStatus::kCancelled) {
    // Applies to the first opening alone. Once a file has been opened as a picture, a failure in
    // decoding it again is reported.
    if (job->or_memory && !job->settings) {
      hide();
      emit NotAPicture(job->path);
      return;
    }
    doc_.platform.MessageBox(DecodeFailureMessage(job->outcome), MessageIcon::kWarning);
  }
  // After a failure or a stop the settings shown go back to those in force.
  Sync();
  if (doc_.import_preview.active) {
    show();
    raise();
  } else {
    hide();
  }
}

// The bar goes back to 0 in both directions, so the next decode does not begin with the end of the
// last. Confirming is disabled meanwhile, since the preview does not yet match the controls.
void ImportPanel::ShowBusy(bool busy) {
  if (busy) {
    poll_->start();
  } else {
    poll_->stop();
  }
  progress_->setVisible(busy);
  stop_->setVisible(busy);
  progress_->setValue(0);
  ok_->setEnabled(!busy);
}

// Just raises the flag and does not wait. The worker then ends as cancelled, and DecodeDone
// restores the panel.
void ImportPanel::StopDecoding() {
  if (job_) job_->stop = true;
}

// Works in two stages: during a decode it stops that decode and keeps a preview that is already
// open; with no decode running it closes the preview.
void ImportPanel::Cancel() {
  if (Busy()) {
    StopDecoding();
    return;
  }
  CancelImportPreview(doc_);
  hide();
}

void ImportPanel::Centre() { CentreImportPreview(doc_); }

// The member hides the free function of the same name, so the leading :: is needed to reach it.
void ImportPanel::ReduceUntypeable() { ::ReduceUntypeable(doc_); }

void ImportPanel::ApplyLastSettings() {
  const std::optional<ImportSettings> last = LastImportSettings();
  if (!last) return;
  // Apply changes no values in the controls, so they are set here; otherwise the next change by
  // the user would apply the old ones again.
  ShowSettings(*last);
  Apply(*last);
}

void ImportPanel::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      Cancel();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // During a decode Enter is swallowed, in line with the disabled button.
      if (!Busy()) emit CommitRequested();
      return;
    default:
      QDockWidget::keyPressEvent(event);
  }
}

void ImportPanel::closeEvent(QCloseEvent* event) {
  // The close box is "取消".
  Cancel();
  // Accepted even if Cancel merely stopped a decode, so the dock closes at once and does not wait
  // for the worker.
  event->accept();
}
