#include "chartcontrol/model/chart_bars.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>

#include "platform/dates/julian_date.h"

namespace plotvane {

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

bool ChartBars::NewestHolds(BarTime time) const {
  if (!m_timed || time == kNoBarTime) return false;
  const std::int64_t before = static_cast<std::int64_t>(CloseOf(m_records.size() - 1)) - time;
  return before >= 0 && before < m_barMinutes;
}

int ChartBars::SearchRecordAt(BarTime time, const MinuteStarts& from) const {
  // The closes never go down: the first bar closing at or after the time, among
  // the bars ticks opened first, by the dates as they stand.
  const std::size_t count = m_records.size();
  const std::size_t split = std::min(m_firstOpenedByTick, count);
  std::size_t found = firstDatedFrom(split, count, from.opened);
  if (found == split) found = firstDatedFrom(0, split, from.appended);
  // A date that rounding puts on the other side of the minute's start.
  while (found > 0 && CloseOf(found - 1) >= time) --found;
  while (found < count && CloseOf(found) < time) ++found;
  if (found == count) return 0;
  const std::int64_t before = static_cast<std::int64_t>(CloseOf(found)) - time;
  if (before >= m_barMinutes) return 0;
  return static_cast<int>(found) + 1;
}

std::size_t ChartBars::firstDatedFrom(std::size_t begin, std::size_t end, double from) const {
  std::size_t low = begin;
  std::size_t high = end;
  for (std::size_t stride = 1; stride <= end - begin; stride *= 2) {
    const std::size_t probe = end - stride;
    if (m_records[probe].JDate < from) {
      low = probe + 1;
      break;
    }
    high = probe;
  }
  const auto first =
      std::lower_bound(m_records.begin() + static_cast<std::ptrdiff_t>(low),
                       m_records.begin() + static_cast<std::ptrdiff_t>(high), from,
                       [](const SeriesRecord& record, double date) { return record.JDate < date; });
  return static_cast<std::size_t>(first - m_records.begin());
}

}  // namespace plotvane
