// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its construction, the model's notices, the handlers of its controls and
// menus, zoom and the window's events. Its controls and menus are built in
// main_window_controls.cpp, its file commands in main_window_files.cpp.
#include "app/main_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>
#include <algorithm>

#include "app/tool_actions.h"
#include "app/tracing_menu.h"
#include "dialogs/help_document.h"
#include "document/lettering_marks.h"
#include "document/validation.h"
#include "editing/dot_status.h"
#include "editing/edit_restore.h"
#include "editing/editing.h"
#include "editing/lookup_command.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "editing/startup.h"
#include "editing/tool_drawing.h"
#include "editing/typing.h"
#include "files/import_preview.h"
#include "files/picture_import.h"
#include "guide/checklist_pdf.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"
#include "keys/make_typeable.h"
#include "lettering/char_search.h"
#include "platform/native_path.h"
#include "readback/reading_as_picture.h"
#include "screen/zoom.h"
#include "settings/settings_store.h"
#include "widgets/canvas_view.h"
#include "widgets/char_input_window.h"
#include "widgets/frm_about.h"
#include "widgets/frm_options.h"
#include "widgets/guide_window.h"
#include "widgets/import_panel.h"
#include "widgets/read_photo_dialog.h"
#include "widgets/status_text.h"

namespace {

constexpr int kAutosaveMs = 30000;

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kZoomKey = QStringLiteral("window/zoom");  // 0 fits the window

}  // namespace

MainWindow::MainWindow(Settings& settings, Platform& platform, QWidget* parent)
    : QMainWindow(parent), doc_(settings, platform), autosave_(platform.Folder(UserFolder::kData)) {
  setObjectName(QStringLiteral("Form1"));
  setAcceptDrops(true);
  setWindowTitle(QStringLiteral("Lumidot"));
  doc_.observer = this;
  BuildControls();
  BuildMenus();
  BuildStatusBar();
  SetTips();
  StartUp(doc_);
  ControlsChanged();
  resize(sizeHint());
  autosave_timer_ = new QTimer(this);
  autosave_timer_->setObjectName(QStringLiteral("AutosaveTimer"));
  autosave_timer_->setInterval(kAutosaveMs);
  connect(autosave_timer_, &QTimer::timeout, this, &MainWindow::AutosaveNow);
  ScheduleAutosave();
}

ImportPanel* MainWindow::ImportPanelMade() {
  // Made on first use: most sessions never import, and the panel's many controls would
  // lengthen every start.
  if (!import_panel_) {
    import_panel_ = new ImportPanel(doc_, this);
    addDockWidget(Qt::RightDockWidgetArea, import_panel_);
    import_panel_->hide();
    connect(import_panel_, &ImportPanel::CommitRequested, this, &MainWindow::CommitImport);
    connect(import_panel_, &ImportPanel::NotAPicture, this, &MainWindow::OpenAsMemory);
    connect(import_panel_, &ImportPanel::PendingPictureDecoded, this,
            &MainWindow::ShowPendingPicture);
    connect(import_panel_, &QDockWidget::visibilityChanged, this,
            [this] { QTimer::singleShot(0, this, &MainWindow::FitToContents); });
  }
  return import_panel_;
}

void MainWindow::FitToContents() {
  // The panel takes its room beside the screen rather than from it.
  if (import_panel_ && import_panel_->isVisible()) {
    resize(std::max(width(), sizeHint().width()), std::max(height(), sizeHint().height()));
  }
}

MainWindow::~MainWindow() {
  doc_.observer = nullptr;
  // The controls go while the document they show still exists: closing the window takes the
  // focus from the canvas, whose handler paints into the document. The special-character
  // window types into the document too.
  delete form2_;
  // The filtered widgets go with the central widget; their last events are not this
  // window's business.
  for (QObject* filtered : {static_cast<QObject*>(screen_), static_cast<QObject*>(screen_area_),
                            static_cast<QObject*>(screen_viewport_)}) {
    if (filtered) filtered->removeEventFilter(this);
  }
  screen_area_ = nullptr;
  screen_viewport_ = nullptr;
  delete takeCentralWidget();
  screen_ = nullptr;
  text2_ = nullptr;
}

// ---- zoom ----

