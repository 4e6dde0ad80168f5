/*
 * Runs the functions that dress a chart from the setup record and checks, as text, which
 * properties they put and in what order. A ChartControl sits on a fake that records what it is
 * sent, so no real chart is needed. A test changes fields of the setup, calls one function and
 * compares the record. Where the whole list is compared, an added, missing or reordered call fails
 * the test; callsOf narrows the check to one member. The record keeps growing, so tests that call
 * repeatedly clear it in between.
 */
#include "simulator/charts/chart_appearance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/files/setup_file.h"
#include "simulator/shared/session_state.h"
#include "tests/simulator/charts/default_chart_colors.h"
#include "tests/simulator/charts/fake_chart_dispatch.h"

namespace kesto {
namespace {

using testing::color;
using testing::FakeChartDispatch;
using Variant = platform::automation::Variant;

class ChartAppearanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetDefaultSetup(m_setup, "/data/");
    // ApplyPriceStyle is given no symbol, so the "ES" in series names such as "ES.close" comes
    // from this answer.
    m_fake.answers["Symbol"] = [](auto) { return Variant("ES"); };
  }

  SetupRecord m_setup;
  FakeChartDispatch m_fake;
  // Declared after m_fake because members are built in declaration order and the control takes the
  // fake at construction.
  ChartControl m_chart{m_fake};
};

TEST_F(ChartAppearanceTest, DefaultSettingsGiveTheDefaultColoursInOrder) {
  ApplyChartColors(m_chart, m_setup, "ES");
  EXPECT_EQ(m_fake.calls, testing::defaultChartColorCalls());
}

TEST_F(ChartAppearanceTest, SolidChoicesUseOneColourForBothEnds) {
  // Both -1 and 1 serve as "on" in these records. With the solid choice on, the one colour goes to
  // both ends; the info panel has it off and keeps two different colours, so a mix-up between the
  // two branches shows.
  m_setup.BackSolid = -1;
  m_setup.BackSolidColor.store(BgrColor(1, 2, 3));
  m_setup.InfoPanelSolid = 0;
  m_setup.InfoPanelTopColor.store(BgrColor(4, 5, 6));
  m_setup.InfoPanelBottomColor.store(BgrColor(7, 8, 9));
  m_setup.VolumeUpDownColors = 0;
  ApplyChartColors(m_chart, m_setup, "ES");
  const std::vector<std::string>& calls = m_fake.calls;
  // Stops the test here if the list is too short, because the indexing below would otherwise read
  // past its end.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "put BackGradientTop " + color(1, 2, 3));
  EXPECT_EQ(calls[1], "put BackGradientBottom " + color(1, 2, 3));
  EXPECT_EQ(calls[2], "put ValueViewGradientTop " + color(4, 5, 6));
  EXPECT_EQ(calls[3], "put ValueViewGradientBottom " + color(7, 8, 9));
  EXPECT_EQ(m_fake.callsOf("UseVolumeUpDownColors"),
            std::vector<std::string>{"put UseVolumeUpDownColors false"});
}

TEST_F(ChartAppearanceTest, EachPriceStyleItemPutsItsParametersAndStyle) {
  m_setup.PfBoxSize = 0.5;
  m_setup.PfReversalSize = 3;
  m_setup.RenkoBoxSize = 0.25;
  // The flag chooses the unit put as parameter 2: -1 gives 2, and 0, tried after the loop, gives
  // 1.
  m_setup.KagiPercent = -1;
  m_setup.KagiReversalSize = 0.001;
  m_setup.TlbNumberOfLines = 4;
  struct Case {
    int item;
    std::vector<std::string> calls;
  };
  // Parameters go in before the style that uses them, and Update comes last. The parameter numbers
  // differ by style: point and figure takes its box size as 1 and its reversal size as 2, while
  // Kagi has its reversal size in 1. An item that matches no style still gets the Update.
  const Case cases[] = {
      {kPointAndFigureItem,
       {"put PriceStyleParam 1 0.5", "put PriceStyleParam 2 3", "put PriceStyle 1", "call Update"}},
      {kRenkoItem, {"put PriceStyleParam 1 0.25", "put PriceStyle 2", "call Update"}},
      // The unit (percent) goes in before the reversal size.
      {kKagiItem,
       {"put PriceStyleParam 2 2", "put PriceStyleParam 1 0.001", "put PriceStyle 3",
        "call Update"}},
      {kThreeLineBreakItem, {"put PriceStyleParam 1 4", "put PriceStyle 4", "call Update"}},
      {kEquivolumeItem, {"put PriceStyle 5", "call Update"}},
      {kEquivolumeShadowItem, {"put PriceStyle 6", "call Update"}},
      {kCandleVolumeItem, {"put PriceStyle 7", "call Update"}},
      {kNoPriceStyleChecked, {"call Update"}},
  };
  for (const Case& c : cases) {
    m_fake.calls.clear();
    ApplyPriceStyle(m_chart, m_setup, c.item);
    EXPECT_EQ(m_fake.calls, c.calls) << "item " << c.item;
  }
  m_setup.KagiPercent = 0;
  m_fake.calls.clear();
  ApplyPriceStyle(m_chart, m_setup, kKagiItem);
  EXPECT_EQ(m_fake.calls.front(), "put PriceStyleParam 2 1");
}

