/*
 * Checks the market data export from its single rules up to whole files on disk. The first tests
 * call the tick count, price row, tick synthesis and time functions directly with numbers worked
 * by hand. The fixture tests put minute records into a Program, script the save dialog's answer,
 * run the export and read the file back. The larger cases rebuild the expected bytes record by
 * record, which works only while both sides take their random draws in the same order. Failure
 * cases look at the message, the progress log and the earlier file's content. The last tests drive
 * the export dialog by scripted button presses.
 */
#include "simulator/app/market_data_export.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <csignal>
#include <deque>
#include <filesystem>
#include <iomanip>
#include <random>
#include <sstream>
#include <tuple>

#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "platform/text/grid_number_text.h"
#include "platform/text/locale_text.h"
#include "simulator/files/instrument_table.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/forms/window_layout.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/program.h"
#include "tests/support/shell_app.h"
#include "tools/marketgen/market_generator.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
using platform::ToJulianDate;

// Scripted services whose random draws come from a list (then 0.5).
class DrawnServices : public platform::ScriptedServices {
public:
  // Used from the front, one per random() call, so a test can fix the draw of one tick: with {0.0,
  // 1.0 - 1e-12} the first tick draws 0, the second almost 1 and the later ones 0.5.
  std::deque<double> draws;
  double random() override {
    if (draws.empty()) return 0.5;
    const double r = draws.front();
    draws.pop_front();
    return r;
  }
};

// A progress window that records what it was told, and whether it is still open.
struct ProgressLog {
  std::string caption;
  // Stays at -1 until a window sets it, which tells "never set" from a maximum of 0.
  int max = -1;
  std::vector<int> values;
  bool shown = false;
  bool open = false;
  // Counts the windows constructed. A count of 0 shows that an export ended before it made one,
  // which the open flag cannot tell, being false both before and after a window's life.
  int opened = 0;
};

// The export owns the window and destroys it, so what it was told is kept in a log that the test
// holds and that must outlive the window. The destructor clears the open flag, so a flag still set
// after an export means that the window was not released.
class LoggedProgress final : public ProgressReport {
public:
  explicit LoggedProgress(ProgressLog& log) : m_log(log) {
    m_log.open = true;
    ++m_log.opened;
  }
  ~LoggedProgress() override { m_log.open = false; }
  void setCaption(const std::string& text) override { m_log.caption = text; }
  void setMax(int max) override { m_log.max = max; }
  void setValue(int value) override { m_log.values.push_back(value); }
  void show() override { m_log.shown = true; }

private:
  ProgressLog& m_log;
};

// The date is a Julian day stamp. The export rounds it to a minute and writes the minute before,
// so a record stamped 9:31 appears as 09:30.
MinuteRecord minute(double date, float open, float high, float low, float close,
                    std::int32_t volume) {
  MinuteRecord r;
  r.Date = date;
  r.Open = open;
  r.High = high;
  r.Low = low;
  r.Close = close;
  r.Volume = volume;
  return r;
}

// Ticks of 1/4, whose prices a float and a double both hold exactly. Tests that need another grid
// overwrite the numerator and denominator afterwards.
InstrumentSpec quarterGrid(const std::string& symbol, bool hasVolume) {
  InstrumentSpec instrument;
  instrument.Symbol = symbol;
  instrument.TickNumerator = 1;
  instrument.TickDenominator = 4;
  instrument.HasVolume = hasVolume;
  return instrument;
}

// A minute's time as the rule states it, from the stamp split back on its own:
// rounded to the nearest whole minute, less one minute, midnight giving the last
// minute of the day before.
std::optional<ExportTime> splitBackTime(double stamp) {
  platform::DateParts p = platform::JulianToDateParts(stamp);
  if (!p.IsValid()) return std::nullopt;
  // 9:30:59 gives 570 + 1 - 1 = 570, which is 9:30. 23:59:59 gives 1439 + 1 - 1 = 1439, so
  // rounding up cannot run past the end of the day; only the -1 of midnight leaves the range.
  int minutes = p.m_hour * 60 + p.m_minute + (p.m_second >= 30 ? 1 : 0) - 1;
  if (minutes < 0) {
    // Stepping back one day from noon lands in the middle of the day before, so an offset of a few
    // seconds in the split cannot change the date. The conversion also handles month and year
    // ends: 1 March 2013 gives 28 February. The -1 then becomes 1439, which is 23:59.
    p = platform::JulianToDateParts(ToJulianDate(p.m_year, p.m_month, p.m_day, 12, 0, 0) - 1.0);
    minutes += 24 * 60;
  }
  return ExportTime{p.m_year, p.m_month, p.m_day, minutes / 60, minutes % 60};
}

// Puts the fields into a vector so that one EXPECT_EQ compares them all and prints both sides when
// they differ.
std::vector<int> timeFields(const ExportTime& t) {
  return {t.year, t.month, t.day, t.hour, t.minute};
}

// Scripted services whose random draws follow a seed.
class SeededServices : public platform::ScriptedServices {
public:
  // Two objects with the same seed give the same sequence. The expected text and the export can
  // therefore each have their own, as long as both draw equally often and in the same order.
  explicit SeededServices(std::uint64_t seed) : m_random(seed) {}
  double random() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_random); }

private:
  std::mt19937_64 m_random;
};

