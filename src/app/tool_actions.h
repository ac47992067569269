// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas tools in the window: the tool bar above the canvas and the tools' entries at the
// end of the 工具 menu, with their shortcuts. The shortcuts act while the canvas has the
// focus, and only in the picture modes: in the lettering mode every key types.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <optional>
#include <vector>

#include "document/document.h"

class QAction;
class QActionGroup;
class QMenu;
class QToolBar;
class QWidget;

class ToolActions : public QObject {
  Q_OBJECT

 public:
  // `canvas` is the widget whose focus the shortcuts need; the tool bar is parented to
  // `window`. The tool remembered from the last run becomes the current one.
  ToolActions(Document& doc, QWidget* canvas, QWidget* window);

  QToolBar* ToolBar() const { return tool_bar_; }
  // Adds the entries, after a separator, at the end of `menu`.
  void AddToMenu(QMenu* menu);
  // Adds cut, copy, paste, select all and "透明粘贴", after a separator, at the end of the
  // 编辑 menu: the same actions, so no key gets a second shortcut.
  void AddToEditMenu(QMenu* menu);
  // Mirrors the model: the current tool and the mirror axes checked, every entry enabled
  // in the picture modes outside the preview only.
  void Sync();
  // Whether Ctrl+C copies the selection now (the canvas has the focus and holds one)
  // rather than the output box.
  bool CopiesSelection() const;

  // The settings-store key and value of the current tool.
  static QString StoreKey();
  static QString ToolName(DrawingTool tool);

 private:
  QAction* Add(const char* name, const QString& caption, const QString& icon,
               const QKeySequence& shortcut, const QString& shortcut_text = QString());
  template <typename Edit>
  void Connect(QAction* action, Edit edit);

  Document& doc_;
  QWidget* canvas_;
  QToolBar* tool_bar_;
  QActionGroup* group_;
  std::vector<QAction*> tool_actions_;  // in the order of DrawingTool
  std::vector<QAction*> edit_actions_;
  QAction* mirror_vertical_ = nullptr;
  QAction* mirror_horizontal_ = nullptr;
  QAction* transparent_paste_ = nullptr;
  class QToolButton* pattern_button_ = nullptr;
  std::vector<QAction*> pattern_actions_;  // in the order of DotPattern
  // The pattern chooser of the pen and the fill, after the other buttons; the pattern is
  // remembered like the tool.
  void AddPatternBox();
  void ShowPattern();
  static QString PatternKey();
  // The dot under the mouse pointer, when it is over the canvas.
  std::optional<QPoint> DotUnderPointer() const;
};
