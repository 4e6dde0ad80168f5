/*
 * Turns positions counted in records into indexes and reads prices over them. Callers build a
 * RecordRange with RecordIndexAt, then shorten it with ClampToSeries for the series they are about
 * to read. The order matters, because HighestHigh, LowestLow and FitRegressionLine index the
 * records without a bounds check.
 */
#include "chartcontrol/objects/studies/price_range.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "chartcontrol/model/chart_panel.h"
#include "chartcontrol/model/series_names.h"

namespace plotvane {

namespace {

// Far beyond any series' length, and exact in a double.
constexpr double kFarRecord = 1e15;

}  // namespace

const ChartSeries* FindSymbolSeries(const ChartPanel& panel, std::string_view field) {
  for (int i = 0; i < panel.SeriesCount(); ++i) {
    const std::string& name = panel.SeriesAt(i)->m_name;
    if (name.find('.') == std::string::npos) continue;
    std::string wanted(SymbolOf(name));
    wanted += '.';
    wanted += field;
    // The first name with a dot settles the symbol: a failed lookup returns null at once and no
    // later name is tried.
    return panel.FindSeries(wanted);
  }
  return nullptr;
}

std::int64_t RecordIndexAt(double position) {
  // The negated test also catches NaN, whose conversion to an integer would be undefined. A
  // position of 12.9 becomes 12.
  if (!(position > 0.0)) return 0;  // negative, or no number
  if (position >= kFarRecord) return static_cast<std::int64_t>(kFarRecord);
  return static_cast<std::int64_t>(position);
}

bool ClampToSeries(RecordRange& range, const std::vector<SeriesRecord>& records) {
  if (records.empty()) return false;
  const auto lastIndex = static_cast<std::int64_t>(records.size()) - 1;
  range.first = std::min(range.first, lastIndex);
  range.last = std::min(range.last, lastIndex);
  return true;
}

double HighestHigh(const std::vector<SeriesRecord>& highs, RecordRange range) {
  double highest = 0.0;
  for (std::int64_t r = range.first; r <= range.last; ++r) {
    highest = std::max(highest, highs[static_cast<std::size_t>(r)].Value);
  }
  return highest;
}

double LowestLow(const std::vector<SeriesRecord>& lows, RecordRange range, double start) {
  double lowest = start;
  for (std::int64_t r = range.first; r <= range.last; ++r) {
    lowest = std::min(lowest, lows[static_cast<std::size_t>(r)].Value);
  }
  return lowest;
}

RegressionLine FitRegressionLine(const std::vector<SeriesRecord>& closes, RecordRange range) {
  const std::int64_t n = range.last - range.first;
  RegressionLine line;
  if (n < 2) return line;
  double sx = 0.0;
  double sy = 0.0;
  double sxy = 0.0;
  double sxx = 0.0;
  for (std::int64_t i = 1; i <= n; ++i) {
    const double x = static_cast<double>(i);
    const double c = closes[static_cast<std::size_t>(range.first + i - 1)].Value;
    sx += x;
    sy += c;
    sxy += x * c;
    sxx += x * x;
  }
  const double count = static_cast<double>(n);
  const double slope = (sxy - sx * sy / count) / (sxx - sx * sx / count);
  const double mean = sy / count;
  line.fitted = true;
  // Closes 10, 12, 14 with last = first + 3 give n = 3, slope (76 - 72) / (14 - 12) = 2 and mean
  // 12, so start is 12 - 2 * 1 = 10 and step is 2 * 3 / 2 = 3.
  line.start = mean - slope * static_cast<double>(n / 2);
  line.step = slope * count / (count - 1.0);
  return line;
}

}  // namespace plotvane
