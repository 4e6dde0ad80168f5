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
  EXPECT_THROW(RoundToTick(3e9, 1, 1), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_NE(m_services.messages()[1].text.find("9243"), std::string::npos);
}

TEST(FitsTickGrid, TellsWhichPricesRoundToTickTakes) {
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

// The check a market data file's prices pass at opening takes the grid of the
// instrument its name names: whole ticks up to 2^31 - 1 units of the tick's
// numerator (ES: 85,899,345 quarters; ZN: 17,179,869 steps of 0.000125; a stock
// 2,147,483,647 cents).
TEST(PricesOnGridOf, TakesTheGridOfTheInstrumentTheFileNames) {
  const struct {
    const char* file;
    double price;
    bool held;
  } cases[] = {{"ES-Jun-2012.tv1", 21474836.25, true}, {"ES-Jun-2012.tv1", 21474836.5, false},
               {"ES-Jun-2012.tv1", -1375.25, true},    {"ES-Jun-2012.tv1", 1.375e38, false},
               {"zn-Jun-2012.tv1", 2147.48, true},     {"zn-Jun-2012.tv1", 2147.49, false},
               {"_IBM-2012.tv1", 21474836.47, true},   {"_IBM-2012.tv1", 21474836.48, false},
               {"BS_PETR4-2012.tv1", 26.37, true},     {"NK-Jun-2012.tv1", 2147483645, true},
               {"NK-Jun-2012.tv1", 2147483650, false}};
  for (const auto& c : cases) {
    const std::function<bool(double)> held = PricesOnGridOf(c.file);
    ASSERT_TRUE(held) << c.file;
    EXPECT_EQ(held(c.price), c.held) << c.file << " " << c.price;
  }
  // A name that names no instrument has no grid; its identification refuses it.
  EXPECT_FALSE(PricesOnGridOf("QQ-Jun-2012.tv1"));
  EXPECT_FALSE(PricesOnGridOf("ES.tv1"));
}

// Markets whose single-precision prices lie far apart on their grid: the nearest
// single to a grid point can miss it by more than a twentieth of a tick.
struct GridMarket {
  const char* symbol;
  std::int32_t num;
  std::int32_t den;
  std::int64_t centreTicks;  // the price the minutes lie around, in ticks
};
const GridMarket kGridMarkets[] = {
    {"ZN", 125, 1000000, 1040000},   // 130
    {"ZF", 125, 10000000, 9720000},  // 121.5
    {"ZT", 125, 10000000, 8780000},  // 109.75
    {"CL", 1, 100, 12780},           // 127.80
    {"ZB", 1, 32, 4098},             // 128.0625
    {"EURUSD", 1, 10000, 10000},     // 1.0000
};

// The grid point of a whole number of ticks, and its single-precision price as a
// data file holds it.
double gridPoint(std::int64_t ticks, const GridMarket& m) {
  return static_cast<double>(ticks * m.num) / m.den;
}
float singlePrice(std::int64_t ticks, const GridMarket& m) {
  return static_cast<float>(gridPoint(ticks, m));
}

TEST_F(RoundToTickTest, TheNearestSingleToAGridPointIsThatGridPoint) {
  EXPECT_EQ(RoundToTick(static_cast<float>(130.001625), 125, 1000000), 130.001625);
  for (const GridMarket& m : kGridMarkets) {
    SCOPED_TRACE(m.symbol);
    int mismatches = 0;
    for (std::int64_t t = m.centreTicks - 3000; t <= m.centreTicks + 3000; ++t) {
      if (RoundToTick(singlePrice(t, m), m.num, m.den) != gridPoint(t, m)) ++mismatches;
      // A tenth of a tick above a grid point is floored to it.
      const double above = (static_cast<double>(t) + 0.1) * m.num / m.den;
      if (RoundToTick(above, m.num, m.den) != gridPoint(t, m)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
  }
}

// Every tick of a minute worked out in whole ticks: the open, high, low and close
// are the minute's grid points, and the ticks between lie the share of the range
// above the low (tenths, floored to whole ticks).
TEST(SynthesizeMinuteTicks, PricesAreWholeTicksOfTheMinutesGridPoints) {
  constexpr std::int64_t kDownTenths[] = {0, 8, 1, 6, 0, 7, 2, 10, 4, 0};
  constexpr std::int64_t kUpTenths[] = {0, 2, 9, 4, 10, 3, 8, 0, 6, 0};
  std::uint32_t seed = 12345;
  const auto draw = [&seed](std::uint32_t below) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<std::int64_t>((seed >> 8) % below);
  };
  for (const GridMarket& m : kGridMarkets) {
    SCOPED_TRACE(m.symbol);
    int mismatches = 0;
    for (int i = 0; i < 400; ++i) {
      const std::int64_t low = m.centreTicks + draw(4000) - 2000;
      const std::int64_t high = low + 1 + draw(40);
      const std::int64_t open = low + draw(static_cast<std::uint32_t>(high - low + 1));
      const std::int64_t close = low + draw(static_cast<std::uint32_t>(high - low + 1));
      const MinuteTicks ticks = SynthesizeMinuteTicks(
          minute(singlePrice(open, m), singlePrice(high, m), singlePrice(low, m),
                 singlePrice(close, m), 0),
          m.num, m.den);
      const bool up = open < close;
      for (std::size_t n = 0; n < ticks.size(); ++n) {
        std::int64_t expected = low + (up ? kUpTenths[n] : kDownTenths[n]) * (high - low) / 10;
        if (n == 0) expected = open;
        if (n == 4) expected = up ? high : low;
        if (n == 7) expected = up ? low : high;
        if (n == 9) expected = close;
        if (ticks[n].Price != gridPoint(expected, m)) ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0);
  }
}

TEST(SynthesizeMinuteTicks, AMinuteAcrossAPowerOfTwoKeepsWholeTicks) {
  // CL: open = high = 128.01, low = close = 127.86, 15 ticks of range.
  const MinuteTicks ticks = SynthesizeMinuteTicks(minute(128.01f, 128.01f, 127.86f, 127.86f, 0),
                                                  1, 100);
  EXPECT_EQ(prices(ticks), (std::vector<double>{128.01, 127.98, 127.87, 127.95, 127.86, 127.96,
                                                127.89, 128.01, 127.92, 127.86}));
}

// Above 128 a single's step (2^-16) is wider than the 0.0000125 grid of the five- and
// two-year notes, so a single can lie exactly halfway between two grid points:
// 128.01171875 is 10,240,937.5 ticks, 128.00390625 is 10,240,312.5 ticks.
TEST_F(RoundToTickTest, ASingleHalfwayBetweenTwoGridPointsGoesToTheLowerOne) {
  const struct {
    float price;
    std::int64_t ticks;
    double expected;
  } cases[] = {{128.01171875f, 10240937, 128.0117125}, {128.00390625f, 10240312, 128.0039}};
  for (const auto& c : cases) {
    EXPECT_EQ(TickGridIndex(c.price, 125, 10000000), c.ticks) << c.price;
    EXPECT_EQ(RoundToTick(c.price, 125, 10000000), c.expected) << c.price;
  }
}

TEST_F(RoundToTickTest, APriceNearTheTopOfTheGridRangeIsFloored) {
  // 2147483625 hundredths is the last ES grid point below 2^31 hundredths.
  EXPECT_EQ(RoundToTick(21474836.48, 25, 100), 21474836.25);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST(SynthesizeMinuteTicks, UpAndDownMinutesFollowTheirPatterns) {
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
  SessionState quote;
  double previous = 0.0;
  std::vector<QuotedTick> result;
  for (const TickRow& tick : ticks) {
    if (previous == 0.0) previous = tick.Price;
    UpdateQuote(quote, previous, tick.Price, ticks[0].Price, 0.25, smoothLast, random);
    previous = tick.Price;
    result.push_back({quote.CurrentBid, quote.CurrentAsk});
    if (last != nullptr) last->push_back(quote.CurrentLast);
  }
  return result;
}

TEST(UpdateQuote, OneTickSpreadOnTheSideAwayFromThePrice) {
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
    EXPECT_EQ(quoteUpMinute(random, false, nullptr)[1].ask, 99.5) << random;
  }
}

TEST(UpdateQuote, SmoothLastPriceKeepsTheFirstTickPrice) {
  std::vector<double> last;
  const std::vector<QuotedTick> quoted = quoteUpMinute(0.0, true, &last);
  EXPECT_EQ(last, std::vector<double>(10, 100.0));
  EXPECT_EQ(quoted[4].ask, 101);
}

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
  const double priceDraw = static_cast<float>(draws.random());
  const double volumeDraw = static_cast<float>(draws.random());
  const double priceJitter = std::floor(static_cast<float>(priceDraw) * 49.0f + 51.0f);
  const double volumeJitter = std::floor(static_cast<float>(volumeDraw) * 10.0f + 1.0f);

  const double price = 1234.25;
  FeedChartsTick(m_feed, 2455995.5, price, 3, false, true, m_random);
  const double jittered = price + priceJitter / 100000000.0 * price;
  std::vector<ChartCall> expected;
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
    EXPECT_EQ(random.random(), reference.random());
  }
}

}  // namespace
}  // namespace kesto
