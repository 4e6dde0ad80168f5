#include "chartcontrol/control/control_window.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRegion>
#include <QResizeEvent>
#include <QWheelEvent>

#include "chartcontrol/control/plotvane_ctrl.h"
#include "chartcontrol/control/window_keys.h"

namespace plotvane {

ControlWindow::ControlWindow(CPlotvaneCtrl& control, QWidget* parent)
    : QWidget(parent), m_control(control) {
  // The front surface covers the whole window: nothing needs erasing first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // A click gives the chart the keyboard, for typing into its texts.
  setFocusPolicy(Qt::ClickFocus);
  // Moves without a button held reach the chart too (hover, the separators).
  setMouseTracking(true);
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

namespace {

// A 32 x 32 cursor drawn by `draw` on a clear picture, black figures outlined in
// white so that they show on any chart, with its hot spot.
template <typename Draw>
QCursor drawnCursor(int hotX, int hotY, Draw draw) {
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, false);
  draw(painter);
  painter.end();
  return QCursor(picture, hotX, hotY);
}

void outlinedPath(QPainter& painter, const QPainterPath& path, const QColor& fill) {
  painter.setPen(QPen(Qt::white, 3));
  painter.drawPath(path);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(fill);
  painter.drawPath(path);
}

QPainterPath arrowPath() {
  QPainterPath arrow;
  arrow.moveTo(1, 1);
  arrow.lineTo(1, 17);
  arrow.lineTo(5, 13);
  arrow.lineTo(8, 20);
  arrow.lineTo(10, 19);
  arrow.lineTo(7, 12);
  arrow.lineTo(12, 12);
  arrow.closeSubpath();
  return arrow;
}

// A trade marker's arrow, pointing up or down, with its tip at the hot spot.
QCursor markerCursor(bool up, const QColor& color) {
  return drawnCursor(8, up ? 1 : 30, [up, color](QPainter& painter) {
    QPainterPath path;
    const auto at = [up](double x, double y) { return QPointF(x, up ? y : 31 - y); };
    path.moveTo(at(8, 1));
    path.lineTo(at(15, 9));
    path.lineTo(at(11, 9));
    path.lineTo(at(11, 18));
    path.lineTo(at(5, 18));
    path.lineTo(at(5, 9));
    path.lineTo(at(1, 9));
    path.closeSubpath();
    outlinedPath(painter, path, color);
  });
}

QCursor makeCursor(int cursorId) {
  switch (cursorId) {
    case 0: return QCursor(Qt::ArrowCursor);
    case CPlotvaneCtrl::kWaitCursor: return QCursor(Qt::WaitCursor);
    case 208: return QCursor(Qt::SplitVCursor);   // on a panel separator
    case 209: return QCursor(Qt::SizeAllCursor);  // over a selected item
    case 212: return QCursor(Qt::CrossCursor);    // a line study armed
    case 214: return QCursor(Qt::IBeamCursor);    // a text armed
    case 216: return QCursor(Qt::DragMoveCursor);
    case 217:  // a series dropped below the panels gets a panel of its own
    case 219:  // a series dropped on another panel
      return drawnCursor(1, 1, [cursorId](QPainter& painter) {
        outlinedPath(painter, arrowPath(), Qt::white);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::white);
        painter.drawRect(14, 16, 14, 12);
        if (cursorId == 217) {
          painter.drawLine(21, 18, 21, 26);
          painter.drawLine(17, 22, 25, 22);
        } else {
          painter.drawLine(14, 22, 28, 22);
        }
      });
    case 220:  // the zoom band armed: a magnifying glass
      return drawnCursor(11, 11, [](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(Qt::white, 5));
        painter.drawLine(17, 17, 27, 27);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(17, 17, 27, 27);
        painter.setPen(QPen(Qt::white, 4));
        painter.drawEllipse(QPointF(11, 11), 8, 8);
        painter.setPen(QPen(Qt::black, 2));
        painter.drawEllipse(QPointF(11, 11), 8, 8);
      });
    case 224: return markerCursor(true, QColor(0, 160, 0));   // buy
    case 225: return markerCursor(false, QColor(200, 0, 0));  // sell
    case 226:                                                 // exit
      return drawnCursor(8, 8, [](QPainter& painter) {
        painter.setPen(QPen(Qt::white, 5));
        painter.drawLine(2, 2, 14, 14);
        painter.drawLine(14, 2, 2, 14);
        painter.setPen(QPen(Qt::black, 3));
        painter.drawLine(2, 2, 14, 14);
        painter.drawLine(14, 2, 2, 14);
      });
    case 235:  // any other marker: a framed square at the hot spot
      return drawnCursor(8, 8, [](QPainter& painter) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(QColor(255, 220, 0));
        painter.drawRect(3, 3, 10, 10);
        painter.drawLine(8, 0, 8, 2);
        painter.drawLine(8, 14, 8, 16);
        painter.drawLine(0, 8, 2, 8);
        painter.drawLine(14, 8, 16, 8);
      });
    case 237:  // over a box study: the arrow with a small box beside it
      return drawnCursor(1, 1, [](QPainter& painter) {
        outlinedPath(painter, arrowPath(), Qt::white);
        QPainterPath box;
        box.addRect(14, 14, 10, 8);
        outlinedPath(painter, box, Qt::transparent);
      });
    default: return QCursor(Qt::BlankCursor);
  }
}

}  // namespace

