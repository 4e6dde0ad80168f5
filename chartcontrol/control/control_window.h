// The chart control's window: a child of the area that the host gives it, kept
// the size of that area. It forwards its size changes to the control and shows
// the control's front surface; the chart itself is painted onto that surface by
// the control when the window has been invalidated.
#pragma once

#include <QCursor>
#include <QWidget>
#include <map>

namespace plotvane {

class CPlotvaneCtrl;

class ControlWindow final : public QWidget {
public:
  ControlWindow(CPlotvaneCtrl& control, QWidget* parent);

  // The chart is painted afresh at the next paint event.
  void invalidateChart();
  // Shows what the front surface holds in the rectangle, without painting the chart.
  void present(const QRect& rect);
  // The mouse cursor of the control's cursor number (0: the arrow, the control's
  // kWaitCursor: the wait cursor; a number that names no cursor shows none).
  void showCursor(int cursorId);
  // The cursor shown for a cursor number.
  QCursor cursorOf(int cursorId);

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  CPlotvaneCtrl& m_control;
  bool m_chartInvalid = true;
  // The drawn cursors, made once each.
  std::map<int, QCursor> m_cursors;
};

// The control window that a widget is, or nullptr.
inline ControlWindow* ControlWindowOf(QWidget* widget) {
  return dynamic_cast<ControlWindow*>(widget);
}

}  // namespace plotvane
