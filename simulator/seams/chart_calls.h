// The calls the replay and the order engine make on the chart controls of chart
// windows 1 to 4, as one small interface: the program puts each window's control
// behind it, tests put a recording fake.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kesto {

// The members of one chart control that the replay uses, under their automation
// names, and the ways the replay's feed reaches them. A series name that no
// series has changes nothing.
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
  // Whether a marker with the key is on the chart (asked through
  // `GetObjectStartValue`, which has no value for a key that none has). A chart
  // that cannot say answers false.
  virtual bool HasSymbolObject(const std::string& key) {
    (void)key;
    return false;
  }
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

  // One tick of the replay's feed: `price` to the close series, then `volume` to
  // the volume series unless that is null.
  virtual void AppendFeedTick(const std::string& closeSeries, const std::string* volumeSeries,
                              double julianDate, double price, double volume) {
    AppendValueAsTick(closeSeries, julianDate, price);
    if (volumeSeries != nullptr) AppendValueAsTick(*volumeSeries, julianDate, volume);
  }
  // From now on the chart may gather the feed's ticks of the named close and
  // volume series and fold them into the fewest calls that leave it as the ticks
  // one by one would; any other call sends what is gathered first. Only for a
  // chart that nobody looks at until ReleaseTicks (a fast forward). A chart that
  // cannot gather takes every tick as it comes.
  virtual void HoldTicks(const std::string& closeSeries, const std::string& volumeSeries) {
    (void)closeSeries;
    (void)volumeSeries;
  }
  // Sends what is gathered, and takes every tick as it comes again.
  virtual void ReleaseTicks() {}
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