QCursor ControlWindow::cursorOf(int cursorId) {
  auto found = m_cursors.find(cursorId);
  if (found == m_cursors.end()) found = m_cursors.emplace(cursorId, makeCursor(cursorId)).first;
  return found->second;
}

void ControlWindow::showCursor(int cursorId) {
  if (cursorId == 0) {
    unsetCursor();
    return;
  }
  setCursor(cursorOf(cursorId));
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
  // resize) shows black; the rest is the surface's, painted once.
  const QRect covered = front.isNull() ? QRect() : QRect(QPoint(0, 0), front.size());
  for (const QRect& uncovered : event->region() - covered) painter.fillRect(uncovered, Qt::black);
  if (!front.isNull()) {
    const QRect shown = event->rect() & covered;
    painter.drawImage(shown, front, shown);
  }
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

// While a button is held, the window keeps receiving the mouse wherever it goes
// (Qt's implicit grab), as a captured mouse does.
void ControlWindow::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  try {
    if (event->button() == Qt::RightButton) {
      m_control.OnRButtonDown(at.x(), at.y());
    } else if (event->button() == Qt::LeftButton) {
      m_control.OnLButtonDown(at.x(), at.y());
      m_control.OnSetCursor();
    } else if (event->button() == Qt::MiddleButton) {
      m_control.OnMButtonDown();
    } else {
      QWidget::mousePressEvent(event);
    }
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  try {
    if (event->button() == Qt::RightButton) {
      m_control.OnRButtonUp(at.x(), at.y(), rect().contains(at));
    } else if (event->button() == Qt::LeftButton) {
      m_control.OnLButtonUp(at.x(), at.y(), rect().contains(at));
      m_control.OnSetCursor();
    } else if (event->button() == Qt::MiddleButton) {
      m_control.OnMButtonUp(rect().contains(at));
    } else {
      QWidget::mouseReleaseEvent(event);
    }
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

void ControlWindow::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  try {
    m_control.OnMouseMove(at.x(), at.y());
    m_control.OnSetCursor();
  } catch (...) {
    // A window message never lets an error escape into the event loop.
  }
}

// The mouse has gone out of the window, or a popup menu has taken it.
void ControlWindow::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  try {
    m_control.OnMouseLeave();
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
  const int flags =
      keyFlags(static_cast<int>(event->nativeScanCode()), event->isAutoRepeat(), false);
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
