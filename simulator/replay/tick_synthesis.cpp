#include "simulator/replay/tick_synthesis.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "simulator/trading/error_guard.h"
#include "simulator/trading/numeric_helpers.h"

namespace kesto {

namespace {

// The most by which a price may miss a grid point and still count as on it, in
// ticks: a price kept in single precision is off by up to half a unit in its last
// place, but synthesised prices lie a tenth of a tick or more off the grid.
constexpr double kMostTicksOnGrid = 0.05;

[[noreturn]] void throwOverflow() { throw std::overflow_error("Overflow"); }

// The grid step just below x, or x's own step when `price` lies on it: within the
// single-precision error of `price`, given as ticks by `ticksPerUnit`, or as the
// single-precision value nearest to the step's grid point.
double gridIndex(double x, double price, double ticksPerUnit, std::int32_t tickNumerator,
                 std::int32_t tickDenominator) {
  if (!std::isfinite(x) || x < kInt32Min || x > kInt32Max) throwOverflow();
  const float single = static_cast<float>(std::fabs(price));
  const double halfUnit =
      (static_cast<double>(std::nextafter(single, std::numeric_limits<float>::infinity())) -
       single) /
      2.0;
  // A little more for the rounding of x itself.
  const double tolerance =
      std::min(halfUnit * std::fabs(ticksPerUnit) + std::fabs(x) * 0x1p-50, kMostTicksOnGrid);
  const double nearest = std::nearbyint(x);
  if (std::fabs(x - nearest) <= tolerance) return nearest;
  // On fine grids a single-precision price can lie further from its grid point
  // than the tolerance; it still is that grid point when no other single lies
  // nearer to it. A price exactly halfway between two such points is floored.
  const double below = std::floor(x);
  if (x - below != 0.5 && static_cast<double>(static_cast<float>(price)) == price &&
      static_cast<float>(nearest * tickNumerator / tickDenominator) == static_cast<float>(price)) {
    return nearest;
  }
  return below;
}

// A random draw as the program's single-precision random number.
float singleDraw(platform::Services& random) { return static_cast<float>(random.random()); }

// The share of the minute's range above the low at which each tick lies, in tenths.
constexpr std::array<std::int64_t, 10> kDownMinuteTenths = {0, 8, 1, 6, 0, 7, 2, 10, 4, 0};
constexpr std::array<std::int64_t, 10> kUpMinuteTenths = {0, 2, 9, 4, 10, 3, 8, 0, 6, 0};
constexpr std::array<double, 10> kVolumeShares = {0.10, 0.15, 0.10, 0.05, 0.05,
                                                  0.10, 0.05, 0.15, 0.10, 0.15};

}  // namespace

std::int64_t TickGridIndex(double price, std::int32_t tickNumerator,
                           std::int32_t tickDenominator) {
  return WithErrorLocation("9243", [&] {
    const double x = static_cast<double>(tickDenominator) * price / tickNumerator;
    const double ticksPerUnit = static_cast<double>(tickDenominator) / tickNumerator;
    return static_cast<std::int64_t>(
        gridIndex(x, price, ticksPerUnit, tickNumerator, tickDenominator));
  });
}

double TickGridPrice(std::int64_t ticks, std::int32_t tickNumerator,
                     std::int32_t tickDenominator) {
  return WithErrorLocation("9243", [&] {
    const double product = static_cast<double>(ticks) * tickNumerator;
    if (product < kInt32Min || product > kInt32Max) throwOverflow();
    return product / tickDenominator;
  });
}

double RoundToTick(double price, std::int32_t tickNumerator, std::int32_t tickDenominator) {
  return TickGridPrice(TickGridIndex(price, tickNumerator, tickDenominator), tickNumerator,
                       tickDenominator);
}

bool FitsTickGrid(double price, std::int32_t tickNumerator, std::int32_t tickDenominator) {
  if (tickNumerator == 0) return false;
  const double x = static_cast<double>(tickDenominator) * price / tickNumerator;
  if (!std::isfinite(x) || x < kInt32Min || x > kInt32Max) return false;
  // The grid step RoundToTick takes is one of the two around x.
  for (const double step : {std::floor(x), std::ceil(x)}) {
    const double product = step * tickNumerator;
    if (product < kInt32Min || product > kInt32Max) return false;
  }
  return true;
}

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
    const bool up = minute.Open < minute.Close;
    const auto& tenths = up ? kUpMinuteTenths : kDownMinuteTenths;

    std::array<std::int64_t, kTicksPerMinute> steps{};
    for (std::size_t i = 0; i < steps.size(); ++i) {
      // Floored towards minus infinity, also for a high below the low.
      const std::int64_t share = tenths[i] * range;
      steps[i] = low + share / 10 - (share % 10 < 0 ? 1 : 0);
    }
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
  quote.CurrentLast = smoothLastPrice ? firstTickPrice : currentPrice;
}

void FeedChartsTick(const TickFeed& feed, double tickTime, double price, double volume,
                    bool flatMinute, bool withVolume, platform::Services& random) {
  const float priceDraw = std::floor(singleDraw(random) * 49.0f + 51.0f);
  const float volumeDraw = std::floor(singleDraw(random) * 10.0f + 1.0f);
  if (flatMinute) return;
  // Jittered copies go to the charts; the minute's ticks stay as synthesised.
  const double jitteredPrice = price + static_cast<double>(priceDraw) / 100000000.0 * price;
  const double jitteredVolume = volume + static_cast<double>(volumeDraw);
  const std::string* volumeSeries = withVolume && feed.hasVolume ? &feed.volumeSeries : nullptr;
  for (int chart = 1; chart <= 3; ++chart) {
    feed.charts.chart(chart).AppendFeedTick(feed.closeSeries, volumeSeries, tickTime,
                                            jitteredPrice, jitteredVolume);
  }
}

}  // namespace kesto
