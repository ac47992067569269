// SPDX-License-Identifier: GPL-3.0-or-later
// Tool bar, menu entries and shortcuts of the canvas tools.
#include "app/tool_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "app/tool_icons.h"
#include "editing/canvas_input.h"
#include "editing/invert_picture.h"
#include "editing/selection.h"
#include "editing/symmetry.h"
#include "settings/settings_store.h"
#include "widgets/canvas_view.h"

namespace {

// Builds the canvas tools' actions and keeps them in step with the document. The constructor makes
// the actions through Add, which ties their shortcuts to the canvas and lists them for enabling;
// the menus later reuse the same actions by object name. Edits wired through Connect change the
// document and end in Sync, which copies the current tool, the mirror axes and the availability
// back onto the actions. The tool and the pattern are written to the settings store when chosen
// and read back during construction. Several lists are indexed by enum value, so their order
// matters.
struct ToolEntry {
  DrawingTool tool;
  const char* object_name;
  const char* caption;
  const char* icon;
  const char* key;
};

// Row n must describe the DrawingTool of value n, because ToolName indexes this table and Sync
// indexes the actions built from it. The icon name is also the value stored in the settings, so
// renaming one loses a remembered tool. The captions are only marked for translation here; the
// constructor passes them to tr.
const ToolEntry kTools[kToolCount] = {
    {DrawingTool::kPen, "mToolPen", QT_TRANSLATE_NOOP("ToolActions", "画笔"), "pen", "B"},
    {DrawingTool::kLine, "mToolLine", QT_TRANSLATE_NOOP("ToolActions", "直线"), "line", "L"},
    {DrawingTool::kRectangle, "mToolRectangle", QT_TRANSLATE_NOOP("ToolActions", "矩形"),
     "rectangle", "U"},
    {DrawingTool::kFilledRectangle, "mToolFilledRectangle",
     QT_TRANSLATE_NOOP("ToolActions", "实心矩形"), "filled_rectangle", "Shift+U"},
    {DrawingTool::kEllipse, "mToolEllipse", QT_TRANSLATE_NOOP("ToolActions", "椭圆"), "ellipse",
     "O"},
    {DrawingTool::kFilledEllipse, "mToolFilledEllipse",
     QT_TRANSLATE_NOOP("ToolActions", "实心椭圆"), "filled_ellipse", "Shift+O"},
    {DrawingTool::kFill, "mToolFill", QT_TRANSLATE_NOOP("ToolActions", "填充"), "fill", "G"},
    {DrawingTool::kSelect, "mToolSelect", QT_TRANSLATE_NOOP("ToolActions", "选区"), "select", "M"},
};

}  // namespace

QString ToolActions::StoreKey() { return QStringLiteral("tools/current"); }

QString ToolActions::ToolName(DrawingTool tool) {
  return QString::fromLatin1(kTools[static_cast<int>(tool)].icon);
}

