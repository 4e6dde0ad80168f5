#include "simulator/charts/value_scale_fitting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/simulator/charts/fake_chart_dispatch.h"

namespace kesto {
namespace {

using testing::FakeChartDispatch;
using Variant = platform::automation::Variant;

// A chart whose visible records span `low`..`high` (lows, highs and closes).
class ValueScaleTest : public ::testing::Test {
protected:
  void visible(double low, double high) {
    m_fake.answers["GetVisibleMinValue"] = [this, low](std::span<const Variant> args) {
      m_asked.push_back("min " + args[0].stringValue());
      return Variant(low);
    };
    m_fake.answers["GetVisibleMaxValue"] = [this, high](std::span<const Variant> args) {
      m_asked.push_back("max " + args[0].stringValue());
      return Variant(high);
    };
  }

  FakeChartDispatch m_fake;
  ChartControl m_chart{m_fake};
  std::vector<std::string> m_asked;
};

TEST_F(ValueScaleTest, FitPutsTheMarginsAroundTheVisibleBars) {
  struct Case {
    double low, high;
    double max, min;
    std::vector<std::string> scale;
  };
  const Case cases[] = {
      {100, 110, 114, 98, {"call SetYScale 0 114 98"}},
      // 1 - 1.8 would go below 0: the visible low is the bottom.
      {1, 10, 13.6, 1, {"call SetYScale 0 13.6 1"}},
      // A flat chart has no range to show.
      {50, 50, 50, 50, {}},
  };
  for (const Case& c : cases) {
    PriceScaleBounds bounds;  // a new session
    visible(c.low, c.high);
    m_fake.calls.clear();
    FitPriceScale(m_chart, "ES", bounds);
    EXPECT_DOUBLE_EQ(bounds.Max, c.max) << c.low << ".." << c.high;
    EXPECT_DOUBLE_EQ(bounds.Min, c.min) << c.low << ".." << c.high;
    EXPECT_EQ(m_fake.callsOf("SetYScale"), c.scale) << c.low << ".." << c.high;
  }
  EXPECT_EQ(m_asked.front(), "min ES.low");
  EXPECT_EQ(m_asked.at(1), "max ES.high");
}

TEST_F(ValueScaleTest, FitFollowsTheBarsFromOneCallToTheNext) {
  PriceScaleBounds bounds;
  visible(100, 110);
  FitPriceScale(m_chart, "ES", bounds);
  // A small move inside the last scale still brings the scale to the new bars.
  visible(101, 111);
  m_fake.calls.clear();
  FitPriceScale(m_chart, "ES", bounds);
  EXPECT_EQ(m_fake.callsOf("SetYScale"), std::vector<std::string>{"call SetYScale 0 115 99"});
  EXPECT_DOUBLE_EQ(bounds.Max, 115);
  EXPECT_DOUBLE_EQ(bounds.Min, 99);
}

TEST_F(ValueScaleTest, AChartWithoutVisibleValuesIsLeftAlone) {
  for (const auto& [low, high] : {std::pair{0.0, 10.0}, std::pair{5.0, 0.0}}) {
    PriceScaleBounds bounds{120, 80};
    visible(low, high);
    m_fake.calls.clear();
    FitPriceScale(m_chart, "ES", bounds);
    EXPECT_TRUE(m_fake.callsOf("SetYScale").empty());
    EXPECT_DOUBLE_EQ(bounds.Max, 120);
    EXPECT_DOUBLE_EQ(bounds.Min, 80);
  }
}

TEST_F(ValueScaleTest, CentreShowsHalfTheTicksPerDivisionAroundTheMiddle) {
  struct Case {
    double low, high;
    std::int32_t ticksPerDivision, numerator, denominator;
    std::vector<std::string> scale;
  };
  const Case cases[] = {
      // Half of 2000 quarter ticks is 250: the bottom would be -150.
      {90, 110, 2000, 1, 4, {}},
      {90, 110, 2000, 1, 100, {"call SetYScale 0 110 90"}},
      // Half of an odd count rounds to the even neighbour: 25 -> 12, 27 -> 14.
      {99, 101, 25, 1, 1, {"call SetYScale 0 112 88"}},
      {99, 101, 27, 1, 1, {"call SetYScale 0 114 86"}},
  };
  for (const Case& c : cases) {
    visible(c.low, c.high);
    m_fake.calls.clear();
    m_asked.clear();
    CentrePriceScale(m_chart, "ES", c.ticksPerDivision, c.numerator, c.denominator);
    EXPECT_EQ(m_fake.callsOf("SetYScale"), c.scale) << c.ticksPerDivision << " " << c.denominator;
    EXPECT_EQ(m_asked, (std::vector<std::string>{"min ES.close", "max ES.close"}));
  }
}

}  // namespace
}  // namespace kesto
