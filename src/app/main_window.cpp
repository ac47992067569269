// SPDX-License-Identifier: GPL-3.0-or-later
// Main window layout (places from twips at 15 per pixel, grown with the window), menus,
// status bar and handlers.
#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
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

#include "app/language.h"
#include "app/main_layout.h"
#include "app/tool_actions.h"
#include "dialogs/help_document.h"
#include "document/validation.h"
#include "editing/dot_status.h"
#include "editing/edit_restore.h"
#include "editing/editing.h"
#include "editing/lookup_command.h"
#include "editing/modes.h"
#include "editing/selection.h"
#include "editing/startup.h"
#include "editing/typing.h"
#include "files/bitmap_export.h"
#include "files/import_preview.h"
#include "files/key_files.h"
#include "files/memory_file.h"
#include "files/open_by_name.h"
#include "files/picture_import.h"
#include "files/png_export.h"
#include "guide/checklist_pdf.h"
#include "keys/key_export.h"
#include "keys/key_generator.h"
#include "lettering/char_search.h"
#include "lettering/lookup.h"
#include "screen/zoom.h"
#include "settings/settings_store.h"
#include "widgets/canvas_view.h"
#include "widgets/char_input_window.h"
#include "widgets/form_layout.h"
#include "widgets/frm_about.h"
#include "widgets/frm_options.h"
#include "widgets/guide_window.h"
#include "widgets/import_panel.h"

namespace {

// A one-pixel line in the highlight colour just outside the canvas; its mask keeps it off
// everything inside, so the canvas shows unchanged.
class FocusFrame : public QWidget {
 public:
  explicit FocusFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CanvasFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
  }
  void Surround(const QRect& inner) {
    setGeometry(inner.adjusted(-1, -1, 1, 1));
    setMask(QRegion(rect()) - QRegion(rect().adjusted(1, 1, -1, -1)));
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter(this).fillRect(rect(), palette().color(QPalette::Highlight));
  }
};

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

// The client area the twips layout was made for.
constexpr QSize kClientSize(6240 / kTwipsPerPixel, 5760 / kTwipsPerPixel);
// The share of extra client height the canvas area takes; the output box takes the rest.
constexpr double kCanvasHeightShare = 2.0 / 3.0;
constexpr int kRecentFilesMax = 8;
constexpr int kAutosaveMs = 30000;

// Sets a label's text only when it differs: QLabel::clear() relays out its parent even when
// the label is already empty, and the canvas refresh comes once a dot.
void ShowLabelText(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}
const QString kRecentKey = QStringLiteral("files/recent");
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
  import_panel_ = new ImportPanel(doc_, this);
  addDockWidget(Qt::RightDockWidgetArea, import_panel_);
  import_panel_->hide();
  connect(import_panel_, &ImportPanel::CommitRequested, this, &MainWindow::CommitImport);
  connect(import_panel_, &ImportPanel::NotAPicture, this, &MainWindow::OpenAsMemory);
  connect(import_panel_, &ImportPanel::PendingPictureDecoded, this,
          &MainWindow::ShowPendingPicture);
  connect(import_panel_, &QDockWidget::visibilityChanged, this,
          [this] { QTimer::singleShot(0, this, &MainWindow::FitToContents); });
  StartUp(doc_);
  ControlsChanged();
  resize(sizeHint());
  autosave_timer_ = new QTimer(this);
  autosave_timer_->setObjectName(QStringLiteral("AutosaveTimer"));
  autosave_timer_->setInterval(kAutosaveMs);
  connect(autosave_timer_, &QTimer::timeout, this, &MainWindow::AutosaveNow);
  ScheduleAutosave();
}

void MainWindow::FitToContents() {
  // The panel takes its room beside the screen rather than from it.
  if (import_panel_->isVisible()) {
    resize(std::max(width(), sizeHint().width()), std::max(height(), sizeHint().height()));
  }
}

void MainWindow::StartImport(const QString& path, bool or_memory) {
  if (doc_.settings.Mode == kLetteringMode) {
    // The lettering mode types Enter and letters; the picture waits for its click as usual.
    import_panel_->OpenPendingPicture(path, or_memory);
    return;
  }
  import_panel_->OpenPicture(path, or_memory);
}