ToolActions::ToolActions(Document& doc, QWidget* canvas, QWidget* window)
    : QObject(window), doc_(doc), canvas_(canvas) {
  tool_bar_ = new QToolBar(tr("工具"), window);
  tool_bar_->setObjectName(QStringLiteral("ToolBar"));
  tool_bar_->setMovable(false);
  tool_bar_->setFloatable(false);
  // Keeps a right click on the bar from reaching the main window, whose own menu could hide the
  // bar.
  tool_bar_->setContextMenuPolicy(Qt::PreventContextMenu);
  tool_bar_->setIconSize(QSize(24, 24));
  // Clicking the bar must not take the focus from the canvas, or the canvas shortcuts would stop
  // acting.
  tool_bar_->setFocusPolicy(Qt::NoFocus);

  group_ = new QActionGroup(this);
  // Exclusive checking lets Sync check just the current tool; the group unchecks the previous one.
  group_->setExclusive(true);
  const QString remembered = SettingsStore().value(StoreKey()).toString();
  for (const ToolEntry& e : kTools) {
    QAction* a = Add(e.object_name, tr(e.caption), QString::fromLatin1(e.icon),
                     QKeySequence(QString::fromLatin1(e.key)));
    a->setCheckable(true);
    group_->addAction(a);
    tool_bar_->addAction(a);
    const DrawingTool tool = e.tool;
    // Uses triggered, not toggled: setChecked in Sync emits only toggled, so syncing neither
    // selects a tool again nor writes the settings.
    connect(a, &QAction::triggered, this, [this, tool] {
      SelectTool(doc_, tool);
      SettingsStore().setValue(StoreKey(), ToolName(tool));
    });
    tool_actions_.push_back(a);
    // The tool is set directly, and the Sync at the end of the constructor checks its button. A
    // missing or unknown stored name matches no row and leaves the document's tool as it was.
    if (remembered == QString::fromLatin1(e.icon)) doc_.tool = tool;
  }
  tool_bar_->addSeparator();

  mirror_vertical_ =
      Add("mMirrorVertical", tr("左右对称"), QStringLiteral("mirror_vertical"), QKeySequence());
  mirror_horizontal_ =
      Add("mMirrorHorizontal", tr("上下对称"), QStringLiteral("mirror_horizontal"), QKeySequence());
  for (QAction* a : {mirror_vertical_, mirror_horizontal_}) {
    a->setCheckable(true);
    tool_bar_->addAction(a);
    // Qt flips a checkable action before it emits triggered, so isChecked already gives the new
    // state. Both axes are passed together because SetSymmetry takes the whole setting.
    connect(a, &QAction::triggered, this, [this] {
      SetSymmetry(doc_, mirror_vertical_->isChecked(), mirror_horizontal_->isChecked());
    });
  }
  tool_bar_->addSeparator();

  QAction* invert = Add("mInvert", tr("反色"), QStringLiteral("invert"),
                        QKeySequence(QStringLiteral("Ctrl+Shift+I")));
  tool_bar_->addAction(invert);
  Connect(invert, [this] { InvertPicture(doc_); });
  AddPatternBox();

  QAction* select_all =
      Add("mSelectAll", tr("全选"), QString(), QKeySequence(QStringLiteral("Ctrl+A")));
  // The tool changes from code here, so the check mark moves to the select button only through the
  // Sync that Connect adds.
  Connect(select_all, [this] {
    SelectTool(doc_, DrawingTool::kSelect);
    SelectWritableArea(doc_);
  });
  Connect(Add("mCut", tr("剪切"), QString(), QKeySequence(QStringLiteral("Ctrl+X"))),
          [this] { CutSelection(doc_); });
  // Ctrl+C stays the shortcut of "复制所有文本", which copies the selection instead while the
  // canvas has the focus and holds one.
  Connect(
      Add("mCopySelection", tr("复制选区"), QString(), QKeySequence(), QStringLiteral("Ctrl+C")),
      [this] { CopySelection(doc_); });
  // Ctrl+V is the shortcut of "粘贴图片", which pastes these dots when the clipboard holds
  // their picture.
  Connect(Add("mPaste", tr("粘贴"), QString(), QKeySequence(), QStringLiteral("Ctrl+V")), [this] {
    // As with select all, the select tool becomes current before the edit. With the pointer off
    // the canvas the position is nullopt, and PasteSelection gets no dot to aim at.
    SelectTool(doc_, DrawingTool::kSelect);
    PasteSelection(doc_, DotUnderPointer());
  });
  transparent_paste_ = Add("mTransparentPaste", tr("透明粘贴"), QString(), QKeySequence());
  transparent_paste_->setCheckable(true);
  // Listens to toggled, so a change made by code reaches the document as well as a click.
  connect(transparent_paste_, &QAction::toggled, this,
          [this](bool on) { doc_.transparent_paste = on; });
  Connect(Add("mDeleteSelection", tr("删除选区"), QString(), QKeySequence(QKeySequence::Delete)),
          [this] { DeleteSelection(doc_); });
  Connect(
      Add("mFlipHorizontal", tr("水平翻转"), QString(), QKeySequence(QStringLiteral("Shift+H"))),
      [this] { FlipSelection(doc_, true); });
  Connect(Add("mFlipVertical", tr("垂直翻转"), QString(), QKeySequence(QStringLiteral("Shift+V"))),
          [this] { FlipSelection(doc_, false); });
  // Has to stay last: it reads the tool list and both mirror actions, which must exist by now.
  Sync();
}

