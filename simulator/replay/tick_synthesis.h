// The replayed market made from one-minute bars: ten synthetic ticks per minute
// on the instrument's price grid, the quote derived from the move between two
// ticks, and the feeding of each tick to the three intraday charts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/services/services.h"
#include "simulator/seams/chart_calls.h"
#include "simulator/shared/market_data.h"
#include "simulator/shared/session_state.h"
#include "simulator/trading/price_grid.h"

namespace kesto {

struct TickRow {
  double Price = 0.0;
  double Volume = 0.0;
};

// The replay plays each one-minute bar as this many ticks.
inline constexpr int kTicksPerMinute = 10;

// The ticks of the minute being replayed; tick n is at index n - 1.
using MinuteTicks = std::array<TickRow, kTicksPerMinute>;

// The ten ticks of one minute: a down or unchanged minute visits its low at tick 5
// and its high at tick 8, an up minute its high at tick 5 and its low at tick 8.
// The open, high, low and close are taken to the grid with RoundToTick; the ticks
// between lie a share of the range above the low, floored to whole ticks. Volumes
// are shares of the minute's volume.
MinuteTicks SynthesizeMinuteTicks(const MinuteRecord& minute, std::int32_t tickNumerator,
                                  std::int32_t tickDenominator);

// Sets the quote from the move between the previous and the current tick price:
// the ask at the price on an uptick, the bid at the price on a downtick or an
// unchanged tick, a spread of one tick size or, on a move and for a `random` draw
// in [0.2, 0.4), two. The last price is the tick's, or the minute's first tick's
// when `smoothLastPrice` is set.
void UpdateQuote(SessionState& quote, double previousPrice, double currentPrice,
                 double firstTickPrice, double tickSize, bool smoothLastPrice, double random);

// Where the ticks go: charts 1 to 3 and their series names.
struct TickFeed {
  ChartSet charts;
  std::string closeSeries;   // the symbol and ".close"
  std::string volumeSeries;  // the symbol and ".volume"
  bool hasVolume = false;
};

// Appends the tick, its price raised by 51 to 99 hundred-millionths of itself and
// its volume by 1 to 10, to charts 1, 2 and 3 (price, then volume, chart by
// chart). Nothing is appended for a flat minute; the volume only when the
// instrument has volume and `withVolume` is set. The two draws are always made.
void FeedChartsTick(const TickFeed& feed, double tickTime, double price, double volume,
                    bool flatMinute, bool withVolume, platform::Services& random);

}  // namespace kesto
