// SPDX-License-Identifier: GPL-3.0-or-later
// The tracing picture's entries in 视图: choose a picture, show or hide it (Shift+F8), drag
// it with the mouse, its opacity, size (also a percentage) and place, remove it. The picture
// is remembered with the window's state, never with the drawing.
#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

#include "platform/platform.h"
#include "screen/tracing_layer.h"

class CanvasView;
class QAction;
class QMenu;

class TracingMenu : public QObject {
  Q_OBJECT

 public:
  TracingMenu(Platform& platform, CanvasView* canvas, QObject* parent);

  // Adds the entries, after a separator, at the end of `menu`.
  void AddTo(QMenu* menu);
  // The remembered picture and its settings; a picture file that went away shows nothing.
  void Restore();
  void Save() const;

  // "描摹底图...": asks for a picture and shows it; false when none was loaded.
  bool Choose();
  // Loads and shows `path`; false (and a message) when it cannot be read.
  bool Load(const QString& path);
  void SetShown(bool shown);
  void SetOpacity(int percent);
  void SetFit(TracingFit fit);
  // The size "缩放" gives: `percent` (1 to 1000) of one pixel a dot.
  void SetScale(int percent);
  // "缩放...": asks for the percentage; false when none valid was given.
  bool AskScale();
  // "移动底图": the canvas's mouse drags the picture while on (only while it is shown).
  void SetDragging(bool on);
  void MoveBy(int dx, int dy);
  void Remove();

  bool HasPicture() const { return !picture_.isNull(); }
  bool Shown() const { return shown_; }
  int Opacity() const { return opacity_; }
  QPoint Offset() const { return offset_; }
  TracingFit Fit() const { return fit_; }
  int Scale() const { return scale_; }
  bool Dragging() const { return dragging_; }

 private:
  void Apply();

  Platform& platform_;
  CanvasView* canvas_;
  QImage picture_;
  QString path_;
  bool shown_ = true;
  int opacity_ = 30;
  TracingFit fit_ = TracingFit::kScreen;
  QPoint offset_;
  int scale_ = 100;
  bool dragging_ = false;
  QPoint grabbed_offset_;  // the offset when the mouse took the picture
  bool restored_ = false;
  QAction* show_action_ = nullptr;
  QAction* drag_action_ = nullptr;
  QAction* scale_action_ = nullptr;
  std::vector<QAction*> opacity_actions_;
  std::vector<QAction*> fit_actions_;
  std::vector<QAction*> needs_picture_;
};