// `shortcut` binds a key, while `shortcut_text` only displays one that belongs elsewhere. Paste
// has an empty shortcut and the text Ctrl+V, so its tip reads "粘贴 (Ctrl+V)" and its menu text gets
// Ctrl+V after a tab, yet the key is not bound here. With neither, the caption stands alone.
QAction* ToolActions::Add(const char* name, const QString& caption, const QString& icon,
                          const QKeySequence& shortcut, const QString& shortcut_text) {
  // Owned by this object, which is what lets the menus find the action again with findChild.
  auto* a = new QAction(caption, this);
  a->setObjectName(QString::fromLatin1(name));
  if (!icon.isEmpty()) a->setIcon(ToolIcon(icon));
  a->setShortcut(shortcut);
  // With a wider context, single letters such as B or L would be taken from text fields elsewhere
  // in the window.
  a->setShortcutContext(Qt::WidgetShortcut);
  canvas_->addAction(a);  // the shortcut acts while the canvas has the focus
  const QString key =
      shortcut_text.isEmpty() ? shortcut.toString(QKeySequence::NativeText) : shortcut_text;
  a->setToolTip(key.isEmpty() ? caption : caption + QStringLiteral(" (") + key + QLatin1Char(')'));
  // A key another action owns is only shown in the menu: a second shortcut on it would make
  // the key ambiguous.
  if (shortcut.isEmpty() && !shortcut_text.isEmpty()) {
    a->setText(caption + QLatin1Char('\t') + shortcut_text);
  }
  // Everything made here is enabled and disabled together by Sync.
  edit_actions_.push_back(a);
  return a;
}

// Wraps an edit so that Sync follows it, since an edit may change the tool or other state the
// buttons show. The callable is copied into the handler, so it must capture nothing that dies with
// the constructor's scope.
template <typename Edit>
void ToolActions::Connect(QAction* action, Edit edit) {
  connect(action, &QAction::triggered, this, [this, edit] {
    edit();
    Sync();
  });
}

void ToolActions::AddToMenu(QMenu* menu) {
  menu->addSeparator()->setObjectName(QStringLiteral("mHrTools"));
  for (QAction* a : tool_actions_) menu->addAction(a);
  menu->addSeparator()->setObjectName(QStringLiteral("mHrSelection"));
  // These names must match those given to Add in the constructor; findChild returns null for any
  // other.
  for (const char* name : {"mSelectAll", "mCut", "mCopySelection", "mPaste", "mDeleteSelection",
                           "mFlipHorizontal", "mFlipVertical"}) {
    menu->addAction(findChild<QAction*>(QString::fromLatin1(name)));
  }
  menu->addSeparator()->setObjectName(QStringLiteral("mHrPicture"));
  menu->addAction(findChild<QAction*>(QStringLiteral("mInvert")));
  menu->addAction(mirror_vertical_);
  menu->addAction(mirror_horizontal_);
}

namespace {

// The eight patterns as 8 x 8 dots of 2 pixels, for the chooser.
QIcon PatternIcon(DotPattern pattern) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  for (int Y = 1; Y <= 8; ++Y) {
    for (int X = 1; X <= 8; ++X) {
      // Dots count from 1 and pixels from 0: dot 1 covers pixels 0 and 1, dot 8 covers 14 and 15,
      // which fills the 16-pixel icon exactly.
      if (PatternSetsDot(pattern, X, Y)) painter.fillRect(2 * X - 2, 2 * Y - 2, 2, 2, Qt::black);
    }
  }
  return QIcon(pixmap);
}

}  // namespace

