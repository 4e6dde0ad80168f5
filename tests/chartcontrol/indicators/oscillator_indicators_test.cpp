// The price statistics and oscillator indicators as a host uses them through
// dispatch: each code calculates with its default parameters and shows its
// lead-in; the checks and their texts; the worked values as records.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "tests/chartcontrol/indicators/indicator_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::controlError;
using automation::kOk;

// A parameter as the host writes it: text, integer or double, by 1-based number.
using Param = std::variant<std::string, std::int16_t, double>;

// Offers the steps shared by the tests: add the source series, add an indicator with its
// parameters in order, update, then read the error text or the records.
class OscillatorIndicatorsTest : public IndicatorChartTest {
protected:
  // The symbol "s": open, high, low, close and volume series of wavy bars.
  void addSymbol(int count) {
    // The offsets keep the bars consistent: high is at least mid + 0.6, low at most mid - 0.6, and
    // open and close stay within 0.5 of mid. The spread changes from bar to bar, so indicators
    // built on the range do not see a constant, and the volume stays positive.
    std::vector<double> open, high, low, close, volume;
    for (int i = 1; i <= count; ++i) {
      const double mid = 50 + 8 * std::sin(i * 0.31) + 2 * std::cos(i * 1.7);
      open.push_back(mid - 0.2);
      high.push_back(mid + 0.6 + 0.3 * (i % 4));
      low.push_back(mid - 0.6 - 0.2 * (i % 3));
      close.push_back(mid + 0.5 * std::sin(i * 2.3));
      volume.push_back(1000 + 300 * std::sin(i * 0.9) + 10 * i);
    }
    addBars("s", open, high, low, close);
    addSource("s.volume", volume);
  }
  void addBars(const std::string& symbol, const std::vector<double>& open,
               const std::vector<double>& high, const std::vector<double>& low,
               const std::vector<double>& close) {
    // Indicators that take a whole symbol get just its name, such as "s", so these suffixes have
    // to match the ones they look up.
    addSource(symbol + ".open", open);
    addSource(symbol + ".high", high);
    addSource(symbol + ".low", low);
    addSource(symbol + ".close", close);
  }
  void add(std::int32_t code, const std::string& key, const std::vector<Param>& params) {
    // A failed ASSERT leaves only this helper, not the test that called it; the test runs on
    // without the parameters having been set.
    ASSERT_EQ(addIndicator(code, key), kOk) << exception.description;
    // One number runs through the parameters whatever their type: for {S("s"), D(0.02), D(0.2)}
    // the text is number 1 and the doubles are 2 and 3.
    std::int16_t n = 1;
    for (const Param& p : params) {
      if (const auto* text = std::get_if<std::string>(&p)) setStr(key, n, *text);
      if (const auto* integer = std::get_if<std::int16_t>(&p)) setInt(key, n, *integer);
      if (const auto* real = std::get_if<double>(&p)) setDbl(key, n, *real);
      ++n;
    }
  }
  // The first record that is not null; -1 when every one is.
  int firstShown(const std::string& name) {
    const std::vector<double> v = values(name);
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v[i] != kNull) return static_cast<int>(i);
    }
    return -1;
  }
  // Adds, updates and gives the error text of the failed update ("" on success).
  std::string failure() {
    // Suits only failures of the parameter checks, which carry code 5208. A missing input series
    // is reported as 5207, so tests of that case call tryUpdate themselves.
    if (tryUpdate() == kOk) return "";
    EXPECT_EQ(exception.scode, controlError(5208));
    return exception.description;
  }
};

Param S(const char* text) { return std::string(text); }
// The cast makes the variant hold a 16-bit integer, which add passes on through setInt; a number
// given as a double would go through setDbl.
Param I(int value) { return static_cast<std::int16_t>(value); }
Param D(double value) { return value; }

