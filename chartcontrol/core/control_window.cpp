#include "chartcontrol/core/control_window.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWheelEvent>

#include "chartcontrol/core/plotvane_ctrl.h"
#include "chartcontrol/core/window_keys.h"

namespace plotvane {

ControlWindow::ControlWindow(CPlotvaneCtrl& control, QWidget* parent)
    : QWidget(parent), m_control(control) {
  // The front surface covers the whole window: nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click gives the chart the keyboard, for typing into its texts.
  setFocusPolicy(Qt::ClickFocus);
  if (parent != nullptr) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
  }
}

void ControlWindow::invalidateChart() {
  m_chartInvalid = true;
  update();
}

void ControlWindow::present(const QRect& rect) { update(rect); }

void ControlWindow::showCursor(int cursorId) {
  switch (cursorId) {
    case 0: unsetCursor(); break;
    case 209: setCursor(Qt::SizeAllCursor); break;
    case 216: setCursor(Qt::DragMoveCursor); break;
    default: setCursor(Qt::CrossCursor); break;
  }
}

void ControlWindow::paintEvent(QPaintEvent* event) {
  if (m_chartInvalid) {
    m_chartInvalid = false;
    try {
      m_control.OnPaint();
    } catch (...) {
      // A window message never lets an error escape into the event loop.
    }
  }
  const QImage& front = m_control.Buffers().front().image();
  QPainter painter(this);
  // What the surface does not cover (before the first paint, or while it lags a
  // resize) shows black.
  painter.fillRect(event->rect(), Qt::black);
  if (!front.isNull()) painter.drawImage(event->rect(), front, event->rect());
  if (m_control.CaretShown()) {
    // The caret inverts what lies under it.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(QRect(m_control.CaretX(), m_control.CaretY(), CPlotvaneCtrl::kCaretWidth,
                           CPlotvaneCtrl::kCaretHeight),
                     Qt::white);
  }
}

void ControlWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  try {
    m_control.OnSize(event->size().width(), event->size().height());
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return QWidget::mousePressEvent(event);
  const QPoint at = event->position().toPoint();
  try {
    m_control.OnRButtonDown(at.x(), at.y());
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton) return QWidget::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  try {
    m_control.OnRButtonUp(at.x(), at.y(), rect().contains(at));
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::wheelEvent(QWheelEvent* event) {
  try {
    m_control.OnMouseWheel(event->angleDelta().y());
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
  event->accept();
}

void ControlWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  const QPoint at = event->position().toPoint();
  try {
    m_control.OnLButtonDblClk(at.x(), at.y());
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::keyPressEvent(QKeyEvent* event) {
  const int flags = keyFlags(static_cast<int>(event->nativeScanCode()), event->isAutoRepeat(),
                             false);
  try {
    for (const char32_t unicode : event->text().toUcs4()) {
      if (const std::optional<int> character = typedCharacter(unicode))
        m_control.OnChar(*character, 1, flags);
    }
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

// A held key repeats its characters but is released once.
void ControlWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  const int flags = keyFlags(static_cast<int>(event->nativeScanCode()), true, true);
  try {
    m_control.OnKeyUp(windowKeyCode(event->key()), 1, flags);
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  m_control.OnKillFocus();
}

bool ControlWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace plotvane