// The lines of an export of `year` worked out record by record from the rules:
// each stamp split back on its own, every number in the general neutral text,
// the ticks drawn from `draws` as the export draws them.
std::string exportByTheRules(ExportLayout layout, const Program& program, int year,
                             platform::Services& draws) {
  const InstrumentSpec& instrument = program.Instrument;
  const int base = ExportTickCountBase(instrument.Symbol, year);
  std::string text;
  ExportTicks ticks;
  for (const MinuteRecord& r : program.Market.MinuteRecords) {
    // Flat minutes and those of other years are passed over before any tick is made, so they use
    // up no draw. A draw taken for one of them would shift the volumes of the ticks after it away
    // from the export's.
    if (isFlatMinute(r)) continue;
    const std::optional<ExportTime> t = splitBackTime(r.Date);
    if (!t || t->year != year) continue;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d,%02d:%02d:00", t->month, t->day, t->year, t->hour,
                  t->minute);
    // The one-minute layout takes no random draws, so the services matter only for the tick
    // layout.
    if (layout == ExportLayout::OneMinute) {
      text += stamp;
      for (float p : {r.Open, r.High, r.Low, r.Close}) {
        // The number text brings its own leading space, so the comma alone gives ", 1534.25".
        // Float prices are written with 7 significant digits; tick prices, which are doubles, and
        // volumes with up to 15.
        text += "," + platform::formatNeutralNumber(p, 7);
      }
      if (instrument.HasVolume) text += "," + platform::formatNeutralNumber(r.Volume, 15);
      text += "\r\n";
      continue;
    }
    // The tick count depends on the minute that is written, not on the one in the stamp: a record
    // stamped 9:32 is written as 09:31, and minute 31 with base 5 gives 21 ticks.
    SynthesizeExportTicks(r.Open, r.High, r.Low, r.Close, r.Volume,
                          ExportTickCount(t->minute, base), instrument, draws, ticks);
    // The tick buffer is reused from minute to minute, so Count decides how many of its rows
    // belong to this one.
    for (std::int32_t k = 0; k < ticks.Count; ++k) {
      const TickRow& row = ticks.Rows[static_cast<std::size_t>(k)];
      text += std::string(stamp) + "," + platform::formatNeutralNumber(row.Price, 15);
      if (instrument.HasVolume) text += "," + platform::formatNeutralNumber(row.Volume, 15);
      text += "\r\n";
    }
  }
  return text;
}

class MarketDataExportTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    testing::ShellAppTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // code below would go on with a half-prepared fixture.
    if (HasFatalFailure()) return;
    m_program.Instrument = quarterGrid("ES", true);
    // Daily records of 2013: the export year is 2013.
    m_program.Market.LastYearFirstDay = ToJulianDate(2013, 1, 2, 0, 0, 0);
    m_program.Market.LastDay = ToJulianDate(2013, 12, 31, 0, 0, 0);
  }

  // Keeps MinuteCount equal to the number of records. The daily bounds from SetUp are left alone,
  // so the export year stays 2013 whatever years the minutes carry.
  void setMinutes(std::vector<MinuteRecord> minutes) {
    m_program.Market.MinuteRecords = std::move(minutes);
    m_program.Market.MinuteCount = static_cast<std::int32_t>(m_program.Market.MinuteRecords.size());
  }

  // The save dialog's answer has to be queued before the export starts, because the export asks
  // for the path while it runs. The window is handed over as a factory, so it is the export that
  // decides when, and whether, one is made.
  void exportTo(ExportLayout layout, const fs::path& path, platform::ScriptedServices& services) {
    services.answerNextSaveDialog(path);
    ExportMarketData(layout, m_program, services,
                     [this] { return std::make_unique<LoggedProgress>(m_progress); });
  }

  std::string exportOneMinute() {
    const fs::path path = folder() / "out.csv";
    exportTo(ExportLayout::OneMinute, path, m_services);
    // The fallback text tells a file that was never written from one that was written empty.
    return platform::readFileBytes(path).value_or("<no file>");
  }

  // The shown messages' texts.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : m_services.messages()) texts.push_back(m.text);
    return texts;
  }

  // Looks only at names containing ".csv", so a leftover such as "out.csv" with a suffix is found
  // while other files of the test folder do not matter. It does not require the named file to
  // exist; callers read that file themselves. With an empty name, no .csv file at all is accepted.
  bool onlyFileIn(const fs::path& dir, const std::string& name) const {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string n = entry.path().filename().string();
      if (n != name && n.find(".csv") != std::string::npos) return false;
    }
    return true;
  }

  Program m_program;
  ProgressLog m_progress;
};

TEST(ExportTickCount, BaseFromTheSymbolsFirstTwoCodesAndTheYearsLastDigit) {
  struct Case {
    const char* symbol;
    int year;
    int base;
  };
  // The base follows the last digit of the two character codes plus the year's last digit. ES in
  // 2013 is 69 + 83 + 3 = 155, so 5. The digits 0 to 4 move up into the 11 to 14 range: ES in 2012
  // is 154 and gives 14. Characters after the second do not count, so ESH3 equals ES.
  for (const Case& c : {Case{"ES", 2013, 5}, Case{"ES", 2016, 8}, Case{"ES", 2012, 14},
                        // 69 + 85 + 6 = 160 and 161: d = 0 and d = 1 both give 11.
                        Case{"EU", 2016, 11}, Case{"EU", 2017, 11}, Case{"EU", 2018, 12},
                        // A missing character counts 0: 95 + 0 + 3.
                        Case{"_", 2013, 8}, Case{"", 2013, 13}, Case{"ESH3", 2013, 5}}) {
    EXPECT_EQ(ExportTickCountBase(c.symbol, c.year), c.base) << c.symbol << " " << c.year;
  }
  // A one-character view into a longer text is not read past its end.
  const std::string text = "_S";
  // Reading on to the 'S' would make the sum 95 + 83 + 3 = 181 and the base 11 instead of 8.
  EXPECT_EQ(ExportTickCountBase(std::string_view(text.data(), 1), 2013), 8);
}

TEST(ExportTickCount, MinuteAndBaseGiveFifteenToTwentyFourTicks) {
  EXPECT_EQ(ExportTickCount(31, 5), 21);
  // There is no base 10 in the list, because a last digit of 0 gives 11 just as 1 does.
  for (int base : {5, 6, 7, 8, 9, 11, 12, 13, 14}) {
    for (int m = 0; m < 60; ++m) {
      const int n = ExportTickCount(m, base);
      EXPECT_GE(n, 15);
      EXPECT_LE(n, 24);
    }
  }
}

