/*
 * Turns each chart call into a ChartCall entry in a log shared by four charts, so tests can
 * compare calls and their order across charts. The static builders serve both sides: the recording
 * methods use them to log a call, and tests use them to write the expected one. Entries pass
 * through record(), which adds the chart's number. Reading RecordCount() leaves no entry.
 */
#include "tests/support/recording_chart_calls.h"

#include <iomanip>
#include <ostream>
#include <utility>

namespace kesto::testing {

ChartCall ChartCall::appendTick(int chart, std::string name, double date, double value) {
  ChartCall call;
  call.chart = chart;
  call.member = "AppendValueAsTick";
  call.name = std::move(name);
  call.date = date;
  call.value = value;
  return call;
}

ChartCall ChartCall::addSymbol(int chart, std::int32_t panel, double value, std::int32_t record,
                               std::int32_t symbolType, std::string key, std::string text) {
  ChartCall call;
  call.chart = chart;
  call.member = "AddSymbolObject";
  call.panel = panel;
  call.value = value;
  call.record = record;
  call.type = symbolType;
  call.name = std::move(key);
  call.text = std::move(text);
  return call;
}

ChartCall ChartCall::removeSymbol(int chart, std::string key) {
  ChartCall call;
  call.chart = chart;
  call.member = "RemoveSymbolObject";
  call.name = std::move(key);
  return call;
}

ChartCall ChartCall::selectable(int chart, std::int32_t objectType, std::string key, bool flag) {
  ChartCall call;
  call.chart = chart;
  call.member = "ObjectSelectable";
  call.type = objectType;
  call.name = std::move(key);
  call.flag = flag;
  return call;
}

// Printed by GoogleTest when a comparison fails. Seventeen significant digits tell any two
// different doubles apart, so dates that differ by a fraction of a second do not look equal.
void PrintTo(const ChartCall& call, std::ostream* os) {
  *os << "chart " << call.chart << " " << call.member << "(\"" << call.name << "\", "
      << std::setprecision(17) << call.date << ", " << call.value << ", panel " << call.panel
      << ", record " << call.record << ", type " << call.type << ", \"" << call.text << "\", "
      << call.flag << ")";
}

void RecordingChartCalls::record(ChartCall call) {
  // Overwrites whatever chart number the entry had; those from plainCall() arrive with 0.
  call.chart = m_chart;
  m_log.push_back(std::move(call));
}

void RecordingChartCalls::AppendValueAsTick(const std::string& name, double julianDate,
                                            double value) {
  record(ChartCall::appendTick(m_chart, name, julianDate, value));
}

void RecordingChartCalls::AppendValue(const std::string& name, double julianDate, double value) {
  ChartCall call = ChartCall::appendTick(m_chart, name, julianDate, value);
  // Both append calls carry the same fields, so only the member name tells them apart in the log.
  call.member = "AppendValue";
  record(std::move(call));
}

namespace {

// Starts an entry with nothing but its member name; the callers fill in the one field their call
// takes, and the rest keep defaults that compare equal.
ChartCall plainCall(const char* member) {
  ChartCall call;
  call.member = member;
  return call;
}

}  // namespace

void RecordingChartCalls::Update() { record(plainCall("Update")); }

// The parameter is called `record_` because the name `record` would hide the method called in the
// body.
void RecordingChartCalls::AddSymbolObject(std::int32_t panel, double value, std::int32_t record_,
                                          std::int32_t symbolType, const std::string& key,
                                          const std::string& text) {
  record(ChartCall::addSymbol(m_chart, panel, value, record_, symbolType, key, text));
}

void RecordingChartCalls::RemoveSymbolObject(const std::string& key) {
  record(ChartCall::removeSymbol(m_chart, key));
}

void RecordingChartCalls::SetObjectSelectable(std::int32_t objectType, const std::string& key,
                                              bool selectable) {
  record(ChartCall::selectable(m_chart, objectType, key, selectable));
}

void RecordingChartCalls::ResetZoom() { record(plainCall("ResetZoom")); }

// Logged under the property's name without "Set", which is the name callsTo() has to be given. The
// limit goes into the entry's record field.
void RecordingChartCalls::SetMaxDisplayRecords(std::int32_t records) {
  ChartCall call = plainCall("MaxDisplayRecords");
  call.record = records;
  record(std::move(call));
}

void RecordingChartCalls::SetIgnoreSeriesLengthErrors(bool ignore) {
  ChartCall call = plainCall("IgnoreSeriesLengthErrors");
  call.flag = ignore;
  record(std::move(call));
}

void RecordingChartCalls::SetBarStartTime(double julianDate) {
  ChartCall call = plainCall("BarStartTime");
  call.date = julianDate;
  record(std::move(call));
}

void RecordingChartCalls::ResetYScale(std::int32_t panel) {
  ChartCall call = plainCall("ResetYScale");
  call.panel = panel;
  record(std::move(call));
}

// Chart numbers start at 1 and array places at 0. Each chart gets the same log by reference, which
// is what keeps the calls of all charts in one sequence.
RecordingCharts::RecordingCharts() {
  for (int number = 1; number <= ChartSet::kCount; ++number) {
    m_charts[static_cast<std::size_t>(number - 1)] =
        std::make_unique<RecordingChartCalls>(number, m_log);
  }
}

// Hands out plain pointers; the charts stay owned here, so this object must outlive the use of the
// set.
ChartSet RecordingCharts::set() {
  return ChartSet(m_charts[0].get(), m_charts[1].get(), m_charts[2].get(), m_charts[3].get());
}

// Returns copies, which stay valid after clear() or further calls. An unknown name gives an empty
// list, not a failure.
std::vector<ChartCall> RecordingCharts::callsTo(std::string_view member) const {
  std::vector<ChartCall> selected;
  for (const ChartCall& call : m_log) {
    if (call.member == member) selected.push_back(call);
  }
  return selected;
}

}  // namespace kesto::testing
