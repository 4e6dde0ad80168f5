// The framed box of text lines that floats over the chart as its information
// panel; attached to the control that shows it.
#pragma once

namespace plotvane {

class CPlotvaneCtrl;

class InfoBox {
public:
  InfoBox() = default;
  InfoBox(const InfoBox&) = delete;
  InfoBox& operator=(const InfoBox&) = delete;
  virtual ~InfoBox() = default;

  void Attach(CPlotvaneCtrl* control) { m_control = control; }
  CPlotvaneCtrl* Control() const { return m_control; }

private:
  CPlotvaneCtrl* m_control = nullptr;
};

}  // namespace plotvane
