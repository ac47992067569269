// Main window layout (positions from twips at 15 per pixel), menus and handlers.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "app/form_layout.h"
#include "dialogs/frm_about.h"
#include "dialogs/frm_options.h"
#include "dialogs/help_document.h"
#include "document/startup.h"
#include "files/bitmap_export.h"
#include "files/import_panel.h"
#include "files/import_preview.h"
#include "files/memory_file.h"
#include "files/open_by_name.h"
#include "files/picture_import.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"
#include "lettering/char_input_window.h"
#include "lettering/char_search.h"
#include "lettering/lookup.h"
#include "lettering/typing.h"
#include "screen/canvas_view.h"
#include "screen/editing.h"
#include "screen/modes.h"
#include "screen/validation.h"

namespace {

using form_layout::kTwipsPerPixel;
using form_layout::MakeHeading;
using form_layout::MakeRule;
using form_layout::Twips;

// The output box leaves Ctrl+C to the menu's "复制所有文本", which copies the whole box, and
// Ctrl+Z / Ctrl+Y to the picture's undo and redo.
class OutputTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(e);
      if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Undo) ||
          key->matches(QKeySequence::Redo) ||
          key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y)) {
        e->ignore();
        return true;
      }
    }
    return QPlainTextEdit::event(e);
  }
};

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect r) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(r);
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

}  // namespace

MainWindow::MainWindow(Settings& settings, Platform& platform, QWidget* parent)
    : QMainWindow(parent), doc_(settings, platform) {
  setObjectName(QStringLiteral("Form1"));
  setAcceptDrops(true);
  setWindowTitle(QStringLiteral("Lumidot"));
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                 ~Qt::WindowMaximizeButtonHint);
  doc_.observer = this;
  BuildControls();
  BuildMenus();
  import_panel_ = new ImportPanel(doc_, this);
  addDockWidget(Qt::RightDockWidgetArea, import_panel_);
  import_panel_->hide();
  connect(import_panel_, &ImportPanel::CommitRequested, this, &MainWindow::CommitImport);
  connect(import_panel_, &QDockWidget::visibilityChanged, this,
          [this] { QTimer::singleShot(0, this, &MainWindow::FitToContents); });
  StartUp(doc_);
  ControlsChanged();
  setFixedSize(sizeHint());
}

void MainWindow::FitToContents() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  adjustSize();
  setFixedSize(sizeHint());
}

void MainWindow::StartImport(const QString& path) {
  if (doc_.settings.Mode == kLetteringMode) {
    // The lettering mode types Enter and letters; the picture waits for its click as usual.
    RecordEdit([&] { ImportPictureFile(doc_, path); });
    return;
  }
  import_panel_->OpenPicture(path);
}

void MainWindow::CommitImport() {
  if (!doc_.import_preview.active || import_panel_->Busy()) return;
  RecordEdit([&] { CommitImportPreview(doc_); });
  import_panel_->hide();
}

void MainWindow::PasteImage() {
  const QImage image = QGuiApplication::clipboard()->image();
  if (image.isNull() || doc_.settings.Mode == kLetteringMode) return;
  import_panel_->OpenImage(image);
}

