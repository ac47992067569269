// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls (placed from twips at 15 per pixel, grown with the window),
// menus, tool bar entries, status bar and tips.
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "app/language.h"
#include "app/main_layout.h"
#include "app/main_window.h"
#include "app/tool_actions.h"
#include "app/tracing_menu.h"
#include "files/png_export.h"
#include "keys/stale_output.h"
#include "widgets/canvas_view.h"
#include "widgets/form_layout.h"
#include "widgets/status_text.h"

namespace {

// A one-pixel line in the highlight colour just outside the canvas; its mask keeps it off
// everything inside, so the canvas shows unchanged.
class FocusFrame : public QWidget {
 public:
  // Made as a child of the main window by BuildControls. It takes neither mouse events nor focus,
  // so the canvas under it keeps both.
  explicit FocusFrame(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CanvasFocusFrame"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Hidden explicitly, because a child created before its parent is shown would otherwise appear
    // together with it. PlaceFocusFrame decides later when it is visible.
    hide();
  }
  // Takes the rectangle to frame in the parent's coordinates and grows it by one pixel on each
  // side, so an inner area of 384 by 124 gives a widget of 386 by 126. The line therefore lies
  // outside the framed area and covers none of it.
  void Surround(const QRect& inner) {
    setGeometry(inner.adjusted(-1, -1, 1, 1));
    // The mask is in the widget's own coordinates: the full rectangle minus the same rectangle
    // shrunk by one pixel, which leaves a ring one pixel wide. It depends on the size, so it is
    // rebuilt after setGeometry.
    setMask(QRegion(rect()) - QRegion(rect().adjusted(1, 1, -1, -1)));
    // Siblings added to the window later would otherwise be stacked above the frame and could
    // cover the line.
    raise();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Fills the whole rectangle, and the mask set in Surround cuts that down to the ring. Without
    // the mask this would paint over the canvas.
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

  // A stale list: shown greyed, under a banner inside the box's frame. The text itself, which
  // copying takes, stays as it is.
  void SetStale(bool stale) {
    // The call comes with the refreshes of the output state, so an unchanged state returns before
    // any palette or margin is touched. As stale_ starts false, the banner is not created until
    // the list first becomes stale.
    if (stale == stale_) return;
    stale_ = stale;
    if (!banner_) {
      banner_ = new QLabel(StaleBannerText(), this);
      banner_->setObjectName(QStringLiteral("StaleBanner"));
      banner_->setAlignment(Qt::AlignCenter);
      banner_->setAutoFillBackground(true);
      QPalette p = banner_->palette();
      p.setColor(QPalette::Window, QColor(255, 236, 179));
      p.setColor(QPalette::WindowText, QColor(96, 64, 0));
      banner_->setPalette(p);
    }
    banner_->setVisible(stale_);
    // Moves the text area down by the banner's height so that the first line isn't hidden behind
    // it. The 2 extra pixels match the height PlaceBanner gives: a size hint of 16 yields a margin
    // and a banner of 18. Change both together.
    setViewportMargins(0, stale_ ? banner_->sizeHint().height() + 2 : 0, 0, 0);
    PlaceBanner();
    QPalette p = palette();
    p.setColor(QPalette::Text, stale_ ? p.color(QPalette::Disabled, QPalette::Text)
                                      : QPalette().color(QPalette::Text));
    setPalette(p);
  }

 protected:
  void resizeEvent(QResizeEvent* e) override {
    // The base class lays out its viewport and scroll bars first; the banner then follows the new
    // width, as no layout manages it.
    QPlainTextEdit::resizeEvent(e);
    PlaceBanner();
  }
  bool event(QEvent* e) override {
    // Qt sends ShortcutOverride before it tries shortcuts, and a widget that accepts it gets the
    // key as an ordinary key press. The base class would accept the editing keys and handle them
    // inside the box.
    if (e->type() == QEvent::ShortcutOverride) {
      auto* key = static_cast<QKeyEvent*>(e);
      // Ctrl+Y is tested by itself because the standard Redo binding doesn't include it on every
      // platform, while the menu's redo action uses it everywhere.
      if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Undo) ||
          key->matches(QKeySequence::Redo) ||
          key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::Key_Y)) {
        // Left unaccepted, the key goes on to the window's shortcuts. Returning true keeps the
        // base class from seeing the event and accepting it after all.
        e->ignore();
        return true;
      }
    }
    return QPlainTextEdit::event(e);
  }

 private:
  // Resizes also arrive before the first stale state, when there is no banner yet. The banner
  // stays inside the frame: with a frame of 1 pixel and a box 217 wide it starts at (1, 1) and is
  // 215 wide.
  void PlaceBanner() {
    if (!banner_) return;
    const int f = frameWidth();
    banner_->setGeometry(f, f, width() - 2 * f, banner_->sizeHint().height() + 2);
  }

  QLabel* banner_ = nullptr;
  bool stale_ = false;
};

