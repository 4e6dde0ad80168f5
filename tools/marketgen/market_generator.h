// A synthetic market for any instrument the program knows: daily bars for every
// weekday and one-minute bars for every day of the last calendar year, on the
// instrument's price grid, the same for the same seed.
//
// Session hours (exchange time; outside them every minute is a flat placeholder
// at the last price, with high = low and no volume):
//   futures          08:30 to 15:15
//   currency pairs   all day but the settlement break 16:00 to 17:00
//   stocks           09:30 to 16:00
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/locale_text.h"
#include "simulator/files/instrument_table.h"
#include "simulator/shared/market_data.h"

namespace marketgen {

// Trading hours as minutes after midnight: [open, close), without [breakStart, breakEnd).
struct SessionHours {
  int open = 0;
  int close = 1440;
  int breakStart = 0;
  int breakEnd = 0;
};

SessionHours SessionHoursFor(kesto::InstrumentKind kind);

// True when minute w of the day (1..1440, the minute that ends w minutes after
// midnight) lies in the session.
bool IsSessionMinute(const SessionHours& hours, int w);

// How one instrument's market moves.
struct MarketProfile {
  std::string symbol;
  kesto::InstrumentKind kind = kesto::InstrumentKind::Futures;
  std::int32_t tickNumerator = 1;
  std::int32_t tickDenominator = 100;
  bool hasVolume = true;
  double startPrice = 100.0;
  double dailyVolatility = 0.01;  // standard deviation of a day's return
  double minuteVolume = 0.0;      // mean volume of a traded minute
  SessionHours session;

  double tick() const { return static_cast<double>(tickNumerator) / tickDenominator; }
};

// The profile of a symbol of the instrument table (in any of its spellings) or of
// a stock ("_IBM", "BS_PETR4"); nothing for an unknown symbol.
std::optional<MarketProfile> ProfileForSymbol(std::string_view symbol);

// `count` weekdays in ascending order, the last on `lastDay` or, when that is a
// weekend day, on the Friday before.
std::vector<platform::CalendarDate> TradingDays(platform::CalendarDate lastDay, int count);

platform::CalendarDate NextCalendarDay(platform::CalendarDate day);

// The stamp of minute w (1..1440) of a day: the Julian date of the minute's end;
// the 1440th is midnight at the start of the next day.
double MinuteStamp(platform::CalendarDate day, int w);

struct GeneratorOptions {
  platform::CalendarDate lastDay{2012, 3, 9};
  int dayCount = 300;  // 1 to 749
  std::uint64_t seed = 1;
};

struct GeneratedMarket {
  std::vector<kesto::DayRecord> days;
  std::vector<kesto::MinuteRecord> minutes;
};

// Throws std::invalid_argument for a day count outside 1 to 749 or a profile
// without a positive grid and price.
GeneratedMarket GenerateMarket(const MarketProfile& profile, const GeneratorOptions& options);

}  // namespace marketgen
