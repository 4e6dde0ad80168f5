// The scope of one paint of the chart: m_painting is set, so that a paint asked
// for meanwhile is ignored, and what a Paint handler deletes lives on until the
// paint is over.
#pragma once

#include "chartcontrol/control/plotvane_ctrl.h"

namespace plotvane {

class CPlotvaneCtrl::PaintScope {
public:
  explicit PaintScope(CPlotvaneCtrl& control) : m_control(control), m_keep(control) {
    m_control.m_painting = 1;
  }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  ~PaintScope() { m_control.m_painting = 0; }

private:
  CPlotvaneCtrl& m_control;
  DeferDeletions m_keep;
};

}  // namespace plotvane