TEST(ExportTickCount, LowAndHighRowsForEachTickCount) {
  const std::vector<std::pair<int, int>> rows = {{9, 6},  {3, 13}, {9, 8},  {9, 9},  {19, 19},
                                                 {4, 16}, {9, 12}, {6, 16}, {6, 17}, {8, 16}};
  // The table starts at 15 ticks, hence the index n - 15. Rows count from 1: for 15 ticks the low
  // stands in row 9 and the high in row 6.
  for (int n = 15; n <= 24; ++n) {
    const ExportLowHighRows r = ExportPriceRows(n);
    EXPECT_EQ(std::make_pair(r.low, r.high), rows[static_cast<std::size_t>(n - 15)]) << n;
  }
}

TEST(SynthesizeExportTicks, PricesFollowThePathOnTheGridWithTheBarsOwnPrices) {
  platform::ScriptedServices services;
  ExportTicks ticks;
  SynthesizeExportTicks(100, 110, 100, 105, 2100, 21, quarterGrid("ES", true), services, ticks);
  ASSERT_EQ(ticks.Count, 21);
  const std::vector<double> expected = {100, 108, 107, 108, 105, 104, 101, 100, 100, 100, 104,
                                        110, 108, 104, 105, 108, 103, 102, 100, 100, 105};
  // The range is ten points, so each tenth of the path is one point: 108 in row 2 is eight tenths
  // above the low. With 21 ticks the low is fixed in row 9 and the high in row 12, while the first
  // and last rows hold the open and the close. Quarter prices are exact in binary, so plain
  // equality is enough.
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(ticks.Rows[k].Price, expected[k]) << "row " << k + 1;
  }
}

TEST(SynthesizeExportTicks, HighOverwritesTheLowOrTheCloseWhereTheirRowsMeet) {
  platform::ScriptedServices services;
  ExportTicks ticks;
  const InstrumentSpec grid = quarterGrid("ES", true);
  // 18 ticks: row 9, the low's row, holds the high.
  SynthesizeExportTicks(102, 110, 99.25f, 105, 1800, 18, grid, services, ticks);
  // Rows count from 1 in the rules and from 0 in the array, so row 9 is Rows[8]. The open and the
  // close keep their places at the two ends.
  EXPECT_EQ(ticks.Rows[0].Price, 102);
  EXPECT_EQ(ticks.Rows[8].Price, 110);
  EXPECT_EQ(ticks.Rows[17].Price, 105);
  // 19 ticks: the last row, the low's and the close's, holds the high; the path
  // (tenths of the range above the low) never meets this close.
  SynthesizeExportTicks(102, 110, 99.25f, 105.25f, 1900, 19, grid, services, ticks);
  EXPECT_EQ(ticks.Rows[18].Price, 110);
  // The range is 10.75 points or 43 ticks, and this close lies 24 ticks above the low. Five tenths
  // floor to 21 ticks and six tenths to 25, so 24 could appear only if the close had been kept in
  // some row.
  for (int k = 0; k < 19; ++k) {
    EXPECT_NE(ticks.Rows[static_cast<std::size_t>(k)].Price, 105.25) << k;
  }
}

// A CL minute across 128 (open = high = 128.01, low = close = 127.86, 15 ticks):
// each tick lies its tenths of the 15 ticks above the low, floored to whole ticks.
// The tenths of the 21-tick path are those of the ES minute above (a range of ten
// points): 8 gives 12 ticks, 7 gives 10, 5 gives 7, 4 gives 6, 3 gives 4, 2 gives 3
// and 1 gives 1.
TEST(SynthesizeExportTicks, TicksBetweenAreWholeTicksAboveTheLow) {
  platform::ScriptedServices services;
  InstrumentSpec cl = quarterGrid("CL", true);
  cl.TickDenominator = 100;
  ExportTicks ticks;
  // Floats lie twice as far apart above 128 as just below it, and 128.01f widened to double is not
  // 128.01. The exact comparison below therefore holds only if the bar's own prices are also
  // brought onto the grid as whole hundredths.
  SynthesizeExportTicks(128.01f, 128.01f, 127.86f, 127.86f, 2100, 21, cl, services, ticks);
  const std::vector<double> expected = {128.01, 127.98, 127.96, 127.98, 127.93, 127.92, 127.87,
                                        127.86, 127.86, 127.86, 127.92, 128.01, 127.98, 127.92,
                                        127.93, 127.98, 127.90, 127.89, 127.86, 127.86, 127.86};
  ASSERT_EQ(ticks.Count, 21);
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(ticks.Rows[k].Price, expected[k]) << "row " << k + 1;
  }
}

TEST(SynthesizeExportTicks, VolumesLieBetweenNinetyAndTwiceTheAverageShare) {
  DrawnServices services;
  services.draws = {0.0, 1.0 - 1e-12};
  ExportTicks ticks;
  SynthesizeExportTicks(100, 110, 100, 105, 2100, 21, quarterGrid("ES", true), services, ticks);
  // The average share is 2100 / 21 = 100. A draw of 0 gives the smallest volume, 90, and a draw
  // just under 1 gives 199, so 200 is not reached. Each tick takes one draw, in row order.
  EXPECT_EQ(ticks.Rows[0].Volume, 90);
  EXPECT_EQ(ticks.Rows[1].Volume, 199);
  platform::ScriptedServices seeded;
  SynthesizeExportTicks(100, 110, 100, 105, 2100, 21, quarterGrid("ES", true), seeded, ticks);
  for (std::size_t k = 0; k < 21; ++k) {
    EXPECT_GE(ticks.Rows[k].Volume, 90);
    EXPECT_LE(ticks.Rows[k].Volume, 199);
  }
}

TEST(SynthesizeExportTicks, APriceBeyondTheGridIsAnError) {
  platform::ScriptedServices services;
  ExportTicks ticks;
  // In steps of a quarter this high is 4e30 ticks, far beyond what a 64-bit integer holds, so it
  // has to be refused instead of being converted to a step count.
  EXPECT_THROW(SynthesizeExportTicks(1e30f, 1e30f, 1.0f, 1.0f, 10, 15, quarterGrid("ES", true),
                                     services, ticks),
               std::runtime_error);
}