void MainWindow::ApplyZoom(std::optional<QPointF> anchor) {
  if (!screen_ || !screen_area_) return;
  if (zoom_fit_) zoom_ = FitZoom(screen_area_->size(), screen_->devicePixelRatioF());
  if (screen_->Zoom() != zoom_) {
    QWidget* viewport = screen_area_->viewport();
    const QPointF at = anchor.value_or(QRectF(viewport->rect()).center());
    const QPointF canvas_at = screen_->ToCanvasPixels(screen_->mapFrom(viewport, at));
    // The scroll area takes the new size at once and sets its bars' ranges for it.
    screen_->SetZoom(zoom_);
    const QPointF widget_at = screen_->FromCanvasPixels(canvas_at);
    screen_area_->horizontalScrollBar()->setValue(qRound(widget_at.x() - at.x()));
    screen_area_->verticalScrollBar()->setValue(qRound(widget_at.y() - at.y()));
    ShowDotUnderMouse();
  }
  if (fit_action_) fit_action_->setChecked(zoom_fit_);
  if (status_zoom_) {
    status_zoom_->setText(zoom_fit_ ? tr("%1×（适合窗口）").arg(zoom_)
                                    : QStringLiteral("%1×").arg(zoom_));
  }
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) FollowMaximised();
}

void MainWindow::FollowMaximised() {
  const bool maximised = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
  if (maximised && !zoom_fit_) {
    zoom_before_maximise_ = zoom_;
    ZoomFit();
  } else if (!maximised && zoom_before_maximise_) {
    zoom_ = *zoom_before_maximise_;
    zoom_before_maximise_.reset();
    zoom_fit_ = false;
    ApplyZoom();
  }
}

void MainWindow::ZoomIn() {
  zoom_before_maximise_.reset();
  zoom_ = StepZoom(zoom_, 1);
  zoom_fit_ = false;
  ApplyZoom();
}

void MainWindow::StepZoomAt(int steps, const QPointF& anchor) {
  zoom_before_maximise_.reset();
  zoom_ = StepZoom(zoom_, steps);
  zoom_fit_ = false;
  ApplyZoom(anchor);
}

void MainWindow::ZoomOut() {
  zoom_before_maximise_.reset();
  zoom_ = StepZoom(zoom_, -1);
  zoom_fit_ = false;
  ApplyZoom();
}

void MainWindow::ZoomReset() {
  zoom_before_maximise_.reset();
  zoom_ = 1;
  zoom_fit_ = false;
  ApplyZoom();
}

void MainWindow::ZoomFit() {
  zoom_fit_ = true;
  ApplyZoom();
}

bool MainWindow::RestoreWindowState() {
  QSettings& store = SettingsStore();
  const bool placed =
      store.contains(kGeometryKey) && restoreGeometry(store.value(kGeometryKey).toByteArray());
  if (store.contains(kZoomKey)) {
    const int zoom = store.value(kZoomKey).toInt();
    zoom_fit_ = zoom == 0;
    zoom_ = std::clamp(zoom, 1, kZoomFitMax);
    ApplyZoom();
  }
  FollowMaximised();  // a window stored maximised starts fitted
  if (tracing_) tracing_->Restore();
  return placed;
}

void MainWindow::SaveWindowState() {
  QSettings& store = SettingsStore();
  store.setValue(kGeometryKey, saveGeometry());
  store.setValue(kZoomKey, zoom_fit_ ? 0 : zoom_);
  if (tracing_) tracing_->Save();
}

// ---- status bar ----

void MainWindow::StatusMessage(const QString& text) { statusBar()->showMessage(text, 5000); }

// The texts are worked out when the status bar shows them, at most once a frame, not once
// for each of the mouse moves and refreshes that may change them.
void MainWindow::ShowDotUnderMouse() {
  if (status_dot_) status_dot_->Changed();
}

void MainWindow::UpdateStatusCounts() {
  if (status_check_) status_check_->Changed();
}

QString MainWindow::DotUnderMouseText() const {
  if (!screen_ || !screen_area_ || !mouse_at_) return QString();
  const QPointF p = screen_->ToCanvasPixels(screen_->mapFrom(screen_area_->viewport(), *mouse_at_));
  const int X = PointerToDot(p.x());
  const int Y = PointerToDot(p.y());
  return OnScreen(X, Y) ? DotStatusText(doc_, X, Y) : QString();
}

QString MainWindow::StatusCountText() const {
  if (doc_.settings.Mode == kLetteringMode) {
    const int cells = UntypeableCells(doc_.TextGrid);
    return cells ? tr("无法输入：%1 个字符", nullptr, cells).arg(cells) : QString();
  }
  if (!doc_.AutoCheck) return QString();
  const int untypeable = CountUntypeable(doc_.ScreenMemory);
  return tr("不可输入：%1 字节", nullptr, untypeable).arg(untypeable);
}

