// The band indicators on a chart: each keeps one line in its own series and
// the others in extra lines owned by it, with its checks, its title and its
// lead-in; the fractal and prime indicators likewise.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/chartcontrol/indicators/indicator_bars_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

// Puts band, fractal and prime indicators on a chart, sets their numbered parameters, updates and
// reads the resulting series back by name. The tests then spoil one parameter at a time and expect
// the update to be refused with code 5208 and a text naming the indicator. Parameters keep their
// value between updates, so a test has to restore a good one before it tries the next fault.
class BandIndicatorTest : public IndicatorBarsTest {
protected:
  // Checks that the null records end exactly at nullRecords: one too many fails as surely as one
  // too few. The ASSERT on the size keeps the loop from reading past the end.
  void expectLeadIn(const std::string& name, int nullRecords, std::size_t count) {
    SCOPED_TRACE(name);
    const std::vector<double> shown = values(name);
    ASSERT_EQ(shown.size(), count);
    for (int r = 0; r < static_cast<int>(count); ++r) {
      if (r < nullRecords) {
        EXPECT_EQ(shown[r], kNull) << r;
      } else {
        EXPECT_NE(shown[r], kNull) << r;
      }
    }
  }
};

TEST_F(BandIndicatorTest, BollingerBands) {
  addSource("x.close", std::vector<double>(40, 10.0));
  ASSERT_EQ(addIndicator(typelib::indBollingerBands, "BB"), kOk);
  setStr("BB", 1, "x.close");
  setInt("BB", 2, 14);
  setInt("BB", 3, 0);
  setInt("BB", 4, 0);
  update();
  for (const char* name : {"BB", "BB Top", "BB Bottom"}) expectLeadIn(name, 14, 40);
  // No deviations: the three lines meet.
  EXPECT_EQ(values("BB Top"), values("BB"));
  EXPECT_EQ(values("BB Bottom"), values("BB"));
  // The average of a constant 10 is 10, which shows that the lines hold real values and do not
  // merely agree with each other.
  EXPECT_EQ(values("BB")[20], 10.0);
  EXPECT_EQ(series("BB Top").m_ownerKey, "BB");
  EXPECT_EQ(series("BB Bottom").m_ownerKey, "BB");
  EXPECT_EQ(series("BB").m_title, "");

  struct Case {
    std::int16_t periods, deviations, maType;
    std::string error;
  };
  // The third row has two faults and reports the deviations, so those are checked before the
  // average's type. The fourth and fifth rows show that 10 deviations are still accepted.
  const Case cases[] = {
      {21, 2, 0, "Invalid Periods for indicator BB"},
      {14, 11, 0, "Invalid Standard Deviations for indicator BB"},
      {14, -1, 8, "Invalid Standard Deviations for indicator BB"},
      {14, 10, 8, "Invalid Moving Average Type for indicator BB"},
      {14, 10, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    setInt("BB", 2, c.periods);
    setInt("BB", 3, c.deviations);
    setInt("BB", 4, c.maType);
    if (c.error.empty()) {
      EXPECT_EQ(tryUpdate(), kOk) << exception.description;
    } else {
      // Taken before the refused update, to show that the refusal leaves the lines drawn earlier
      // as they were.
      const std::vector<double> top = values("BB Top");
      expectRefused("BB", 5208, c.error);
      EXPECT_EQ(values("BB Top"), top);
    }
  }
}

TEST_F(BandIndicatorTest, EnvelopeKeepsTheBottomBandAsItsOwnLine) {
  addSource("x.close", std::vector<double>(40, 100.0));
  ASSERT_EQ(addIndicator(typelib::indMovingAverageEnvelope, "ENV"), kOk);
  setStr("ENV", 1, "x.close");
  setInt("ENV", 2, 14);
  setInt("ENV", 3, 0);
  setDbl("ENV", 4, 5);
  update();
  // The lead-in is 28 records for 14 periods, twice that of the Bollinger bands above.
  expectLeadIn("ENV", 28, 40);
  expectLeadIn("ENV Top", 28, 40);
  // A shift of 5 percent on a constant 100 gives 100 - 5 = 95 and 100 + 5 = 105.
  EXPECT_EQ(values("ENV")[30], 95.0);
  EXPECT_EQ(values("ENV Top")[30], 105.0);
  EXPECT_EQ(series("ENV").m_title, "ENV Bottom");

  setDbl("ENV", 4, 100.5);
  expectRefused("ENV", 5208, "Invalid Band Shift Percentage for indicator ENV");
  setDbl("ENV", 4, -0.1);
  expectRefused("ENV", 5208, "Invalid Band Shift Percentage for indicator ENV");
  // Puts a valid shift back first, so that the average's type is the one fault left.
  setDbl("ENV", 4, 0);
  setInt("ENV", 3, -1);
  expectRefused("ENV", 5208, "Invalid Moving Average Type for indicator ENV");
  setInt("ENV", 3, 0);
  ASSERT_EQ(tryUpdate(), kOk);
  EXPECT_EQ(values("ENV"), values("ENV Top"));
}

TEST_F(BandIndicatorTest, HighLowBands) {
  addBars("x", WavyBars(40));
  addReady(typelib::indHighLowBands, "HL", "x", 6);
  update();
  for (const char* name : {"HL", "HL Top", "HL Bottom"}) expectLeadIn(name, 6, 40);
  EXPECT_LT(values("HL Bottom")[20], values("HL Top")[20]);
  EXPECT_EQ(series("HL").DateAt(39), series("x.close").DateAt(39));
  // Both 5 and 21 are refused with the same text, although the text mentions just the minimum.
  setInt("HL", 2, 5);
  expectRefused("HL", 5208, "Invalid Periods (min 6) for indicator HL");
  setInt("HL", 2, 21);
  expectRefused("HL", 5208, "Invalid Periods (min 6) for indicator HL");
}

TEST_F(BandIndicatorTest, FractalChaos) {
  addBars("x", WavyBars(30));
  addReady(typelib::indFractalChaosBands, "FB", "x", 10);
  addReady(typelib::indFractalChaosOscillator, "FO", "x", 10);
  update();
  const std::vector<double> low = values("FB");
  const std::vector<double> high = values("FB High");
  const std::vector<double> osc = values("FO");
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(low[r], kNull);
    EXPECT_EQ(high[r], kNull);
    EXPECT_EQ(osc[r], kNull);
  }
  // The oscillator takes no values other than -1, 0 and 1 once the lead-in of 10 records is over.
  for (int r = 10; r < 30; ++r) EXPECT_TRUE(osc[r] == 0 || osc[r] == 1 || osc[r] == -1) << r;
  EXPECT_EQ(series("FB").m_title, "FB Low");
  EXPECT_EQ(series("FB High").m_ownerKey, "FB");
  // Record 5 lies within the null lead-in and still carries the date of its source record.
  EXPECT_EQ(series("FB").DateAt(5), series("x.high").DateAt(5));

  // Periods up to the whole record count are accepted, and then every record is missing.
  setInt("FB", 2, 30);
  ASSERT_EQ(tryUpdate(), kOk) << exception.description;
  EXPECT_EQ(values("FB"), std::vector<double>(30, kNull));
  for (const char* key : {"FB", "FO"}) {
    // The two values just outside the accepted range: 0, and 31 with 30 records on the chart.
    for (std::int16_t periods : {std::int16_t{0}, std::int16_t{31}}) {
      setInt(key, 2, periods);
      expectRefused(key, 5208, std::string("Invalid Periods for indicator ") + key);
    }
    // Restores the period, so that when FO is tried FB no longer has a fault of its own.
    setInt(key, 2, 10);
  }
}