TEST(ExportTime, TheStampRoundedToTheMinuteLessOneMinute) {
  struct Case {
    double stamp;
    int year, month, day, hour, minute;
  };
  // In the last two cases only the rounding differs: 00:00:23 rounds down to midnight and, less a
  // minute, falls on 23:59 of the day before, while 00:00:43 rounds up to 00:01 and gives 00:00 of
  // the same day.
  for (const Case& c : {
           Case{ToJulianDate(2013, 3, 7, 9, 31, 0), 2013, 3, 7, 9, 30},
           Case{ToJulianDate(2013, 3, 7, 9, 30, 59), 2013, 3, 7, 9, 30},
           Case{ToJulianDate(2013, 3, 7, 10, 0, 0), 2013, 3, 7, 9, 59},
           Case{ToJulianDate(2013, 3, 7, 23, 59, 59), 2013, 3, 7, 23, 59},
           Case{ToJulianDate(2013, 3, 8, 0, 0, 0), 2013, 3, 7, 23, 59},
           Case{ToJulianDate(2013, 3, 1, 0, 0, 0), 2013, 2, 28, 23, 59},
           Case{ToJulianDate(2013, 1, 1, 0, 0, 0), 2012, 12, 31, 23, 59},
           // Midnight of 8 March 2013 exactly and 20 and 40 seconds after it: read
           // back at 00:00:03, 00:00:23 and 00:00:43.
           Case{2456359.5, 2013, 3, 7, 23, 59},
           Case{2456359.5 + 20 / 86400.0, 2013, 3, 7, 23, 59},
           Case{2456359.5 + 40 / 86400.0, 2013, 3, 8, 0, 0},
       }) {
    const std::optional<ExportTime> t = ExportTimeOf(c.stamp);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ((std::vector<int>{t->year, t->month, t->day, t->hour, t->minute}),
              (std::vector<int>{c.year, c.month, c.day, c.hour, c.minute}))
        << c.month << "/" << c.day << " " << c.hour << ":" << c.minute;
  }
  // Stamps that give no date come back as an empty optional, not as an exception, so callers have
  // to test the result before they use it.
  for (double bad : {std::nan(""), 1e300, -1e300, 0.0}) {
    EXPECT_FALSE(ExportTimeOf(bad).has_value()) << bad;
  }
}

TEST(ExportFileName, SymbolYearAndLayout) {
  EXPECT_EQ(ExportFileName("ES", 2013, ExportLayout::OneMinute), "ES_2013_OneMinOHLC.csv");
  EXPECT_EQ(ExportFileName("ES", 2013, ExportLayout::Tick), "ES_2013_Tick.csv");
}

TEST_F(MarketDataExportTest, OneMinuteLinesOfTheExportYearOnly) {
  setMinutes({
      minute(ToJulianDate(2013, 1, 1, 0, 0, 0), 1, 2, 1, 2, 5),  // 2012 once written
      minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1534.25f, 1534.5f, 1534, 1534.25f, 1200),
      minute(ToJulianDate(2013, 3, 7, 9, 32, 0), 1534.25f, 1534.25f, 1534.25f, 1534.25f, 7),
      minute(ToJulianDate(2013, 3, 8, 0, 0, 0), 0.5f, 12345678.0f, 0.25f, 1, 0),
      minute(ToJulianDate(2014, 1, 1, 0, 0, 0), 2, 3, 2, 3, 9),
  });
  // Two of the five records are missing: the first belongs to 2012, and the 9:32 minute is flat,
  // since its four prices are equal even though it has a volume. The midnight stamp of 2014 counts
  // as the last minute of 2013. The large high shows the 7-digit limit, and a zero volume is still
  // written.
  EXPECT_EQ(exportOneMinute(),
            "3/7/2013,09:30:00, 1534.25, 1534.5, 1534, 1534.25, 1200\r\n"
            "3/7/2013,23:59:00, .5, 1.234568E+07, .25, 1, 0\r\n"
            "12/31/2013,23:59:00, 2, 3, 2, 3, 9\r\n");
  ASSERT_EQ(m_services.saveDialogs().size(), 1u);
  EXPECT_EQ(m_services.saveDialogs()[0].proposedName, "ES_2013_OneMinOHLC.csv");
  EXPECT_EQ(m_services.saveDialogs()[0].filter, "csv files(*.csv)|*.csv");
}

TEST_F(MarketDataExportTest, LinesFollowTheTimeRuleOfEachStampOnItsOwn) {
  // Whole days of minutes around the year's start and end and a month's end, as
  // the files stamp them (the 1440th at midnight of the next day), some read back
  // at :59 or :30, with prices on and off the grid.
  std::vector<MinuteRecord> minutes;
  for (const auto& [y, m, d] :
       {std::tuple{2012, 12, 31}, std::tuple{2013, 1, 1}, std::tuple{2013, 2, 28},
        std::tuple{2013, 12, 31}, std::tuple{2014, 1, 1}}) {
    for (int i = 1; i <= 1440; ++i) {
      // A stamp of minute i at :59 rounds up and is written as minute i, while one at :00 is
      // written as i - 1. The 1440th minute is divisible by neither 7 nor 11, so it stays at :00
      // and each day ends at 23:59.
      const int second = i % 7 == 0 ? 59 : (i % 11 == 0 ? 30 : 0);
      const float price = 1500.0f + 0.25f * static_cast<float>(i % 37) + (i % 5 == 0 ? 0.1f : 0);
      minutes.push_back(minute(ToJulianDate(y, m, d, 0, i, second), price, price + 1.5f,
                               price - 0.75f, price + 0.25f, 100 + i));
    }
  }
  setMinutes(minutes);

  std::string expected;
  // One clock sees the stamps in file order, so anything it carried over from one call to the next
  // would show up here. ExportTimeOf starts afresh for each stamp and has to give the same fields.
  ExportClock clock;
  for (const MinuteRecord& r : minutes) {
    const std::optional<ExportTime> t = splitBackTime(r.Date);
    ASSERT_TRUE(t.has_value());
    for (const std::optional<ExportTime>& time : {clock.TimeOf(r.Date), ExportTimeOf(r.Date)}) {
      ASSERT_TRUE(time.has_value());
      ASSERT_EQ(timeFields(*time), timeFields(*t)) << std::setprecision(17) << r.Date;
    }
    if (t->year != 2013) continue;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%d/%d/%d,%02d:%02d:00", t->month, t->day, t->year, t->hour,
                  t->minute);
    expected += stamp;
    for (float price : {r.Open, r.High, r.Low, r.Close}) {
      expected += "," + platform::formatNeutralNumber(price, 7);
    }
    expected += "," + platform::formatNeutralNumber(r.Volume, 15) + "\r\n";
  }
  const std::string written = exportOneMinute();
  // Three of the five days belong to 2013. The midnight that ends 31 December 2012 falls back into
  // 2012, and the one that ends 31 December 2013 stays in 2013, so each of the three gives its
  // full 1440 lines.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3 * 1440);
  EXPECT_EQ(written.substr(0, 20), "1/1/2013,00:00:00, 1");
  // The last minute of 2013, stamped midnight of 1 January 2014, is in the file.
  EXPECT_NE(written.find("\r\n12/31/2013,23:59:00,"), std::string::npos);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both whole texts; the message gives
  // the byte offset instead. Passing both ends to std::mismatch stops it at the shorter text when
  // the lengths differ.
  EXPECT_TRUE(written == expected)
      << "the first difference at byte "
      << std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
             written.begin();
}