// ---- observer ----

void MainWindow::CanvasRefreshed(const QRect& dirty) {
  screen_->UpdateCanvasRect(dirty);
  ShowOutputState();
  UpdateStatusCounts();
  // The dot under the mouse may have changed with the picture.
  ShowDotUnderMouse();
}

void MainWindow::ControlsChanged() {
  const MainControls& c = doc_.controls;
  if (doc_.import_preview.active && doc_.settings.Mode == kLetteringMode) {
    CancelImportPreview(doc_);
  }
  if (import_panel_) import_panel_->Sync();
  if (m_paste_) m_paste_->setEnabled(c.import_enabled);
  if (tool_actions_) tool_actions_->Sync();
  if (!option1_[c.mode_button]->isChecked()) {
    const QSignalBlocker block(option1_[c.mode_button]);
    option1_[c.mode_button]->setChecked(true);
  }
  check2_->setEnabled(c.check2_enabled);
  check2_->setChecked(c.check2_checked);
  command5_->setEnabled(c.preview_enabled);
  m_preview_->setEnabled(c.preview_enabled);
  command5_->setText(doc_.Command5Caption());
  command6_->setEnabled(c.generate_enabled);
  m_generate_->setEnabled(c.generate_enabled);
  // Enabled in 无限模式 too, where it says why there is no list.
  m_guide_->setEnabled(c.generate_enabled || doc_.settings.Mode == kFreeMode);
  m_make_typeable_->setEnabled(IsBlockMode(doc_.settings.Mode));
  m_print_guide_->setEnabled(c.generate_enabled);
  command4_->setEnabled(c.import_enabled);
  if (import_action_) import_action_->setEnabled(c.import_enabled);
  if (check_action_) {
    check_action_->setEnabled(c.check2_enabled);
    check_action_->setChecked(c.check2_checked);
  }
  for (int i = 0; i < 4; ++i) {
    if (mode_actions_[i]) mode_actions_[i]->setChecked(i == c.mode_button);
  }
  screen_->setEnabled(c.canvas_enabled);
  UpdateTitle();
  UpdateStatusCounts();
  ShowDotUnderMouse();  // a mode tells another byte or cell for the same dot
  if (c.timer_running && !timer1_->isActive()) timer1_->start();
  if (!c.timer_running && timer1_->isActive()) timer1_->stop();
  SyncOutput();
}

void MainWindow::SyncOutput() {
  if (doc_.Text2.font_name != shown_font_) {
    QFont f = text2_->font();
    f.setFamily(doc_.Text2.font_name);
    text2_->setFont(f);
    shown_font_ = doc_.Text2.font_name;
  }
  if (doc_.Text2.text != shown_text_) {
    shown_text_ = doc_.Text2.text;
    const QSignalBlocker block(text2_);
    text2_->setPlainText(shown_text_);
  }
  ShowOutputState();
}

void MainWindow::FocusCanvas() { screen_->setFocus(Qt::OtherFocusReason); }

CharInputWindow* MainWindow::Form2() {
  if (!form2_) {
    form2_ = new CharInputWindow(doc_, this);
    CharInputWindow* loaded = form2_;
    connect(loaded, &CharInputWindow::Unloaded, this, [this, loaded] {
      if (form2_ == loaded) form2_ = nullptr;
    });
    PlaceForm2();
  }
  return form2_;
}

CharInputWindow* MainWindow::LoadedForm2() const { return form2_; }

void MainWindow::PlaceForm2() {
  if (!form2_) return;
  const QScreen* shown_on = screen();
  const QRect available = shown_on ? shown_on->availableGeometry() : QRect();
  // Narrower where the screen leaves less room beside this window.
  const int frame = form2_->frameGeometry().width() - form2_->width();
  const int width = CharInputWindowWidth(frameGeometry(), form2_->width() + frame,
                                         form2_->minimumWidth() + frame, available) -
                    frame;
  if (width < form2_->width()) form2_->resize(width, form2_->height());
  form2_->move(
      CharInputWindowPosOnScreen(frameGeometry(), form2_->frameGeometry().size(), available));
}

