#include "chartcontrol/core/control_window.h"

#include <QResizeEvent>

#include "chartcontrol/core/plotvane_ctrl.h"

namespace plotvane {

ControlWindow::ControlWindow(CPlotvaneCtrl& control, QWidget* parent)
    : QWidget(parent), m_control(control) {
  if (parent != nullptr) {
    setGeometry(parent->rect());
    parent->installEventFilter(this);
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

bool ControlWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) {
    setGeometry(parentWidget()->rect());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace plotvane
