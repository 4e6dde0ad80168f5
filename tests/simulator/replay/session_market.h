// A small market for session tests: three trading days (Monday 12 to Wednesday
// 14 March 2012) and a dozen moving minutes from 09:30 on the last day.
#pragma once

#include <cstdint>

#include "platform/dates/julian_date.h"
#include "simulator/shared/program.h"

namespace kesto::testing {

// Gives the minutes 09:30 to 09:41. Above 30, the minute passed to ToJulianDate would go beyond
// 59.
inline constexpr int kSessionMinutes = 12;

inline DayRecord tradingDay(int year, int month, int day) {
  DayRecord record;
  record.Date = platform::ToJulianDate(year, month, day, 0, 0, 0);
  record.Open = record.Low = 99.0f;
  record.High = record.Close = 101.0f;
  record.Volume = 1000;
  return record;
}

inline void fillSessionMarket(Program& program) {
  MarketData& market = program.Market;
  market.DayRecords = {tradingDay(2012, 3, 12), tradingDay(2012, 3, 13), tradingDay(2012, 3, 14)};
  // The counts are stored apart from the vectors and must match their sizes.
  market.DayCount = 3;
  market.MinuteRecords.clear();
  for (int n = 0; n < kSessionMinutes; ++n) {
    MinuteRecord minute;
    minute.Date = platform::ToJulianDate(2012, 3, 14, 9, 30 + n, 0);
    // The base runs through 100, 100.5, 101 and 101.5 and starts over. Even minutes close half a
    // point above their open, odd ones half a point below: minute 3 opens at 101.5, reaches 102.5
    // and 100.5, and closes at 101. All these prices are whole multiples of the 0.25 tick.
    const float base = 100.0f + static_cast<float>(n % 4) * 0.5f;
    minute.Open = base;
    minute.High = base + 1.0f;
    minute.Low = base - 1.0f;
    minute.Close = n % 2 == 0 ? base + 0.5f : base - 0.5f;
    minute.Volume = 10;
    market.MinuteRecords.push_back(minute);
  }
  market.MinuteCount = kSessionMinutes;
  market.LastYearFirstDay = platform::ToJulianDate(2012, 1, 3, 0, 0, 0);
  market.LastDay = market.DayRecords.back().Date;
  // Taken from the minutes, so it is 14 March although the daily records begin on the 12th.
  market.FirstDataDate = platform::JulianCalendarDay(market.MinuteRecords.front().Date);

  InstrumentSpec& instrument = program.Instrument;
  instrument.Symbol = "ES";
  instrument.InstrumentCaption = "E-mini S&P 500 Futures";
  instrument.TickNumerator = 1;
  instrument.TickDenominator = 4;
  instrument.TickSize = 0.25;
  instrument.PointValue = Decimal8::whole(50);
  instrument.HasVolume = true;
  program.Setup.ChartBarInterval = {3, 5, 15, 200};
}

}  // namespace kesto::testing