// Prices of every known instrument's grid, as the minute bars' floats and as the
// tick prices (whole steps over the denominator) hold them, some a few units of
// the last place off the grid: the grid's writer gives the general number text.
TEST(ExportPriceText, EveryKnownGridWritesTheGeneralNumberText) {
  // A fixed seed makes a run repeat the same prices, so a failing one can be found again.
  std::mt19937_64 random(1402);
  std::uniform_real_distribution<double> power(-3.0, 6.0);
  std::uniform_int_distribution<int> nudge(-2, 2);
  for (const InstrumentRow& row : InstrumentTable()) {
    SCOPED_TRACE(row.symbol);
    const platform::GridNumberText grid(row.tickNumerator, row.tickDenominator);
    const double step = static_cast<double>(row.tickNumerator) / row.tickDenominator;
    for (int i = 0; i < 5000; ++i) {
      // The power is drawn evenly from -3 to 6, so small and large prices come equally often. On a
      // quarter grid, a drawn 3.9 gives 15 whole steps and the price 3.75; a value below one step
      // gives 0.
      const double steps = std::floor(std::pow(10.0, power(random)) / step);
      double price = steps * row.tickNumerator / row.tickDenominator;
      float single = static_cast<float>(price);
      const int away = i % 3 == 0 ? nudge(random) : 0;
      // The double and the float are each moved by units of their own last place. Rounding the
      // moved double to a float would mostly lose the move, because a float's units are far
      // coarser.
      for (int k = 0; k < std::abs(away); ++k) {
        price = std::nextafter(price, away > 0 ? 1e300 : -1e300);
        single = std::nextafter(single, away > 0 ? 1e30f : -1e30f);
      }
      char text[40];
      // The writer fills the buffer while the arguments are evaluated, before the string's
      // constructor copies from it, so one buffer serves both checks.
      EXPECT_EQ(std::string(text, grid.appendDouble(text, price)),
                platform::formatNeutralNumber(price, 15));
      EXPECT_EQ(std::string(text, grid.appendFloat(text, single)),
                platform::formatNeutralNumber(single, 7));
    }
  }
}

// Whole files of random walks on several grids (a few prices off the grid), in
// both layouts, against lines built from the general number text.
TEST_F(MarketDataExportTest, WholeFilesOfEveryLayoutAndGridHoldTheGeneralNumberText) {
  struct Grid {
    const char* symbol;
    std::int32_t numerator;
    std::int32_t denominator;
    float start;
  };
  // ES keeps its quarter tick as the unreduced fraction 25/100. Thirds have no finite decimal
  // form, so the last grid gives prices that fill up the digit limits.
  const Grid grids[] = {{"ES", 25, 100, 1400.0f},    {"CL", 1, 100, 95.0f},
                        {"ZB", 125, 100000, 140.0f}, {"EURUSD", 1, 10000, 1.3f},
                        {"YM", 1, 1, 13000.0f},      {"XX", 1, 3, 50.0f}};
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.symbol);
    m_program.Instrument.Symbol = g.symbol;
    m_program.Instrument.TickNumerator = g.numerator;
    m_program.Instrument.TickDenominator = g.denominator;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> move(-4, 4);
    const float step = static_cast<float>(g.numerator) / static_cast<float>(g.denominator);
    std::vector<MinuteRecord> minutes;
    float price = g.start;
    for (int day = 0; day < 3; ++day) {
      for (int i = 1; i <= 1440; ++i) {
        const float open = price;
        price += step * static_cast<float>(move(random));
        // Every 97th open lies three tenths of a step off the grid. The high is two steps above
        // and the low one step below both open and close, so no bar of this walk is flat, even
        // when the price does not move.
        const float off = i % 97 == 0 ? 0.3f * step : 0.0f;
        minutes.push_back(minute(ToJulianDate(2013, 6, 3 + day, 0, i, 0), open + off,
                                 std::max(open, price) + 2 * step, std::min(open, price) - step,
                                 price, 100 + (i * 37) % 900));
      }
    }
    setMinutes(minutes);
    const int base = ExportTickCountBase(g.symbol, 2013);
    std::string oneMinute;
    std::string tick;
    // With an empty list each draw is 0.5, so this object and the export's own services agree
    // without sharing any state.
    DrawnServices draws;
    ExportTicks ticks;
    for (const MinuteRecord& r : minutes) {
      if (isFlatMinute(r)) continue;
      // Used without a check further down, because the stamps are all built here from valid days
      // of June 2013.
      const std::optional<ExportTime> t = ExportTimeOf(r.Date);
      char stamp[32];
      std::snprintf(stamp, sizeof stamp, "%d/%d/%d,%02d:%02d:00", t->month, t->day, t->year,
                    t->hour, t->minute);
      oneMinute += stamp;
      for (float p : {r.Open, r.High, r.Low, r.Close}) {
        oneMinute += "," + platform::formatNeutralNumber(p, 7);
      }
      oneMinute += "," + platform::formatNeutralNumber(r.Volume, 15) + "\r\n";
      SynthesizeExportTicks(r.Open, r.High, r.Low, r.Close, r.Volume,
                            ExportTickCount(t->minute, base), m_program.Instrument, draws, ticks);
      for (std::int32_t k = 0; k < ticks.Count; ++k) {
        const TickRow& row = ticks.Rows[static_cast<std::size_t>(k)];
        tick += std::string(stamp) + "," + platform::formatNeutralNumber(row.Price, 15) + "," +
                platform::formatNeutralNumber(row.Volume, 15) + "\r\n";
      }
    }
    for (const auto& [layout, expected] :
         {std::pair{ExportLayout::OneMinute, &oneMinute}, std::pair{ExportLayout::Tick, &tick}}) {
      const fs::path path = folder() / "whole.csv";
      DrawnServices services;
      exportTo(layout, path, services);
      const std::string written = platform::readFileBytes(path).value_or("<no file>");
      // Makes sure that the comparison below has real content; two empty texts would also be
      // equal.
      EXPECT_GT(expected->size(), 100000u);
      EXPECT_TRUE(written == *expected)
          << "the first difference at byte "
          << std::mismatch(written.begin(), written.end(), expected->begin(), expected->end())
                     .first -
                 written.begin();
    }
  }
}

