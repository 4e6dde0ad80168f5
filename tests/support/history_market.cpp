/*
 * Builds market data by formula, so a test can work out the date and prices of a record from its
 * number alone. historyMarket() walks the data days and adds one daily record and 1440 minute
 * records for each, in ascending order.
 */
#include "tests/support/history_market.h"

#include "platform/dates/julian_date.h"
#include "simulator/shared/date_helpers.h"

namespace kesto::testing {

double historyStamp(int day, int minute) {
  const double automation = AutomationDate(kHistoryDays.at(static_cast<std::size_t>(day - 1)));
  // The whole-number division is 0 except for minute 1440, which moves to the next day at 00:00.
  const platform::CalendarDate on = CalendarDateOf(automation + minute / 1440);
  const int ofDay = minute % 1440;
  return platform::ToJulianDate(on.year, on.month, on.day, ofDay / 60, ofDay % 60, 0);
}

MinuteRecord historyMinute(std::int32_t number, double date) {
  MinuteRecord record;
  record.Date = date;
  // 37 and 101 share no factor, so any 101 records in a row have different opens; record 1 opens
  // at 100 + 37 * 0.125 = 104.625.
  const float open = 100.0f + static_cast<float>((number * 37) % 101) * 0.125f;
  record.Open = open;
  record.High = open + 0.5f;
  record.Low = open - 0.375f;
  record.Close = open + 0.25f;
  record.Volume = number % 9 + 1;
  return record;
}

MarketData historyMarket() {
  MarketData market;
  for (std::size_t k = 0; k < kHistoryDays.size(); ++k) {
    const platform::CalendarDate& day = kHistoryDays[k];
    DayRecord record;
    record.Date = platform::ToJulianDate(day.year, day.month, day.day, 0, 0, 0);
    record.Open = 100.0f + static_cast<float>(k);
    record.High = record.Open + 2.0f;
    record.Low = record.Open - 1.0f;
    record.Close = record.Open + 1.0f;
    record.Volume = 1000 + static_cast<std::int32_t>(k);
    market.DayRecords.push_back(record);
    for (int w = 1; w <= 1440; ++w) {
      const int day1 = static_cast<int>(k) + 1;
      market.MinuteRecords.push_back(historyMinute(historyRecord(day1, w), historyStamp(day1, w)));
    }
  }
  market.DayCount = static_cast<std::int32_t>(market.DayRecords.size());
  market.MinuteCount = static_cast<std::int32_t>(market.MinuteRecords.size());
  market.FirstDataDate = platform::JulianCalendarDay(market.MinuteRecords.front().Date);
  // Taken from the daily records because the last minute is already stamped 00:00 of the following
  // day.
  market.LastDay = market.DayRecords.back().Date;
  return market;
}

}  // namespace kesto::testing
