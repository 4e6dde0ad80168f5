#include "simulator/charts/history_bars.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "platform/dates/julian_date.h"
#include "simulator/files/error_report.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/trading/session_hours.h"

namespace kesto {

namespace {

// The bar being folded from its minutes' open, high, low and close, as the
// records hold them (single precision, widened when the bar is appended).
struct BarBuilder {
  std::int32_t minutes = 0;
  float open = 0.0f;
  float high = 0.0f;
  float low = 0.0f;
  float close = 0.0f;

  void restart() { minutes = 0; }
  void add(const MinuteRecord& record) {
    if (minutes == 0) {
      open = high = low = record.Open;
    }
    for (const float value : {record.Open, record.High, record.Low, record.Close}) {
      high = std::max(high, value);
      low = std::min(low, value);
    }
    close = record.Close;
    ++minutes;
  }
};

void checkInterval(std::int32_t interval) {
  if (interval < 1 || interval > kLongestHistoryInterval) {
    throw std::invalid_argument("Invalid bar interval " + std::to_string(interval) +
                                " minutes for the history bars");
  }
}

// A bar whose high equals its low shows no trading; with inactive periods hidden
// it is left out and its volume goes into the next bar appended.
void appendBar(const BarBuilder& bar, ChartCalls& calls, const std::string& symbol,
               std::int64_t& volumeSum, Program& program, platform::Services& services) {
  double open = bar.open;
  double high = bar.high;
  double low = bar.low;
  double close = bar.close;
  // Lifts the bar by 51 to 99 hundred-millionths of its high, keeping its shape.
  const double k = std::floor(services.random() * 49.0 + 51.0);
  const double jitter = k / 100000000.0 * high;
  open += jitter;
  high += jitter;
  low += jitter;
  close += jitter;

  SessionState& session = program.Session;
  session.FlatMinute = program.Hours.HideInactiveMode != 0 && high == low;
  if (session.FlatMinute) return;

  const double date = session.CurrentTickTime;
  calls.AppendValue(symbol + ".open", date, open);
  calls.AppendValue(symbol + ".high", date, high);
  calls.AppendValue(symbol + ".low", date, low);
  calls.AppendValue(symbol + ".close", date, close);
  if (program.Instrument.HasVolume) {
    volumeSum += static_cast<std::int64_t>(std::floor(services.random() * 10.0 + 1.0));
    calls.AppendValue(symbol + ".volume", date, static_cast<double>(volumeSum));
  }
  volumeSum = 0;
}

// The replay's range: the session's first and last minute records on the day
// after record `index`, or from that day's session start to the end of the file
// in continuous trading.
void fixSessionIndices(std::int32_t index, Program& program) {
  const SessionHours& hours = program.Hours;
  SessionState& session = program.Session;
  const double days = static_cast<double>(index) / kMinutesPerDay;
  if (hours.IntradayMode != 0) {
    const std::int32_t day = RoundUp(days);
    session.SessionLastIndex = kMinutesPerDay * day + hours.SessionWindowEnd;
    session.SessionFirstIndex = kMinutesPerDay * day + hours.SessionWindowStart;
  } else {
    session.SessionLastIndex = program.Market.MinuteCount;
    session.SessionFirstIndex = RoundDown(days) * kMinutesPerDay + hours.SessionWindowStart;
  }
}

void buildBars(const HistoryChart& chart, ChartCalls& calls, const std::string& symbol,
               std::int32_t interval, Program& program, platform::Services& services) {
  const MarketData& market = program.Market;
  const SessionHours& hours = program.Hours;
  SessionState& session = program.Session;

  const HistoryWindow window =
      HistoryWindowOf(AutomationDate(program.Startup.SessionStartDate), interval, market);
  HistoryMinutes own;
  const bool shared = chart.minutes != nullptr && chart.minutes->from <= window.from &&
                      chart.minutes->to == window.to;
  if (!shared) own = FindHistoryMinutes(market, window.from, window.to);
  const HistoryMinutes& minutes = shared ? *chart.minutes : own;

  calls.SetIgnoreSeriesLengthErrors(true);
  std::int64_t volumeSum = 0;
  BarBuilder bar;
  const std::int32_t count = std::min<std::int32_t>(
      market.MinuteCount, static_cast<std::int32_t>(market.MinuteRecords.size()));
  // The record a day's last minute was taken from, passed over when its turn comes.
  std::int32_t taken = 0;
  for (std::size_t k = 0; k < minutes.numbers.size(); ++k) {
    std::int32_t i = minutes.numbers[k];
    if (i <= taken) continue;
    // A window found for the three charts reaches further back than this one.
    if (!(market.MinuteRecords[static_cast<std::size_t>(i - 1)].Date >= window.from)) continue;
    std::int32_t minute = minutes.minutesOfDay[k];
    // The day's last minute is the record stamped 00:00 of the next day, which
    // follows the 23:59 record; that one stands in only at the end of the file.
    if (minute == kMinutesPerDay - 1) {
      minute = kMinutesPerDay;
      if (i < count) taken = ++i;
    }
    if (minute < hours.SessionWindowStart || minute > hours.SessionWindowEnd) continue;

    const MinuteRecord& record = market.MinuteRecords[static_cast<std::size_t>(i - 1)];
    session.CurrentTickTime = record.Date;
    if (minute == hours.SessionWindowStart) {
      // Every day's bars begin at the session's first minute; what was left of
      // the day before is dropped, its volume kept for the next bar.
      calls.SetBarStartTime(session.CurrentTickTime);
      bar.restart();
    }
    bar.add(record);
    volumeSum += record.Volume;
    if (bar.minutes >= interval) {
      appendBar(bar, calls, symbol, volumeSum, program, services);
      bar.restart();
    }
    if (chart.number == 1 && minute == hours.SessionWindowEnd) fixSessionIndices(i, program);
  }

  if (chart.loadChartTemplate) {
    try {
      chart.loadChartTemplate();
    } catch (const platform::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
      // A template that cannot be read leaves the chart as it was built.
    }
  }
  calls.SetMaxDisplayRecords(chart.recordsShown);
  calls.Update();
  calls.ResetYScale(0);
}

}  // namespace

HistoryMinutes FindHistoryMinutes(const MarketData& market, double from, double to) {
  HistoryMinutes found;
  found.from = from;
  found.to = to;
  const std::int32_t count = std::min<std::int32_t>(
      market.MinuteCount, static_cast<std::int32_t>(market.MinuteRecords.size()));
  for (std::int32_t i = 1; i <= count; ++i) {
    const double date = market.MinuteRecords[static_cast<std::size_t>(i - 1)].Date;
    if (!(date >= from && date < to)) continue;
    found.numbers.push_back(i);
    found.minutesOfDay.push_back(platform::MinuteOfDay(date));
  }
  return found;
}

HistoryWindow HistoryWindowOf(double startDate, std::int32_t interval, const MarketData& market) {
  HistoryWindow window;
  window.from = ToJulianDateParts(FirstHistoryDay(startDate, interval, market), kPartNotGiven,
                                  kPartNotGiven);
  window.to = ToJulianDateParts(startDate, 0, 1);
  return window;
}

double FirstHistoryDay(double startDate, std::int32_t interval, const MarketData& market) {
  double day = startDate - (static_cast<double>(interval) + 1.0);
  // Without minute records there is no first data day to hold the history to.
  if (market.MinuteCount <= 0 || market.MinuteRecords.empty()) return day;
  const double firstDataDay = AutomationDayOf(market.FirstDataDate);
  if (std::floor(day) - firstDataDay <= 0) day = firstDataDay;
  while (day > firstDataDay && IsNonTradingDay(day, market)) day -= 1.0;
  return day;
}

void LoadChartHistory(const HistoryChart& chart, const std::string& symbol, std::int32_t interval,
                      Program& program, platform::Services& services) {
  try {
    checkInterval(interval);
  } catch (const std::invalid_argument& error) {
    if (chart.number != 1) throw;
    services.messageBox(error.what(), platform::kMbOkOnly, "");
    services.messageBox(ErrorLocationText("921_chart1"), platform::kMbOkOnly, "");
    if (chart.deleteChartTemplate) chart.deleteChartTemplate();
    services.endProgram(1);
  }
  NoChartCalls none;
  buildBars(chart, chart.calls != nullptr ? *chart.calls : none, symbol, interval, program,
            services);
}

}  // namespace kesto