// Generated markets of futures, bonds, currencies and a stock (their grids from
// whole numbers to 1/80000, with and without volume) exported in both layouts:
// the files hold exactly the lines worked out record by record from the rules.
TEST_F(MarketDataExportTest, GeneratedMarketsGiveTheLinesOfTheRulesByteForByte) {
  for (const char* symbol : {"ES", "ZB", "ZF", "NK", "EURUSD", "USDJPY", "_IBM"}) {
    SCOPED_TRACE(symbol);
    const std::optional<marketgen::MarketProfile> profile = marketgen::ProfileForSymbol(symbol);
    ASSERT_TRUE(profile.has_value());
    m_program.Instrument.Symbol = symbol;
    m_program.Instrument.TickNumerator = profile->tickNumerator;
    m_program.Instrument.TickDenominator = profile->tickDenominator;
    m_program.Instrument.HasVolume = profile->hasVolume;
    // Every day from 1 January 2012 to 5 February 2013: the export year 2013 and
    // the stamp of its first midnight, which belongs to 2012.
    const marketgen::GeneratedMarket market =
        marketgen::GenerateMarket(*profile, {{2013, 2, 5}, 30, 11});
    // The generated minutes replace the records, while the daily bounds from SetUp still make 2013
    // the export year. The 2012 minutes must be passed over without taking a draw, or the volumes
    // of the tick layout would not match.
    setMinutes(market.minutes);
    for (ExportLayout layout : {ExportLayout::OneMinute, ExportLayout::Tick}) {
      // Both generators start anew with the same seed for each layout, one for the expected text
      // and one for the export, so neither uses up the other's draws.
      SeededServices draws(39);
      const std::string expected = exportByTheRules(layout, m_program, 2013, draws);
      const fs::path path = folder() / "generated.csv";
      SeededServices services(39);
      exportTo(layout, path, services);
      const std::string written = platform::readFileBytes(path).value_or("<no file>");
      EXPECT_GT(std::count(expected.begin(), expected.end(), '\n'), 20 * 300);
      EXPECT_TRUE(written == expected)
          << "the first difference at byte "
          << std::mismatch(written.begin(), written.end(), expected.begin(), expected.end()).first -
                 written.begin();
    }
  }
}

TEST_F(MarketDataExportTest, WithoutVolumeNoVolumeColumnInEitherLayout) {
  m_program.Instrument.HasVolume = false;
  setMinutes({minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1534.25f, 1534.5f, 1534, 1534.25f, 1200)});
  EXPECT_EQ(exportOneMinute(), "3/7/2013,09:30:00, 1534.25, 1534.5, 1534, 1534.25\r\n");
  const fs::path ticks = folder() / "ticks.csv";
  exportTo(ExportLayout::Tick, ticks, m_services);
  std::istringstream lines(platform::readFileBytes(ticks).value());
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // Low and high are 1534 and 1534.5, so each tick price starts with 153. One comma belongs to
    // the stamp and one stands before the price, so a volume column would show as a third.
    EXPECT_EQ(line.rfind("3/7/2013,09:30:00, 153", 0), 0u) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
  }
  // Minute 30 (s = 900, g = 900 + 90 + 9 = 999) with base 5: N = 9 + 5 = 14, so 24.
  EXPECT_EQ(count, 24);
}

TEST_F(MarketDataExportTest, TickLinesCarryPriceAndVolumeOfEachTick) {
  setMinutes({minute(ToJulianDate(2013, 3, 7, 9, 32, 0), 100, 110, 100, 105, 2100)});
  const fs::path path = folder() / "ticks.csv";
  exportTo(ExportLayout::Tick, path, m_services);
  EXPECT_EQ(m_services.saveDialogs().back().proposedName, "ES_2013_Tick.csv");
  const std::string bytes = platform::readFileBytes(path).value();
  // Minute 31: 21 ticks; the first is the open.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 21);
  EXPECT_EQ(bytes.rfind("3/7/2013,09:31:00, 100, ", 0), 0u) << bytes.substr(0, 40);
  EXPECT_EQ(m_progress.caption, Lexo_RTString(kTextExportingTicks));
}

