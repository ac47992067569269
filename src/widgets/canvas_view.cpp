// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the pixel buffer at a whole number of device pixels a dot, without smoothing, with
// the tools' overlay above it.
#include "widgets/canvas_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>
#include <cmath>

#include "document/writable_area.h"
#include "editing/canvas_input.h"
#include "editing/typing.h"
#include "screen/tracing_layer.h"
#include "screen/zoom.h"

namespace {

constexpr int kFrameMs = 16;  // about 60 paints a second at most

}  // namespace

CanvasView::CanvasView(Document& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
  setObjectName(QStringLiteral("Screen"));
  setAttribute(Qt::WA_StaticContents);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::ClickFocus);
  setFixedSize(PixelCanvas::kCanvasWidth, PixelCanvas::kCanvasHeight);
}

QSize CanvasView::sizeHint() const { return ZoomedCanvasSize(zoom_, devicePixelRatioF()); }

void CanvasView::SetZoom(int zoom) {
  zoom_ = std::max(1, zoom);
  setFixedSize(ZoomedCanvasSize(zoom_, devicePixelRatioF()));
  update();
}

QPointF CanvasView::ToCanvasPixels(const QPointF& widget_pos) const {
  const double scale = 4.0 * devicePixelRatioF() / DevicePixelsPerDot(zoom_, devicePixelRatioF());
  return widget_pos * scale;
}

QPointF CanvasView::FromCanvasPixels(const QPointF& canvas_pos) const {
  const double scale = DevicePixelsPerDot(zoom_, devicePixelRatioF()) / (4.0 * devicePixelRatioF());
  return canvas_pos * scale;
}

void CanvasView::UpdateCanvasRect(const QRect& canvas_rect) {
  if (canvas_rect.isEmpty()) return;
  const double ratio = devicePixelRatioF();
  const int n = DevicePixelsPerDot(zoom_, ratio);
  if (ratio == 1.0) {
    // Whole widget pixels a canvas pixel: the area is exact.
    const int k = n / 4;
    waiting_ += QRect(canvas_rect.topLeft() * k, canvas_rect.size() * k);
  } else {
    const double scale = n / 4.0 / ratio;
    const QRectF r(canvas_rect.x() * scale, canvas_rect.y() * scale, canvas_rect.width() * scale,
                   canvas_rect.height() * scale);
    waiting_ += r.toAlignedRect().adjusted(-1, -1, 1, 1);
  }
  const qint64 elapsed = since_update_.isValid() ? since_update_.elapsed() : kFrameMs;
  if (frame_pacing_ && elapsed < kFrameMs) {
    // Painted when the frame ends.
    if (!frame_end_.isActive()) {
      frame_end_.start(kFrameMs - static_cast<int>(elapsed), Qt::PreciseTimer, this);
    }
    return;
  }
  // A frame has passed: painted now, also when the frame's timer has yet to be delivered,
  // which saves that wake-up.
  frame_end_.stop();
  UpdateWaiting();
}

void CanvasView::UpdateWaiting() {
  since_update_.start();
  if (waiting_.isEmpty()) return;
  update(waiting_);
  waiting_ = QRegion();
}

