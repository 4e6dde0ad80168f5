// Every indicator number, recalculated from the first changed record while ticks,
// new bars, edits and parameter changes arrive, gives bit for bit what a full
// calculation gives: two copies of the indicator over the same bars, the second
// made to recalculate in full at every update.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chartcontrol/indicators/indicator_registry.h"
#include "chartcontrol/model/chart_panel.h"
#include "tests/chartcontrol/indicators/indicator_bars_fixture.h"

namespace plotvane::charttest {
namespace {

using automation::kOk;

constexpr char kPartKey[] = "PART";
constexpr char kFullKey[] = "FULL";

// Changes over the defaults: every Periods parameter and every MA type.
struct RecalcParamSet {
  const char* label;
  std::int16_t periods;  // 0: the default
  int maType;            // -1: the default
};

constexpr RecalcParamSet kRecalcParamSets[] = {
    {"defaults", 0, -1},
    {"periods 5, exponential", 5, kMaExponential},
    {"periods 21, weighted", 21, kMaWeighted},
    {"periods 9, time series", 9, kMaTimeSeries},
    {"periods 3, triangular", 3, kMaTriangular},
};

// The indicators that recalculate from the first changed record: the random
// stream must take that path for them at least once.
const std::vector<std::int32_t> kFromChangeCodes = {
    typelib::indSimpleMovingAverage,     typelib::indExponentialMovingAverage,
    typelib::indWeightedMovingAverage,   typelib::indTimeSeriesMovingAverage,
    typelib::indTriangularMovingAverage, typelib::indLinearRegressionForecast,
    typelib::indLinearRegressionSlope,   typelib::indLinearRegressionIntercept,
};

bool SameRecordsBitForBit(const std::vector<SeriesRecord>& a, const std::vector<SeriesRecord>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SeriesRecord)) == 0);
}

class IndicatorRecalcTest : public IndicatorBarsTest {
protected:
  void SetUp() override {
    IndicatorBarsTest::SetUp();
    addBars("bars", WavyBars(80));
    // Daily bars: a tick within a day folds into its bar, the next day's starts one.
    put(dispid::BarInterval, {Variant(std::int32_t{1440})});
  }

  void writeParams(const std::string& key, const RecalcParamSet& set) {
    writeParamDefaults(key, "bars");
    IndicatorSeries& made = indicator(key);
    for (int slot = 0; slot < made.ParamCount(); ++slot) {
      const int kind = made.m_paramKinds[static_cast<std::size_t>(slot)];
      const auto n = static_cast<std::int16_t>(slot + 1);
      if (kind == typelib::ptPeriods && set.periods > 0) setInt(key, n, set.periods);
      if ((kind == typelib::ptMAType || kind == typelib::ptPctDMAType) && set.maType >= 0) {
        setInt(key, n, static_cast<std::int16_t>(set.maType));
      }
    }
  }

  // Adds both copies with the set's parameters; false when the chart refuses
  // them (a check the set fails).
  bool addPair(std::int32_t code, const RecalcParamSet& set) {
    for (const char* key : {kPartKey, kFullKey}) {
      EXPECT_EQ(addIndicator(code, key), kOk) << exception.description;
      writeParams(key, set);
    }
    return tryUpdate() == kOk;
  }

  void removePair() {
    control->RemoveSeries(kPartKey);
    control->RemoveSeries(kFullKey);
    // The extra lines of either copy.
    for (bool found = true; found;) {
      found = false;
      for (const std::unique_ptr<ChartPanel>& panel : control->m_panels) {
        for (int i = 0; i < panel->SeriesCount() && !found; ++i) {
          const std::string name = panel->SeriesAt(i)->m_name;
          if (name.rfind(kPartKey, 0) == 0 || name.rfind(kFullKey, 0) == 0) {
            control->RemoveSeries(name);
            found = true;
          }
        }
      }
    }
  }

  // Every output of the partial copy (its own records and its extra lines)
  // against the same output of the full copy.
  void expectSameOutputs(int step) {
    int compared = 0;
    for (const std::unique_ptr<ChartPanel>& panel : control->m_panels) {
      for (int i = 0; i < panel->SeriesCount(); ++i) {
        const ChartSeries& part = *panel->SeriesAt(i);
        if (part.m_name.rfind(kPartKey, 0) != 0) continue;
        const std::string fullName = kFullKey + part.m_name.substr(std::strlen(kPartKey));
        const ChartSeries* full = control->FindVisibleSeries(fullName);
        ASSERT_NE(full, nullptr) << fullName;
        EXPECT_TRUE(SameRecordsBitForBit(part.Records(), full->Records()))
            << part.m_name << " differs from a full calculation after step " << step;
        ++compared;
      }
    }
    EXPECT_GE(compared, 1);
  }

