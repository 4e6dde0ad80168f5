/*
 * Turns a minute bar into ten ticks, derives a bid and ask from two successive prices, and appends
 * ticks to the intraday charts. Tick prices are worked out as whole grid indices and converted
 * back only at the end, so the ticks between stay on the price grid. The functions keep nothing
 * between calls: the quote goes into the session state passed in, and random jitter is added only
 * to what the charts receive.
 */
#include "simulator/replay/tick_synthesis.h"

#include <algorithm>
#include <cmath>

#include "simulator/files/error_guard.h"

namespace kesto {

namespace {

// A random draw as the program's single-precision random number.
float singleDraw(platform::Services& random) { return static_cast<float>(random.random()); }

// The share of the minute's range above the low at which each tick lies, in tenths.
constexpr std::array<std::int64_t, 10> kDownMinuteTenths = {0, 8, 1, 6, 0, 7, 2, 10, 4, 0};
constexpr std::array<std::int64_t, 10> kUpMinuteTenths = {0, 2, 9, 4, 10, 3, 8, 0, 6, 0};
// The shares add up to 1, but each tick is rounded on its own, so the ten volumes need not add up
// to the minute's: a volume of 1 gives ten zeros.
constexpr std::array<double, 10> kVolumeShares = {0.10, 0.15, 0.10, 0.05, 0.05,
                                                  0.10, 0.05, 0.15, 0.10, 0.15};

}  // namespace

MinuteTicks SynthesizeMinuteTicks(const MinuteRecord& minute, std::int32_t tickNumerator,
                                  std::int32_t tickDenominator) {
  return WithErrorLocation("925", [&] {
    const auto index = [&](float price) {
      return TickGridIndex(price, tickNumerator, tickDenominator);
    };
    const std::int64_t open = index(minute.Open);
    const std::int64_t high = index(minute.High);
    const std::int64_t low = index(minute.Low);
    const std::int64_t close = index(minute.Close);
    const std::int64_t range = high - low;
    // Compared before rounding to the grid, so a minute whose open and close fall on the same tick
    // can still count as up.
    const bool up = minute.Open < minute.Close;
    const auto& tenths = up ? kUpMinuteTenths : kDownMinuteTenths;

    std::array<std::int64_t, kTicksPerMinute> steps{};
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Floored towards minus infinity, also for a high below the low.
      const std::int64_t share = tenths[i] * range;
      // Division truncates towards zero, hence the correction: a range of -3 at 8 tenths gives
      // -24, which becomes -2 and then -3.
      steps[i] = low + share / 10 - (share % 10 < 0 ? 1 : 0);
    }
    // The tables hold 0 for the first and last tick, which would put both at the low without these
    // assignments.
    steps[0] = open;
    steps[4] = up ? high : low;
    steps[7] = up ? low : high;
    steps[9] = close;
    MinuteTicks ticks{};
    for (std::size_t i = 0; i < ticks.size(); ++i)
      ticks[i].Price = TickGridPrice(steps[i], tickNumerator, tickDenominator);

    for (std::size_t i = 0; i < ticks.size(); ++i) {
      ticks[i].Volume = std::nearbyint(minute.Volume * kVolumeShares[i]);
    }
    return ticks;
  });
}

void UpdateQuote(SessionState& quote, double previousPrice, double currentPrice,
                 double firstTickPrice, double tickSize, bool smoothLastPrice, double random) {
  const float k = std::floor(static_cast<float>(random) * 5.0f + 1.0f);
  const double spread = (k == 2.0f ? 2.0 : 1.0) * tickSize;
  if (previousPrice < currentPrice) {
    quote.CurrentAsk = currentPrice;
    quote.CurrentBid = currentPrice - spread;
    // Floating-point subtraction can leave the spread just under one tick; the side away from the
    // bid is then widened.
    if (quote.CurrentAsk - quote.CurrentBid < tickSize)
      quote.CurrentAsk = quote.CurrentBid + tickSize;
  } else if (previousPrice > currentPrice) {
    quote.CurrentBid = currentPrice;
    quote.CurrentAsk = currentPrice + spread;
    if (quote.CurrentAsk - quote.CurrentBid < tickSize)
      quote.CurrentBid = quote.CurrentAsk - tickSize;
  } else {
    quote.CurrentBid = previousPrice;
    quote.CurrentAsk = previousPrice + tickSize;
  }
  // With smoothing the last price stays at the minute's first tick while bid and ask move, so it
  // can lie outside them.
  quote.CurrentLast = smoothLastPrice ? firstTickPrice : currentPrice;
}

void FeedChartsTick(const TickFeed& feed, double tickTime, double price, double volume,
                    bool flatMinute, bool withVolume, platform::Services& random) {
  // Both draws come before the flat-minute return, so a flat minute uses up as many random numbers
  // as a moving one.
  const float priceDraw = std::floor(singleDraw(random) * 49.0f + 51.0f);
  const float volumeDraw = std::floor(singleDraw(random) * 10.0f + 1.0f);
  if (flatMinute) return;
  // Jittered copies go to the charts; the minute's ticks stay as synthesised.
  const double jitteredPrice = price + static_cast<double>(priceDraw) / 100000000.0 * price;
  // A tick whose volume was rounded to zero still reaches the chart with at least 1.
  const double jitteredVolume = volume + static_cast<double>(volumeDraw);
  const std::string* volumeSeries = withVolume && feed.hasVolume ? &feed.volumeSeries : nullptr;
  for (int chart = 1; chart <= 3; ++chart) {
    feed.charts.chart(chart).AppendFeedTick(feed.closeSeries, volumeSeries, tickTime,
                                            jitteredPrice, jitteredVolume);
  }
}

}  // namespace kesto
