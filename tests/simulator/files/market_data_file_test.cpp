/*
 * Writes small market data files to a test folder, well formed or with chosen bytes overwritten,
 * and compares what the checks and the reader make of them with known values. A file here has the
 * day count at byte 1, the minute count at byte 5, 28-byte day records from byte 20 and 28-byte
 * minute records from byte 21000. The tests either encode whole records or patch single fields at
 * these offsets. Reading goes through one helper that keeps the order open, header, days, minutes.
 * Refusals are judged by the returned result and by the messages recorded in m_services, which
 * loops clear before each case so that a count of one is exact.
 */
#include "simulator/files/market_data_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/dates/julian_date.h"
#include "simulator/files/language_table.h"
#include "simulator/trading/price_grid.h"
#include "tests/support/scripted_app.h"
#include "tools/marketgen/market_generator.h"
#include "tools/marketgen/tv1_writer.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;

// Julian dates count in days, so a test adds a fraction for the time: midnight plus 0.4 is 0.4 *
// 24 = 9.6 hours, or 09:36 on the same day.
double midnight(int y, int m, int d) { return platform::ToJulianDate(y, m, d, 0, 0, 0); }

// The prices agree with each other, low 9 and high 11 around open and close, so a test that
// damages one field has no second reason for a refusal.
DayRecord dayOn(int y, int m, int d) { return {midnight(y, m, d), 10.0f, 11.0f, 9.0f, 10.5f, 100}; }

// The 5 is the volume, which comes before the close here, while dayOn ends with its volume.
MinuteRecord minuteAt(double date) { return {date, 10.0f, 10.25f, 9.75f, 5, 10.0f}; }

