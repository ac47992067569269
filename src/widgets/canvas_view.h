// SPDX-License-Identifier: GPL-3.0-or-later
// The widget that shows the canvas's pixel buffer and turns mouse, key and focus events
// into the model's handlers.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QList>
#include <QRegion>
#include <QWidget>

#include "document/document.h"

class CanvasView : public QWidget {
  Q_OBJECT

 public:
  CanvasView(Document& doc, QWidget* parent = nullptr);

  QSize sizeHint() const override;

  // Whole multiples of the 4-pixel canvas (see screen/zoom.h); the widget takes the size.
  void SetZoom(int zoom);
  int Zoom() const { return zoom_; }
  // A widget position in canvas pixels (the 384 x 124 buffer's), as the handlers take them.
  QPointF ToCanvasPixels(const QPointF& widget_pos) const;
  // The widget position showing a point given in canvas pixels.
  QPointF FromCanvasPixels(const QPointF& canvas_pos) const;
  // Repaints the widget area showing canvas pixels `canvas_rect`, at most once a frame: the
  // first change after a quiet frame is painted at once, later ones within the frame are
  // merged and painted when it ends, so the last change always reaches the screen. The
  // pixel buffer itself is always current.
  void UpdateCanvasRect(const QRect& canvas_rect);
  // Off: every change is painted at once (for measuring what the pacing saves).
  void SetFramePacing(bool on) { frame_pacing_ = on; }
  // The widget area changed but not yet asked to be repainted.
  const QRegion& WaitingArea() const { return waiting_; }

  // The tracing picture's layer (TracingLayer, 384 x 124) shown under the dots at `opacity`
  // percent; a null layer shows none. Only the view shows it.
  void SetTracing(const QImage& layer, int opacity);
  bool ShowsTracing() const { return !tracing_.isNull(); }
  // While on, the mouse's buttons drag the tracing picture (TracingDragged) and never reach
  // the tools; moving without a button still does. A drag under way ends as it began.
  void SetTracingDrag(bool on);
  bool TracingDrag() const { return tracing_drag_; }

  // Key combinations of the window's menus: they never type a character, also while their
  // menu item is disabled.
  void SetReservedKeys(const QList<QKeySequence>& keys) { reserved_keys_ = keys; }

  // Virtual key code of a Qt key (37 to 40 for the arrows, 46 Delete), or 0.
  static int VirtualKey(int qt_key);
  // The 8-bit character a key event types, or -1 (none, or beyond one byte).
  static int TypedCode(const class QKeyEvent* event);

 signals:
  // A tracing drag began; the pointer, pressed on canvas pixel `from`, is now on `to`.
  void TracingGrabbed();
  void TracingDragged(QPointF from, QPointF to);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // Asks for the repaint of the area waiting for it.
  void UpdateWaiting();

  QImage tracing_;
  int tracing_opacity_ = 30;
  bool tracing_drag_ = false;
  bool dragging_tracing_ = false;  // the buttons now held began a tracing drag
  QPointF tracing_grab_;
  Document& doc_;
  int zoom_ = 1;
  QList<QKeySequence> reserved_keys_;
  bool frame_pacing_ = true;
  QRegion waiting_;
  QElapsedTimer since_update_;  // since the last repaint asked for
  QBasicTimer frame_end_;       // runs while a change waits for the next frame
};