TEST_F(ChartAppearanceTest, BarsAndCandlesTakeTheirWidthsTypesAndLook) {
  m_setup.OhlcWidth = 2;
  m_setup.CandleWidth = 3;
  // Zero here is what makes the candle cases expect "put ThreeDStyle true"; the bar cases put no
  // ThreeDStyle at all.
  m_setup.CandleFlat = 0;
  struct Case {
    int item;
    std::int16_t narrow;
    std::vector<std::string> calls;
  };
  // The narrow flag works in opposite directions: for bars -1 puts BarWidth 5 and 0 puts 1, for
  // candles -1 puts 1 and 0 puts 7. The line width goes to the close series alone, while the
  // series type goes to all four. Bars get their widths before the types, candles after them.
  const Case cases[] = {
      {kOhlcBarItem,
       -1,
       {"put PriceStyle 0", "put BarWidth 5", "get Symbol", "put SeriesWeight ES.close 2",
        "put SeriesType ES.open 500", "put SeriesType ES.high 500", "put SeriesType ES.low 500",
        "put SeriesType ES.close 500", "call Update"}},
      {kOhlcBarItem,
       0,
       {"put PriceStyle 0", "put BarWidth 1", "get Symbol", "put SeriesWeight ES.close 2",
        "put SeriesType ES.open 500", "put SeriesType ES.high 500", "put SeriesType ES.low 500",
        "put SeriesType ES.close 500", "call Update"}},
      {kCandleStickItem,
       -1,
       {"put PriceStyle 0", "get Symbol", "put SeriesType ES.open 501",
        "put SeriesType ES.high 501", "put SeriesType ES.low 501", "put SeriesType ES.close 501",
        "put BarWidth 1", "put SeriesWeight ES.close 3", "put ThreeDStyle true", "call Update"}},
      {kCandleStickItem,
       0,
       {"put PriceStyle 0", "get Symbol", "put SeriesType ES.open 501",
        "put SeriesType ES.high 501", "put SeriesType ES.low 501", "put SeriesType ES.close 501",
        "put BarWidth 7", "put SeriesWeight ES.close 3", "put ThreeDStyle true", "call Update"}},
  };
  for (const Case& c : cases) {
    // Both flags get the same value, so a case need not say which of them its item reads.
    m_setup.OhlcNarrow = c.narrow;
    m_setup.CandleNarrow = c.narrow;
    m_fake.calls.clear();
    ApplyPriceStyle(m_chart, m_setup, c.item);
    EXPECT_EQ(m_fake.calls, c.calls) << "item " << c.item << " narrow " << c.narrow;
  }
}

// The value-axis box switches the horizontal lines (at the value labels) and
// the time-axis box the vertical ones (at the date labels).
TEST_F(ChartAppearanceTest, EachGridSettingSwitchesTheLinesAtItsOwnLabels) {
  struct Case {
    std::int32_t valueGrid, timeGrid;
    const char* yGrid;
    const char* xGrid;
  };
  // The two mixed rows matter most: with both settings equal, swapped axes would give the same
  // result and go unnoticed.
  const Case cases[] = {{1, 1, "true", "true"},
                        {0, 1, "false", "true"},
                        {1, 0, "true", "false"},
                        {0, 0, "false", "false"}};
  for (const Case& c : cases) {
    m_setup.ValueGrid = c.valueGrid;
    m_setup.TimeGrid = c.timeGrid;
    m_fake.calls.clear();
    ApplyScaleAndGrid(m_chart, m_setup);
    EXPECT_EQ(m_fake.callsOf("YGrid"),
              std::vector<std::string>{std::string("put YGrid ") + c.yGrid});
    EXPECT_EQ(m_fake.callsOf("XGrid"),
              std::vector<std::string>{std::string("put XGrid ") + c.xGrid});
  }
}

TEST_F(ChartAppearanceTest, ScaleSideTypeAndCrosshairs) {
  ApplyScaleAndGrid(m_chart, m_setup);
  // A linear scale puts no ScaleType. Only when ScaleLinear is 0, as below, does "put ScaleType 2"
  // appear, between the alignment and the grid lines.
  EXPECT_EQ(m_fake.calls, (std::vector<std::string>{"put ScaleAlignment 2", "put YGrid true",
                                                    "put XGrid true", "put CrossHairs false"}));
  m_setup.ScaleAlignLeft = 1;
  m_setup.ScaleLinear = 0;
  m_setup.ShowCrossHair = 1;
  m_fake.calls.clear();
  ApplyScaleAndGrid(m_chart, m_setup);
  EXPECT_EQ(m_fake.calls,
            (std::vector<std::string>{"put ScaleAlignment 1", "put ScaleType 2", "put YGrid true",
                                      "put XGrid true", "put CrossHairs true"}));
}

TEST_F(ChartAppearanceTest, MovingTheChartEitherWayRefitsThePricePanel) {
  m_fake.answers["GetVisibleMinValue"] = [](auto) { return Variant(100.0); };
  m_fake.answers["GetVisibleMaxValue"] = [](auto) { return Variant(110.0); };
  for (const char* direction : {"up", "down"}) {
    // A fresh state for each direction, so the counter checked below comes from a single move.
    ChartState state;
    m_fake.calls.clear();
    MoveChartUpDown(m_chart, direction, "ES", state);
    // With 100 to 110 visible, either direction sets the same scale, from 98 to 114. The direction
    // shows only in the counter, which goes to -10 for up and 10 for down.
    EXPECT_EQ(m_fake.callsOf("SetYScale"), std::vector<std::string>{"call SetYScale 0 114 98"})
        << direction;
    EXPECT_EQ(state.MoveCounter, std::string(direction) == "up" ? -10 : 10);
  }
}

}  // namespace
}  // namespace kesto
