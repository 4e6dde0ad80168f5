// The chart control's window: a child of the area that the host gives it, kept
// the size of that area, forwarding its size changes to the control.
#pragma once

#include <QWidget>

namespace plotvane {

class CPlotvaneCtrl;

class ControlWindow final : public QWidget {
public:
  ControlWindow(CPlotvaneCtrl& control, QWidget* parent);

protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  CPlotvaneCtrl& m_control;
};

}  // namespace plotvane