MainWindow::~MainWindow() {
  doc_.observer = nullptr;
  // The controls go while the document they show still exists: closing the window takes the
  // focus from the canvas, whose handler paints into the document. The special-character
  // window types into the document too.
  delete form2_;
  delete takeCentralWidget();
  screen_ = nullptr;
  text2_ = nullptr;
}

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form1Client"));
  central->setFixedSize(6240 / kTwipsPerPixel, 5760 / kTwipsPerPixel);
  setCentralWidget(central);

  MakeHeading(central, "Label3", QStringLiteral("计算器屏幕"), Twips(120, 120, 1095, 255));
  MakeRule(central, "Line1", 1200, 210, 6000);

  screen_ = new CanvasView(doc_, central);
  screen_->move(240 / kTwipsPerPixel, 360 / kTwipsPerPixel);
  connect(screen_, &CanvasView::EditStarted, this, &MainWindow::BeginEdit);
  connect(screen_, &CanvasView::EditFinished, this, &MainWindow::EndEdit);

  struct Arrow {
    const char* name;
    const char* caption;
    int x;
    void (MainWindow::*slot)();
  };
  const Arrow arrows[] = {{"cmLeft", "←", 240, &MainWindow::cmLeft_Click},
                          {"cmUp", "↑", 960, &MainWindow::cmUp_Click},
                          {"cmDown", "↓", 1440, &MainWindow::cmDown_Click},
                          {"cmRight", "→", 2160, &MainWindow::cmRight_Click}};
  for (const Arrow& a : arrows) {
    QPushButton* b =
        MakeButton(central, a.name, QString::fromUtf8(a.caption), Twips(a.x, 2400, 375, 375));
    connect(b, &QPushButton::clicked, this, a.slot);
  }

  text2_ = new OutputTextEdit(central);
  text2_->setObjectName(QStringLiteral("Text2"));
  text2_->setGeometry(Twips(2760, 2400, 3255, 3255));
  text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text2_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont text_font(QStringLiteral("宋体"));
  text_font.setPointSizeF(9);
  text2_->setFont(text_font);
  shown_font_ = doc_.Text2.font_name;
  connect(text2_, &QPlainTextEdit::textChanged, this, [this] {
    // The user may edit the box; what it holds is what copy and export take, with its lines
    // ended by CR LF as the generator writes them.
    shown_text_ = text2_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    doc_.Text2.text = shown_text_;
  });

  connect(MakeButton(central, "Command1", QStringLiteral("打格子"), Twips(240, 2880, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command1_Click);
  command4_ =
      MakeButton(central, "Command4", QStringLiteral("导入图片"), Twips(1440, 2880, 1095, 375));
  connect(command4_, &QPushButton::clicked, this, &MainWindow::Command4_Click);
  connect(MakeButton(central, "Command2", QStringLiteral("清空"), Twips(240, 3360, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command2_Click);
  command5_ = MakeButton(central, "Command5", QStringLiteral("预览"), Twips(1440, 3360, 1095, 375));
  connect(command5_, &QPushButton::clicked, this, &MainWindow::Command5_Click);

  struct Option {
    const char* caption;
    const char* tip;
    QRect geometry;
  };
  const Option options[] = {
      {"图框模式", "可拼大图", Twips(240, 3840, 1215, 255)},
      {"单循环模式", "v1.x版经典模式", Twips(1440, 3840, 1335, 255)},
      {"无限模式", "", Twips(240, 4200, 1215, 255)},
      {"拼字助手", "", Twips(1440, 4200, 1335, 255)},
  };
  for (int i = 0; i < 4; ++i) {
    auto* o = new QRadioButton(QString::fromUtf8(options[i].caption), central);
    o->setObjectName(QStringLiteral("Option1_%1").arg(i));
    o->setGeometry(options[i].geometry);
    o->setToolTip(QString::fromUtf8(options[i].tip));
    o->setFocusPolicy(Qt::TabFocus);
    connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
    option1_[i] = o;
  }
  option1_[0]->setChecked(true);

  check2_ = new QCheckBox(QStringLiteral("自动检验"), central);
  check2_->setObjectName(QStringLiteral("Check2"));
  check2_->setGeometry(Twips(240, 4680, 1095, 255));
  check2_->setToolTip(QStringLiteral("自动检验"));
  check2_->setFocusPolicy(Qt::TabFocus);
  connect(check2_, &QCheckBox::clicked, this, &MainWindow::Check2_Click);

  connect(MakeButton(central, "Command3", QStringLiteral("设置"), Twips(240, 5160, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command3_Click);
  command6_ =
      MakeButton(central, "Command6", QStringLiteral("输出按键"), Twips(1440, 5160, 1095, 375));
  connect(command6_, &QPushButton::clicked, this, &MainWindow::Command6_Click);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(500);
  connect(timer1_, &QTimer::timeout, this, &MainWindow::Timer1_Timer);
}

QAction* MainWindow::AddAction(QMenu* menu, const char* name, const QString& caption,
                               const QKeySequence& shortcut, void (MainWindow::*slot)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  connect(action, &QAction::triggered, this, slot);
  menu->addAction(action);
  return action;
}

void MainWindow::BuildMenus() {
  auto separator = [this](QMenu* menu, const char* name) {
    QAction* s = menu->addSeparator();
    s->setObjectName(QString::fromLatin1(name));
    s->setParent(this);
  };
  QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
  file->setObjectName(QStringLiteral("mFile"));
  AddAction(file, "mImMemory", QStringLiteral("打开(&O)"), QKeySequence(QStringLiteral("Ctrl+O")),
            &MainWindow::mImMemory_Click);
  AddAction(file, "mExMemory", QStringLiteral("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")),
            &MainWindow::mExMemory_Click);
  AddAction(file, "mSaveAs", QStringLiteral("另存为..."), {}, &MainWindow::mSaveAs_Click);
  separator(file, "mHr1");
  AddAction(file, "mCopyT", QStringLiteral("复制所有文本(&C)"),
            QKeySequence(QStringLiteral("Ctrl+C")), &MainWindow::mCopyT_Click);
  AddAction(file, "mExBmp", QStringLiteral("导出位图"), {}, &MainWindow::mExBmp_Click);
  AddAction(file, "mExBtnTxt", QStringLiteral("导出按键(文本)"), {}, &MainWindow::mExBtnTxt_Click);
  AddAction(file, "mExBtnFon", QStringLiteral("导出按键(ES03)"), {}, &MainWindow::mExBtnFon_Click);
  separator(file, "mHr2");
  AddAction(file, "mExit", QStringLiteral("退出(&X)"), {}, &MainWindow::mExit_Click);

  QMenu* edit = menuBar()->addMenu(QStringLiteral("编辑(&E)"));
  edit->setObjectName(QStringLiteral("mEdit"));
  m_undo_ = AddAction(edit, "mUndo", QStringLiteral("撤销(&U)"), QKeySequence::Undo,
                      &MainWindow::mUndo_Click);
  m_redo_ = AddAction(edit, "mRedo", QStringLiteral("重做(&R)"),
                      QKeySequence(QStringLiteral("Ctrl+Y")), &MainWindow::mRedo_Click);
  m_redo_->setShortcuts(
      {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  UpdateUndoActions();

  QList<QKeySequence> reserved;
  for (QAction* action : findChildren<QAction*>()) {
    for (const QKeySequence& key : action->shortcuts()) {
      if ((key[0].keyboardModifiers() & Qt::ControlModifier) != 0) reserved.append(key);
    }
  }
  screen_->SetReservedKeys(reserved);
  // Not reserved: in the lettering mode Ctrl+V types a character, and there the action is
  // off.
  m_paste_ = AddAction(edit, "mPasteImage", QStringLiteral("粘贴图片(&P)"),
                       QKeySequence(QStringLiteral("Ctrl+V")), &MainWindow::PasteImage);

  QMenu* tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
  tools->setObjectName(QStringLiteral("mTools"));
  AddAction(tools, "mLookup", QStringLiteral("查表(&L)..."), QKeySequence(Qt::Key_F3),
            &MainWindow::mLookup_Click);
  AddAction(tools, "mASCII", QStringLiteral("拼字输入法(&C)"), QKeySequence(Qt::Key_F4),
            &MainWindow::mASCII_Click);
  separator(tools, "mHr3");
  AddAction(tools, "mOptions", QStringLiteral("设置(&S)"), QKeySequence(Qt::Key_F2),
            &MainWindow::mOptions_Click);

  QMenu* soft = menuBar()->addMenu(QStringLiteral("&Lumidot"));
  soft->setObjectName(QStringLiteral("mSoft"));
  m_preview_ = AddAction(soft, "mPreview", QStringLiteral("预览/返回(&P)"),
                         QKeySequence(Qt::Key_F5), &MainWindow::mPreview_Click);
  m_generate_ = AddAction(soft, "mGenerate", QStringLiteral("输出按键(&G)"),
                          QKeySequence(Qt::Key_F6), &MainWindow::mGenerate_Click);
  separator(soft, "mHr4");
  AddAction(soft, "mHelp", QStringLiteral("帮助(&H)"), QKeySequence(Qt::Key_F1),
            &MainWindow::mHelp_Click);
  AddAction(soft, "mAbout", QStringLiteral("关于(&A)..."), {}, &MainWindow::mAbout_Click);
}

// ---- observer ----

void MainWindow::CanvasRefreshed(const QRect& dirty) { screen_->update(dirty); }

void MainWindow::ControlsChanged() {
  const MainControls& c = doc_.controls;
  if (doc_.import_preview.active && doc_.settings.Mode == kLetteringMode) {
    CancelImportPreview(doc_);
  }
  if (import_panel_) import_panel_->Sync();
  if (m_paste_) m_paste_->setEnabled(c.import_enabled);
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
  command4_->setEnabled(c.import_enabled);
  screen_->setEnabled(c.canvas_enabled);
  setWindowTitle(c.caption);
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
}

void MainWindow::FocusCanvas() { screen_->setFocus(Qt::OtherFocusReason); }

CharInputWindow* MainWindow::Form2() {
  if (!form2_) {
    form2_ = new CharInputWindow(doc_, this);
    CharInputWindow* loaded = form2_;
    connect(loaded, &CharInputWindow::EditStarted, this, &MainWindow::BeginEdit);
    connect(loaded, &CharInputWindow::EditFinished, this, &MainWindow::EndEdit);
    connect(loaded, &CharInputWindow::Unloaded, this, [this, loaded] {
      if (form2_ == loaded) form2_ = nullptr;
    });
    PlaceForm2();
  }
  return form2_;
}

CharInputWindow* MainWindow::LoadedForm2() const { return form2_; }

void MainWindow::PlaceForm2() {
  if (form2_) form2_->move(CharInputWindowPos(frameGeometry()));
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

void MainWindow::Option1_Click(int index) {
  RecordEdit([&] { SelectModeButton(doc_, index); });
}

void MainWindow::Check2_Click() { Check2Clicked(doc_, check2_->isChecked()); }

void MainWindow::Command1_Click() { DrawGuideGrid(doc_); }

void MainWindow::Command2_Click() {
  RecordEdit([&] { ClearPicture(doc_); });
}

void MainWindow::Command3_Click() { mOptions_Click(); }

void MainWindow::Command4_Click() {
  if (const std::optional<QString> path = AskPictureFile(doc_)) StartImport(*path);
}

void MainWindow::Command5_Click() { TogglePreview(doc_); }

void MainWindow::Command6_Click() { GenerateKeys(doc_); }

void MainWindow::cmUp_Click() {
  RecordEdit([&] { ShiftPicture(doc_, 0, -1); });
}
void MainWindow::cmDown_Click() {
  RecordEdit([&] { ShiftPicture(doc_, 0, 1); });
}
void MainWindow::cmLeft_Click() {
  RecordEdit([&] { ShiftPicture(doc_, -1, 0); });
}
void MainWindow::cmRight_Click() {
  RecordEdit([&] { ShiftPicture(doc_, 1, 0); });
}

void MainWindow::Timer1_Timer() { ::Timer1_Timer(doc_); }

void MainWindow::mImMemory_Click() {
  RecordEdit([&] { OpenMemoryFile(doc_); });
}
void MainWindow::OpenFileNamed(const QString& path) {
  if (KindOfFile(path) == FileKind::kPicture) {
    StartImport(path);
    return;
  }
  RecordEdit([&] { OpenFileByName(doc_, path); });
}

void MainWindow::mExMemory_Click() { SaveMemoryFile(doc_); }
void MainWindow::mSaveAs_Click() { SaveMemoryFileAs(doc_); }
void MainWindow::mCopyT_Click() { CopyAllText(doc_); }
void MainWindow::mExBmp_Click() { ExportBitmap(doc_); }
void MainWindow::mExBtnTxt_Click() { ExportKeysText(doc_); }
void MainWindow::mExBtnFon_Click() { ExportKeysFont(doc_); }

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
    connect(about_, &frmAbout::EditStarted, this, &MainWindow::BeginEdit);
    connect(about_, &frmAbout::EditFinished, this, &MainWindow::EndEdit);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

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

void MainWindow::mUndo_Click() {
  history_.Undo(doc_);
  UpdateUndoActions();
}

void MainWindow::mRedo_Click() {
  history_.Redo(doc_);
  UpdateUndoActions();
}

void MainWindow::UpdateUndoActions() {
  if (!m_undo_ || !m_redo_) return;  // menus not built yet
  m_undo_->setEnabled(history_.CanUndo());
  m_redo_->setEnabled(history_.CanRedo());
}

// ---- window events ----

namespace {

// The first local file of a drag, if any.
QString DraggedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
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
  // Closing the main window ends the program at once, every other window with it.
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