// The canvas's tool tip: drawing in the picture modes, typing in the lettering mode.
const char* const kPictureCanvasTip =
    QT_TRANSLATE_NOOP("MainWindow", "计算器屏幕：左键画点，右键擦除");
// Only marked for translation here. ShowOutputState passes it through tr when it is needed, since
// constants at this scope are initialised before a translator can be installed.
const char* const kLetteringCanvasTip =
    QT_TRANSLATE_NOOP("MainWindow", "拼字：直接键入字符，单击移动光标，F4 输入特殊字符");

// The object name is more than a label: BuildControls looks the buttons up by it for the tab
// order, and SetTips for their tips. A renamed button must be renamed there too.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect r) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(r);
  // Reachable with Tab, but a mouse click doesn't take the focus, so the canvas keeps the keyboard
  // while the user clicks buttons.
  b->setFocusPolicy(Qt::TabFocus);
  return b;
}

// The client area the twips layout was made for.
constexpr QSize kClientSize(6240 / kTwipsPerPixel, 5760 / kTwipsPerPixel);
// The share of extra client height the canvas area takes; the output box takes the rest.
constexpr double kCanvasHeightShare = 2.0 / 3.0;

}  // namespace

// Must run before BuildMenus, which uses screen_ directly. Inside it the order matters as well:
// the layout and the tab chain pick up the controls that exist when they are built, so a new
// control has to be created above both.
void MainWindow::BuildControls() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("Form1Client"));
  setCentralWidget(central);

  // The second argument of tr is a disambiguation. It lets a translation use a shorter wording for
  // this narrow place than for the same text elsewhere.
  MakeHeading(central, "Label3", tr("计算器屏幕", "short heading"), Twips(120, 120, 1095, 255));
  MakeRule(central, "Line1", 1200, 210, 6000);

  // The canvas sits in a scrolled area that grows with the window; at the smallest size the
  // area is exactly the 4-pixel canvas.
  screen_area_ = new QScrollArea(central);
  screen_area_->setObjectName(QStringLiteral("ScreenArea"));
  screen_area_->setGeometry(Twips(240, 360, 5760, 1860));
  screen_area_->setFrameShape(QFrame::NoFrame);
  screen_area_->setAlignment(Qt::AlignCenter);
  // The area itself stays out of the focus order, so that the keyboard focus lands on the canvas
  // inside it.
  screen_area_->setFocusPolicy(Qt::NoFocus);
  screen_ = new CanvasView(doc_);
  // The canvas is created without a parent; setWidget makes the scroll area its owner.
  screen_area_->setWidget(screen_);
  screen_->setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events come only while a button is held, and the dot under the mouse
  // could not be followed in the status bar.
  screen_->setMouseTracking(true);
  // This window's eventFilter sees the events of the canvas, the scroll area and its viewport
  // before those widgets handle them.
  screen_->installEventFilter(this);
  screen_area_->installEventFilter(this);
  screen_viewport_ = screen_area_->viewport();
  screen_viewport_->installEventFilter(this);
  // A child of the window itself, so that the controls' layout leaves its place alone.
  focus_frame_ = new FocusFrame(this);
  // Scrolling changes which part of the canvas is visible without resizing the window, so the
  // frame has to be placed anew whenever either bar moves.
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

  // Has to be an OutputTextEdit although the member is a plain QPlainTextEdit pointer:
  // ShowOutputState casts it back without a check.
  text2_ = new OutputTextEdit(central);
  text2_->setObjectName(QStringLiteral("Text2"));
  text2_->setGeometry(Twips(2760, 2400, 3255, 3255));
  // With the bar permanently there, the width at which lines wrap doesn't jump when the text grows
  // past the box.
  text2_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab would otherwise insert a tab character, and the keyboard could not leave the box that way.
  text2_->setTabChangesFocus(true);
  text2_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont text_font(QStringLiteral("宋体"));
  text_font.setPointSizeF(9);
  text2_->setFont(text_font);
  shown_font_ = doc_.Text2.font_name;
  // textChanged also fires when the program fills the box, so the model gets the box's content
  // back in that case too. "A\nB" in the box is stored as "A\r\nB".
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
    // Radio buttons with the same parent exclude one another, so no button group is needed. The
    // number in the object name is the mode index that Option1_Click receives.
    auto* o = new QRadioButton(options[i].caption, central);
    o->setObjectName(QStringLiteral("Option1_%1").arg(i));
    o->setGeometry(options[i].geometry);
    // The last two options have no tip here and get theirs from SetTips, which leaves the first
    // two as they are.
    o->setToolTip(options[i].tip);
    o->setFocusPolicy(Qt::TabFocus);
    // A change of mode emits toggled twice, once for the option switched off and once for the one
    // switched on. The test on the flag makes it one call, with the new index. Unlike clicked, the
    // signal also comes when code checks an option.
    connect(o, &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) Option1_Click(i);
    });
    option1_[i] = o;
  }
  // The toggled signal is already connected, so this runs Option1_Click(0) on the spot, while
  // check2_, command6_ and timer1_ are still null. Whatever that handler touches has to allow for
  // this.
  option1_[0]->setChecked(true);

  check2_ = new QCheckBox(tr("自动检验", "short check box"), central);
  check2_->setObjectName(QStringLiteral("Check2"));
  check2_->setGeometry(Twips(240, 4680, 1095, 255));
  // The caption may be a shortened translation, so the tip carries the full one. SetTips keeps it.
  check2_->setToolTip(tr("自动检验"));
  check2_->setFocusPolicy(Qt::TabFocus);
  // Connected to clicked, not toggled: setting the box from code doesn't run Check2_Click, whereas
  // a click made by the menu's check action does.
  connect(check2_, &QCheckBox::clicked, this, &MainWindow::Check2_Click);

  connect(MakeButton(central, "Command3", tr("设置"), Twips(240, 5160, 1095, 375)),
          &QPushButton::clicked, this, &MainWindow::Command3_Click);
  command6_ = MakeButton(central, "Command6", tr("输出按键"), Twips(1440, 5160, 1095, 375));
  connect(command6_, &QPushButton::clicked, this, &MainWindow::Command6_Click);

  // Every control keeps its twips place at the smallest size; the canvas area and the output
  // box take the extra size, the controls below the canvas move down with it.
  auto* layout = new MainLayout(central, kClientSize);
  // The shares are for x, y, width and height. With 90 pixels of extra height the canvas area
  // grows by 60, the controls below it move down by 60, and the output box moves down by 60 and
  // grows by 30, which adds up to 90 again.
  const Growth below{0, kCanvasHeightShare, 0, 0};
  // Direct children only: the canvas, the viewports and the scroll bars are placed by their own
  // parents and must not be moved by this layout.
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
    // The geometry set above is taken as the place at the smallest size, so it must be final by
    // now.
    layout->AddPlaced(child, child->geometry(), growth);
  }

  // Tab goes down the left column, then to the output box.
  const char* order[] = {"cmLeft",    "cmUp",      "cmDown",   "cmRight",   "Command1",
                         "Command4",  "Command2",  "Command5", "Option1_0", "Option1_1",
                         "Option1_2", "Option1_3", "Check2",   "Command3",  "Command6"};
  tab_chain_ = {screen_};
  for (const char* name : order) {
    // The names must match the object names given above. findChild returns null for a name it
    // doesn't find, and that null would end up in the chain.
    tab_chain_.append(central->findChild<QWidget*>(QString::fromLatin1(name)));
  }
  tab_chain_.append(text2_);
  // setTabOrder links one pair at a time, so the pairs have to be set from front to back, each
  // starting where the last one ended.
  for (int i = 1; i < tab_chain_.size(); ++i) setTabOrder(tab_chain_[i - 1], tab_chain_[i]);

  timer1_ = new QTimer(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  // Only prepared here; the timer doesn't run until something starts it.
  timer1_->setInterval(500);
  connect(timer1_, &QTimer::timeout, this, &MainWindow::Timer1_Timer);
}

