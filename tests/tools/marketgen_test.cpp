/*
 * Checks the market generator from its parts up to whole files. The first tests pin the calendar,
 * the minute stamps, the session hours and the symbol profiles; the generator tests then use those
 * same functions to work out what each generated day and minute must hold. The encoder tests read
 * single fields back at fixed byte offsets, and the last test runs the bundled sample files
 * through the program's own reader.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "platform/dates/julian_date.h"
#include "simulator/files/instrument_table.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "tests/support/scripted_app.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace marketgen {
namespace {

using platform::CalendarDate;

// Day records are dated by the start of their day, so this is the value their Date must equal.
double midnight(const CalendarDate& d) {
  return platform::ToJulianDate(d.year, d.month, d.day, 0, 0, 0);
}

// A price lies on the grid when it is the float nearest to a whole number of steps.
bool onGrid(float price, double tick) {
  // The product is rounded to float before the comparison, because a step such as 0.01 has no
  // exact binary form. For the float nearest 1.1, the division rounds to 110 steps, and 110 * 0.01
  // cast to float gives that same float again.
  return static_cast<float>(std::round(price / tick) * tick) == price;
}

MarketProfile profileOf(std::string_view symbol) {
  const auto profile = ProfileForSymbol(symbol);
  // A fatal assertion cannot be used in a function that returns a value, so an unknown symbol is
  // reported here and the test goes on with a default profile.
  EXPECT_TRUE(profile.has_value()) << symbol;
  return profile.value_or(MarketProfile{});
}

// The list runs from the oldest day to the newest and leaves out weekends. Three days back from
// Tuesday 3 January 2012 are that day, Monday the 2nd and Friday 30 December. A count of zero
// gives an empty list.
TEST(TradingDays, CountsWeekdaysBackFromTheLastDay) {
  struct Case {
    CalendarDate last;
    int count;
    std::vector<CalendarDate> expected;
  };
  const Case cases[] = {
      {{2012, 3, 9}, 5, {{2012, 3, 5}, {2012, 3, 6}, {2012, 3, 7}, {2012, 3, 8}, {2012, 3, 9}}},
      // A Sunday as the last day: the week ends on the Friday before.
      {{2012, 3, 11}, 2, {{2012, 3, 8}, {2012, 3, 9}}},
      // Across the new year, which falls on a Sunday.
      {{2012, 1, 3}, 3, {{2011, 12, 30}, {2012, 1, 2}, {2012, 1, 3}}},
      // Across a leap day.
      {{2012, 3, 1}, 3, {{2012, 2, 28}, {2012, 2, 29}, {2012, 3, 1}}},
      {{2012, 3, 9}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.last.year << "-" << c.last.month << "-" << c.last.day);
    EXPECT_EQ(TradingDays(c.last, c.count), c.expected);
  }
}

// Minute w ends w minutes after midnight: 991 is 16 * 60 + 31, hence 16:31. Minute 1440 has to
// carry into the next day, month or year.
TEST(MinuteStamp, IsTheEndOfTheMinute) {
  struct Case {
    CalendarDate day;
    int w;
    CalendarDate stampDay;
    int hour, minute;
  };
  const Case cases[] = {
      {{2012, 3, 7}, 1, {2012, 3, 7}, 0, 1},
      {{2012, 3, 7}, 60, {2012, 3, 7}, 1, 0},
      {{2012, 3, 7}, 991, {2012, 3, 7}, 16, 31},
      {{2012, 3, 7}, 1439, {2012, 3, 7}, 23, 59},
      // The last minute ends at midnight: the start of the next day.
      {{2012, 3, 7}, 1440, {2012, 3, 8}, 0, 0},
      {{2012, 2, 28}, 1440, {2012, 2, 29}, 0, 0},
      {{2012, 12, 31}, 1440, {2013, 1, 1}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.w);
    // Compared exactly, so the stamp must be the very double that ToJulianDate gives for the
    // calendar parts; a stamp off by one last bit fails.
    EXPECT_EQ(MinuteStamp(c.day, c.w), platform::ToJulianDate(c.stampDay.year, c.stampDay.month,
                                                              c.stampDay.day, c.hour, c.minute, 0));
  }
}

// Futures and stocks trade without a gap, so their counts follow from the ends: 915 - 511 + 1 is
// 405 and 960 - 571 + 1 is 390. Currencies span all 1440 minutes but lose 60 to the break, leaving
// 1380.
TEST(SessionHours, FlatOutsideEachKindsHours) {
  struct Case {
    kesto::InstrumentKind kind;
    int firstTraded, lastTraded, count;
  };
  // w counts minutes by their end: minute 511 runs from 08:30 to 08:31.
  const Case cases[] = {
      {kesto::InstrumentKind::Futures, 511, 915, 405},
      {kesto::InstrumentKind::Stock, 571, 960, 390},
      {kesto::InstrumentKind::Currency, 1, 1440, 1380},
  };
  for (const Case& c : cases) {
    const SessionHours hours = SessionHoursFor(c.kind);
    int count = 0;
    int first = 0;
    int last = 0;
    for (int w = 1; w <= 1440; ++w) {
      if (!IsSessionMinute(hours, w)) continue;
      ++count;
      // Minutes start at 1, so 0 can stand for "none traded yet".
      if (first == 0) first = w;
      last = w;
    }
    EXPECT_EQ(first, c.firstTraded);
    EXPECT_EQ(last, c.lastTraded);
    EXPECT_EQ(count, c.count);
  }
  // The currency pairs' settlement break, 16:00 to 17:00.
  const SessionHours fx = SessionHoursFor(kesto::InstrumentKind::Currency);
  // Minute 960 ends at 16:00 and still trades, while 961 is the first of the break. Minute 1020
  // ends at 17:00 and is its last, so trading resumes with 1021.
  EXPECT_TRUE(IsSessionMinute(fx, 960));
  EXPECT_FALSE(IsSessionMinute(fx, 961));
  EXPECT_FALSE(IsSessionMinute(fx, 1020));
  EXPECT_TRUE(IsSessionMinute(fx, 1021));
}

TEST(ProfileForSymbol, KnowsEveryInstrumentAndStocks) {
  for (const kesto::InstrumentRow& row : kesto::InstrumentTable()) {
    SCOPED_TRACE(row.symbol);
    std::string lower = row.symbol;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto profile = ProfileForSymbol(lower);
    ASSERT_TRUE(profile.has_value());
    EXPECT_EQ(profile->kind, row.kind);
    EXPECT_EQ(profile->tickNumerator, row.tickNumerator);
    EXPECT_EQ(profile->tickDenominator, row.tickDenominator);
    EXPECT_EQ(profile->hasVolume, row.hasVolume);
    // The profile's volume per minute and its volume flag must agree: a positive figure exactly
    // where the instrument table reports volume.
    EXPECT_EQ(profile->minuteVolume > 0, row.hasVolume);
    EXPECT_GT(profile->startPrice, 0.0);
    // The starting price lies well above the grid, so a path has room to move.
    EXPECT_GT(profile->startPrice / profile->tick(), 100.0);
  }
  for (const char* stock : {"_IBM", "BS_PETR4", "bs_VALE3"}) {
    const auto profile = ProfileForSymbol(stock);
    ASSERT_TRUE(profile.has_value()) << stock;
    EXPECT_EQ(profile->kind, kesto::InstrumentKind::Stock);
    EXPECT_EQ(profile->tick(), 0.01);
  }
  // Lower case is accepted as a whole, but mixed case is not: "es" is found above while "eS" is
  // unknown, and "bs_" marks a stock while "Bs_" does not.
  for (const char* unknown : {"XYZ", "eS", "Bs_PETR4", ""}) {
    EXPECT_FALSE(ProfileForSymbol(unknown).has_value()) << unknown;
  }
}

// Every invariant a generated market keeps, checked over instruments of every
// kind, grid and session. The range crosses a new year, so only the minutes of
// the last year's days are kept.
TEST(GenerateMarket, KeepsGridBarsStampsAndSessions) {
  // Thirty weekdays ending on Friday 20 January 2012 begin on Monday 12 December 2011. Fifteen of
  // them lie in each year, so both sides of the new year are covered. The last value is the seed.
  const GeneratorOptions options{{2012, 1, 20}, 30, 7};
  const std::vector<CalendarDate> days = TradingDays(options.lastDay, options.dayCount);
  std::vector<CalendarDate> lastYearDays;
  for (const CalendarDate& d : days) {
    if (d.year == 2012) lastYearDays.push_back(d);
  }
  ASSERT_EQ(lastYearDays.size(), 15u);

  for (const char* symbol :
       {"ES", "CL", "ZF", "ZB", "IND", "NK", "EURUSD", "USDJPY", "EC", "_IBM", "BS_PETR4"}) {
    SCOPED_TRACE(symbol);
    const MarketProfile profile = profileOf(symbol);
    const double tick = profile.tick();
    const GeneratedMarket market = GenerateMarket(profile, options);

    // The sizes are asserted before the loops, because the code below indexes the records by
    // position.
    ASSERT_EQ(market.days.size(), days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
      const kesto::DayRecord& bar = market.days[i];
      EXPECT_EQ(double{bar.Date}, midnight(days[i]));
      EXPECT_TRUE(onGrid(bar.Open, tick) && onGrid(bar.High, tick) && onGrid(bar.Low, tick) &&
                  onGrid(bar.Close, tick));
      // A daily bar must have a real range, so equal low and high fail here; the minutes further
      // down are allowed to be flat outside the session.
      EXPECT_LT(bar.Low, bar.High);
      EXPECT_TRUE(bar.Low <= std::min(bar.Open, bar.Close) &&
                  std::max(bar.Open, bar.Close) <= bar.High);
      EXPECT_EQ(bar.Volume > 0, profile.hasVolume);
    }

    ASSERT_EQ(market.minutes.size(), 1440 * lastYearDays.size());
    // Minutes exist only for the last year's days, so their day d belongs to the daily bar d
    // places after this one: with 30 days and 15 kept, minute day 0 goes with bar 15.
    const std::size_t firstKept = days.size() - lastYearDays.size();
    for (std::size_t d = 0; d < lastYearDays.size(); ++d) {
      const kesto::DayRecord& bar = market.days[firstKept + d];
      float open = 0;
      // High and low start far beyond the prices expected here, so that the first traded minute
      // replaces both.
      float high = -1e30f;
      float low = 1e30f;
      float close = 0;
      std::int64_t volume = 0;
      bool opened = false;
      for (int w = 1; w <= 1440; ++w) {
        // Each day takes 1440 records, and w counts from 1: minute 1 of the second day is record
        // 1440.
        const kesto::MinuteRecord& m = market.minutes[d * 1440 + static_cast<std::size_t>(w - 1)];
        // The checks inside this loop are fatal, so one bad minute ends the test instead of
        // repeating its failure for thousands of others.
        ASSERT_EQ(double{m.Date}, MinuteStamp(lastYearDays[d], w)) << "minute " << w;
        ASSERT_TRUE(onGrid(m.Open, tick) && onGrid(m.High, tick) && onGrid(m.Low, tick) &&
                    onGrid(m.Close, tick))
            << "minute " << w;
        ASSERT_TRUE(m.Low <= std::min(m.Open, m.Close) && std::max(m.Open, m.Close) <= m.High)
            << "minute " << w;
        // Every minute of the day, flat ones too, lies inside the daily bar.
        ASSERT_TRUE(bar.Low <= m.Low && m.High <= bar.High) << "minute " << w;
        if (IsSessionMinute(profile.session, w)) {
          ASSERT_FALSE(kesto::isFlatMinute(m)) << "minute " << w;
          ASSERT_EQ(m.Volume > 0, profile.hasVolume) << "minute " << w;
          // Only the first session minute sets the open; the flag marks it without relying on a
          // special price value.
          if (!opened) open = m.Open;
          opened = true;
          high = std::max(high, m.High);
          low = std::min(low, m.Low);
          close = m.Close;
          volume += m.Volume;
        } else {
          ASSERT_TRUE(kesto::isFlatMinute(m) && m.Open == m.Close && m.Open == m.High)
              << "minute " << w;
          ASSERT_EQ(m.Volume, 0) << "minute " << w;
        }
      }
      // The daily bar is made of the day's traded minutes.
      EXPECT_EQ(bar.Open, open);
      EXPECT_EQ(bar.High, high);
      EXPECT_EQ(bar.Low, low);
      EXPECT_EQ(bar.Close, close);
      EXPECT_EQ(bar.Volume, volume);
    }
  }
}

// Volume is looked for in the days and the minutes separately, so that a volume present in just
// one of the two is noticed.
TEST(GenerateMarket, VolumeOnlyWhereTheInstrumentHasIt) {
  const GeneratorOptions options{{2012, 3, 9}, 3, 5};
  int pairsWithoutVolume = 0;
  for (const kesto::InstrumentRow& row : kesto::InstrumentTable()) {
    SCOPED_TRACE(row.symbol);
    const GeneratedMarket market = GenerateMarket(profileOf(row.symbol), options);
    const bool anyDayVolume = std::any_of(market.days.begin(), market.days.end(),
                                          [](const kesto::DayRecord& d) { return d.Volume != 0; });
    const bool anyMinuteVolume =
        std::any_of(market.minutes.begin(), market.minutes.end(),
                    [](const kesto::MinuteRecord& m) { return m.Volume != 0; });
    EXPECT_EQ(anyDayVolume, row.hasVolume);
    EXPECT_EQ(anyMinuteVolume, row.hasVolume);
    // Counting the pairs without volume shows that the loop really met them; the comparisons above
    // would also pass on a table that had none.
    if (row.kind == kesto::InstrumentKind::Currency && !row.hasVolume) ++pairsWithoutVolume;
  }
  // Every pair but EC.
  EXPECT_EQ(pairsWithoutVolume, 20);
}

// The encoded bytes are compared, which covers the day and minute fields in one step. Seed 43 must
// then give different bytes, since a generator that ignored its seed would pass the first half.
TEST(GenerateMarket, SameSeedSameFile) {
  const MarketProfile es = profileOf("ES");
  const GeneratorOptions options{{2012, 3, 9}, 25, 42};
  const GeneratedMarket once = GenerateMarket(es, options);
  const std::string first = EncodeTv1(once.days, once.minutes);
  const GeneratedMarket again = GenerateMarket(es, options);
  EXPECT_EQ(EncodeTv1(again.days, again.minutes), first);

  GeneratorOptions otherSeed = options;
  otherSeed.seed = 43;
  const GeneratedMarket other = GenerateMarket(es, otherSeed);
  EXPECT_NE(EncodeTv1(other.days, other.minutes), first);
}

// The limit comes from the file layout: days start at byte 20, take 28 bytes each and must end by
// 21000. 749 days end at 20 + 749 * 28 = 20992, while 750 would end at 21020.
TEST(GenerateMarket, RefusesDayCountsAFileCannotHold) {
  const MarketProfile es = profileOf("ES");
  for (int count : {0, -1, 750}) {
    EXPECT_THROW(GenerateMarket(es, GeneratorOptions{{2012, 3, 9}, count, 1}),
                 std::invalid_argument)
        << count;
  }
  EXPECT_EQ(GenerateMarket(es, GeneratorOptions{{2012, 3, 9}, 749, 1}).days.size(), 749u);
}

// Reads a value in the machine's own byte order. It copies the bytes because header fields lie at
// odd offsets such as 1 and 5, where a direct access through a pointer could be misaligned. The
// caller keeps offset plus size within the string.
template <typename T>
T at(const std::string& bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

TEST(EncodeTv1, LaysOutHeaderDaysAndMinutes) {
  const std::vector<kesto::DayRecord> days = {{2455928.5, 1.0f, 2.0f, 0.5f, 1.5f, 77},
                                              {2455929.5, 1.5f, 2.5f, 1.0f, 2.0f, 88}};
  const std::vector<kesto::MinuteRecord> minutes = {{2455928.51, 1.0f, 1.25f, 0.75f, 12, 1.125f},
                                                    {2455928.52, 1.125f, 1.5f, 1.0f, 34, 1.25f},
                                                    {2455928.53, 1.25f, 1.25f, 1.25f, 0, 1.25f}};
  // The third argument is stored as given in the header, where it is read back at byte 9.
  const std::string bytes = EncodeTv1(days, minutes, 99);

  // Asserted first, because the reads below do no range check of their own.
  ASSERT_EQ(bytes.size(), 21000u + 3 * 28);
  EXPECT_EQ(bytes[0], '\0');
  EXPECT_EQ(at<std::int32_t>(bytes, 1), 2);
  EXPECT_EQ(at<std::int32_t>(bytes, 5), 3);
  EXPECT_EQ(at<std::int32_t>(bytes, 9), 99);
  EXPECT_EQ(at<std::int16_t>(bytes, 13), 0);
  EXPECT_EQ(bytes.substr(15, 5), std::string(5, '\0'));
  // Day records from 20: the close at 20 and the volume at 24 within a record.
  EXPECT_EQ(at<double>(bytes, 20 + 28), 2455929.5);
  // The second day begins at 20 + 28 = 48, so its close lies at byte 68.
  EXPECT_EQ(at<float>(bytes, 20 + 28 + 20), 2.0f);
  EXPECT_EQ(at<std::int32_t>(bytes, 20 + 28 + 24), 88);
  // The unused room for days must be zero: with two days that is everything from byte 76 up to
  // 21000.
  EXPECT_EQ(bytes.substr(20 + 2 * 28, 21000 - 20 - 2 * 28), std::string(21000 - 20 - 2 * 28, '\0'));
  // Minute records from 21000: the volume at 20 and the close at 24.
  EXPECT_EQ(at<double>(bytes, 21000 + 28), 2455928.52);
  EXPECT_EQ(at<std::int32_t>(bytes, 21000 + 28 + 20), 34);
  EXPECT_EQ(at<float>(bytes, 21000 + 28 + 24), 1.25f);
}

// The record contents do not matter here, just their number, so default records are enough.
TEST(EncodeTv1, RefusesMoreDaysThanFitBeforeTheMinutes) {
  const std::vector<kesto::MinuteRecord> minute(1);
  EXPECT_NO_THROW(EncodeTv1(std::vector<kesto::DayRecord>(749), minute));
  EXPECT_THROW(EncodeTv1(std::vector<kesto::DayRecord>(750), minute), std::invalid_argument);
}

// The sample data built into the program folder's "Data" folder.
class BundledSamples : public kesto::testing::ScriptedAppTest {
protected:
  // The base SetUp comes first, because it makes the program folder the language file is copied
  // into.
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }
};

TEST_F(BundledSamples, AreUsableFilesOfKnownInstruments) {
  const std::filesystem::path data = std::filesystem::path(TARVENTO_PROGRAM_DIR) / "Data";
  int futures = 0;
  int pairsWithoutVolume = 0;
  std::error_code error;
  // With the error code, a missing folder gives an empty range instead of an exception; the
  // minimum counts after the loop then fail the test.
  for (const auto& entry : std::filesystem::directory_iterator(data, error)) {
    if (entry.path().extension() != ".tv1") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ASSERT_TRUE(kesto::CheckDataFile(entry.path()).usable);

    const auto instrument = kesto::DescribeInstrument(name, kesto::InstrumentSettings{}, 0.0);
    ASSERT_TRUE(instrument.has_value());
    futures += instrument->spec.IsFutures ? 1 : 0;
    const bool pairWithoutVolume = instrument->spec.IsCurrency && !instrument->spec.HasVolume;
    pairsWithoutVolume += pairWithoutVolume ? 1 : 0;

    kesto::MarketData market;
    kesto::DataFileReader reader;
    // The steps follow the order of the file: the header, then the day records, then the minute
    // records.
    reader.OpenDataFile(entry.path());
    reader.ReadDataFileHeader(market);
    reader.ReadDayRecords(market);
    reader.ReadMinuteRecords(market);
    // The map is sorted by year, so its last entry holds the number of days in the latest year.
    std::map<int, int> daysPerYear;
    for (const kesto::DayRecord& d : market.DayRecords)
      ++daysPerYear[platform::JulianToDateParts(d.Date).m_year];
    EXPECT_GT(market.DayCount, 250);
    EXPECT_GE(daysPerYear.size(), 2u);
    const int lastYearDays = daysPerYear.rbegin()->second;
    EXPECT_GE(lastYearDays, 40);
    // Minutes are stored for the latest year alone, 1440 to a day: 40 such days would make 57600.
    EXPECT_EQ(market.MinuteCount, 1440 * lastYearDays);
    if (pairWithoutVolume) {
      EXPECT_TRUE(std::all_of(market.MinuteRecords.begin(), market.MinuteRecords.end(),
                              [](const kesto::MinuteRecord& m) { return m.Volume == 0; }));
    }
  }
  EXPECT_GE(futures, 2);
  EXPECT_GE(pairsWithoutVolume, 1);
  // Reading and describing the samples must not have shown the user any message.
  EXPECT_TRUE(m_services.messages().empty());
}

}  // namespace
}  // namespace marketgen
