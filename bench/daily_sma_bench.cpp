// One Daily SMA calculation of 200 days on a file of 749 daily records, the
// progress report doing nothing and no event pumping: every examined day scans
// the daily records for one that falls on it.
#include <benchmark/benchmark.h>

#include "platform/dates/julian_date.h"
#include "simulator/chart_windows/daily_sma.h"
#include "simulator/forms/progress_window.h"
#include "simulator/shared/date_helpers.h"

namespace {

// 749 weekdays up to Friday 9 March 2012, closes wandering about 1300.
kesto::MarketData weekdayMarket() {
  kesto::MarketData market;
  double day = kesto::AutomationDate({2012, 3, 9});
  std::vector<kesto::DayRecord> records;
  while (records.size() < 749) {
    const int weekday = static_cast<int>(day) % 7;  // 0 Saturday, 1 Sunday
    if (weekday > 1) {
      const platform::CalendarDate date = kesto::CalendarDateOf(day);
      kesto::DayRecord record;
      record.Date = platform::ToJulianDate(date.year, date.month, date.day, 0, 0, 0);
      record.Close = 1300.0f + static_cast<float>(records.size() % 37);
      record.Open = record.Close - 1.0f;
      record.High = record.Close + 2.0f;
      record.Low = record.Close - 2.0f;
      records.push_back(record);
    }
    day -= 1.0;
  }
  market.DayRecords.assign(records.rbegin(), records.rend());
  market.DayCount = static_cast<std::int32_t>(market.DayRecords.size());
  return market;
}

void BM_DailySma200On749DailyRecords(benchmark::State& state) {
  const kesto::MarketData market = weekdayMarket();
  // The last day of the file: 200 records to find, 280 days to examine.
  const kesto::DailySmaRequest request{"ES.close", 200, {2012, 3, 9}, "ES"};
  kesto::NoProgressReport progress;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kesto::CalculateDailySma(market, request, progress));
  }
}
BENCHMARK(BM_DailySma200On749DailyRecords)->Unit(benchmark::kMillisecond);

}  // namespace