void CanvasView::timerEvent(QTimerEvent* event) {
  if (event->timerId() != frame_end_.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  frame_end_.stop();
  UpdateWaiting();
}

void CanvasView::SetTracing(const QImage& layer, int opacity) {
  tracing_ = layer;
  tracing_opacity_ = opacity;
  update();
}

void CanvasView::paintEvent(QPaintEvent* event) {
  // What this paint shows of the buffer as it is now waits no longer.
  if (!waiting_.isEmpty()) waiting_ -= event->region();
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  QImage traced;
  if (!tracing_.isNull()) {
    // The buffer stays as it is; a copy shows the tracing picture under its dots.
    traced = doc_.Screen.Image().copy();
    BlendUnderDots(traced, tracing_, PixelCanvas::ToQRgb(doc_.settings.BackColor),
                   tracing_opacity_);
  }
  const QImage& image = tracing_.isNull() ? doc_.Screen.Image() : traced;
  const double ratio = devicePixelRatioF();
  const int n = DevicePixelsPerDot(zoom_, ratio);
  if (n == 4 && ratio == 1.0) {
    const QRect r = event->rect() & rect();
    painter.drawImage(r, image, r);
    doc_.overlay.Paint(painter, r);
    return;
  }
  // Whole dots in device pixels: dot d covers device pixels d*n to d*n + n - 1.
  const QRectF exposed(event->rect());
  const int x0 = std::clamp(static_cast<int>(std::floor(exposed.left() * ratio / n)), 0, kDotsX);
  const int y0 = std::clamp(static_cast<int>(std::floor(exposed.top() * ratio / n)), 0, kDotsY);
  const int x1 = std::clamp(static_cast<int>(std::ceil(exposed.right() * ratio / n)), 0, kDotsX);
  const int y1 = std::clamp(static_cast<int>(std::ceil(exposed.bottom() * ratio / n)), 0, kDotsY);
  painter.scale(1.0 / ratio, 1.0 / ratio);
  const int px = image.width() / kDotsX;  // canvas pixels a dot
  if (x1 > x0 && y1 > y0) {
    const QRect target(x0 * n, y0 * n, (x1 - x0) * n, (y1 - y0) * n);
    const QRect source(x0 * px, y0 * px, (x1 - x0) * px, (y1 - y0) * px);
    painter.drawImage(target, image, source);
    // The overlay's pieces are in canvas pixels too.
    painter.save();
    painter.scale(n / static_cast<double>(px), n / static_cast<double>(px));
    doc_.overlay.Paint(painter, source);
    painter.restore();
  }
  // The part of the last device-independent pixel beyond the dots.
  const QColor edge = palette().color(QPalette::Window);
  const int w = static_cast<int>(std::ceil(width() * ratio));
  const int h = static_cast<int>(std::ceil(height() * ratio));
  if (w > kDotsX * n) painter.fillRect(kDotsX * n, 0, w - kDotsX * n, h, edge);
  if (h > kDotsY * n) painter.fillRect(0, kDotsY * n, w, h - kDotsY * n, edge);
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

int Modifiers(const QMouseEvent* event) {
  return (event->modifiers().testFlag(Qt::ShiftModifier) ? kShiftHeld : 0) |
         (event->modifiers().testFlag(Qt::ControlModifier) ? kCtrlHeld : 0);
}

}  // namespace

void CanvasView::SetTracingDrag(bool on) {
  tracing_drag_ = on;
  if (on) {
    setCursor(Qt::OpenHandCursor);
  } else {
    unsetCursor();
  }
}

void CanvasView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  const QPointF p = ToCanvasPixels(event->position());
  if (dragging_tracing_ || (tracing_drag_ && event->buttons() == event->button())) {
    if (!dragging_tracing_ && event->button() == Qt::LeftButton) {
      dragging_tracing_ = true;
      tracing_grab_ = p;
      setCursor(Qt::ClosedHandCursor);
      emit TracingGrabbed();
    }
    event->accept();  // other buttons do nothing meanwhile
    return;
  }
  // A second button pressed during a drag belongs to that drag.
  if (event->buttons() == event->button()) {
    ScreenMouseDown(doc_, ReleasedButton(event->button()), p.x(), p.y(), Modifiers(event));
  }
  event->accept();
}

void CanvasView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF p = ToCanvasPixels(event->position());
  if (dragging_tracing_) {
    emit TracingDragged(tracing_grab_, p);
    return;
  }
  if (tracing_drag_ && event->buttons() != Qt::NoButton) return;
  ScreenMouseMove(doc_, MoveButton(event->buttons()), p.x(), p.y(), Modifiers(event));
}

void CanvasView::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF p = ToCanvasPixels(event->position());
  if (dragging_tracing_) {
    if (event->button() != Qt::LeftButton) return;
    emit TracingDragged(tracing_grab_, p);
    dragging_tracing_ = false;
    SetTracingDrag(tracing_drag_);  // the open hand again, or the plain cursor
    return;
  }
  if (tracing_drag_) return;  // the press of this button reached no tool
  const int held = event->buttons() == Qt::NoButton ? 0 : kOtherButtonHeld;
  ScreenMouseUp(doc_, ReleasedButton(event->button()), p.x(), p.y(), Modifiers(event) | held);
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
    case Qt::Key_Escape:
      return kKeyEscape;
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
  CanvasKey key;
  key.key = VirtualKey(event->key());
  key.enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!reserved_keys_.contains(QKeySequence(event->keyCombination()))) key.typed = TypedCode(event);
  // The typed character itself, for the codes the calculator has it under (é is 4).
  if (event->text().size() == 1 && !event->modifiers().testFlag(Qt::ControlModifier)) {
    key.character = event->text().at(0).unicode();
  }
  CanvasKeyPress(doc_, key);
  event->accept();
}

bool CanvasView::event(QEvent* event) {
  // In the lettering mode Tab types a tab character and Ctrl+Tab (Ctrl+Shift+Tab) moves the
  // focus on (back); in the picture modes Tab moves the focus as everywhere.
  if (event->type() == QEvent::KeyPress && doc_.settings.Mode == kLetteringMode) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      if (key->modifiers().testFlag(Qt::ControlModifier)) {
        const bool back =
            key->key() == Qt::Key_Backtab || key->modifiers().testFlag(Qt::ShiftModifier);
        focusNextPrevChild(!back);
      } else {
        keyPressEvent(key);
      }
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
