/*
 * Checks how a minute bar becomes ten ticks on the price grid, how each tick gets a bid and an
 * ask, and how a tick is appended to the charts. Rounding is tested on chosen prices and, for very
 * fine grids, against exact integer arithmetic. The quote tests pass the ticks of one fixed minute
 * through UpdateQuote in order, carrying the state and the previous price along. The chart tests
 * compare recorded calls with random draws repeated from an equal start.
 */
#include "simulator/replay/tick_synthesis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/services/scripted_services.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using testing::ChartCall;
using testing::RecordingCharts;

// The prices become single precision here, as the record holds them. Quarters and halves stay
// exact, while 100.3 does not.
MinuteRecord minute(float open, float high, float low, float close, std::int32_t volume) {
  MinuteRecord record;
  record.Date = 2455995.0;
  record.Open = open;
  record.High = high;
  record.Low = low;
  record.Close = close;
  record.Volume = volume;
  return record;
}

std::vector<double> prices(const MinuteTicks& ticks) {
  std::vector<double> result;
  for (const TickRow& tick : ticks) result.push_back(tick.Price);
  return result;
}

using RoundToTickTest = testing::ScriptedAppTest;

TEST_F(RoundToTickTest, FloorsToTheGridAndKeepsGridPrices) {
  struct Case {
    double price;
    std::int32_t numerator;
    std::int32_t denominator;
    double expected;
  };
  // A price that misses the grid only by its single-precision error counts as on it: 0.29 as a
  // float is about 0.28999999 and gives 0.29. But 0.2899 is a hundredth of a tick short, far more
  // than that error, and falls to 0.28. Negative prices go down too, so -1.3 gives -1.5 and not
  // -1.25.
  const Case cases[] = {
      {0.29, 1, 100, 0.29},  // 100 * 0.29 is 28.999999999999996
      {static_cast<float>(0.29), 1, 100, 0.29},
      {static_cast<float>(1234.56), 1, 100, 1234.56},
      {static_cast<float>(1.3206), 1, 10000, 1.3206},
      {static_cast<float>(9875.5), 5, 1, 9875.0},
      {99.4, 1, 4, 99.25},
      {100.8, 1, 4, 100.75},
      {0.2899, 1, 100, 0.28},
      {static_cast<float>(101.0 + 3.0 / 32.0), 1, 32, 101.0 + 3.0 / 32.0},
      {-1.3, 1, 4, -1.5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundToTick(c.price, c.numerator, c.denominator), c.expected) << c.price;
  }
}

