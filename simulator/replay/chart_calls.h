// The calls the replay and the order engine make on the chart controls of chart
// windows 1 to 4, as one small interface: the program puts each window's control
// behind it, tests put a recording fake.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kesto {

// The members of one chart control that the replay uses, under their automation
// names. A series name that no series has changes nothing.
class ChartCalls {
public:
  virtual ~ChartCalls() = default;

  // Folds one tick into the current bar of the named series, or starts a new bar.
  virtual void AppendValueAsTick(const std::string& name, double julianDate, double value) = 0;
  // Appends one record to the named series.
  virtual void AppendValue(const std::string& name, double julianDate, double value) = 0;
  // Recalculates the indicators and repaints.
  virtual void Update() = 0;
  virtual void AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                               std::int32_t symbolType, const std::string& key,
                               const std::string& text) = 0;
  virtual void RemoveSymbolObject(const std::string& key) = 0;
  // `ObjectSelectable`: whether the symbol with that key can be selected.
  virtual void SetObjectSelectable(std::int32_t objectType, const std::string& key,
                                   bool selectable) = 0;
  virtual std::int32_t RecordCount() = 0;
  virtual void ResetZoom() = 0;
  virtual void SetMaxDisplayRecords(std::int32_t records) = 0;
  virtual void SetIgnoreSeriesLengthErrors(bool ignore) = 0;
  // `BarStartTime`: the date at which the control's bars begin. A chart that does
  // not take it ignores it.
  virtual void SetBarStartTime(double julianDate) { (void)julianDate; }
  // Lets the value scale of a panel follow its data again.
  virtual void ResetYScale(std::int32_t panel) { (void)panel; }
};

// A chart that is not there: every call does nothing.
class NoChartCalls final : public ChartCalls {
public:
  void AppendValueAsTick(const std::string&, double, double) override {}
  void AppendValue(const std::string&, double, double) override {}
  void Update() override {}
  void AddSymbolObject(std::int32_t, double, std::int32_t, std::int32_t, const std::string&,
                       const std::string&) override {}
  void RemoveSymbolObject(const std::string&) override {}
  void SetObjectSelectable(std::int32_t, const std::string&, bool) override {}
  std::int32_t RecordCount() override { return 0; }
  void ResetZoom() override {}
  void SetMaxDisplayRecords(std::int32_t) override {}
  void SetIgnoreSeriesLengthErrors(bool) override {}
};

// Charts 1 to 4 (1 to 3 intraday, 4 daily). The set does not own the charts; a
// chart left out answers every call with nothing.
class ChartSet {
public:
  static constexpr int kCount = 4;

  ChartSet() { m_charts.fill(&noChart()); }
  ChartSet(ChartCalls* chart1, ChartCalls* chart2, ChartCalls* chart3, ChartCalls* chart4)
      : m_charts{orNone(chart1), orNone(chart2), orNone(chart3), orNone(chart4)} {}

  // Chart `number`, 1 to 4.
  ChartCalls& chart(int number) const { return *m_charts.at(static_cast<std::size_t>(number - 1)); }

private:
  static NoChartCalls& noChart() {
    static NoChartCalls none;
    return none;
  }
  static ChartCalls* orNone(ChartCalls* chart) { return chart != nullptr ? chart : &noChart(); }

  std::array<ChartCalls*, kCount> m_charts{};
};

}  // namespace kesto
