// A small market data file for the history building: daily records for six data
// days (Friday 2 March 2012, then Monday 5 to Friday 9 March) and 1440 minute
// records for each of them, none for the weekend, each stamped with its minute's
// end, so that record 1440 * (k - 1) + w is the w-th minute of data day k.
#pragma once

#include <array>
#include <cstdint>

#include "platform/text/locale_text.h"
#include "simulator/shared/market_data.h"

namespace kesto::testing {

inline constexpr std::array<platform::CalendarDate, 6> kHistoryDays{
    {{2012, 3, 2}, {2012, 3, 5}, {2012, 3, 6}, {2012, 3, 7}, {2012, 3, 8}, {2012, 3, 9}}};

// Record number of the w-th minute (1 to 1440) of data day k (1 to 6).
constexpr std::int32_t historyRecord(int day, int minute) { return 1440 * (day - 1) + minute; }

// The end of the w-th minute of data day k: minute 1440 is 00:00 of the next day.
double historyStamp(int day, int minute);

// Prices of record n (exact in single precision, different from record to
// record): open, open + 0.5, open - 0.375, open + 0.25; volume n mod 9 + 1.
MinuteRecord historyMinute(std::int32_t number, double date);

MarketData historyMarket();

}  // namespace kesto::testing
