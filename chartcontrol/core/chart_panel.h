// One of the 25 stacked panels of the chart control. It will hold its series, its
// drawing objects and its value range; for now it only knows its control.
#pragma once

namespace plotvane {

class CPlotvaneCtrl;

class ChartPanel {
public:
  ChartPanel() = default;
  ChartPanel(const ChartPanel&) = delete;
  ChartPanel& operator=(const ChartPanel&) = delete;
  virtual ~ChartPanel() = default;

  void Attach(CPlotvaneCtrl* control) { m_control = control; }
  CPlotvaneCtrl* Control() const { return m_control; }

  // Deletes the panel's series and empties its series list.
  void ReleaseSeries() {}
  // Deletes the panel's text objects, line studies and symbol objects.
  void ReleaseDrawings() {}

private:
  CPlotvaneCtrl* m_control = nullptr;
};

}  // namespace plotvane