void MainWindow::ShowPendingPicture(const QString& path, const DecodedPicture& picture,
                                    uint32_t pick_time) {
  ::ShowPendingPicture(doc_, path, picture, pick_time);
}

void MainWindow::OpenAsMemory(const QString& path) {
  if (!MaybeSaveChanges()) return;
  RunFileCommand([&] { return OpenMemoryFileAt(doc_, path); });
}

void MainWindow::CommitImport() {
  if (!doc_.import_preview.active || import_panel_->Busy()) return;
  CommitImportPreview(doc_);
  import_panel_->hide();
}

void MainWindow::PasteImage() {
  if (doc_.settings.Mode == kLetteringMode) return;
  const QImage image = doc_.platform.ClipboardImage();
  switch (WhatPasteTakes(doc_, image)) {
    case PasteSource::kOwnCopy:
      if (QAction* paste = tool_actions_->findChild<QAction*>(QStringLiteral("mPaste"))) {
        if (paste->isEnabled()) paste->trigger();
      }
      break;
    case PasteSource::kPicture:
      if (const std::optional<QString> problem = PastedPictureProblem(image)) {
        doc_.platform.MessageBox(*problem, MessageIcon::kWarning);
        break;
      }
      import_panel_->OpenImage(image);
      break;
    case PasteSource::kNothing:
      doc_.ShowStatus(NoPictureToPasteText());
      break;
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

void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(central);

  MakeHeading(central, "Label3", tr("计算器屏幕", "short heading"), Twips(120, 120, 1095, 255));
  MakeRule(central, "Line1", 1200, 210, 6000);

  // The canvas sits in a scrolled area that grows with the window; at the smallest size the
  // area is exactly the 4-pixel canvas.
  screen_area_ = new QScrollArea(central);
  screen_area_->setObjectName(QStringLiteral("ScreenArea"));
  screen_area_->setGeometry(Twips(240, 360, 5760, 1860));
  screen_area_->setFrameShape(QFrame::NoFrame);
  screen_area_->setAlignment(Qt::AlignCenter);
  screen_area_->setFocusPolicy(Qt::NoFocus);
  screen_ = new CanvasView(doc_);
  screen_area_->setWidget(screen_);
  screen_->setFocusPolicy(Qt::StrongFocus);
  screen_->setMouseTracking(true);
  screen_->installEventFilter(this);
  screen_area_->installEventFilter(this);
  screen_viewport_ = screen_area_->viewport();
  screen_viewport_->installEventFilter(this);
  // A child of the window itself, so that the controls' layout leaves its place alone.
  focus_frame_ = new FocusFrame(this);
  for (QScrollBar* bar : {screen_area_->horizontalScrollBar(), screen_area_->verticalScrollBar()}) {
    connect(bar, &QScrollBar::valueChanged, this, &MainWindow::PlaceFocusFrame);
  }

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
  text2_->setTabChangesFocus(true);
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

  connect(MakeButton(central, "Command1", tr("打格子"), Twips(240, 2880, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command1_Click);
  command4_ =
      MakeButton(central, "Command4", tr("导入图片", "short button"), Twips(1440, 2880, 1095, 375));
  connect(command4_, &QPushButton::clicked, this, &MainWindow::Command4_Click);
  connect(MakeButton(central, "Command2", tr("清空"), Twips(240, 3360, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command2_Click);
  command5_ = MakeButton(central, "Command5", tr("预览"), Twips(1440, 3360, 1095, 375));
  connect(command5_, &QPushButton::clicked, this, &MainWindow::Command5_Click);

  struct Option {
    QString caption;
    QString tip;
    QRect geometry;
  };
  const Option options[] = {
      {tr("图框模式", "short option"), tr("可拼大图"), Twips(240, 3840, 1215, 255)},
      {tr("单循环模式", "short option"), tr("v1.x版经典模式"), Twips(1440, 3840, 1335, 255)},
      {tr("无限模式", "short option"), QString(), Twips(240, 4200, 1215, 255)},
      {tr("拼字助手", "short option"), QString(), Twips(1440, 4200, 1335, 255)},
  };
  for (int i = 0; i < 4; ++i) {
    auto* o = new QRadioButton(options[i].caption, central);
    o->setObjectName(QStringLiteral("Option1_%1").arg(i));
    o->setGeometry(options[i].geometry);
    o->setToolTip(options[i].tip);
    o->setFocusPolicy(Qt::TabFocus);
    connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
    option1_[i] = o;
  }
  option1_[0]->setChecked(true);

  check2_ = new QCheckBox(tr("自动检验", "short check box"), central);
  check2_->setObjectName(QStringLiteral("Check2"));
  check2_->setGeometry(Twips(240, 4680, 1095, 255));
  check2_->setToolTip(tr("自动检验"));
  check2_->setFocusPolicy(Qt::TabFocus);
  connect(check2_, &QCheckBox::clicked, this, &MainWindow::Check2_Click);

  connect(MakeButton(central, "Command3", tr("设置"), Twips(240, 5160, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command3_Click);
  command6_ = MakeButton(central, "Command6", tr("输出按键"), Twips(1440, 5160, 1095, 375));
  connect(command6_, &QPushButton::clicked, this, &MainWindow::Command6_Click);

  // Every control keeps its twips place at the smallest size; the canvas area and the output
  // box take the extra size, the controls below the canvas move down with it.
  auto* layout = new MainLayout(central, kClientSize);
  const Growth below{0, kCanvasHeightShare, 0, 0};
  for (QWidget* child : central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QString name = child->objectName();
    Growth growth = below;
    if (name == QStringLiteral("Label3")) {
      growth = {};
    } else if (name == QStringLiteral("Line1")) {
      growth = {0, 0, 1, 0};
    } else if (child == screen_area_) {
      growth = {0, 0, 1, kCanvasHeightShare};
    } else if (child == text2_) {
      growth = {0, kCanvasHeightShare, 1, 1 - kCanvasHeightShare};
    }
    layout->AddPlaced(child, child->geometry(), growth);
  }

  // Tab goes down the left column, then to the output box.
  const char* order[] = {"cmLeft",    "cmUp",      "cmDown",   "cmRight",   "Command1",
                         "Command4",  "Command2",  "Command5", "Option1_0", "Option1_1",
                         "Option1_2", "Option1_3", "Check2",   "Command3",  "Command6"};
  tab_chain_ = {screen_};
  for (const char* name : order) {
    tab_chain_.append(central->findChild<QWidget*>(QString::fromLatin1(name)));
  }
  tab_chain_.append(text2_);
  for (int i = 1; i < tab_chain_.size(); ++i) setTabOrder(tab_chain_[i - 1], tab_chain_[i]);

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
  if (slot) connect(action, &QAction::triggered, this, slot);
  menu->addAction(action);
  return action;
}

void MainWindow::BuildMenus() {
  auto separator = [this](QMenu* menu, const char* name) {
    QAction* s = menu->addSeparator();
    s->setObjectName(QString::fromLatin1(name));
    s->setParent(this);
  };
  QMenu* file = menuBar()->addMenu(tr("文件(&F)"));
  file->setObjectName(QStringLiteral("mFile"));
  AddAction(file, "mImMemory", tr("打开(&O)"), QKeySequence(QStringLiteral("Ctrl+O")),
            &MainWindow::mImMemory_Click);
  AddAction(file, "mExMemory", tr("保存(&S)"), QKeySequence(QStringLiteral("Ctrl+S")),
            &MainWindow::mExMemory_Click);
  AddAction(file, "mSaveAs", tr("另存为..."), {}, &MainWindow::mSaveAs_Click);
  separator(file, "mHr1");
  AddAction(file, "mCopyT", tr("复制所有文本(&C)"), QKeySequence(QStringLiteral("Ctrl+C")),
            &MainWindow::mCopyT_Click);
  AddAction(file, "mExBmp", tr("导出位图"), {}, &MainWindow::mExBmp_Click);
  AddAction(file, "mExBtnTxt", tr("导出按键(文本)"), {}, &MainWindow::mExBtnTxt_Click);
  AddAction(file, "mExBtnFon", tr("导出按键(ES03)"), {}, &MainWindow::mExBtnFon_Click);
  separator(file, "mHr2");
  m_print_guide_ =
      AddAction(file, "mPrintGuide", tr("打印清单(&P)..."), {}, &MainWindow::mPrintGuide_Click);
  recent_menu_ = file->addMenu(tr("最近打开的文件(&R)"));
  recent_menu_->setObjectName(QStringLiteral("RecentMenu"));
  connect(recent_menu_, &QMenu::aboutToShow, this, &MainWindow::RebuildRecentMenu);
  RebuildRecentMenu();
  separator(file, "RecentSeparator");
  QAction* export_png = AddAction(file, "ExportPngAction", tr("导出 PNG"), {}, nullptr);
  connect(export_png, &QAction::triggered, this, [this] { ExportPng(doc_); });
  AddAction(file, "mExit", tr("退出(&X)"), {}, &MainWindow::mExit_Click);

  QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
  edit->setObjectName(QStringLiteral("mEdit"));
  m_undo_ = AddAction(edit, "mUndo", tr("撤销(&U)"), QKeySequence::Undo, &MainWindow::mUndo_Click);
  m_redo_ = AddAction(edit, "mRedo", tr("重做(&R)"), QKeySequence(QStringLiteral("Ctrl+Y")),
                      &MainWindow::mRedo_Click);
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
  m_paste_ = AddAction(edit, "mPasteImage", tr("粘贴图片(&P)"),
                       QKeySequence(QStringLiteral("Ctrl+V")), &MainWindow::PasteImage);

  BuildViewMenu();

  QMenu* tools = menuBar()->addMenu(tr("工具(&T)"));
  tools->setObjectName(QStringLiteral("mTools"));
  AddAction(tools, "mLookup", tr("查表(&L)..."), QKeySequence(Qt::Key_F3),
            &MainWindow::mLookup_Click);
  AddAction(tools, "mASCII", tr("拼字输入法(&C)"), QKeySequence(Qt::Key_F4),
            &MainWindow::mASCII_Click);
  separator(tools, "mHr3");
  AddAction(tools, "mOptions", tr("设置(&S)"), QKeySequence(Qt::Key_F2),
            &MainWindow::mOptions_Click);

  // The canvas tools: their entries follow, their bar sits above the canvas.
  tool_actions_ = new ToolActions(doc_, screen_, this);
  tool_actions_->AddToMenu(tools);
  // Menu items of the buttons that have none of their own.
  BuildToolMenuItems(tools);
  // The typing guide closes the menu.
  separator(tools, "mHrGuide");
  m_guide_ = AddAction(tools, "mGuide", tr("逐条输入(&K)"), QKeySequence(Qt::Key_F7),
                       &MainWindow::mGuide_Click);
  addToolBar(Qt::TopToolBarArea, tool_actions_->ToolBar());

  QMenu* soft = menuBar()->addMenu(QStringLiteral("&Lumidot"));
  soft->setObjectName(QStringLiteral("mSoft"));
  m_preview_ = AddAction(soft, "mPreview", tr("预览/返回(&P)"), QKeySequence(Qt::Key_F5),
                         &MainWindow::mPreview_Click);
  m_generate_ = AddAction(soft, "mGenerate", tr("输出按键(&G)"), QKeySequence(Qt::Key_F6),
                          &MainWindow::mGenerate_Click);
  separator(soft, "mHr4");
  AddAction(soft, "mHelp", tr("帮助(&H)"), QKeySequence(Qt::Key_F1), &MainWindow::mHelp_Click);
  AddAction(soft, "mAbout", tr("关于(&A)..."), {}, &MainWindow::mAbout_Click);
}

// The buttons and options without a menu item of their own get one, with a key that no
// command and no typed character uses (the lettering mode types letters and Ctrl+letters).
void MainWindow::BuildToolMenuItems(QMenu* tools) {
  QAction* s = tools->addSeparator();
  s->setObjectName(QStringLiteral("ModeSeparator"));
  const char* modes[] = {
      QT_TRANSLATE_NOOP("MainWindow", "图框模式"), QT_TRANSLATE_NOOP("MainWindow", "单循环模式"),
      QT_TRANSLATE_NOOP("MainWindow", "无限模式"), QT_TRANSLATE_NOOP("MainWindow", "拼字助手")};
  for (int i = 0; i < 4; ++i) {
    auto* action = new QAction(tr(modes[i]), this);
    action->setObjectName(QStringLiteral("ModeAction%1").arg(i));
    action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] {
      if (option1_[i]->isEnabled()) option1_[i]->click();
      mode_actions_[i]->setChecked(option1_[i]->isChecked());
    });
    tools->addAction(action);
    mode_actions_[i] = action;
  }
  s = tools->addSeparator();
  s->setObjectName(QStringLiteral("CommandSeparator"));
  AddAction(tools, "GridAction", tr("打格子"), QKeySequence(Qt::Key_F8),
            &MainWindow::Command1_Click);
  check_action_ =
      AddAction(tools, "CheckAction", tr("自动检验"), QKeySequence(Qt::Key_F9), nullptr);
  check_action_->setCheckable(true);
  connect(check_action_, &QAction::triggered, this, [this] {
    if (check2_->isEnabled()) check2_->click();
  });
  import_action_ = AddAction(tools, "ImportAction", tr("导入图片"), QKeySequence(Qt::Key_F11),
                             &MainWindow::Command4_Click);
  AddAction(tools, "ClearAction", tr("清空"), QKeySequence(Qt::Key_F12),
            &MainWindow::Command2_Click);
  struct Shift {
    const char* name;
    const char* caption;
    Qt::Key key;
    void (MainWindow::*slot)();
  };
  const Shift shifts[] = {
      {"ShiftLeftAction", QT_TRANSLATE_NOOP("MainWindow", "左移一点"), Qt::Key_Left,
       &MainWindow::cmLeft_Click},
      {"ShiftUpAction", QT_TRANSLATE_NOOP("MainWindow", "上移一点"), Qt::Key_Up,
       &MainWindow::cmUp_Click},
      {"ShiftDownAction", QT_TRANSLATE_NOOP("MainWindow", "下移一点"), Qt::Key_Down,
       &MainWindow::cmDown_Click},
      {"ShiftRightAction", QT_TRANSLATE_NOOP("MainWindow", "右移一点"), Qt::Key_Right,
       &MainWindow::cmRight_Click},
  };
  for (const Shift& shift : shifts) {
    AddAction(tools, shift.name, tr(shift.caption), QKeySequence(Qt::ALT | shift.key), shift.slot);
  }
}

void MainWindow::BuildViewMenu() {
  QMenu* view = menuBar()->addMenu(tr("视图(&V)"));
  view->setObjectName(QStringLiteral("ViewMenu"));
  QAction* in = AddAction(view, "ZoomInAction", tr("放大(&I)"),
                          QKeySequence(Qt::CTRL | Qt::Key_Equal), &MainWindow::ZoomIn);
  in->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                    QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus)});
  QAction* out = AddAction(view, "ZoomOutAction", tr("缩小(&O)"),
                           QKeySequence(Qt::CTRL | Qt::Key_Minus), &MainWindow::ZoomOut);
  out->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Minus),
                     QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus)});
  AddAction(view, "ZoomResetAction", tr("原始大小(&A)"), QKeySequence(Qt::CTRL | Qt::Key_0),
            &MainWindow::ZoomReset);
  fit_action_ = AddAction(view, "ZoomFitAction", tr("适合窗口(&F)"), {}, &MainWindow::ZoomFit);
  fit_action_->setCheckable(true);

  // Each language named in its own words, so either can be found whichever is shown.
  QMenu* languages = view->addMenu(QStringLiteral("语言 / Language"));
  languages->setObjectName(QStringLiteral("LanguageMenu"));
  auto* group = new QActionGroup(languages);
  const std::pair<Language, QString> choices[] = {
      {Language::kChinese, QStringLiteral("中文")},
      {Language::kEnglish, QStringLiteral("English")},
  };
  for (const auto& [language, caption] : choices) {
    QAction* action = languages->addAction(caption);
    action->setObjectName(QStringLiteral("Language_") + LanguageCode(language));
    action->setCheckable(true);
    action->setChecked(language == InstalledLanguage());
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, language = language] {
      if (language == StoredLanguage() && language == InstalledLanguage()) return;
      StoreLanguage(language);
      if (language == InstalledLanguage()) return;
      // Shown in the chosen language, which the user can read.
      doc_.platform.MessageBox(language == Language::kEnglish
                                   ? QStringLiteral("The interface will be in English the next "
                                                    "time Lumidot starts.")
                                   : QStringLiteral("下次启动 Lumidot 时界面将显示为中文。"),
                               MessageIcon::kInformation);
    });
  }
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  status_dot_ = new QLabel(bar);
  status_dot_->setObjectName(QStringLiteral("StatusDot"));
  bar->addWidget(status_dot_, 1);
  status_check_ = new QLabel(bar);
  status_check_->setObjectName(QStringLiteral("StatusCheck"));
  bar->addPermanentWidget(status_check_);
  status_zoom_ = new QLabel(bar);
  status_zoom_->setObjectName(QStringLiteral("StatusZoom"));
  bar->addPermanentWidget(status_zoom_);
  ApplyZoom();
}

