// A chart control in a host window of 1000 x 600 pixels, shown for the benchmarks that
// draw and hidden for those that only update, called through its dispatch interface as a
// host calls it.
#pragma once

#include <QApplication>
#include <QWidget>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "chartcontrol/control/plotvane_ctrl.h"

namespace benchsupport {

class ShownChart {
public:
  explicit ShownChart(bool shown = true) {
    ensureApplication();
    m_host = std::make_unique<QWidget>();
    m_host->resize(1000, 600);
    m_control = std::make_unique<plotvane::CPlotvaneCtrl>();
    m_ok = !platform::automation::failed(m_control->initNew()) &&
           !platform::automation::failed(m_control->createWindow(m_host.get()));
    if (!m_ok || !shown) return;
    m_host->show();
    QApplication::processEvents();
  }
  ShownChart(const ShownChart&) = delete;
  ShownChart& operator=(const ShownChart&) = delete;
  ~ShownChart() {
    m_control.reset();
    m_host.reset();
  }

  bool ok() const { return m_ok; }
  plotvane::CPlotvaneCtrl& control() { return *m_control; }

  platform::automation::Variant call(platform::automation::DispId id,
                                     std::vector<platform::automation::Variant> args = {}) {
    platform::automation::Variant result;
    m_control->invoke(id, platform::automation::kInvokeMethod, args, &result, nullptr);
    return result;
  }
  void put(platform::automation::DispId id, platform::automation::Variant value) {
    const std::vector<platform::automation::Variant> args{std::move(value)};
    m_control->invoke(id, platform::automation::kInvokePropertyPut, args, nullptr, nullptr);
  }
  void repaint() { m_control->window()->repaint(); }

protected:
  std::unique_ptr<QWidget> m_host;
  std::unique_ptr<plotvane::CPlotvaneCtrl> m_control;
  bool m_ok = false;
};

}  // namespace benchsupport