TEST_F(MarketDataExportTest, NothingOfTheYearGivesAnEmptyFileProgressAndTheFinalMessage) {
  setMinutes({minute(ToJulianDate(2012, 5, 7, 9, 31, 0), 1, 2, 1, 2, 5),
              minute(ToJulianDate(2013, 5, 7, 9, 31, 0), 2, 2, 2, 2, 5)});
  // One record is of the wrong year and the other is flat. The file is still created: a missing
  // one would read back as "<no file>".
  EXPECT_EQ(exportOneMinute(), "");
  EXPECT_TRUE(m_progress.shown);
  EXPECT_FALSE(m_progress.open);
  std::string done;
  // The final message joins six language texts, the even numbers from 1214 to 1224, with line
  // breaks between them but none before the first.
  for (int n = 1214; n <= 1224; n += 2) done += (n == 1214 ? "" : "\r\n") + Lexo_RTString(n);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, done);
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbInformation);
  EXPECT_FALSE(Lexo_RTString(1224).empty());
}

TEST_F(MarketDataExportTest, ProgressMaximumAndOneStepPerThousandRecords) {
  std::vector<MinuteRecord> minutes(2500,
                                    minute(ToJulianDate(2013, 5, 7, 9, 31, 0), 1, 1, 1, 1, 0));
  setMinutes(minutes);
  exportOneMinute();
  EXPECT_EQ(m_progress.caption, Lexo_RTString(kTextExportingOneMinute));
  // round(2.5) is 2 (half to even), plus 2.
  EXPECT_EQ(m_progress.max, 4);
  // The 2500 records are all flat and write no line, yet they move the progress on, so the steps
  // count records read and not lines written. The last value stays below the maximum of 4.
  EXPECT_EQ(m_progress.values, (std::vector<int>{0, 1, 2}));
}

TEST_F(MarketDataExportTest, CancellingTheSaveDialogWritesAndShowsNothing) {
  setMinutes({minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1, 2, 1, 2, 5)});
  m_services.answerNextSaveDialog(std::nullopt);
  ExportMarketData(ExportLayout::OneMinute, m_program, m_services,
                   [this] { return std::make_unique<LoggedProgress>(m_progress); });
  // A count of 0 shows that the path is asked for before a window is made. Nor does a cancelled
  // export show the final message.
  EXPECT_EQ(m_progress.opened, 0);
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(onlyFileIn(folder(), ""));
}

TEST_F(MarketDataExportTest, AFolderThatCannotHoldTheFileGivesTheFailureText) {
  setMinutes({minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1, 2, 1, 2, 5)});
  // A plain file used as a folder makes the second path fail in another way than the missing
  // folder does.
  platform::writeFileAtomically(folder() / "plain", "x");
  for (const fs::path& path : {folder() / "missing" / "out.csv", folder() / "plain" / "out.csv"}) {
    // Messages add up over the life of the services, so they are cleared to let each path be
    // checked for exactly one.
    m_services.clearMessages();
    exportTo(ExportLayout::OneMinute, path, m_services);
    ASSERT_EQ(m_services.messages().size(), 1u) << path;
    const std::string& text = m_services.messages()[0].text;
    EXPECT_EQ(text.rfind(Lexo_RTString(kTextExportFailed), 0), 0u) << text;
    EXPECT_NE(text.find(path.string()), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(path));
  }
}

TEST_F(MarketDataExportTest, AFailingWriteLeavesTheEarlierFileAndNoTemporary) {
  // Each line takes 57 bytes, so the full export would be about 1.1 MB, far above the limit set
  // below.
  std::vector<MinuteRecord> minutes(
      20000, minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1534.25f, 1534.5f, 1534, 1534.25f, 1200));
  setMinutes(minutes);
  const fs::path path = folder() / "out.csv";
  platform::writeFileAtomically(path, "earlier");
  // A target that fills up after 64 KiB.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. When it is
  // ignored, the write fails with an error that the export can report.
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so the old value can be put back without special rights.
  small.rlim_cur = 1 << 16;
  setrlimit(RLIMIT_FSIZE, &small);
  exportTo(ExportLayout::OneMinute, path, m_services);
  // The limit goes back before the signal handler and before the first ASSERT, which would leave
  // the function at once and keep the small limit for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);

  EXPECT_FALSE(m_progress.open);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text.rfind(Lexo_RTString(kTextExportFailed), 0), 0u);
  EXPECT_NE(m_services.messages()[0].text.find(path.string()), std::string::npos);
  EXPECT_EQ(platform::readFileBytes(path), "earlier");
  // A temporary that kept ".csv" in its name would be found here.
  EXPECT_TRUE(onlyFileIn(folder(), "out.csv"));
}

TEST_F(MarketDataExportTest, AReadOnlyEarlierFileIsKeptAndTheFailureShown) {
  setMinutes({minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1, 2, 1, 2, 5)});
  const fs::path path = folder() / "out.csv";
  platform::writeFileAtomically(path, "earlier");
  platform::setReadOnly(path, true);
  exportTo(ExportLayout::OneMinute, path, m_services);
  // Taken back before the ASSERT below can leave the test, so the folder does not stay behind with
  // a write-protected file.
  platform::setReadOnly(path, false);
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text.rfind(Lexo_RTString(kTextExportFailed), 0), 0u);
  EXPECT_NE(m_services.messages()[0].text.find(path.string()), std::string::npos);
  // This failure comes before the progress window is made, unlike a write that fails halfway.
  EXPECT_EQ(m_progress.opened, 0);
  EXPECT_EQ(platform::readFileBytes(path), "earlier");
  EXPECT_TRUE(onlyFileIn(folder(), "out.csv"));
}

TEST_F(MarketDataExportTest, AStampThatIsNoDateFailsTheExport) {
  setMinutes({minute(ToJulianDate(2013, 3, 7, 9, 31, 0), 1, 2, 1, 2, 5),
              minute(std::nan(""), 1, 2, 1, 2, 5)});
  const fs::path path = folder() / "out.csv";
  platform::writeFileAtomically(path, "earlier");
  exportTo(ExportLayout::Tick, path, m_services);
  EXPECT_FALSE(m_progress.open);
  ASSERT_EQ(m_services.messages().size(), 1u);
  // The message counts records from 1. The first record is good, but one bad stamp drops the whole
  // export and the earlier file keeps its content.
  EXPECT_NE(m_services.messages()[0].text.find("minute record 2"), std::string::npos);
  EXPECT_EQ(platform::readFileBytes(path), "earlier");
  EXPECT_TRUE(onlyFileIn(folder(), "out.csv"));
}

