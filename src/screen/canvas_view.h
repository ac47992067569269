// The widget that shows the canvas's pixel buffer and turns mouse, key and focus events
// into the model's handlers.
#pragma once

#include <QKeySequence>
#include <QList>
#include <QWidget>

#include "document/document.h"

class CanvasView : public QWidget {
  Q_OBJECT

 public:
  CanvasView(Document& doc, QWidget* parent = nullptr);

  QSize sizeHint() const override;

  // Key combinations of the window's menus: they never type a character, also while their
  // menu item is disabled.
  void SetReservedKeys(const QList<QKeySequence>& keys) { reserved_keys_ = keys; }

  // Virtual key code of a Qt key (37 to 40 for the arrows, 46 Delete), or 0.
  static int VirtualKey(int qt_key);
  // The 8-bit character a key event types, or -1 (none, or beyond one byte).
  static int TypedCode(const class QKeyEvent* event);

 signals:
  // A mouse stroke or a key begins / ends: the window records it as one undo step.
  void EditStarted();
  void EditFinished();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  Document& doc_;
  QList<QKeySequence> reserved_keys_;
};