TEST_F(BandIndicatorTest, PrimeNumbers) {
  addBars("x", {{24, 24.6, 23.2, 24, 0}, {5, 5.3, 5.2, 5, 0}, {0.5, 0.8, 0.5, 0.5, 0}});
  addSource("o.close", {24.6, 27, 7.5});
  ASSERT_EQ(addIndicator(typelib::indPrimeNumberBands, "PB"), kOk);
  setStr("PB", 1, "x");
  ASSERT_EQ(addIndicator(typelib::indPrimeNumberOscillator, "PO"), kOk);
  setStr("PO", 1, "o.close");
  update();
  // A high of 24.6 counts as 24 and goes up to 29. A high of 5.3 counts as 5, is taken as 50 and
  // goes up to 53. A high of 0.8 counts as 0 and repeats the 53.
  EXPECT_EQ(values("PB"), (std::vector<double>{29, 53, 53}));
  EXPECT_EQ(values("PB Bottom"), (std::vector<double>{23, 47, 0}));
  EXPECT_EQ(series("PB").m_title, "PB Top");
  // The value minus its nearest prime: 24 - 23 = 1, 27 - 29 = -2, and 7.5, taken as 70, gives 70 -
  // 71 = -1.
  EXPECT_EQ(values("PO"), (std::vector<double>{1, -2, -1}));
}

}  // namespace
}  // namespace plotvane::charttest