void ToolActions::AddPatternBox() {
  // A button showing the current pattern, with the eight in its menu: narrow enough for the
  // tool bar to fit the window's smallest width.
  pattern_button_ = new QToolButton(tool_bar_);
  pattern_button_->setObjectName(QStringLiteral("PatternButton"));
  pattern_button_->setFocusPolicy(Qt::NoFocus);
  pattern_button_->setPopupMode(QToolButton::InstantPopup);
  pattern_button_->setIconSize(QSize(16, 16));
  pattern_button_->setAutoRaise(true);
  // No arrow beside the icon: the button takes no more room than a tool's.
  pattern_button_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  pattern_button_->setFixedWidth(22);
  auto* menu = new QMenu(pattern_button_);
  // The group is exclusive by default, so ShowPattern need only check the current pattern.
  auto* group = new QActionGroup(this);
  // The stored value is the caption itself, so changing a caption makes the remembered pattern
  // unknown and leaves the document's own.
  const QString remembered = SettingsStore().value(PatternKey()).toString();
  for (int i = 0; i < kPatternCount; ++i) {
    // Actions are appended in enum order, which ShowPattern relies on when it indexes them by
    // pattern.
    const auto pattern = static_cast<DotPattern>(i);
    QAction* a = menu->addAction(PatternIcon(pattern), PatternCaption(pattern));
    a->setObjectName(QStringLiteral("mPattern%1").arg(i));
    a->setCheckable(true);
    group->addAction(a);
    pattern_actions_.push_back(a);
    if (remembered == PatternCaption(pattern)) doc_.pattern = pattern;
    connect(a, &QAction::triggered, this, [this, pattern] {
      doc_.pattern = pattern;
      SettingsStore().setValue(PatternKey(), PatternCaption(pattern));
      ShowPattern();
    });
  }
  pattern_button_->setMenu(menu);
  tool_bar_->addWidget(pattern_button_);
  // Runs after the loop, when the document holds the remembered pattern and its action exists.
  ShowPattern();
}

// Needs the pattern actions to be filled already. The button borrows the menu item's icon, so the
// two look alike.
void ToolActions::ShowPattern() {
  const auto i = static_cast<size_t>(doc_.pattern);
  pattern_actions_[i]->setChecked(true);
  pattern_button_->setIcon(pattern_actions_[i]->icon());
  pattern_button_->setToolTip(tr("画笔和填充的图案（左键）：") + PatternCaption(doc_.pattern));
}

QString ToolActions::PatternKey() { return QStringLiteral("tools/pattern"); }

void ToolActions::AddToEditMenu(QMenu* menu) {
  menu->addSeparator()->setObjectName(QStringLiteral("mHrEditSelection"));
  for (const char* name : {"mCut", "mCopySelection", "mPaste", "mSelectAll", "mTransparentPaste"}) {
    menu->addAction(findChild<QAction*>(QString::fromLatin1(name)));
  }
}

// Gives nullopt when the canvas is not a CanvasView or the pointer is not on it. The tests run
// before the conversion, so a position outside the view is never turned into a dot.
std::optional<QPoint> ToolActions::DotUnderPointer() const {
  const auto* view = qobject_cast<const CanvasView*>(canvas_);
  if (!view) return std::nullopt;
  const QPoint local = view->mapFromGlobal(QCursor::pos());
  if (!view->underMouse() || !view->rect().contains(local)) return std::nullopt;
  const QPointF pixel = view->ToCanvasPixels(QPointF(local));
  // A dot is 4 canvas pixels wide and dots count from 1. Pixel 10.6 truncates to 10, 10 / 4 is 2,
  // and adding 1 gives dot 3; pixels 0 to 3 give dot 1.
  return QPoint(static_cast<int>(pixel.x()) / 4 + 1, static_cast<int>(pixel.y()) / 4 + 1);
}

void ToolActions::Sync() {
  const bool on = ToolsAvailable(doc_);
  // Disabling the actions also silences their shortcuts, which leaves the letter keys free for
  // typing. The pattern actions are not in this list and stay as they are.
  for (QAction* a : edit_actions_) a->setEnabled(on);
  tool_actions_[static_cast<size_t>(doc_.tool)]->setChecked(true);
  // setChecked does not emit triggered, so showing the axes does not call SetSymmetry again.
  mirror_vertical_->setChecked(doc_.symmetry.vertical);
  mirror_horizontal_->setChecked(doc_.symmetry.horizontal);
}

// All three must hold; if one fails, Ctrl+C keeps its usual meaning of copying the text.
bool ToolActions::CopiesSelection() const {
  return canvas_->hasFocus() && HasSelection(doc_) && ToolsAvailable(doc_);
}