// Entering the lettering mode: shown beside this window, which keeps the focus.
void MainWindow::ShowCharInputWindow() {
  CharInputWindow* form2 = Form2();
  PlaceForm2();
  form2->show();
  activateWindow();
}

void MainWindow::HideCharInputWindow() {
  if (form2_) form2_->hide();
}

// ---- handlers ----

void MainWindow::Option1_Click(int index) { SelectModeButton(doc_, index); }

void MainWindow::Check2_Click() { Check2Clicked(doc_, check2_->isChecked()); }

void MainWindow::Command1_Click() { DrawGuideGrid(doc_); }

void MainWindow::Command2_Click() { ClearPicture(doc_); }

void MainWindow::Command3_Click() { mOptions_Click(); }

void MainWindow::Command4_Click() {
  if (const std::optional<QString> path = AskPictureFile(doc_)) StartImport(*path);
}

void MainWindow::Command5_Click() { TogglePreview(doc_); }

void MainWindow::Command6_Click() { GenerateKeys(doc_); }

void MainWindow::cmUp_Click() { ShiftPicture(doc_, 0, -1); }
void MainWindow::cmDown_Click() { ShiftPicture(doc_, 0, 1); }
void MainWindow::cmLeft_Click() { ShiftPicture(doc_, -1, 0); }
void MainWindow::cmRight_Click() { ShiftPicture(doc_, 1, 0); }

void MainWindow::Timer1_Timer() { ::Timer1_Timer(doc_); }

void MainWindow::mCopyT_Click() {
  if (tool_actions_ && tool_actions_->CopiesSelection()) {
    CopySelection(doc_);
    return;
  }
  CopyAllText(doc_);
}
void MainWindow::mExit_Click() { close(); }

void MainWindow::mLookup_Click() { LookupIntoOutput(doc_); }

void MainWindow::mASCII_Click() {
  CharInputWindow* form2 = Form2();
  PlaceForm2();
  form2->show();
  form2->raise();
  form2->activateWindow();
}

void MainWindow::mOptions_Click() { ShowOptionsDialog(); }

void MainWindow::mPreview_Click() { Command5_Click(); }
void MainWindow::mGenerate_Click() { Command6_Click(); }

void MainWindow::mHelp_Click() { OpenHelp(doc_.platform); }

