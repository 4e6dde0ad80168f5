#include "chartcontrol/model/chart_bars.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/dates/julian_date.h"

namespace plotvane {

BarTime BarTimeOf(double julianDate) {
  const std::optional<std::int32_t> minute = platform::JulianMinute(julianDate);
  return minute ? *minute : kNoBarTime;
}

ChartBars::ChartBars(std::span<const SeriesRecord> records, std::size_t firstOpenedByTick,
                     std::int32_t barMinutes, bool datesAscending)
    : m_records(records),
      m_firstOpenedByTick(firstOpenedByTick),
      m_barMinutes(std::max(barMinutes, 1)) {
  if (m_records.empty() || !datesAscending) return;
  // With the dates in order, the first and the last bound all the others.
  const auto inRange = [this](double date) {
    const std::optional<std::int32_t> minute = platform::JulianMinute(date);
    return minute && static_cast<std::int64_t>(*minute) + m_barMinutes <=
                         std::numeric_limits<std::int32_t>::max();
  };
  m_timed = inRange(m_records.front().JDate) && inRange(m_records.back().JDate);
}

BarTime ChartBars::CloseOf(std::size_t index) const {
  const BarTime date = BarTimeOf(m_records[index].JDate);
  return index >= m_firstOpenedByTick ? date + (m_barMinutes - 1) : date;
}

bool ChartBars::NewestHolds(BarTime time) const {
  if (!m_timed || time == kNoBarTime) return false;
  const std::int64_t before = static_cast<std::int64_t>(CloseOf(m_records.size() - 1)) - time;
  return before >= 0 && before < m_barMinutes;
}

BarTime ChartBars::TimeOf(double record) const {
  if (!m_timed || !std::isfinite(record)) return kNoBarTime;
  const double bar = std::floor(record) - 1.0;
  if (bar < 1.0 || bar >= static_cast<double>(m_records.size())) return kNoBarTime;
  return CloseOf(static_cast<std::size_t>(bar));
}

int ChartBars::RecordAt(BarTime time) const {
  if (!m_timed || time == kNoBarTime) return 0;
  // The closes never go down: the first bar closing at or after the time.
  std::size_t low = 0;
  std::size_t high = m_records.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (CloseOf(middle) < time) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == m_records.size()) return 0;
  const std::int64_t before = static_cast<std::int64_t>(CloseOf(low)) - time;
  if (before >= m_barMinutes) return 0;
  return static_cast<int>(low) + 1;
}

}  // namespace plotvane
