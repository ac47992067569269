// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the enlarged calculator screen, the command buttons, the mode buttons,
// the output box and the menus. Handlers forward to the model and mirror its state.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <optional>

#include "document/autosave.h"
#include "document/document.h"
#include "document/edit_history.h"
#include "picture/picture_decoder.h"

class CanvasView;
class frmAbout;
class frmOptions;
class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTimer;
class StatusText;
class ToolActions;
class CharInputWindow;
class ImportPanel;
class GuideWindow;

class MainWindow : public QMainWindow, public DocumentObserver {
  Q_OBJECT

 public:
  MainWindow(Settings& settings, Platform& platform, QWidget* parent = nullptr);
  ~MainWindow() override;

  Document& document() { return doc_; }
  CanvasView* canvas() const { return screen_; }
  // The settings dialog, created (not shown) when it does not exist.
  frmOptions* OptionsDialog();
  // The about box while it exists.
  frmAbout* AboutBox() const;
  // The typing guide while it exists.
  GuideWindow* Guide() const;
  // The read-back dialog while it is open.
  class ReadPhotoDialog* ReadPhoto() const;
  // The special-character window, loaded (hidden, with a full list) when first addressed.
  CharInputWindow* Form2();
  // The window if it is loaded, else null.
  CharInputWindow* LoadedForm2() const;

  // DocumentObserver
  void CanvasRefreshed(const QRect& dirty) override;
  void ControlsChanged() override;
  void FocusCanvas() override;
  void ShowCharInputWindow() override;
  void HideCharInputWindow() override;
  void StatusMessage(const QString& text) override;
  void HistoryChanged() override;

  // Zoom of the canvas view: 1 to kZoomStepMax steps of 4 pixels a dot, or fitted.
  int CanvasZoom() const { return zoom_; }
  bool ZoomFitsWindow() const { return zoom_fit_; }
  class TracingMenu* Tracing() const {
    return tracing_;
  }
  void ZoomIn();
  void ZoomOut();
  void ZoomReset();
  void ZoomFit();

  // Size, place and zoom from the settings store; false when none were kept.
  bool RestoreWindowState();
  void SaveWindowState();

  // Whether the drawing differs from the last open or save (by the edit history's step).
  bool Modified() const { return doc_.history.Modified(); }
  // Asks "保存更改?" when there are unsaved changes; false when the user cancels (or the
  // save fails).
  bool MaybeSaveChanges();

  // Writes the autosave when the document changed since the last one; removes it when
  // nothing is unsaved. Runs 30 s after the first change it has not caught.
  void AutosaveNow();
  // Offers the work an earlier run left in its autosave; true when it was restored.
  bool OfferAutosave();
  const AutosaveSlot& Autosave() const { return autosave_; }

  // The recent files, newest first.
  static QStringList RecentFiles();

  // Opens a screen-memory file or starts importing a picture, named on the command line or
  // dropped on the window.
  void OpenFileNamed(const QString& path);
  // The import panel once a picture was opened in it, else null.
  ImportPanel* importPanel() const { return import_panel_; }

 public slots:
  void Option1_Click(int index);
  void Check2_Click();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();
  void Command6_Click();
  void cmUp_Click();
  void cmDown_Click();
  void cmLeft_Click();
  void cmRight_Click();
  void Timer1_Timer();

  void mImMemory_Click();
  void mExMemory_Click();
  void mSaveAs_Click();
  void mCopyT_Click();
  void mExBmp_Click();
  void mExBtnTxt_Click();
  void mExBtnFon_Click();
  void mExit_Click();
  void mLookup_Click();
  void mASCII_Click();
  void mOptions_Click();
  void mPreview_Click();
  void mGenerate_Click();
  void mHelp_Click();
  void mAbout_Click();
  // "逐条输入" (F7) and "打印清单".
  void mGuide_Click();
  // "修正为可输入" (F10): every untypeable byte of the block typeable, as one undo step, the
  // changed dots shown for a moment.
  void mMakeTypeable_Click();
  void mPrintGuide_Click();
  // "从照片读取屏幕…": asks for a photo and shows the read-back dialog.
  void mReadPhoto_Click();
  void mUndo_Click();
  void mRedo_Click();
  // "粘贴图片": imports the picture on the clipboard.
  void PasteImage();
  void OpenRecentFile(const QString& path);