// Overwrites sizeof(T) bytes in place and never grows the string, so the caller must make sure
// that offset + sizeof(T) lies within it. The type of the argument decides how much is written,
// which is why callers name std::int32_t or float outright when a literal could deduce another
// type.
template <typename T>
void put(std::string& bytes, std::size_t offset, T value) {
  // Copied bytewise because fields need not be aligned: the day count starts at byte 1.
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

class MarketDataFileTest : public testing::ScriptedAppTest {
protected:
  // The base class is set up first, then the language file is put in place, since the tests
  // compare the messages shown with texts looked up at run time.
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
  }
  fs::path writeBytes(const std::string& name, const std::string& bytes) {
    const fs::path path = folder() / name;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller opens the path. Opening for output also empties an existing file, which lets
    // loops reuse one name without bytes left over from the case before. Binary mode keeps newline
    // bytes unchanged on Windows.
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path writeFile(const std::string& name, const std::vector<DayRecord>& days,
                     const std::vector<MinuteRecord>& minutes) {
    return writeBytes(name, marketgen::EncodeTv1(days, minutes));
  }

  // The four readers in the program's order.
  MarketData read(const fs::path& path) {
    MarketData data;
    DataFileReader reader;
    reader.OpenDataFile(path);
    reader.ReadDataFileHeader(data);
    reader.ReadDayRecords(data);
    reader.ReadMinuteRecords(data);
    // The reader has let go of the file by the time the minute records are read, without a close
    // call from here. A reader that stops with an exception leaves this helper earlier, and the
    // caller has to catch it.
    EXPECT_FALSE(reader.isOpen());
    return data;
  }

  // The size checks come first because memcmp would otherwise run past the shorter table. A failed
  // ASSERT returns from this helper only, so the calling test carries on.
  void expectSameRecords(const MarketData& data, const marketgen::GeneratedMarket& market) {
    ASSERT_EQ(data.DayCount, static_cast<std::int32_t>(market.days.size()));
    ASSERT_EQ(data.MinuteCount, static_cast<std::int32_t>(market.minutes.size()));
    ASSERT_EQ(data.DayRecords.size(), market.days.size());
    ASSERT_EQ(data.MinuteRecords.size(), market.minutes.size());
    // Compares bit for bit, which holds only while a record takes exactly 28 bytes in memory, with
    // no padding after its double and five 4-byte fields.
    EXPECT_EQ(std::memcmp(data.DayRecords.data(), market.days.data(), market.days.size() * 28), 0);
    EXPECT_EQ(
        std::memcmp(data.MinuteRecords.data(), market.minutes.data(), market.minutes.size() * 28),
        0);
  }
};

TEST_F(MarketDataFileTest, ReadsAGeneratedFileBackExactly) {
  // Six weeks up to 20 January 2012: the last year holds 15 trading days.
  const auto market =
      marketgen::GenerateMarket(*marketgen::ProfileForSymbol("ES"), {{2012, 1, 20}, 30, 3});
  const MarketData data = read(writeFile("ES-Mar-2012.tv1", market.days, market.minutes));

  // The file holds 30 days but minutes for the last year only: 2 to 20 January 2012 has three
  // weeks of five trading days, hence 15 * 1440 minutes and a first data date of 2 January.
  expectSameRecords(data, market);
  EXPECT_EQ(data.MinuteCount, 15 * 1440);
  EXPECT_EQ(data.LastYearFirstDay, midnight(2012, 1, 2));
  EXPECT_EQ(data.LastDay, midnight(2012, 1, 20));
  EXPECT_EQ(data.FirstDataDate, midnight(2012, 1, 2));
  EXPECT_TRUE(m_services.messages().empty());

  // Records are numbered from 1.
  EXPECT_EQ(double{data.Day(1).Date}, double{market.days.front().Date});
  // The braces make a plain copy of the date, as EXPECT_EQ would otherwise bind a reference to the
  // record's field.
  EXPECT_EQ(double{data.Day(30).Date}, double{market.days.back().Date});
  EXPECT_EQ(double{data.Minute(data.MinuteCount).Date}, double{market.minutes.back().Date});
  EXPECT_THROW(data.Day(0), std::out_of_range);
  EXPECT_THROW(data.Day(31), std::out_of_range);
  EXPECT_THROW(data.Minute(-1), std::out_of_range);
}

// 749 day records end at 20 + 749 * 28 = 20992, just below the minute records at 21000. One more
// would end at 21020 and overlap the first minute record.
TEST_F(MarketDataFileTest, ReadsTheLargestDayTableWithMinutesStillAt21000) {
  const auto market =
      marketgen::GenerateMarket(*marketgen::ProfileForSymbol("EURUSD"), {{2012, 1, 6}, 749, 9});
  const fs::path path = writeFile("EURUSD-2012.tv1", market.days, market.minutes);
  // The five trading days from 2 to 6 January 2012 give 5 * 1440 minutes, and the unused bytes up
  // to 21000 are still written.
  EXPECT_EQ(fs::file_size(path), 21000u + 5 * 1440 * 28);

  const MarketData data = read(path);
  expectSameRecords(data, market);
  EXPECT_EQ(data.LastYearFirstDay, midnight(2012, 1, 2));
  EXPECT_EQ(data.LastDay, midnight(2012, 1, 6));
}

// The volume of a minute record lies before its close; a day record has them the
// other way round.
TEST_F(MarketDataFileTest, TakesVolumeAndCloseFromTheirOffsets) {
  // Built by hand rather than with the encoder, so that an encoder and a reader sharing the same
  // wrong offset could not hide it. Each field gets a value of its own within its record, and the
  // prices are exact binary fractions that compare equal without a tolerance.
  std::string bytes(21000 + 28, '\0');
  put<std::int32_t>(bytes, 1, 1);
  put<std::int32_t>(bytes, 5, 1);
  put<double>(bytes, 20, midnight(2012, 3, 7));
  put<float>(bytes, 20 + 8, 1.0f);
  put<float>(bytes, 20 + 12, 2.0f);
  put<float>(bytes, 20 + 16, 0.5f);
  put<float>(bytes, 20 + 20, 1.75f);
  put<std::int32_t>(bytes, 20 + 24, 123456);
  put<double>(bytes, 21000, platform::ToJulianDate(2012, 3, 7, 9, 31, 0));
  put<float>(bytes, 21000 + 8, 1.25f);
  put<float>(bytes, 21000 + 12, 1.5f);
  put<float>(bytes, 21000 + 16, 1.0f);
  put<std::int32_t>(bytes, 21000 + 20, 654321);
  put<float>(bytes, 21000 + 24, 1.125f);

  const MarketData data = read(writeBytes("CL-2012.tv1", bytes));
  const DayRecord& day = data.Day(1);
  EXPECT_EQ(day.Open, 1.0f);
  EXPECT_EQ(day.High, 2.0f);
  EXPECT_EQ(day.Low, 0.5f);
  EXPECT_EQ(day.Close, 1.75f);
  EXPECT_EQ(day.Volume, 123456);
  const MinuteRecord& minute = data.Minute(1);
  EXPECT_EQ(minute.Open, 1.25f);
  EXPECT_EQ(minute.High, 1.5f);
  EXPECT_EQ(minute.Low, 1.0f);
  EXPECT_EQ(minute.Volume, 654321);
  EXPECT_EQ(minute.Close, 1.125f);
}

// The first day of the last run is found by year changes between neighbouring records. For 2011,
// 2012, 2011 the last change is before record 3, so record 3 is expected although 2012 is the
// latest year.
TEST_F(MarketDataFileTest, LastYearFirstDayStartsTheLastRunOfOneYear) {
  struct Case {
    const char* name;
    std::vector<DayRecord> days;
    int lastYearFirst;  // record number
  };
  const Case cases[] = {
      {"one year", {dayOn(2012, 1, 3), dayOn(2012, 5, 4), dayOn(2012, 12, 31)}, 1},
      {"two years",
       {dayOn(2011, 12, 29), dayOn(2011, 12, 30), dayOn(2012, 1, 2), dayOn(2012, 1, 3)},
       3},
      {"three years", {dayOn(2010, 12, 31), dayOn(2011, 1, 3), dayOn(2012, 1, 2)}, 3},
      {"a single day", {dayOn(2012, 2, 1)}, 1},
      // Out of order: the last run of one year counts, not the latest year.
      {"back to an earlier year", {dayOn(2011, 6, 1), dayOn(2012, 6, 1), dayOn(2011, 7, 1)}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One minute record is added on the last day because a file without minute records is refused.
    const MarketData data =
        read(writeFile("ES-2012.tv1", c.days, {minuteAt(c.days.back().Date + 0.4)}));
    EXPECT_EQ(data.LastYearFirstDay,
              double{c.days[static_cast<std::size_t>(c.lastYearFirst - 1)].Date});
    EXPECT_EQ(data.LastDay, double{c.days.back().Date});
  }
}

TEST_F(MarketDataFileTest, FirstDataDateIsTheFirstMinutesCalendarDay) {
  struct Case {
    int y, m, d, hour, minute;
    double expected;
  };
  const Case cases[] = {
      {2012, 3, 7, 16, 30, midnight(2012, 3, 7)},
      {2012, 3, 7, 0, 1, midnight(2012, 3, 7)},
      {2012, 12, 31, 23, 59, midnight(2012, 12, 31)},
      // The last minute of a day ends at the next midnight, which belongs to the next day.
      {2012, 3, 8, 0, 0, midnight(2012, 3, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.hour << ":" << c.minute);
    const double first = platform::ToJulianDate(c.y, c.m, c.d, c.hour, c.minute, 0);
    // The second minute lies a full day later, so taking the date from any but the first record
    // would give a different day.
    const MarketData data = read(
        writeFile("ES-2012.tv1", {dayOn(2012, 3, 7)}, {minuteAt(first), minuteAt(first + 1.0)}));
    EXPECT_EQ(data.FirstDataDate, c.expected);
  }
}

// A file that is damaged, cut short or not a market data file at all is refused
// before anything changes, and the readers never crash on it.
TEST_F(MarketDataFileTest, RefusesFilesWhoseCountsDoNotFit) {
  // Two days and ten minutes make 21000 + 10 * 28 = 21280 bytes. A claim of 11 minutes needs
  // 21308, and a cut of a single byte already breaks the claim of 10.
  const std::string good =
      marketgen::EncodeTv1({dayOn(2012, 3, 6), dayOn(2012, 3, 7)},
                           std::vector<MinuteRecord>(10, minuteAt(midnight(2012, 3, 7) + 0.4)));
  const auto withCounts = [&](std::int32_t days, std::int32_t minutes) {
    std::string bytes = good;
    put(bytes, 1, days);
    put(bytes, 5, minutes);
    return bytes;
  };
  // A header claiming 750 day records, with a file large enough for them.
  std::string tooManyDays = withCounts(750, 10);
  // At 42000 bytes the file is far longer than ten minute records need, so only the day count can
  // be the reason for the refusal.
  tooManyDays.resize(21000 + 28 * 750);

  struct Case {
    const char* name;
    std::string bytes;
  };
  // The largest minute count also guards the size calculation: INT_MAX * 28 does not fit in 32
  // bits, and a wrapped product could look small enough for the file.
  const Case cases[] = {
      {"an empty file", ""},
      {"shorter than the header", good.substr(0, 10)},
      {"no day records", withCounts(0, 10)},
      {"a negative day count", withCounts(-1, 10)},
      {"the smallest day count", withCounts(INT_MIN, 10)},
      {"750 day records", tooManyDays},
      {"no minute records", withCounts(2, 0)},
      {"a negative minute count", withCounts(2, -3)},
      {"one minute record more than the file holds", withCounts(2, 11)},
      {"the largest minute count", withCounts(2, INT_MAX)},
      {"cut one byte short", good.substr(0, good.size() - 1)},
      {"cut before the minute records", good.substr(0, 20990)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_services.clearMessages();
    const fs::path path = writeBytes("NQ-Dec-2012.tv1", c.bytes);

    // CheckDataFile only answers, while ValidateDataFile also shows a message. Both run after the
    // same clearing, so the single message expected below proves that the check stayed silent.
    const DataFileCheck check = CheckDataFile(path);
    EXPECT_FALSE(check.usable);
    EXPECT_FALSE(check.missing);
    EXPECT_FALSE(check.reason.empty());

    std::string reason;
    EXPECT_FALSE(ValidateDataFile(path, &reason));
    EXPECT_EQ(reason, check.reason);
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_EQ(m_services.messages()[0].text, DataFileRefusedMessage("NQ-Dec-2012.tv1"));

    // Read anyway, the readers stop with their error instead of reading past the end.
    m_services.clearMessages();
    try {
      read(path);
      ADD_FAILURE() << "the readers accepted the file";
    } catch (const platform::ProgramEnded&) {
      // Ending the program must have told the user why, so a message is required here. A
      // DataFileError carries no such demand.
      EXPECT_FALSE(m_services.messages().empty());
    } catch (const DataFileError&) {
    }
  }
}

// Dates the Julian dates cannot split and prices that are not numbers are refused
// like damaged counts; read anyway, the readers convert nothing out of range.
TEST_F(MarketDataFileTest, RefusesDatesAndPricesThatAreNotUsable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const float nanf = std::numeric_limits<float>::quiet_NaN();
  const float inff = std::numeric_limits<float>::infinity();
  const std::string good =
      marketgen::EncodeTv1({dayOn(2012, 3, 6), dayOn(2012, 3, 7)},
                           std::vector<MinuteRecord>(3, minuteAt(midnight(2012, 3, 7) + 0.4)));
  ASSERT_TRUE(CheckDataFile(writeBytes("ES-good.tv1", good)).usable);
  // Offsets of the fields: the second day record and the third minute record.
  constexpr std::size_t kDay = 20 + 28;
  constexpr std::size_t kMinute = 21000 + 2 * 28;
  struct Case {
    const char* name;
    std::size_t offset;
    double date;  // written when isDate, else the price
    bool isDate;
    float price;
  };
  const Case cases[] = {
      {"a NaN day date", kDay, nan, true, 0},
      {"an infinite day date", kDay, inf, true, 0},
      {"a day date of 1e300", kDay, 1e300, true, 0},
      {"a negative day date", kDay, -1.0, true, 0},
      {"a day date past the year 9999", kDay, 5373485.0, true, 0},
      {"a NaN minute date", kMinute, nan, true, 0},
      {"a minute date of -1e300", kMinute, -1e300, true, 0},
      {"a NaN day open", kDay + 8, 0, false, nanf},
      {"an infinite day close", kDay + 20, 0, false, inff},
      {"a NaN minute low", kMinute + 16, 0, false, nanf},
      {"a minus infinite minute close", kMinute + 24, 0, false, -inff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    // The two branches keep the width right: a date writes 8 bytes, a price 4. The minute close at
    // 21080 ends exactly at the file's 21084 bytes, so a price written as a double would run past
    // the buffer.
    if (c.isDate) {
      put(bytes, c.offset, c.date);
    } else {
      put(bytes, c.offset, c.price);
    }
    const fs::path path = writeBytes("NQ-Dec-2012.tv1", bytes);
    m_services.clearMessages();
    std::string reason;
    EXPECT_FALSE(ValidateDataFile(path, &reason));
    EXPECT_FALSE(reason.empty());
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_EQ(m_services.messages()[0].text, DataFileRefusedMessage("NQ-Dec-2012.tv1"));
    // The readers on their own never split a date out of range.
    EXPECT_NO_THROW(read(path));
  }
}

// With the check of the instrument's grid, a price the grid cannot hold is
// refused like one that is not a number, whichever table holds it; without it the
// file's prices need only be numbers.
TEST_F(MarketDataFileTest, RefusesPricesTheInstrumentsGridCannotHold) {
  const std::string good =
      marketgen::EncodeTv1({dayOn(2012, 3, 6), dayOn(2012, 3, 7)},
                           std::vector<MinuteRecord>(3, minuteAt(midnight(2012, 3, 7) + 0.4)));
  const PriceCheck esGrid = PricesOnGridOf("ES-Jun-2012.tv1");
  ASSERT_TRUE(CheckDataFile(writeBytes("ES-Jun-2012.tv1", good), esGrid).usable);
  // Both prices are finite numbers, so only the grid can refuse them. Offset 60 is the high of day
  // record 2 and 21080 the close of minute record 3; the expected texts count records from 1.
  const struct {
    std::size_t offset;
    float price;
    const char* reason;
  } cases[] = {
      {20 + 28 + 12, 3e7f, "day record 2 has a price beyond the instrument's tick grid"},
      {21000 + 2 * 28 + 24, -1e35f,
       "minute record 3 has a price beyond the instrument's tick grid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::string bytes = good;
    put(bytes, c.offset, c.price);
    const fs::path path = writeBytes("ES-Jun-2012.tv1", bytes);
    // The same file passes without the grid argument, which shows that the refusal below comes
    // from the grid and not from the number itself.
    EXPECT_TRUE(CheckDataFile(path).usable);
    const DataFileCheck check = CheckDataFile(path, esGrid);
    EXPECT_FALSE(check.usable);
    EXPECT_EQ(check.reason, c.reason);
  }
}

// The smallest file that showed the fault: one day record dated NaN or 1e300.
TEST_F(MarketDataFileTest, RefusesTheSmallestFileWithAnUnusableDayDate) {
  for (const double date : {std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    std::string bytes(21028, '\0');
    put(bytes, 1, std::int32_t{1});
    put(bytes, 5, std::int32_t{1});
    DayRecord day = dayOn(2012, 3, 7);
    day.Date = date;
    // Writes the whole record at once, bytes 20 to 47, and so relies on the struct having the same
    // layout as the file.
    put(bytes, 20, day);
    put(bytes, 21000, minuteAt(midnight(2012, 3, 7) + 0.4));
    m_services.clearMessages();
    EXPECT_FALSE(ValidateDataFile(writeBytes("ES-Mar-2012.tv1", bytes)));
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_EQ(m_services.messages()[0].text, DataFileRefusedMessage("ES-Mar-2012.tv1"));
  }
}

TEST_F(MarketDataFileTest, AcceptsAFileOfExactlyTheClaimedSizeOrMore) {
  std::string bytes =
      marketgen::EncodeTv1({dayOn(2012, 3, 7)}, {minuteAt(midnight(2012, 3, 7) + 0.4)});
  ASSERT_EQ(bytes.size(), 21028u);
  EXPECT_TRUE(CheckDataFile(writeBytes("ES-1.tv1", bytes)).usable);
  // Extra bytes are tolerated because the header's count decides how many records are read: the
  // count stays 1 whatever follows byte 21028.
  bytes += "trailing bytes";
  EXPECT_TRUE(ValidateDataFile(writeBytes("ES-2.tv1", bytes)));
  EXPECT_EQ(read(folder() / "ES-2.tv1").MinuteCount, 1);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(MarketDataFileTest, MissingFileShowsTheMissingText) {
  const fs::path path = folder() / "ES-Jun-2012.tv1";
  std::string reason;
  EXPECT_FALSE(ValidateDataFile(path, &reason));
  // A missing file is marked apart from a damaged one, as the two cases show different texts. This
  // second look adds no message, so the count below is still one.
  EXPECT_TRUE(CheckDataFile(path).missing);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextDataFileMissing));

  // Deleted between choosing and reading: the message, then the program ends.
  m_services.clearMessages();
  DataFileReader reader;
  // The reader does not depend on an earlier check: it shows the missing text itself and then ends
  // the program by exception.
  EXPECT_THROW(reader.OpenDataFile(path), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextDataFileMissing));
}

// Inserted text must not be searched again. With "[%1]" and "x%1y", a search restarted from the
// beginning would find the placeholder inside the name each time and never finish; going on after
// the inserted name gives "[x%1y]".
TEST(FillFileName, ReplacesEveryPlaceholder) {
  struct Case {
    const char* text;
    const char* name;
    const char* expected;
  };
  const Case cases[] = {
      {"The file %1 is damaged.", "ES-Jun-2012.tv1", "The file ES-Jun-2012.tv1 is damaged."},
      {"%1 and %1", "a", "a and a"},
      {"no placeholder", "a", "no placeholder"},
      // A name holding the placeholder itself is put in once, not again and again.
      {"[%1]", "x%1y", "[x%1y]"},
      {"%1", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(FillFileName(c.text, c.name), c.expected) << c.text;
}

}  // namespace
}  // namespace kesto
