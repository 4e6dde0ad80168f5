// A chart control with source series of known values, to which the tests add
// indicators and set their parameters through dispatch as a host does. The
// control's own message boxes are answered by scripted services and recorded.
#pragma once

#include <string>
#include <vector>

#include "chartcontrol/indicators/indicator_series.h"
#include "platform/services/scripted_services.h"
#include "tests/chartcontrol/control/chart_control_fixture.h"

namespace plotvane::charttest {

inline constexpr double kFirstDate = 2455000.5;

class IndicatorChartTest : public ChartControlTest {
public:
  void SetUp() override {
    ChartControlTest::SetUp();
    control->SetMessageServices(&services);
  }
  void TearDown() override {
    control->SetMessageServices(nullptr);
    ChartControlTest::TearDown();
  }

  // A line series in the price panel (made visible when it is not yet), one
  // record a day.
  void addSource(const std::string& name, const std::vector<double>& values) {
    if (control->VisiblePanelCount() == 0) addPanel();
    addSeries(name, typelib::stLineChart, 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      append(name, kFirstDate + static_cast<double>(i), values[i]);
    }
  }

  // AddIndicatorSeries through dispatch; the result code.
  automation::HResult addIndicator(std::int32_t code, const std::string& key,
                                   std::int32_t panel = 0, bool userParams = false) {
    return invoke(dispid::AddIndicatorSeries, automation::kInvokeMethod,
                  {Variant(code), Variant(key), Variant(panel), Variant::boolean(userParams)});
  }
  void setStr(const std::string& key, std::int16_t n, const std::string& value) {
    put(dispid::IndPropStr, {Variant(key), Variant(n), Variant(value)});
  }
  void setInt(const std::string& key, std::int16_t n, std::int16_t value) {
    put(dispid::IndPropInt, {Variant(key), Variant(n), Variant(value)});
  }
  void setDbl(const std::string& key, std::int16_t n, double value) {
    put(dispid::IndPropDbl, {Variant(key), Variant(n), Variant(value)});
  }
  // An indicator with its source and periods set, as a host adds one.
  void addReady(std::int32_t code, const std::string& key, const std::string& source,
                std::int16_t periods, std::int32_t panel = 0) {
    ASSERT_EQ(addIndicator(code, key, panel), automation::kOk) << exception.description;
    setStr(key, 1, source);
    setInt(key, 2, periods);
  }
  // Update through dispatch; the result code.
  automation::HResult tryUpdate() { return invoke(dispid::Update, automation::kInvokeMethod, {}); }

  std::vector<double> values(const std::string& name) {
    std::vector<double> out;
    for (const SeriesRecord& record : series(name).Records()) out.push_back(record.Value);
    return out;
  }
  IndicatorSeries& indicator(const std::string& key) {
    return dynamic_cast<IndicatorSeries&>(series(key));
  }

  platform::ScriptedServices services;
};

}  // namespace plotvane::charttest