TEST_F(OscillatorIndicatorsTest, EveryCodeCalculatesWithItsDefaultsAndLeadIn) {
  addSymbol(120);
  struct Case {
    std::int32_t code;
    std::vector<Param> params;
    // Zero-based record of the first value. It is not always the first period: TRIX with 8 periods
    // starts at 32, and the detrended price oscillator with 14 starts at 28.
    int firstShown;
    // Further series that the indicator fills, named by the suffix added to its key, with the
    // first record each one shows. " Signal" stands for the series "K Signal".
    std::vector<std::pair<std::string, int>> outputs;
  };
  using namespace typelib;
  const Case cases[] = {
      {indTRIX, {S("s.close"), I(8)}, 32, {}},
      {indRainbowOscillator, {S("s.close"), I(9), I(0)}, 9, {}},
      {indPriceOscillator, {S("s.close"), I(22), I(14), I(0)}, 22, {}},
      {indMACD, {S("s"), I(26), I(13), I(9)}, 26, {{" Signal", 39}}},
      {indDetrendedPriceOscillator, {S("s.close"), I(14), I(0)}, 28, {}},
      {indMACDHistogram, {S("s"), I(26), I(13), I(9)}, 40, {}},
      {indVolumeOscillator, {S("s.volume"), I(9), I(21), I(1)}, 21, {}},
      {indVerticalHorizontalFilter, {S("s.close"), I(14)}, 14, {}},
      {indTrueRange, {S("s")}, 2, {}},
      {indParabolicSAR, {S("s"), D(0.02), D(0.2)}, 2, {}},
      {indEaseOfMovement, {S("s"), S("s.volume"), I(8), I(0)}, 8, {}},
      {indDirectionalMovementSystem, {S("s"), I(14)}, 14, {{" DI+", 14}, {" DI-", 14}}},
      {indChaikinVolatility, {S("s"), I(14), I(2), I(0)}, 14, {}},
      {indWilliamsPctR, {S("s"), I(14)}, 14, {}},
      {indUltimateOscillator, {S("s"), I(7), I(14), I(28)}, 28, {}},
      {indAroon, {S("s"), I(14)}, 14, {{" Down", 14}}},
      {indAroonOscillator, {S("s"), I(14)}, 14, {}},
      {indStochasticOscillator, {S("s"), I(9), I(3), I(9), I(0)}, 9, {{" %K", 9}}},
      {indWeightedClose, {S("s")}, 0, {}},
      {indVolumeROC, {S("s.volume"), I(14)}, 14, {}},
      {indTypicalPrice, {S("s")}, 0, {}},
      {indStandardDeviation, {S("s.close"), I(14), I(2), I(0)}, 14, {}},
      {indPriceROC, {S("s.close"), I(12)}, 12, {}},
      {indMedian, {S("s")}, 0, {}},
      {indHighMinusLow, {S("s")}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    add(c.code, "K", c.params);
    ASSERT_EQ(tryUpdate(), kOk) << exception.description;
    EXPECT_EQ(indicator("K").m_indicatorType, c.code);
    EXPECT_EQ(series("K").RecordCount(), 120);
    EXPECT_EQ(firstShown("K"), c.firstShown);
    for (const auto& [suffix, first] : c.outputs) {
      EXPECT_EQ(series("K" + suffix).RecordCount(), 120) << suffix;
      EXPECT_EQ(firstShown("K" + suffix), first) << suffix;
      // The extra series refer back to the indicator by its key.
      EXPECT_EQ(series("K" + suffix).m_ownerKey, "K");
    }
    // Null records of the lead-in carry dates too, so every record lines up with the same record
    // of the source.
    for (int r = 0; r < 120; ++r) EXPECT_EQ(date("K", r + 1), date("s.close", r + 1));
    control->RemoveSeries("K");
    // The extra series are removed by their own names, so that the next case starts with none of
    // them on the chart.
    for (const auto& [suffix, first] : c.outputs) control->RemoveSeries("K" + suffix);
  }
}

// Some titles are fixed, such as "MACD" and "ADX", and others are built from the key: "K %D" and
// "A Up". The series under the plain key shows %D for the stochastic oscillator, while %K is found
// in "K %K".
TEST_F(OscillatorIndicatorsTest, TitlesAndPensOfTheSeries) {
  addSymbol(60);
  add(typelib::indMACD, "M", {S("s"), I(26), I(13), I(9)});
  add(typelib::indDirectionalMovementSystem, "D", {S("s"), I(14)});
  add(typelib::indStochasticOscillator, "K", {S("s"), I(9), I(3), I(9), I(0)});
  add(typelib::indAroon, "A", {S("s"), I(14)});
  add(typelib::indParabolicSAR, "P", {S("s"), D(0.02), D(0.2)});
  ASSERT_EQ(tryUpdate(), kOk) << exception.description;
  EXPECT_EQ(series("M").m_title, "MACD");
  EXPECT_EQ(series("D").m_title, "ADX");
  EXPECT_EQ(series("K").m_title, "K %D");
  EXPECT_EQ(series("K").m_style, 2);
  EXPECT_EQ(series("A").m_title, "A Up");
  EXPECT_EQ(series("P").m_style, 2);
}

// A long cycle of 26 needs 52 records. With 51 the update fails, and one more record is enough for
// the same indicator, left on the chart, to succeed.
TEST_F(OscillatorIndicatorsTest, MacdNeedsTwiceItsLongCycleInRecords) {
  addSymbol(51);
  add(typelib::indMACD, "M", {S("s"), I(26), I(13), I(9)});
  EXPECT_EQ(failure(), "Invalid Long Cycle for indicator M");
  add(typelib::indMACDHistogram, "H", {S("s"), I(26), I(13), I(9)});
  // Every field gets the new record, so that the series of the symbol keep the same length.
  for (const char* field : {"s.open", "s.high", "s.low", "s.close", "s.volume"}) {
    append(field, kFirstDate + 51, 50.0);
  }
  ASSERT_EQ(failure(), "");
  EXPECT_EQ(firstShown("M"), 26);
  EXPECT_EQ(firstShown("M Signal"), 39);
  EXPECT_EQ(firstShown("H"), 40);
}

// The cycles are first brought into range and written back, then checked. So 600 is stored as 500
// and still refused, as 60 records allow a long cycle of 30 at most, and a signal of -3 is stored
// as 0 and refused as 0.
TEST_F(OscillatorIndicatorsTest, MacdCyclesAreLimitedStoredBackAndChecked) {
  addSymbol(60);
  struct Case {
    int longCycle, shortCycle, signal;
    std::string error;
    std::int16_t storedLong, storedShort, storedSignal;
  };
  // The order of the checks shows where a case breaks two rules: {0, 9, 9} reports the long cycle,
  // not the equal cycles, while {10, 30, 30} reports the equal cycles, not that the short cycle
  // exceeds the long one. The last case sits on the limit, 30 of 60 records.
  const Case cases[] = {
      {600, 13, 9, "Invalid Long Cycle for indicator M", 500, 13, 9},
      {26, 13, -3, "Invalid Signal Periods for indicator M", 26, 13, 0},
      {0, 9, 9, "Invalid Long Cycle for indicator M", 0, 9, 9},
      {26, 9, 9, "Signal Periods cannot be the same as Short Cycle", 26, 9, 9},
      {26, 31, 9, "Invalid Short Cycle for indicator M", 26, 31, 9},
      {26, 0, 9, "Invalid Short Cycle for indicator M", 26, 0, 9},
      {26, 13, 31, "Invalid Signal Periods for indicator M", 26, 13, 31},
      {10, 30, 30, "Signal Periods cannot be the same as Short Cycle", 10, 30, 30},
      {30, 2, 1, "", 30, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    add(typelib::indMACD, "M", {S("s"), I(c.longCycle), I(c.shortCycle), I(c.signal)});
    EXPECT_EQ(failure(), c.error);
    // ParamInt counts from 0, whereas add numbers the parameters from 1: index 0 is the symbol, so
    // the long cycle is at 1.
    EXPECT_EQ(indicator("M").ParamInt(1), c.storedLong);
    EXPECT_EQ(indicator("M").ParamInt(2), c.storedShort);
    EXPECT_EQ(indicator("M").ParamInt(3), c.storedSignal);
    control->RemoveSeries("M");
    control->RemoveSeries("M Signal");
  }
}

// Fifty records put the limit for many of the periods at 25, which is why 26 recurs in the refused
// cases.
TEST_F(OscillatorIndicatorsTest, ChecksReportTheirTextsInOrder) {
  addSymbol(50);
  using namespace typelib;
  struct Case {
    std::int32_t code;
    std::vector<Param> params;
    std::string error;
  };
  // Only the first broken rule is reported: an ultimate oscillator with cycles 0, 0, 28 names
  // cycle 1, and with 7, 0, 28 it names cycle 2. For the standard deviation, 0 and 11 deviations
  // give the same text, though one is too low and the other too high.
  const Case cases[] = {
      {indPriceOscillator, {S("s.close"), I(22), I(22), I(0)}, "Invalid Short Cycle"},
      {indPriceOscillator, {S("s.close"), I(2), I(1), I(0)}, "Invalid Long Cycle"},
      {indPriceOscillator, {S("s.close"), I(22), I(14), I(8)}, "Invalid Moving Average Type"},
      {indDetrendedPriceOscillator, {S("s.close"), I(26), I(0)}, "Invalid Periods"},
      {indTRIX, {S("s.close"), I(0)}, "Invalid Periods"},
      {indRainbowOscillator, {S("s.close"), I(1), I(0)}, "Invalid Level (min 2)"},
      {indParabolicSAR, {S("s"), D(0.0), D(0.2)}, "Invalid Min AF"},
      {indParabolicSAR, {S("s"), D(0.02), D(-1.0)}, "Invalid Max AF"},
      {indChaikinVolatility, {S("s"), I(14), I(0), I(0)}, "Invalid Rate of Change"},
      {indEaseOfMovement, {S("s"), S("s.volume"), I(26), I(0)}, "Invalid Periods"},
      {indVolumeOscillator, {S("s.volume"), I(9), I(7), I(1)}, "Invalid Short Term Period"},
      {indVolumeOscillator, {S("s.volume"), I(5), I(7), I(1)}, "Invalid Long Term Period (min 8)"},
      {indVolumeOscillator, {S("s.volume"), I(5), I(9), I(3)}, "Invalid Points or Percent"},
      {indVerticalHorizontalFilter, {S("s.close"), I(26)}, "Invalid Periods"},
      {indStochasticOscillator,
       {S("s"), I(9), I(1), I(9), I(0)},
       "Invalid %K Slowing Periods (min 2)"},
      {indStochasticOscillator, {S("s"), I(0), I(3), I(9), I(0)}, "Invalid %K Periods"},
      {indStochasticOscillator, {S("s"), I(9), I(3), I(0), I(0)}, "Invalid %D Periods"},
      {indWilliamsPctR, {S("s"), I(26)}, "Invalid Periods"},
      {indUltimateOscillator, {S("s"), I(7), I(0), I(28)}, "Invalid Cycle 2"},
      {indUltimateOscillator, {S("s"), I(0), I(0), I(28)}, "Invalid Cycle 1"},
      {indUltimateOscillator, {S("s"), I(7), I(14), I(-1)}, "Invalid Cycle 3"},
      {indAroon, {S("s"), I(0)}, "Invalid Periods"},
      {indAroonOscillator, {S("s"), I(26)}, "Invalid Periods"},
      {indDirectionalMovementSystem, {S("s"), I(26)}, "Invalid Periods"},
      {indStandardDeviation, {S("s.close"), I(1), I(2), I(0)}, "Invalid Periods (min 2)"},
      {indStandardDeviation,
       {S("s.close"), I(14), I(0), I(0)},
       "Invalid Standard Deviations (min > 0)"},
      {indStandardDeviation,
       {S("s.close"), I(14), I(11), I(0)},
       "Invalid Standard Deviations (min > 0)"},
      {indStandardDeviation, {S("s.close"), I(14), I(2), I(8)}, "Invalid Moving Average Type"},
      {indPriceROC, {S("s.close"), I(26)}, "Invalid Periods"},
      {indVolumeROC, {S("s.volume"), I(0)}, "Invalid Periods"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.error);
    add(c.code, "K", c.params);
    EXPECT_EQ(failure(), c.error + " for indicator K");
    // Without the removal, the refused indicator would fail the next update as well and hide the
    // result of the next case.
    control->RemoveSeries("K");
  }
  // Accepted: equal volume terms, an ultimate oscillator led by its longest cycle.
  add(indVolumeOscillator, "V", {S("s.volume"), I(9), I(9), I(1)});
  // A cycle of 40 passes with 50 records, so the limit of half the records does not apply here.
  // The lead-in follows the longest cycle, wherever it stands among the three.
  add(indUltimateOscillator, "U", {S("s"), I(40), I(3), I(2)});
  ASSERT_EQ(failure(), "");
  // With equal terms the two volume averages are the same, so their difference is 0.
  EXPECT_EQ(values("V")[20], 0.0);
  EXPECT_EQ(firstShown("U"), 40);
}

// The symbol "t" is built without addBars, because it must lack its open series.
TEST_F(OscillatorIndicatorsTest, MissingInputsAreReported) {
  addSource("t.high", {2, 3, 4, 5});
  addSource("t.low", {1, 2, 3, 4});
  addSource("t.close", {1.5, 2.5, 3.5, 4.5});
  // The typical price needs the opens although it does not use them.
  add(typelib::indTypicalPrice, "T", {S("t")});
  EXPECT_EQ(tryUpdate(), automation::kException);
  EXPECT_EQ(exception.scode, controlError(5207));
  // The indicator would fail again in the next update, which is expected to succeed.
  control->RemoveSeries("T");
  add(typelib::indHighMinusLow, "H", {S("t")});
  EXPECT_EQ(failure(), "");
  EXPECT_EQ(values("H"), (std::vector<double>{1, 1, 1, 1}));
  // The standard deviation tests its source like the others.
  add(typelib::indStandardDeviation, "D", {S("nothing"), I(2), I(2), I(0)});
  EXPECT_EQ(tryUpdate(), automation::kException);
  EXPECT_EQ(exception.scode, controlError(5207));
}

TEST_F(OscillatorIndicatorsTest, WorkedValuesAsRecords) {
  addBars("r", {9.5, 10.5, 11.5, 12.5}, {10, 11, 12, 13}, {9, 10, 11, 12}, {9.5, 10.5, 11.5, 12.5});
  add(typelib::indParabolicSAR, "P", {S("r"), D(0.02), D(0.2)});
  ASSERT_EQ(failure(), "");
  const std::vector<double> sar = values("P");
  EXPECT_EQ(sar[0], kNull);
  EXPECT_EQ(sar[1], kNull);
  EXPECT_NEAR(sar[2], 9.0992, 1e-12);
  EXPECT_NEAR(sar[3], 9.273248, 1e-12);
}

TEST_F(OscillatorIndicatorsTest, StochasticRecordsShowKAndDFromTheirLeadIns) {
  std::vector<double> open, high, low, close;
  for (int i = 1; i <= 10; ++i) {
    open.push_back(i);
    high.push_back(i + 1);
    low.push_back(i - 1);
    close.push_back(i);
  }
  addBars("b", open, high, low, close);
  add(typelib::indStochasticOscillator, "K", {S("b"), I(3), I(3), I(3), I(0)});
  ASSERT_EQ(failure(), "");
  const std::vector<double> d = values("K");
  const std::vector<double> k = values("K %K");
  // %D is the mean of the last three %K values, with zeros for the records before: 25 / 3, then
  // (25 + 50) / 3 = 25, then 150 / 3 = 50, and 75 once three full values are in.
  const double expectedD[] = {8.333333333333334, 25, 50, 66.66666666666667, 75};
  // For bar i the three-bar range runs from i - 3 to i + 1, so the raw value is 100 * 3 / 4 = 75.
  // Slowing over three records starts from zeros, which gives 25 and 50 first; the lead-in does
  // not hide this rise.
  const double expectedK[] = {25, 50, 75, 75, 75};
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(d[r], kNull);
    EXPECT_EQ(k[r], kNull);
  }
  for (int r = 3; r < 8; ++r) {
    EXPECT_NEAR(d[r], expectedD[r - 3], 1e-12);
    EXPECT_NEAR(k[r], expectedK[r - 3], 1e-12);
  }
}

TEST_F(OscillatorIndicatorsTest, SourceOscillatorsWorkedValues) {
  std::vector<double> x;
  for (int i = 1; i <= 20; ++i) x.push_back(i);
  addSource("x.close", x);
  add(typelib::indPriceOscillator, "P", {S("x.close"), I(4), I(2), I(0)});
  add(typelib::indDetrendedPriceOscillator, "D", {S("x.close"), I(4), I(0)});
  add(typelib::indRainbowOscillator, "R", {S("x.close"), I(3), I(0)});
  add(typelib::indVerticalHorizontalFilter, "V", {S("x.close"), I(4)});
  ASSERT_EQ(failure(), "");
  EXPECT_EQ(firstShown("P"), 4);
  // At position 5 the short mean is 4.5 and the long one 3.5, so the result is 100 * 1 / 3.5.
  // Dividing by the short mean would give 22.2.
  EXPECT_NEAR(values("P")[4], 28.57142857142857, 1e-12);
  EXPECT_NEAR(values("P")[13], 8.0, 1e-12);
  EXPECT_EQ(firstShown("D"), 8);
  // The price 20 less 15.5, the mean of positions 14 to 17: the average is taken three positions
  // back, not at the current one.
  EXPECT_EQ(values("D")[19], 4.5);
  EXPECT_EQ(firstShown("R"), 3);
  EXPECT_EQ(values("R")[19], 0.5);
  EXPECT_EQ(firstShown("V"), 4);
  // The four values 8 to 11 span 3, and the four moves that lead through them add up to 4, hence 3
  // / 4 even on a perfectly steady rise.
  EXPECT_EQ(values("V")[10], 0.75);
}

}  // namespace
}  // namespace plotvane::charttest
