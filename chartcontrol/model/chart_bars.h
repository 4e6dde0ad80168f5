// The bars of a chart as the drawings on it find their points in time. Drawings
// are placed by record number, and a chart's history starts later each day, so a
// drawing keeps the time of the bar each of its points was on (a minute the bar
// holds) and is put back on the bar that holds that minute, wherever the bar
// stands in the records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "chartcontrol/model/chart_series.h"
#include "platform/dates/julian_date.h"

namespace plotvane {

// A minute, counted as platform::JulianMinute counts it (one-minute data are
// stamped with the end of their minute); kNoBarTime for none (so the minute of
// 1 January 1900, 00:00, names no bar).
using BarTime = std::int32_t;
inline constexpr BarTime kNoBarTime = 0;

// The time of a Julian date; kNoBarTime for a date too far off or no number.
inline BarTime BarTimeOf(double julianDate) {
  const std::optional<std::int32_t> minute = platform::JulianMinute(julianDate);
  return minute ? *minute : kNoBarTime;
}

class ChartBars {
public:
  // A chart without bars.
  ChartBars() = default;
  // The bars of `records` (the dates of the chart's records); each holds the
  // `barMinutes` minutes up to its close, the last minute it holds. A bar
  // appended whole closes at its date, as a history of one-minute records dates
  // a bar by the stamp of its last minute. The records from `firstOpenedByTick`
  // on are bars that ticks opened: dated where they begin, they hold the ticks
  // of their date and the minutes after it, and close a bar length less one
  // minute after their date. So the minutes of a day's replayed bars are found
  // in the bars appended whole to the history of a later session. Records whose
  // dates go down somewhere (`datesAscending` false), or lie too far off for a
  // time, give bars without times.
  ChartBars(std::span<const SeriesRecord> records, std::size_t firstOpenedByTick,
            std::int32_t barMinutes, bool datesAscending);

  int Count() const { return static_cast<int>(m_records.size()); }
  // The date of the newest bar; only while there are bars.
  double LastDate() const { return m_records.back().JDate; }
  // Whether the bars have times: records whose dates go down have none, and
  // drawings on them keep to their record numbers.
  bool Timed() const { return m_timed; }

  // The close of the bar at `index` (from 0, within the bars).
  BarTime CloseOf(std::size_t index) const {
    const BarTime date = BarTimeOf(m_records[index].JDate);
    return index >= m_firstOpenedByTick ? date + (m_barMinutes - 1) : date;
  }
  // Whether the newest bar holds `time`.
  bool NewestHolds(BarTime time) const;
  // The time of the bar under record number `record` (from 1; a fraction is a
  // place within the bar): its close. kNoBarTime at the chart's first bar and
  // before it, past its last bar, without (timed) bars and for a record that is
  // no number: a point there stands at the chart's edge or in the space beyond
  // it (a line drawn from the first record across the chart, a line's end in the
  // blank space right of the bars), not on a bar of its own.
  BarTime TimeOf(double record) const {
    // Records from the second bar's to the last bar's (no number fails both tests).
    if (!m_timed || !(record >= 2.0) || !(record < static_cast<double>(m_records.size()) + 1.0)) {
      return kNoBarTime;
    }
    return CloseOf(static_cast<std::size_t>(record) - 1);
  }
  // The record number (from 1) of the bar that holds `time`: the first bar
  // closing at or after it, when the time lies less than a bar length before
  // that close. 0 when no bar holds it: before the first bar, in a gap between
  // two bars (a bar the history left out), after the last bar, or without times.
  // The bar of record number `likely` is tried first (a drawing's own record,
  // where a chart of the same bars puts it).
  int RecordAt(BarTime time, double likely = 0.0) const {
    if (!m_timed || time == kNoBarTime) return 0;
    const MinuteStarts from = MinuteStartsOf(time);
    if (likely >= 1.0 && likely < static_cast<double>(m_records.size()) + 1.0) {
      const auto at = static_cast<std::size_t>(likely) - 1;
      if (Holds(at, from)) return static_cast<int>(at) + 1;
    }
    return SearchRecordAt(time, from);
  }

private:
  // Where a minute starts, as the dates of the bars that may hold it lie: from
  // there on a bar appended whole closes at or after the minute (minutes are
  // rounded, so half a minute before it), a bar that ticks opened a bar length
  // less one minute earlier still.
  struct MinuteStarts {
    double appended;
    double opened;
  };
  MinuteStarts MinuteStartsOf(BarTime time) const {
    constexpr double kDaysPerMinute = 1.0 / 1440.0;
    const double appended = platform::kMinuteCountStart + (time - 0.5) * kDaysPerMinute;
    return {appended, appended - (m_barMinutes - 1) * kDaysPerMinute};
  }
  double StartFor(std::size_t index, const MinuteStarts& from) const {
    return index >= m_firstOpenedByTick ? from.opened : from.appended;
  }
  // Whether the bar at `index` is the first to close at or after the minute and
  // holds it (its date less than a bar length after the minute's start).
  bool Holds(std::size_t index, const MinuteStarts& from) const {
    const double date = m_records[index].JDate;
    const double start = StartFor(index, from);
    return date >= start && date < start + m_barMinutes / 1440.0 &&
           (index == 0 || m_records[index - 1].JDate < StartFor(index - 1, from));
  }
  int SearchRecordAt(BarTime time, const MinuteStarts& from) const;
  // The first record of [begin, end) dated at or after `from` (`end` when none).
  // Most drawings stand on the newest bars: the search steps back from `end` in
  // doubling strides, then halves the range the last stride passed over.
  std::size_t firstDatedFrom(std::size_t begin, std::size_t end, double from) const;

  std::span<const SeriesRecord> m_records;
  std::size_t m_firstOpenedByTick = 0;
  std::int32_t m_barMinutes = 1;
  bool m_timed = false;
};

}  // namespace plotvane