TEST_F(RoundToTickTest, APriceBeyondTheGridRangeEndsTheProgram) {
  useBundledLanguageFile();
  // 3e9 whole points lie beyond 2147483647, the largest 32-bit integer.
  EXPECT_THROW(RoundToTick(3e9, 1, 1), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_NE(m_services.messages()[1].text.find("9243"), std::string::npos);
}

TEST(FitsTickGrid, TellsWhichPricesRoundToTickTakes) {
  // The limit holds for the steps times the numerator: 5e8 in quarters is 2e9 and fits, 6e8 is
  // 2.4e9 and does not. With 3/3 the steps alone would fit, but times 3 they are 6442450941. An
  // infinite price and a zero numerator are refused as well.
  const struct {
    double price;
    std::int32_t numerator, denominator;
    bool fits;
  } cases[] = {{100.3, 1, 4, true},       {-99.5, 1, 4, true},          {5e8, 1, 4, true},
               {6e8, 1, 4, false},        {3e9, 1, 1, false},           {-3e9, 1, 1, false},
               {2147483647, 3, 3, false}, {1e300 * 1e300, 1, 4, false}, {1, 0, 4, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(FitsTickGrid(c.price, c.numerator, c.denominator), c.fits) << c.price;
  }
}

// The grid point RoundToTick must give, worked out exactly: the price is the
// rational m / 2^shift, so price x den / num is a fraction of 128-bit integers.
// The exact floor, or the grid point above when the price lies within half a unit
// in the last place of its single-precision value and within a twentieth of a tick
// below it.
double exactGridPrice(double price, std::int32_t num, std::int32_t den) {
  int exponent = 0;
  const double fraction = std::frexp(price, &exponent);
  // frexp gives a fraction from 0.5 up to 1, so times 2^53 it is a whole number that holds every
  // bit of the price.
  const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
  const int shift = 53 - exponent;
  // The mantissa has 53 bits and a denominator of 10000000 has 24, so the product needs more than
  // 64 bits.
  const __int128 numerator = static_cast<__int128>(mantissa) * den;
  const __int128 denominator = static_cast<__int128>(num) << shift;
  // Integer division cuts towards zero, which is the floor only for positive prices, such as those
  // used here.
  const auto below = static_cast<std::int64_t>(numerator / denominator);
  const __int128 rest = numerator % denominator;
  std::int64_t index = below;
  if (rest != 0) {
    const double ticksBelowNext =
        static_cast<double>(denominator - rest) / static_cast<double>(denominator);
    const float single = static_cast<float>(price);
    const double halfUnit =
        (std::nextafter(single, std::numeric_limits<float>::infinity()) - single) / 2.0;
    const double halfUnitTicks = halfUnit * den / num;
    // Near 121.5 half a unit of a float is about 0.0000038, or 0.3 of a 0.0000125 tick. Without
    // the cap of a twentieth, a price 0.3 of a tick below a grid point would be lifted to it.
    if (ticksBelowNext <= std::min(halfUnitTicks, 0.05)) index = below + 1;
  }
  return static_cast<double>(index * num) / den;
}

// Treasury notes trade on grids far finer than the single-precision prices around
// 100: a synthesised price a tenth of a tick off the grid must still be floored.
TEST_F(RoundToTickTest, TreasuryMinutesMatchExactArithmetic) {
  struct Market {
    const char* symbol;
    std::int32_t num;
    std::int32_t den;
    double price;
  };
  const Market markets[] = {
      {"ZN", 125, 1000000, 130.0}, {"ZF", 125, 10000000, 121.5}, {"ZT", 125, 10000000, 109.75}};
  std::uint32_t seed = 12345;
  const auto draw = [&seed](std::uint32_t below) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The low
    // eight bits are dropped because they repeat after few steps in such a generator.
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % below;
  };
  for (const Market& m : markets) {
    SCOPED_TRACE(m.symbol);
    const double tick = static_cast<double>(m.num) / m.den;
    int mismatches = 0;
    for (int i = 0; i < 2000; ++i) {
      // The low lies up to 2000 ticks from the market's price, and the high is 1 to 40 ticks above
      // it. The two draws stand in separate statements, which fixes their order.
      const double low = m.price + (static_cast<double>(draw(4000)) - 2000.0) * tick;
      const double high = low + (1 + draw(40)) * tick;
      // The prices of a minute's ticks: its single-precision high and low and
      // the tenths of its range between them, as the synthesis makes them.
      const double fLow = static_cast<float>(low);
      const double fHigh = static_cast<float>(high);
      for (int tenth = 0; tenth <= 10; ++tenth) {
        const double price = (fHigh - fLow) * (tenth / 10.0) + fLow;
        if (RoundToTick(price, m.num, m.den) != exactGridPrice(price, m.num, m.den)) {
          // Counted rather than reported one by one, as each market makes 22000 comparisons.
          ++mismatches;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
  // The mid-minute price of the fault report: a tenth of a tick above 129.99925.
  EXPECT_EQ(RoundToTick(129.9993625, 125, 1000000), 129.99925);
}

TEST_F(RoundToTickTest, APriceNearTheTopOfTheGridRangeIsFloored) {
  // 2147483625 hundredths is the last ES grid point below 2^31 hundredths.
  EXPECT_EQ(RoundToTick(21474836.48, 25, 100), 21474836.25);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST(SynthesizeMinuteTicks, UpAndDownMinutesFollowTheirPatterns) {
  // Ticks run from the open to the close. An up minute reaches its high at tick 5 and its low at
  // tick 8, and a down minute has them the other way round. Prices in between are floored to
  // quarters.
  const MinuteTicks up = SynthesizeMinuteTicks(minute(100, 101, 99, 100.5, 0), 1, 4);
  EXPECT_EQ(prices(up),
            (std::vector<double>{100, 99.25, 100.75, 99.75, 101, 99.5, 100.5, 99, 100, 100.5}));
  const MinuteTicks down = SynthesizeMinuteTicks(minute(100.5, 101, 99, 100, 0), 1, 4);
  EXPECT_EQ(prices(down),
            (std::vector<double>{100.5, 100.5, 99, 100, 99, 100.25, 99.25, 101, 99.75, 100}));
  // Open equal to close counts as a down minute.
  const MinuteTicks level = SynthesizeMinuteTicks(minute(100, 101, 99, 100, 0), 1, 4);
  EXPECT_EQ(level[4].Price, 99);
  EXPECT_EQ(level[7].Price, 101);
}

TEST(SynthesizeMinuteTicks, VolumesAreSharesRoundedHalfToEven) {
  // Rounding half to even takes a share of 0.5 to 0 and one of 1.5 to 2. For this volume the ten
  // results add up to 10 again.
  const MinuteTicks ticks = SynthesizeMinuteTicks(minute(100, 101, 99, 100.5, 10), 1, 4);
  std::vector<double> volumes;
  for (const TickRow& tick : ticks) volumes.push_back(tick.Volume);
  EXPECT_EQ(volumes, (std::vector<double>{1, 2, 1, 0, 0, 1, 0, 2, 1, 2}));
}

TEST(SynthesizeMinuteTicks, AFlatMinuteRepeatsItsRoundedOpen) {
  const MinuteTicks ticks = SynthesizeMinuteTicks(minute(100.3f, 100.3f, 100.3f, 100.3f, 0), 1, 4);
  for (const TickRow& tick : ticks) EXPECT_EQ(tick.Price, 100.25);
}

struct QuotedTick {
  double bid;
  double ask;
};

// The quote of each tick of the up minute 100/101/99/100.5 (tick 0.25) replayed
// as the first minute after the loop's entry.
std::vector<QuotedTick> quoteUpMinute(double random, bool smoothLast, std::vector<double>* last) {
  const MinuteTicks ticks = SynthesizeMinuteTicks(minute(100, 101, 99, 100.5, 0), 1, 4);
  // One state serves the whole minute, so each quote is made on top of what the tick before it
  // left.
  SessionState quote;
  double previous = 0.0;
  std::vector<QuotedTick> result;
  for (const TickRow& tick : ticks) {
    // Zero stands for no previous price, so the first tick is compared with itself and counts as
    // unchanged.
    if (previous == 0.0) previous = tick.Price;
    UpdateQuote(quote, previous, tick.Price, ticks[0].Price, 0.25, smoothLast, random);
    previous = tick.Price;
    result.push_back({quote.CurrentBid, quote.CurrentAsk});
    if (last != nullptr) last->push_back(quote.CurrentLast);
  }
  return result;
}

TEST(UpdateQuote, OneTickSpreadOnTheSideAwayFromThePrice) {
  // After a rise the ask is the tick's price and the bid lies one tick below; after a fall the bid
  // is the price and the ask lies above. Tick 2 falls to 99.25 and gives 99.25/99.5, tick 3 rises
  // to 100.75 and gives 100.5/100.75.
  const std::vector<QuotedTick> expected = {
      {100, 100.25}, {99.25, 99.5},   {100.5, 100.75}, {99.75, 100}, {100.75, 101},
      {99.5, 99.75}, {100.25, 100.5}, {99, 99.25},     {99.75, 100}, {100.25, 100.5}};
  std::vector<double> last;
  const std::vector<QuotedTick> quoted = quoteUpMinute(0.0, false, &last);
  ASSERT_EQ(quoted.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(quoted[i].bid, expected[i].bid) << "tick " << i + 1;
    EXPECT_EQ(quoted[i].ask, expected[i].ask) << "tick " << i + 1;
  }
  EXPECT_EQ(last,
            (std::vector<double>{100, 99.25, 100.75, 99.75, 101, 99.5, 100.5, 99, 100, 100.5}));
}

TEST(UpdateQuote, TwoTickSpreadOnMovesOnlyForTheOneInFiveDraw) {
  // The draw of 0.3 lies in the range that widens the spread to two ticks, here 0.5. The side at
  // the tick's price stays and the other moves away.
  const std::vector<QuotedTick> quoted = quoteUpMinute(0.3, false, nullptr);
  const MinuteTicks ticks = SynthesizeMinuteTicks(minute(100, 101, 99, 100.5, 0), 1, 4);
  // Tick 1 is unchanged: one tick size.
  EXPECT_EQ(quoted[0].ask - quoted[0].bid, 0.25);
  for (std::size_t i = 1; i < quoted.size(); ++i) {
    EXPECT_EQ(quoted[i].ask - quoted[i].bid, 0.5) << "tick " << i + 1;
    const bool uptick = ticks[i].Price > ticks[i - 1].Price;
    EXPECT_EQ(uptick ? quoted[i].ask : quoted[i].bid, ticks[i].Price) << "tick " << i + 1;
  }
  // Draws on either side of [0.2, 0.4) give one tick size.
  for (double random : {0.19, 0.4, 0.99}) {
    // Tick 2 falls to 99.25, so its ask is 99.5 with one tick of spread and would be 99.75 with
    // two.
    EXPECT_EQ(quoteUpMinute(random, false, nullptr)[1].ask, 99.5) << random;
  }
}

TEST(UpdateQuote, SmoothLastPriceKeepsTheFirstTickPrice) {
  std::vector<double> last;
  const std::vector<QuotedTick> quoted = quoteUpMinute(0.0, true, &last);
  // Only the last price is held at the first tick's 100; the quote still follows the ticks, as the
  // ask of 101 at tick 5 shows.
  EXPECT_EQ(last, std::vector<double>(10, 100.0));
  EXPECT_EQ(quoted[4].ask, 101);
}

// Gives each test a feed with a price and a volume series on recording charts. The generator
// starts from seed 7, so a test can work out the same draws with a second one.
class FeedChartsTickTest : public ::testing::Test {
protected:
  FeedChartsTickTest() {
    m_feed.charts = m_charts.set();
    m_feed.closeSeries = "ES.close";
    m_feed.volumeSeries = "ES.volume";
    m_feed.hasVolume = true;
    m_random.seedRandom(7);
  }

  RecordingCharts m_charts;
  TickFeed m_feed;
  platform::ScriptedServices m_random;
};

TEST_F(FeedChartsTickTest, AppendsJitteredCopiesChartByChart) {
  platform::ScriptedServices draws;
  draws.seedRandom(7);
  // The price draw comes before the volume draw; in the other order the two jitters would be made
  // from each other's numbers.
  const double priceDraw = static_cast<float>(draws.random());
  const double volumeDraw = static_cast<float>(draws.random());
  // A draw from 0 up to 1 gives a price jitter of 51 to 99 and, in the next line, a volume jitter
  // of 1 to 10. The sums are done in float, since double could floor to another whole number.
  const double priceJitter = std::floor(static_cast<float>(priceDraw) * 49.0f + 51.0f);
  const double volumeJitter = std::floor(static_cast<float>(volumeDraw) * 10.0f + 1.0f);

  const double price = 1234.25;
  FeedChartsTick(m_feed, 2455995.5, price, 3, false, true, m_random);
  // The jitter counts hundred-millionths of the price: at most 99, or about 0.0012 at 1234.25, far
  // less than a tick of 0.25.
  const double jittered = price + priceJitter / 100000000.0 * price;
  std::vector<ChartCall> expected;
  // One pair of draws serves all three charts, so they get equal values, the price before the
  // volume on each.
  for (int chart = 1; chart <= 3; ++chart) {
    expected.push_back(ChartCall::appendTick(chart, "ES.close", 2455995.5, jittered));
    expected.push_back(ChartCall::appendTick(chart, "ES.volume", 2455995.5, 3 + volumeJitter));
  }
  EXPECT_EQ(m_charts.calls(), expected);
  EXPECT_GE(priceJitter, 51);
  EXPECT_LE(priceJitter, 99);
}

TEST_F(FeedChartsTickTest, FlatMinutesAndMissingVolumeAppendLessButDrawAlike) {
  struct Case {
    bool flat;
    bool hasVolume;
    bool withVolume;
    std::size_t appends;
  };
  // A flat minute appends nothing. Without a volume series, or without volume asked for, only the
  // three prices remain.
  const Case cases[] = {{true, true, true, 0}, {false, false, true, 3}, {false, true, false, 3}};
  for (const Case& c : cases) {
    m_charts.clear();
    m_feed.hasVolume = c.hasVolume;
    platform::ScriptedServices random;
    FeedChartsTick(m_feed, 2455995.5, 100, 5, c.flat, c.withVolume, random);
    EXPECT_EQ(m_charts.calls().size(), c.appends);
    for (const ChartCall& call : m_charts.calls()) EXPECT_EQ(call.name, "ES.close");
    // Both draws are made whatever is appended.
    platform::ScriptedServices reference;
    reference.random();
    reference.random();
    // Both generators start alike, so equal third numbers show that the feed took exactly two
    // draws. A draw skipped in one case would shift all later random numbers.
    EXPECT_EQ(random.random(), reference.random());
  }
}

}  // namespace
}  // namespace kesto