TEST_F(MarketDataExportTest, ABundledSampleReadBackHasOneLinePerTradedMinuteOfTheYear) {
  const fs::path sample = copySample("ES-Jun-2012.tv1", "Data");
  DataFileReader reader;
  reader.OpenDataFile(sample);
  // Clears the daily bounds that SetUp entered for 2013, so the year comes from the sample alone.
  m_program.Market = MarketData{};
  // The reader goes through the file in sequence, so the header, the day records and the minute
  // records have to be read in this order.
  reader.ReadDataFileHeader(m_program.Market);
  reader.ReadDayRecords(m_program.Market);
  reader.ReadMinuteRecords(m_program.Market);
  // The year of the first playable date has to be the one the export picks, or the count and the
  // year in each line below would not match.
  const int year = ComputePlayableDates(m_program.Market).FirstPlayableDate.year;
  int expected = 0;
  for (const MinuteRecord& r : m_program.Market.MinuteRecords) {
    if (!isFlatMinute(r) && ExportTimeOf(r.Date)->year == year) ++expected;
  }
  ASSERT_GT(expected, 0);
  const std::string bytes = exportOneMinute();
  std::istringstream lines(bytes);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    // getline removes only the '\n', so the '\r' of the line end is still there to be checked.
    EXPECT_EQ(line.back(), '\r');
    EXPECT_NE(line.find("/" + std::to_string(year) + ","), std::string::npos) << line;
  }
  EXPECT_EQ(count, expected);
}

class DoExportDialogTest : public testing::ShellAppTest {};

TEST_F(DoExportDialogTest, ExportSetsExactlyTheChosenFlag) {
  struct Case {
    std::vector<std::string> presses;
    int answer;
    bool tick;
    bool minute;
  };
  // The scripted answers run against the outcome: Export with a Cancel answer still sets a flag,
  // and Cancel with an Ok answer sets none. So the flags follow the button that was pressed.
  // Choosing an option alone, as in the last case, sets nothing, and going back to Option1M undoes
  // the tick choice.
  for (const Case& c :
       {Case{{"CommandExport"}, platform::kAnswerCancel, false, true},
        Case{{"OptionTick", "CommandExport"}, platform::kAnswerCancel, true, false},
        Case{{"OptionTick", "Option1M", "CommandExport"}, platform::kAnswerCancel, false, true},
        Case{{"OptionTick", "CommandCancel"}, platform::kAnswerOk, false, false},
        Case{{"OptionTick"}, platform::kAnswerCancel, false, false}}) {
    frm_DoExport dialog(nullptr);
    EXPECT_TRUE(dialog.findChild<QRadioButton*>("Option1M")->isChecked());
    m_services.scriptNextDialog({{}, c.presses, c.answer});
    ShowModal(dialog);
    EXPECT_EQ(dialog.ExportTickChosen(), c.tick) << c.presses.size();
    EXPECT_EQ(dialog.ExportMinuteChosen(), c.minute) << c.presses.size();
  }
  // Closing without any press must leave both flags unset, although Option1M is checked from the
  // start.
  frm_DoExport closed(nullptr);
  closed.reject();
  EXPECT_FALSE(closed.ExportTickChosen() || closed.ExportMinuteChosen());
}

TEST_F(DoExportDialogTest, EachOptionShowsItsWholeTextInsideTheDialog) {
  frm_DoExport dialog(nullptr);
  for (const char* name : {"Option1M", "OptionTick"}) {
    const auto* option = dialog.findChild<QRadioButton*>(name);
    // The option must be at least as wide as its own size hint, or its text would be cut. Its
    // right edge is then mapped into the dialog's coordinates, since the option may sit inside
    // another widget.
    EXPECT_GE(option->width(), option->sizeHint().width()) << name;
    EXPECT_LE(option->mapTo(&dialog, QPoint(option->width(), 0)).x(), dialog.width()) << name;
  }
  EXPECT_GE(dialog.width(), TwipsToPixels(6960));
}

TEST_F(DoExportDialogTest, TextsComeFromTheLanguageFileAndHelpOpensItsTopic) {
  frm_DoExport dialog(nullptr);
  EXPECT_EQ(dialog.windowTitle().toStdString(), Lexo_RTString(436));
  EXPECT_EQ(dialog.findChild<QRadioButton*>("OptionTick")->toolTip().toStdString(),
            Lexo_RTString(444));
  int topic = 0;
  platform::writeFileAtomically(folder() / "ta.chm", "help");
  // The hook takes the place of the help viewer and only notes the topic. It holds a local
  // variable by reference, so it may be called only while this test runs.
  shellHooks().ShowHelp = [&](const fs::path&, int t) { topic = t; };
  dialog.findChild<QPushButton*>("CommandHelp")->click();
  EXPECT_EQ(topic, 5215);
}

TEST_F(DoExportDialogTest, TheCommandRunsNoExportWhenTheDialogIsCancelled) {
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  RunExportCommand();
  EXPECT_EQ(m_services.shownDialogs(), (std::vector<std::string>{"frm_DoExport"}));
  // Only a chosen flag leads on to the save dialog. The second run shows the other side: Tick and
  // Export reach it, with the tick layout's file name proposed.
  EXPECT_TRUE(m_services.saveDialogs().empty());
  m_services.scriptNextDialog({{}, {"OptionTick", "CommandExport"}, platform::kAnswerCancel});
  RunExportCommand();
  ASSERT_EQ(m_services.saveDialogs().size(), 1u);
  EXPECT_NE(m_services.saveDialogs()[0].proposedName.find("_Tick.csv"), std::string::npos);
}

}  // namespace
}  // namespace kesto
