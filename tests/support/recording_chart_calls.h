// Chart controls for tests: four charts that record every call the replay and
// the order engine make on them, in one log in call order.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "simulator/seams/chart_calls.h"

namespace kesto::testing {

// One recorded call; fields a member does not take stay at their defaults.
struct ChartCall {
  int chart = 0;
  std::string member;
  std::string name;  // series name or object key
  double date = 0.0;
  double value = 0.0;
  std::int32_t panel = 0;
  std::int32_t record = 0;
  std::int32_t type = 0;  // symbol or object type
  std::string text;
  bool flag = false;

  static ChartCall appendTick(int chart, std::string name, double date, double value);
  static ChartCall addSymbol(int chart, std::int32_t panel, double value, std::int32_t record,
                             std::int32_t symbolType, std::string key, std::string text);
  static ChartCall removeSymbol(int chart, std::string key);
  static ChartCall selectable(int chart, std::int32_t objectType, std::string key, bool flag);

  friend bool operator==(const ChartCall&, const ChartCall&) = default;
};

void PrintTo(const ChartCall& call, std::ostream* os);

class RecordingChartCalls final : public ChartCalls {
public:
  RecordingChartCalls(int chart, std::vector<ChartCall>& log) : m_chart(chart), m_log(log) {}

  void setRecordCount(std::int32_t count) { m_recordCount = count; }

  void AppendValueAsTick(const std::string& name, double julianDate, double value) override;
  void AppendValue(const std::string& name, double julianDate, double value) override;
  void Update() override;
  void AddSymbolObject(std::int32_t panel, double value, std::int32_t record,
                       std::int32_t symbolType, const std::string& key,
                       const std::string& text) override;
  void RemoveSymbolObject(const std::string& key) override;
  void SetObjectSelectable(std::int32_t objectType, const std::string& key,
                           bool selectable) override;
  std::int32_t RecordCount() override { return m_recordCount; }
  void ResetZoom() override;
  void SetMaxDisplayRecords(std::int32_t records) override;
  void SetIgnoreSeriesLengthErrors(bool ignore) override;
  // Recorded as "BarStartTime" with the date, and "ResetYScale" with the panel.
  void SetBarStartTime(double julianDate) override;
  void ResetYScale(std::int32_t panel) override;

private:
  void record(ChartCall call);

  int m_chart;
  std::vector<ChartCall>& m_log;
  std::int32_t m_recordCount = 0;
};

// Charts 1 to 4 sharing one log.
class RecordingCharts {
public:
  RecordingCharts();

  ChartSet set();
  RecordingChartCalls& chart(int number) {
    return *m_charts.at(static_cast<std::size_t>(number - 1));
  }

  const std::vector<ChartCall>& calls() const { return m_log; }
  // The calls of one member, in order.
  std::vector<ChartCall> callsTo(std::string_view member) const;
  void clear() { m_log.clear(); }

private:
  std::vector<ChartCall> m_log;
  std::array<std::unique_ptr<RecordingChartCalls>, ChartSet::kCount> m_charts;
};

}  // namespace kesto::testing