// Tool tips say what a control does and its key; the three the form gives tips keep them,
// their keys are shown in the status bar while the mouse is over them.
void MainWindow::SetTips() {
  struct Tip {
    const char* name;
    const char* text;
    bool keeps_tip;
  };
  const Tip tips[] = {
      {"Screen", QT_TRANSLATE_NOOP("MainWindow", "计算器屏幕：左键画点，右键擦除"), false},
      {"cmLeft", QT_TRANSLATE_NOOP("MainWindow", "图片左移一点 (Alt+←)"), false},
      {"cmUp", QT_TRANSLATE_NOOP("MainWindow", "图片上移一点 (Alt+↑)"), false},
      {"cmDown", QT_TRANSLATE_NOOP("MainWindow", "图片下移一点 (Alt+↓)"), false},
      {"cmRight", QT_TRANSLATE_NOOP("MainWindow", "图片右移一点 (Alt+→)"), false},
      {"Command1", QT_TRANSLATE_NOOP("MainWindow", "画出辅助格子 (F8)"), false},
      {"Command4", QT_TRANSLATE_NOOP("MainWindow", "载入一张图片，再单击屏幕放置 (F11)"), false},
      {"Command2", QT_TRANSLATE_NOOP("MainWindow", "清空图片和文字 (F12)"), false},
      {"Command5", QT_TRANSLATE_NOOP("MainWindow", "预览整个计算器屏幕 / 返回编辑 (F5)"), false},
      {"Option1_0", QT_TRANSLATE_NOOP("MainWindow", "图框模式：可拼大图 (Ctrl+1)"), true},
      {"Option1_1", QT_TRANSLATE_NOOP("MainWindow", "单循环模式：v1.x版经典模式 (Ctrl+2)"), true},
      {"Option1_2",
       QT_TRANSLATE_NOOP("MainWindow", "无限模式：在整个屏幕上自由画，不输出按键 (Ctrl+3)"), false},
      {"Option1_3", QT_TRANSLATE_NOOP("MainWindow", "拼字助手：用计算器字体输入文字 (Ctrl+4)"),
       false},
      {"Check2", QT_TRANSLATE_NOOP("MainWindow", "自动检验：标出不能输入的字节 (F9)"), true},
      {"Command3", QT_TRANSLATE_NOOP("MainWindow", "打开设置 (F2)"), false},
      {"Command6", QT_TRANSLATE_NOOP("MainWindow", "生成要输入的按键 (F6)"), false},
      {"Text2", QT_TRANSLATE_NOOP("MainWindow", "输出的按键；Tab 离开此框"), false},
  };
  for (const Tip& tip : tips) {
    QWidget* w = findChild<QWidget*>(QString::fromLatin1(tip.name));
    if (!w) continue;
    const QString text = tr(tip.text);
    // Over the canvas the status bar tells the dot under the mouse instead.
    if (w != screen_) w->setStatusTip(text);
    if (!tip.keeps_tip) w->setToolTip(text);
  }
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

void MainWindow::ZoomIn() {
  zoom_ = StepZoom(zoom_, 1);
  zoom_fit_ = false;
  ApplyZoom();
}

void MainWindow::StepZoomAt(int steps, const QPointF& anchor) {
  zoom_ = StepZoom(zoom_, steps);
  zoom_fit_ = false;
  ApplyZoom(anchor);
}

void MainWindow::ZoomOut() {
  zoom_ = StepZoom(zoom_, -1);
  zoom_fit_ = false;
  ApplyZoom();
}

void MainWindow::ZoomReset() {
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
  return placed;
}

void MainWindow::SaveWindowState() {
  QSettings& store = SettingsStore();
  store.setValue(kGeometryKey, saveGeometry());
  store.setValue(kZoomKey, zoom_fit_ ? 0 : zoom_);
}

// ---- status bar ----

void MainWindow::StatusMessage(const QString& text) { statusBar()->showMessage(text, 5000); }

void MainWindow::ShowDotUnderMouse() {
  if (!status_dot_ || !screen_ || !screen_area_) return;
  if (!mouse_at_) {
    ShowLabelText(status_dot_, QString());
    return;
  }
  const QPointF p = screen_->ToCanvasPixels(screen_->mapFrom(screen_area_->viewport(), *mouse_at_));
  const int X = PointerToDot(p.x());
  const int Y = PointerToDot(p.y());
  ShowLabelText(status_dot_, OnScreen(X, Y) ? DotStatusText(doc_, X, Y) : QString());
}

void MainWindow::PlaceFocusFrame() {
  if (!focus_frame_ || !screen_ || !screen_area_) return;
  QWidget* viewport = screen_area_->viewport();
  const QRect shown =
      QRect(screen_->mapTo(viewport, QPoint(0, 0)), screen_->size()) & viewport->rect();
  if (!screen_->hasFocus() || shown.isEmpty()) {
    focus_frame_->hide();
    return;
  }
  static_cast<FocusFrame*>(focus_frame_)
      ->Surround(QRect(viewport->mapTo(this, shown.topLeft()), shown.size()));
  focus_frame_->show();
}

void MainWindow::UpdateStatusCounts() {
  if (!status_check_) return;
  if (!doc_.AutoCheck) {
    ShowLabelText(status_check_, QString());
    return;
  }
  ShowLabelText(status_check_, tr("不可输入：%1 字节").arg(CountUntypeable(doc_.ScreenMemory)));
}

void MainWindow::UpdateTitle() {
  const QString caption = doc_.controls.caption;
  setWindowTitle(doc_.history.Modified() ? caption + QLatin1Char('*') : caption);
  ScheduleAutosave();
}

void MainWindow::ScheduleAutosave() {
  if (!autosave_timer_) return;
  // The clock runs only while there is work the autosave has not caught, so an idle editor
  // is not woken; the first change after an autosave starts it again.
  const bool pending = doc_.history.Modified() ? doc_.history.Position() != doc_.autosaved_position
                                               : QFile::exists(autosave_.FilePath());
  if (pending && !autosave_timer_->isActive()) autosave_timer_->start();
  if (!pending && autosave_timer_->isActive()) autosave_timer_->stop();
}

// ---- observer ----

void MainWindow::CanvasRefreshed(const QRect& dirty) {
  screen_->UpdateCanvasRect(dirty);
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
  m_guide_->setEnabled(c.generate_enabled);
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

void MainWindow::mImMemory_Click() {
  if (!MaybeSaveChanges()) return;
  RunFileCommand([&] { return OpenMemoryFile(doc_); });
}
void MainWindow::OpenFileNamed(const QString& path) {
  const std::optional<FileKind> kind = KindByName(path);
  if (!kind) {
    // Only a decode tells, and a large picture takes a while: on the worker, with the
    // import's progress and stop; what is no picture opens as screen memory.
    StartImport(path, true);
  } else if (*kind == FileKind::kPicture) {
    StartImport(path);
  } else {
    OpenAsMemory(path);
  }
}

void MainWindow::OpenRecentFile(const QString& path) {
  if (!MaybeSaveChanges()) return;
  if (!RunFileCommand([&] { return OpenMemoryFileAt(doc_, path); })) {
    RemoveRecentFile(path);
    RebuildRecentMenu();
  }
}

void MainWindow::mExMemory_Click() {
  if (SaveMemoryFile(doc_)) FileSaved();
}
void MainWindow::mSaveAs_Click() {
  if (SaveMemoryFileAs(doc_)) FileSaved();
}

void MainWindow::FileSaved() {
  doc_.history.MarkSaved();
  if (!doc_.CurrentFile.isEmpty()) {
    AddRecentFile(doc_.CurrentFile);
    // A disabled submenu never opens, so it cannot wait for its own aboutToShow.
    RebuildRecentMenu();
  }
  UpdateTitle();
  AutosaveNow();
}

bool MainWindow::MaybeSaveChanges() {
  if (!doc_.history.Modified()) return true;
  switch (doc_.platform.AskSaveChanges(tr("保存更改?"))) {
    case SaveChoice::kSave:
      if (!SaveMemoryFile(doc_)) return false;
      FileSaved();
      return true;
    case SaveChoice::kDiscard:
      return true;
    case SaveChoice::kCancel:
      break;
  }
  return false;
}

// ---- autosave ----

void MainWindow::AutosaveNow() {
  switch (AutosaveDocument(doc_, autosave_)) {
    case AutosaveResult::kWritten:
      autosave_failure_shown_ = false;
      break;
    case AutosaveResult::kFailed:
      if (autosave_.Enabled() && !autosave_failure_shown_) {
        // Said once, until a write works again: the timer tries every 30 seconds.
        autosave_failure_shown_ = true;
        doc_.ShowStatus(tr("自动保存失败，无法写入：") + autosave_.Folder());
      }
      break;
    case AutosaveResult::kUnchanged:
      break;
  }
  ScheduleAutosave();
}

bool MainWindow::OfferAutosave() {
  const std::optional<AutosaveContent> left = autosave_.TakeLeftover();
  if (!autosave_.UnreadableLeftovers().isEmpty()) {
    doc_.platform.MessageBox(tr("上次自动保存的文件无法读取，已保留：\n") +
                                 autosave_.UnreadableLeftovers().join(QLatin1Char('\n')),
                             MessageIcon::kWarning);
  }
  if (!left) return false;
  if (!doc_.platform.AskYesNo(tr("上次未保存的图片已自动保存，要恢复吗？"))) {
    autosave_.Remove();
    return false;
  }
  RestoreAutosave(doc_, *left);
  AutosaveNow();
  return true;
}

// ---- recent files ----

QStringList MainWindow::RecentFiles() { return SettingsStore().value(kRecentKey).toStringList(); }

void MainWindow::AddRecentFile(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList files = RecentFiles();
  files.removeAll(absolute);
  files.prepend(absolute);
  while (files.size() > kRecentFilesMax) files.removeLast();
  SettingsStore().setValue(kRecentKey, files);
}

void MainWindow::RemoveRecentFile(const QString& path) {
  QStringList files = RecentFiles();
  files.removeAll(QFileInfo(path).absoluteFilePath());
  SettingsStore().setValue(kRecentKey, files);
}

void MainWindow::RebuildRecentMenu() {
  // The old items go later: the one triggered may be running this.
  for (QAction* old : recent_menu_->actions()) {
    recent_menu_->removeAction(old);
    old->deleteLater();
  }
  const QStringList files = RecentFiles();
  for (int i = 0; i < files.size(); ++i) {
    const QString path = files[i];
    QAction* action = recent_menu_->addAction(
        QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    action->setToolTip(path);
    action->setStatusTip(path);
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
  }
  recent_menu_->setEnabled(!files.isEmpty());
}
void MainWindow::mCopyT_Click() {
  if (tool_actions_ && tool_actions_->CopiesSelection()) {
    CopySelection(doc_);
    return;
  }
  CopyAllText(doc_);
}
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
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// The list is made afresh each time, so F7 after an edit shows the edited picture's list.
void MainWindow::mGuide_Click() {
  if (!doc_.controls.generate_enabled) return;
  if (!guide_) {
    guide_ = new GuideWindow(doc_, this);
  } else {
    guide_->Reload();
  }
  guide_->show();
  guide_->raise();
  guide_->activateWindow();
  guide_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::mPrintGuide_Click() {
  if (doc_.controls.generate_enabled) PrintChecklist(doc_);
}

GuideWindow* MainWindow::Guide() const { return guide_; }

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
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && import_panel_->Busy()) {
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