 protected:
  void closeEvent(class QCloseEvent* event) override;
  void dragEnterEvent(class QDragEnterEvent* event) override;
  void dropEvent(class QDropEvent* event) override;
  void moveEvent(class QMoveEvent* event) override;
  void resizeEvent(class QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  void BuildControls();
  void BuildMenus();
  void BuildToolMenuItems(class QMenu* tools);
  void BuildViewMenu();
  void BuildStatusBar();
  void SetTips();
  // Applies zoom_ keeping the canvas point at viewport position `anchor` (by default the
  // viewport's centre) where it is.
  void ApplyZoom(std::optional<QPointF> anchor = std::nullopt);
  void StepZoomAt(int steps, const QPointF& anchor);
  void UpdateTitle();
  // Runs the autosave clock while changes wait for an autosave, stops it otherwise.
  void ScheduleAutosave();
  void UpdateStatusCounts();
  // The status text of the dot under the mouse, for its last position over the canvas.
  void ShowDotUnderMouse();
  // The status bar's texts: the dot under the mouse, the untypeable bytes or characters.
  QString DotUnderMouseText() const;
  QString StatusCountText() const;
  // Puts the focus frame around the visible canvas while it has the keyboard focus.
  void PlaceFocusFrame();
  void RebuildRecentMenu();
  static void AddRecentFile(const QString& path);
  static void RemoveRecentFile(const QString& path);
  static void StoreRecentFiles(const QStringList& files);
  // After a file was opened or saved: the state counts as saved, the file as recent.
  void FileSaved();
  QAction* AddAction(class QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut, void (MainWindow::*slot)());
  // Writes the output box from the model.
  void SyncOutput();
  // Shows the settings dialog modally; its close box destroys it.
  void ShowOptionsDialog();
  // Moves a loaded special-character window beside this one.
  void PlaceForm2();
  // A memory-file command that opens; marks the state saved when it worked.
  template <typename Command>
  bool RunFileCommand(Command&& command) {
    const bool done = command();
    if (done) FileSaved();
    return done;
  }
  void UpdateUndoActions();
  // Opens the import panel on the picture at `path` (the plain import in the lettering mode).
  // With `or_memory` a file that is no picture opens as screen memory.
  void StartImport(const QString& path, bool or_memory = false);
  // The lettering mode's picture, decoded on the worker: waits for its click.
  void ShowPendingPicture(const QString& path, const DecodedPicture& picture, uint32_t pick_time);
  // Opens `path` as screen memory, after asking to save changes.
  void OpenAsMemory(const QString& path);
  // The import panel, made when first needed.
  ImportPanel* ImportPanelMade();
  // "确定" of the import panel, as one undo step.
  void CommitImport();
  // Makes room for the import panel when it opens.
  void FitToContents();

  Document doc_;
  CanvasView* screen_ = nullptr;
  QPlainTextEdit* text2_ = nullptr;
  QScrollArea* screen_area_ = nullptr;
  QWidget* focus_frame_ = nullptr;
  QWidget* screen_viewport_ = nullptr;
  QList<QWidget*> tab_chain_;
  std::array<QRadioButton*, 4> option1_{};
  std::array<QAction*, 4> mode_actions_{};
  QCheckBox* check2_ = nullptr;
  QAction* import_action_ = nullptr;
  QAction* check_action_ = nullptr;
  class QMenu* recent_menu_ = nullptr;
  QAction* fit_action_ = nullptr;
  StatusText* status_dot_ = nullptr;
  // The mouse's last position over the canvas, in the scroll area's viewport; none once it
  // left.
  std::optional<QPointF> mouse_at_;
  StatusText* status_check_ = nullptr;
  QLabel* status_zoom_ = nullptr;
  QTimer* autosave_timer_ = nullptr;
  AutosaveSlot autosave_;
  bool autosave_failure_shown_ = false;
  int zoom_ = 1;
  bool zoom_fit_ = false;
  // The zoom before maximising switched to fitting, restored when the window is restored.
  std::optional<int> zoom_before_maximise_;
  // Maximised (or full screen): fit the window; restored: back to the zoom before.
  void FollowMaximised();
  // The output box's stale banner and the canvas's tip, from the model.
  void ShowOutputState();
  QPushButton* command4_ = nullptr;
  QPushButton* command5_ = nullptr;
  QPushButton* command6_ = nullptr;
  QAction* m_preview_ = nullptr;
  QAction* m_generate_ = nullptr;
  QTimer* timer1_ = nullptr;
  QPointer<CharInputWindow> form2_;
  ToolActions* tool_actions_ = nullptr;
  class TracingMenu* tracing_ = nullptr;
  QAction* m_undo_ = nullptr;
  QAction* m_paste_ = nullptr;
  ImportPanel* import_panel_ = nullptr;

  QAction* m_redo_ = nullptr;
  QString shown_text_;
  QString shown_font_;
  QPointer<frmOptions> options_;
  QPointer<frmAbout> about_;
  QPointer<GuideWindow> guide_;
  QAction* m_guide_ = nullptr;
  QAction* m_make_typeable_ = nullptr;
  // Puts the overlay back a moment after 修正为可输入 lit up the dots it changed.
  QTimer* changed_dots_timer_ = nullptr;
  QAction* m_print_guide_ = nullptr;
};