  double lastDate() { return series("bars.close").Records().back().JDate; }

  // One change of the bars, chosen at random.
  void randomChange(std::mt19937& random, const RecalcParamSet& set, std::int32_t code) {
    std::uniform_real_distribution<double> price(95.0, 125.0);
    std::uniform_real_distribution<double> volume(50.0, 900.0);
    const int kind = std::uniform_int_distribution<int>(0, 99)(random);
    const int count = series("bars.close").RecordCount();
    if (kind < 40) {
      // A tick of the last bar.
      const double when = lastDate() + 0.25;
      tick("bars.close", when, price(random));
      tick("bars.volume", when, volume(random));
    } else if (kind < 60) {
      // A tick that opens the next bar.
      const double when = lastDate() + 1.5;
      tick("bars.close", when, price(random));
      tick("bars.volume", when, volume(random));
    } else if (kind < 70) {
      // A bar appended whole.
      const double when = lastDate() + 1.0;
      const double close = price(random);
      append("bars.open", when, close - 0.5);
      append("bars.high", when, close + 1.0);
      append("bars.low", when, close - 1.25);
      append("bars.close", when, close);
      append("bars.volume", when, volume(random));
    } else if (kind < 95) {
      // An edit of an earlier record of any field, now and then near the start.
      const int back = kind < 90 ? std::uniform_int_distribution<int>(1, 25)(random)
                                 : std::uniform_int_distribution<int>(count - 4, count)(random);
      static constexpr const char* kFields[] = {".open", ".high", ".low", ".close", ".volume"};
      const std::string field = kFields[std::uniform_int_distribution<int>(0, 4)(random)];
      const double value = field == ".volume" ? volume(random) : price(random);
      call(dispid::EditValueByRecord,
           {Variant("bars" + field), Variant(std::int32_t{count - back + 1}), Variant(value)});
    } else {
      // The same new parameters for both copies.
      RecalcParamSet changed = set;
      changed.periods = static_cast<std::int16_t>(set.periods > 0 ? set.periods + 1 : 10);
      for (const char* key : {kPartKey, kFullKey}) {
        IndicatorSeries& made = indicator(key);
        for (int slot = 0; slot < made.ParamCount(); ++slot) {
          if (made.m_paramKinds[static_cast<std::size_t>(slot)] == typelib::ptPeriods) {
            setInt(key, static_cast<std::int16_t>(slot + 1), changed.periods);
          }
        }
      }
      static_cast<void>(code);
    }
  }
};

TEST_F(IndicatorRecalcTest, EveryCodeFromTheFirstChangeEqualsAFullCalculation) {
  int codes = 0;
  for (std::int32_t code = 0; code <= kLastIndicatorCode; ++code) {
    if (CreateIndicator(code, "probe", nullptr) == nullptr) continue;
    if (code == typelib::indCustomIndicator) continue;  // never calculates
    ++codes;
    bool tookPartialPath = false;
    for (const RecalcParamSet& set : kRecalcParamSets) {
      SCOPED_TRACE(testing::Message() << "indicator " << code << ", " << set.label);
      std::mt19937 random(static_cast<std::uint32_t>(code * 7919 + set.periods));
      if (!addPair(code, set)) {
        // Only a variation may be refused; the defaults always calculate.
        EXPECT_NE(set.periods, 0) << exception.description;
        removePair();
        continue;
      }
      expectSameOutputs(0);
      for (int step = 1; step <= 30; ++step) {
        const int changes = std::uniform_int_distribution<int>(1, 3)(random);
        for (int c = 0; c < changes; ++c) randomChange(random, set, code);
        indicator(kFullKey).ForgetCalculation();
        const bool partOk = tryUpdate() == kOk;
        ASSERT_TRUE(partOk) << exception.description;
        const int from = indicator(kPartKey).LastRecalculatedFrom();
        if (from > 0 && from < indicator(kPartKey).RecordCount()) tookPartialPath = true;
        expectSameOutputs(step);
        if (HasFailure()) break;
      }
      removePair();
      if (HasFailure()) return;
    }
    const bool fromChange =
        std::find(kFromChangeCodes.begin(), kFromChangeCodes.end(), code) != kFromChangeCodes.end();
    if (fromChange) {
      EXPECT_TRUE(tookPartialPath) << "indicator " << code;
    }
  }
  EXPECT_GE(codes, 63);
}

}  // namespace
}  // namespace plotvane::charttest