void MainWindow::mAbout_Click() {
  if (!about_) {
    about_ = new frmAbout(doc_, this);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// The list is made afresh each time, so F7 after an edit shows the edited picture's list.
void MainWindow::mGuide_Click() {
  if (!doc_.controls.generate_enabled) {
    if (doc_.settings.Mode == kFreeMode) {
      StatusMessage(tr("无限模式没有按键列表：请换到图框模式、单循环模式或拼字助手"));
    }
    return;
  }
  if (!guide_) {
    guide_ = new GuideWindow(doc_, this);
    // "修正图片" in the guide's banner: one undo step, then the guide's list again; the output
    // box stays as it is.
    connect(guide_, &GuideWindow::FixPictureRequested, this, [this] {
      mMakeTypeable_Click();
      guide_->Reload();
    });
  } else {
    guide_->Reload();
  }
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
  guide_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::mMakeTypeable_Click() {
  if (!m_make_typeable_->isEnabled()) return;
  const MemoryImage before = doc_.ScreenMemory;
  const TypeableFix fix = MakeDocumentTypeable(doc_);
  StatusMessage(TypeableFixNote(fix));
  // The changed dots light up for a moment above the picture.
  const std::vector<QPoint> changed = ChangedDotPositions(before, fix, doc_.settings.Mode);
  if (changed.empty()) return;
  RepaintOverlay(doc_);
  for (const QPoint& p : changed) doc_.overlay.PaintDot(p.x(), p.y(), qRgba(255, 160, 0, 200));
  doc_.RefreshOverlay();
  // One timer, started again by each fix, so that a second F10 keeps its light for the
  // whole moment.
  if (!changed_dots_timer_) {
    changed_dots_timer_ = new QTimer(this);
    changed_dots_timer_->setObjectName(QStringLiteral("ChangedDotsTimer"));
    changed_dots_timer_->setSingleShot(true);
    changed_dots_timer_->setInterval(1500);
    connect(changed_dots_timer_, &QTimer::timeout, this, [this] {
      if (!doc_.import_preview.active) RepaintOverlay(doc_);
    });
  }
  changed_dots_timer_->start();
}

void MainWindow::mPrintGuide_Click() {
  if (doc_.controls.generate_enabled) PrintChecklist(doc_);
}

GuideWindow* MainWindow::Guide() const { return guide_; }

void MainWindow::mReadPhoto_Click() {
  OpenReadPhotoDialog(doc_, this,
                      [this](const MemoryImage& screen) { OpenReadingAsPicture(doc_, screen); });
}

ReadPhotoDialog* MainWindow::ReadPhoto() const { return findChild<ReadPhotoDialog*>(); }

// ---- dialogs ----

frmAbout* MainWindow::AboutBox() const { return about_; }

frmOptions* MainWindow::OptionsDialog() {
  if (!options_) {
    options_ = new frmOptions(doc_, this);
    // A colour-scheme change repaints the special-character window's preview too.
    options_->model().CharInputText1Change = [this] {
      CharInputWindow* form2 = Form2();
      form2->SetPreviewBackColor(doc_.settings.BackColor);
      form2->Text1_Change();
    };
  }
  return options_;
}

void MainWindow::ShowOptionsDialog() {
  frmOptions* dialog = OptionsDialog();
  dialog->SyncFromModel();
  dialog->exec();
  if (options_ && options_->ClosedByCloseBox()) delete options_;
}

void MainWindow::mUndo_Click() { UndoEdit(doc_); }

void MainWindow::mRedo_Click() { RedoEdit(doc_); }

void MainWindow::HistoryChanged() { UpdateUndoActions(); }

void MainWindow::UpdateUndoActions() {
  if (!m_undo_ || !m_redo_) return;  // menus not built yet
  m_undo_->setEnabled(doc_.history.CanUndo());
  m_redo_->setEnabled(doc_.history.CanRedo());
  UpdateTitle();
}

// ---- window events ----

namespace {

// The first local file of a drag, if any.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return PathFromUrl(url);
  }
  return {};
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!DraggedFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  const QString path = DraggedFile(event->mimeData());
  if (path.isEmpty()) return;
  event->acceptProposedAction();
  OpenFileNamed(path);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!MaybeSaveChanges()) {
    event->ignore();
    return;
  }
  SaveWindowState();
  autosave_.Remove();
  // Closing the main window ends the program, every other window with it.
  event->accept();
  QApplication::closeAllWindows();
  QCoreApplication::quit();
}

// The special-character window follows this one without being shown.
void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  PlaceForm2();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceForm2();
}

// Tab visits every control of the form in turn, each mode button too (Qt would stop only on
// the selected one of a group).
bool MainWindow::focusNextPrevChild(bool next) {
  const int at = static_cast<int>(tab_chain_.indexOf(focusWidget()));
  if (at < 0) return QMainWindow::focusNextPrevChild(next);
  const int n = static_cast<int>(tab_chain_.size());
  for (int step = 1; step < n; ++step) {
    QWidget* w = tab_chain_[((next ? at + step : at - step) % n + n) % n];
    if (w->isEnabled() && w->isVisible()) {
      w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == screen_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && import_panel_ &&
      import_panel_->Busy()) {
    // "停止" (Escape) wherever the focus is, the canvas included.
    import_panel_->StopDecoding();
    return true;
  }
  if (watched == screen_) {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
      case QEvent::Move:
      case QEvent::Resize:
        PlaceFocusFrame();
        break;
      default:
        break;
    }
    if (event->type() == QEvent::MouseMove) {
      mouse_at_ =
          screen_->mapTo(screen_area_->viewport(), static_cast<QMouseEvent*>(event)->position());
      ShowDotUnderMouse();
    } else if (event->type() == QEvent::Leave) {
      mouse_at_.reset();
      ShowDotUnderMouse();
    }
  } else if (screen_viewport_ && watched == screen_viewport_) {
    // Ctrl+wheel over the canvas zooms; the wheel alone scrolls.
    if (event->type() == QEvent::Wheel) {
      auto* wheel = static_cast<QWheelEvent*>(event);
      if (wheel->modifiers().testFlag(Qt::ControlModifier)) {
        const int delta = wheel->angleDelta().y();
        // The point under the pointer stays where it is.
        if (delta != 0) StepZoomAt(delta > 0 ? 1 : -1, wheel->position());
        return true;
      }
    }
  } else if (watched == screen_area_ && event->type() == QEvent::Resize && zoom_fit_) {
    ApplyZoom();
  }
  if (watched == screen_area_ &&
      (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
    PlaceFocusFrame();
  }
  return QMainWindow::eventFilter(watched, event);
}
