// Shows the pixel buffer 1:1 in device-independent pixels, without smoothing, with the tools'
// overlay above it.
#include "screen/canvas_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "files/import_preview.h"
#include "files/import_preview.h"
#include "lettering/typing.h"
#include "screen/canvas_input.h"
#include "screen/writable_area.h"

CanvasView::CanvasView(Document& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName(QStringLiteral("Screen"));
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setFixedSize(PixelCanvas::kCanvasWidth, PixelCanvas::kCanvasHeight);
}

QSize CanvasView::sizeHint() const {
  return {PixelCanvas::kCanvasWidth, PixelCanvas::kCanvasHeight};
}

void CanvasView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect r = event->rect() & rect();
  painter.drawImage(r, doc_.Screen.Image(), r);
  if (!doc_.overlay.IsEmpty()) painter.drawImage(r, doc_.overlay.Image(), r);
}

namespace {

int MoveButton(Qt::MouseButtons buttons) {
  if (buttons == Qt::LeftButton) return kLeftButton;
  if (buttons == Qt::RightButton) return kRightButton;
  return 0;
}

int ReleasedButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return kLeftButton;
    case Qt::RightButton:
      return kRightButton;
    default:
      return 4;
  }
}

bool ShiftHeld(const QMouseEvent* event) { return event->modifiers().testFlag(Qt::ShiftModifier); }

}  // namespace

void CanvasView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  emit EditStarted();
  const QPointF p = event->position();
  // A second button pressed during a drag belongs to that drag.
  if (event->buttons() == event->button()) {
    ScreenMouseDown(doc_, ReleasedButton(event->button()), p.x(), p.y(), ShiftHeld(event));
  }
  event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  ScreenMouseMove(doc_, MoveButton(event->buttons()), p.x(), p.y(), ShiftHeld(event));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  ScreenMouseUp(doc_, ReleasedButton(event->button()), p.x(), p.y(), ShiftHeld(event));
  if (event->buttons() == Qt::NoButton) emit EditFinished();
}

int CanvasView::VirtualKey(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Left:
      return kKeyLeft;
    case Qt::Key_Up:
      return kKeyUp;
    case Qt::Key_Right:
      return kKeyRight;
    case Qt::Key_Down:
      return kKeyDown;
    case Qt::Key_Delete:
      return kKeyDelete;
    default:
      return 0;
  }
}

int CanvasView::TypedCode(const QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Delete:
      return -1;  // handled as a key; it types no character
    default:
      break;
  }
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
  // Ctrl+letter types the control code 1 to 26 (Ctrl+H 8, Ctrl+I 9, Ctrl+J 10, Ctrl+M 13);
  // the letters the menus use never get here, their shortcuts take them first.
  if (ctrl && event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) {
    return event->key() - Qt::Key_A + 1;
  }
  const QString text = event->text();
  if (text.size() != 1) return -1;
  const char16_t u = text.at(0).unicode();
  if (u > 255) return -1;  // beyond one byte: ignored
  // With Ctrl held, only a control character counts (Ctrl+[ gives 27); Ctrl+digit types none.
  if (ctrl && u >= 32) return -1;
  return u;
}

void CanvasView::keyPressEvent(QKeyEvent* event) {
  // Every key goes to the key handler first (in lettering mode even one that only hides and
  // shows the bar), then the character it types, if any, to the character handler.
  emit EditStarted();
  if (doc_.import_preview.active) {
    // Enter places the picture being imported, Escape drops it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      CommitImportPreview(doc_);
    } else if (event->key() == Qt::Key_Escape) {
      CancelImportPreview(doc_);
    }
  }
  ScreenKeyDown(doc_, VirtualKey(event->key()));
  if (doc_.settings.Mode == 4 && !reserved_keys_.contains(QKeySequence(event->keyCombination()))) {
    const int code = TypedCode(event);
    if (code >= 0) ScreenKeyPress(doc_, code);
  }
  emit EditFinished();
  event->accept();
}

bool CanvasView::event(QEvent* event) {
  // Tab types a tab character instead of moving the focus.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      keyPressEvent(key);
      return true;
    }
  }
  return QWidget::event(event);
}

void CanvasView::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  ScreenGotFocus(doc_);
}

void CanvasView::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  ScreenLostFocus(doc_);
}