// The action belongs to the window, as adding it to a menu doesn't transfer ownership. With a null
// slot nothing is connected, and the caller connects the returned action itself, as the PNG export
// and the check action do.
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
    // addSeparator makes the menu the owner; this gives separators the same owner as the actions
    // from AddAction.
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
  // Rebuilt whenever the submenu is about to open, so files opened or saved in the meantime show
  // up.
  connect(recent_menu_, &QMenu::aboutToShow, this, &MainWindow::RebuildRecentMenu);
  RebuildRecentMenu();
  separator(file, "RecentSeparator");
  QAction* export_png = AddAction(file, "ExportPngAction", tr("导出 PNG"), {}, nullptr);
  connect(export_png, &QAction::triggered, this, [this] { ExportPng(doc_); });
  AddAction(file, "mReadPhoto", tr("从照片读取屏幕…"), {}, &MainWindow::mReadPhoto_Click);
  AddAction(file, "mExit", tr("退出(&X)"), {}, &MainWindow::mExit_Click);

  QMenu* edit = menuBar()->addMenu(tr("编辑(&E)"));
  edit->setObjectName(QStringLiteral("mEdit"));
  m_undo_ = AddAction(edit, "mUndo", tr("撤销(&U)"), QKeySequence::Undo, &MainWindow::mUndo_Click);
  m_redo_ = AddAction(edit, "mRedo", tr("重做(&R)"), QKeySequence(QStringLiteral("Ctrl+Y")),
                      &MainWindow::mRedo_Click);
  // setShortcuts replaces the key given to AddAction, so Ctrl+Y has to be listed again.
  m_redo_->setShortcuts(
      {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
  UpdateUndoActions();

  QList<QKeySequence> reserved;
  // Takes the actions that exist at this point, so the position of this loop decides the result:
  // Ctrl+O, Ctrl+S, Ctrl+C, undo and redo are in, while paste, zoom and the mode keys are created
  // later and stay out. Moving an action across this loop changes which keys the canvas treats as
  // reserved.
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

  // Menus appear in the order they are added to the bar; calling this here puts the view menu
  // between edit and tools.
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
  tool_actions_->AddToEditMenu(findChild<QMenu*>(QStringLiteral("mEdit")));
  // Menu items of the buttons that have none of their own.
  BuildToolMenuItems(tools);
  // The typing guide closes the menu.
  separator(tools, "mHrGuide");
  m_guide_ = AddAction(tools, "mGuide", tr("逐条输入(&K)"), QKeySequence(Qt::Key_F7),
                       &MainWindow::mGuide_Click);
  // After the tools and the guide, the command that fixes what they leave untypeable.
  m_make_typeable_ = AddAction(tools, "mMakeTypeable", tr("修正为可输入"),
                               QKeySequence(Qt::Key_F10), &MainWindow::mMakeTypeable_Click);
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
    // The digit keys have consecutive codes, so index 0 gives Ctrl+1 and index 3 gives Ctrl+4.
    action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, i] {
      // Goes through the radio button, so the menu and the button share one path into
      // Option1_Click. Clicking the option that is already on emits no toggled and changes
      // nothing.
      if (option1_[i]->isEnabled()) option1_[i]->click();
      // A checkable action flips its own tick when triggered. Choosing the current mode again
      // would untick it, so the tick is copied back from the radio button, which holds the real
      // state.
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
    // The click flips the box and emits its clicked signal, which runs Check2_Click just as the
    // mouse would.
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
  // On many keyboards plus is Shift with the equals key, so Ctrl+= zooms in without Shift. The
  // keypad's plus carries its own modifier and needs a separate entry. This list replaces the key
  // given to AddAction, and its first entry is the one the menu shows.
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
  // Action groups are exclusive by default, so ticking one language unticks the other.
  auto* group = new QActionGroup(languages);
  const std::pair<Language, QString> choices[] = {
      {Language::kChinese, QStringLiteral("中文")},
      {Language::kEnglish, QStringLiteral("English")},
  };
  for (const auto& [language, caption] : choices) {
    QAction* action = languages->addAction(caption);
    action->setObjectName(QStringLiteral("Language_") + LanguageCode(language));
    action->setCheckable(true);
    // Ticks the language this run is using, which can differ from the stored choice after a change
    // made earlier in the session.
    action->setChecked(language == InstalledLanguage());
    group->addAction(action);
    // The init-capture copies the value, because the loop's structured binding is gone by the time
    // the action is triggered.
    connect(action, &QAction::triggered, this, [this, language = language] {
      // Nothing to do only if the choice is both stored and in use. Running in Chinese with
      // English already stored, choosing Chinese passes this test, stores Chinese again and leaves
      // at the next check without a message; choosing English shows the message.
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
  tracing_ = new TracingMenu(doc_.platform, screen_, this);
  tracing_->AddTo(view);
}

void MainWindow::ShowOutputState() {
  // The class is local to this source file, so the header can only hold the base pointer; the cast
  // relies on BuildControls having created the box.
  static_cast<OutputTextEdit*>(text2_)->SetStale(OutputStale(doc_));
  // Set only when it changes: a tool tip change is an event to the canvas at every refresh.
  const QString tip =
      tr(doc_.settings.Mode == kLetteringMode ? kLetteringCanvasTip : kPictureCanvasTip);
  if (screen_->toolTip() != tip) screen_->setToolTip(tip);
}

void MainWindow::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  status_dot_ = new StatusText(bar);
  status_dot_->SetSource([this] { return DotUnderMouseText(); });
  status_dot_->setObjectName(QStringLiteral("StatusDot"));
  // The stretch of 1 gives this text the free width. As an ordinary widget it is hidden while a
  // temporary message or a status tip is shown; the permanent widgets added below stay visible.
  bar->addWidget(status_dot_, 1);
  status_check_ = new StatusText(bar);
  status_check_->SetSource([this] { return StatusCountText(); });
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
  // The keys in these texts are plain words, not read from the actions. Changing a shortcut in the
  // menu code means changing the tip here and its translation.
  const Tip tips[] = {
      {"Screen", kPictureCanvasTip, false},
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
    // A name without a matching widget is skipped silently, so a misspelt entry shows up only as a
    // missing tip.
    if (!w) continue;
    const QString text = tr(tip.text);
    // Over the canvas the status bar tells the dot under the mouse instead.
    if (w != screen_) w->setStatusTip(text);
    // For Check2 the short tip from BuildControls stays, while the status bar shows the longer
    // text with F9.
    if (!tip.keeps_tip) w->setToolTip(text);
  }
}

void MainWindow::PlaceFocusFrame() {
  // Can be reached by scroll bar signals while the window is still being built, so the pointers
  // are tested first.
  if (!focus_frame_ || !screen_ || !screen_area_) return;
  QWidget* viewport = screen_area_->viewport();
  // Intersects the canvas with the viewport, in viewport coordinates. A canvas of 768 by 248
  // scrolled 100 pixels to the right in a viewport of 384 by 124 starts at x = -100 and gives the
  // full viewport; a smaller canvas gives just its own rectangle.
  const QRect shown =
      QRect(screen_->mapTo(viewport, QPoint(0, 0)), screen_->size()) & viewport->rect();
  if (!screen_->hasFocus() || shown.isEmpty()) {
    focus_frame_->hide();
    return;
  }
  // The frame is a child of the window, so the visible part is mapped from the viewport to the
  // window's coordinates. Being outside the scroll area also lets its line lie beyond the
  // viewport's edge without being clipped.
  static_cast<FocusFrame*>(focus_frame_)
      ->Surround(QRect(viewport->mapTo(this, shown.topLeft()), shown.size()));
  focus_frame_->show();
}
