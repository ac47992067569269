// The main window: the enlarged calculator screen, the command buttons, the mode buttons,
// the output box and the menus. Handlers forward to the model and mirror its state.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <array>

#include "document/document.h"
#include "document/edit_history.h"

class CanvasView;
class frmAbout;
class frmOptions;
class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;
class CharInputWindow;
class ImportPanel;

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

  // Opens a screen-memory file or starts importing a picture, named on the command line or
  // dropped on the window.
  void OpenFileNamed(const QString& path);
  // The import panel.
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
  void mUndo_Click();
  void mRedo_Click();
  // "粘贴图片": imports the picture on the clipboard.
  void PasteImage();

 protected:
  void closeEvent(class QCloseEvent* event) override;
  void dragEnterEvent(class QDragEnterEvent* event) override;
  void dropEvent(class QDropEvent* event) override;
  void moveEvent(class QMoveEvent* event) override;
  void resizeEvent(class QResizeEvent* event) override;

 private:
  void BuildControls();
  void BuildMenus();
  QAction* AddAction(class QMenu* menu, const char* name, const QString& caption,
                     const QKeySequence& shortcut, void (MainWindow::*slot)());
  // Writes the output box from the model.
  void SyncOutput();
  // Shows the settings dialog modally; its close box destroys it.
  void ShowOptionsDialog();
  // Moves a loaded special-character window beside this one.
  void PlaceForm2();
  // Runs `edit` as one undo step.
  template <typename Edit>
  void RecordEdit(Edit&& edit) {
    history_.Record(doc_, edit);
    UpdateUndoActions();
  }
  void BeginEdit() { history_.Begin(doc_); }
  void EndEdit() {
    history_.Commit(doc_);
    UpdateUndoActions();
  }
  void UpdateUndoActions();
  // Opens the import panel on the picture at `path` (the plain import in the lettering mode).
  void StartImport(const QString& path);
  // "确定" of the import panel, as one undo step.
  void CommitImport();
  // The window keeps its size to its contents, the import panel included when shown.
  void FitToContents();

  Document doc_;
  CanvasView* screen_ = nullptr;
  QPlainTextEdit* text2_ = nullptr;
  std::array<QRadioButton*, 4> option1_{};
  QCheckBox* check2_ = nullptr;
  QPushButton* command4_ = nullptr;
  QPushButton* command5_ = nullptr;
  QPushButton* command6_ = nullptr;
  QAction* m_preview_ = nullptr;
  QAction* m_generate_ = nullptr;
  QTimer* timer1_ = nullptr;
  QPointer<CharInputWindow> form2_;
  EditHistory history_;
  QAction* m_undo_ = nullptr;
  QAction* m_paste_ = nullptr;
  ImportPanel* import_panel_ = nullptr;

  QAction* m_redo_ = nullptr;
  QString shown_text_;
  QString shown_font_;
  QPointer<frmOptions> options_;
  QPointer<frmAbout> about_;
};
