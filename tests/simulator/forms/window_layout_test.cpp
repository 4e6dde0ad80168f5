#include "simulator/forms/window_layout.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

namespace kesto {
namespace {

// A window that holds its place as plain values. With `gridTwips` set it keeps
// only multiples of it, as a screen of whole pixels does; a minimized or
// maximized one refuses to be moved or sized, and so does one that `refuses`.
class FakeWindow : public LayoutWindow {
public:
  FakeWindow(std::int32_t height = 0, std::int32_t width = 0) : m_height(height), m_width(width) {}

  std::int32_t Top() const override { return m_top; }
  std::int32_t Left() const override { return m_left; }
  std::int32_t Height() const override { return m_height; }
  std::int32_t Width() const override { return m_width; }
  void SetTop(std::int32_t v) override { m_top = take(v); }
  void SetLeft(std::int32_t v) override { m_left = take(v); }
  void SetHeight(std::int32_t v) override { m_height = take(v); }
  void SetWidth(std::int32_t v) override { m_width = take(v); }
  bool IsMinimized() const override { return m_minimized; }
  bool IsMaximized() const override { return m_maximized; }
  void Minimize() override {
    m_minimized = true;
    m_maximized = false;
  }
  void ShowNormal() override { m_minimized = m_maximized = false; }
  void Maximize() {
    m_maximized = true;
    m_minimized = false;
  }

  void place(std::int32_t top, std::int32_t left, std::int32_t height, std::int32_t width) {
    m_top = top;
    m_left = left;
    m_height = height;
    m_width = width;
  }

  int gridTwips = 1;
  bool refuses = false;

private:
  std::int32_t take(std::int32_t v) const {
    if (m_minimized || m_maximized || refuses) {
      throw std::runtime_error("Can't move or size a minimized or maximized window");
    }
    return RoundHalfEven(static_cast<double>(v) / gridTwips) * gridTwips;
  }

  std::int32_t m_top = 0;
  std::int32_t m_left = 0;
  std::int32_t m_height;
  std::int32_t m_width;
  bool m_minimized = false;
  bool m_maximized = false;
};

// The nine child windows, at the sizes their load handlers give them.
// An area larger than any place the tests restore.
constexpr ClientArea kRoomyArea{1'000'000, 1'000'000};

struct FakeWindows {
  FakeWindow panel{4000, 3000};
  FakeWindow stats{2000, 3000};
  FakeWindow quote{1500, 3000};
  FakeWindow tradeLog{3000, 3000};
  FakeWindow dailyLog{3000, 3000};
  std::array<FakeWindow, 4> chartWindows;

  SessionWindowSet session() { return {&panel, &stats, &quote, &tradeLog, &dailyLog}; }
  ChartWindowSet charts() {
    return {&chartWindows[0], &chartWindows[1], &chartWindows[2], &chartWindows[3]};
  }
  void tile(ClientArea area) {
    int steps = 0;
    TileSessionWindows(session(), area, steps);
    EXPECT_EQ(steps, 13);
  }
  void restoreFrom(const SetupRecord& setup) {
    RestoreSessionLayout(session(), setup, kRoomyArea);
    RestoreChartSet(charts(), setup, kRoomyArea);
  }
};

class WindowLayoutTest : public ::testing::Test, protected FakeWindows {};

TEST(WindowLayoutRounding, HalfGoesToTheEvenNeighbour) {
  struct Case {
    double value;
    std::int32_t rounded;
  };
  for (const Case& c : {Case{5000.5, 5000}, Case{5001.5, 5002}, Case{6333.4, 6333},
                        Case{6333.6, 6334}, Case{-2.5, -2}}) {
    EXPECT_EQ(RoundHalfEven(c.value), c.rounded) << c.value;
  }
  EXPECT_EQ(TwipsToPixels(5000), 333);
  EXPECT_EQ(TwipsToPixels(5002.5), 334);
}

TEST_F(WindowLayoutTest, TilesTheSessionColumnAndTheLogStrip) {
  tile({24000, 12000});
  EXPECT_EQ(panel.Top(), 0);
  EXPECT_EQ(panel.Left(), 21000);
  EXPECT_EQ(stats.Top(), 4000);
  EXPECT_EQ(stats.Left(), 21000);
  EXPECT_EQ(quote.Top(), 6000);
  EXPECT_EQ(quote.Left(), 21000);
  EXPECT_EQ(tradeLog.Height(), 2500);
  EXPECT_EQ(tradeLog.Top(), 9500);
  EXPECT_EQ(tradeLog.Left(), 0);
  EXPECT_EQ(dailyLog.Top(), 9500);
  EXPECT_EQ(dailyLog.Height(), 2500);
}

// Widened for a language's longer texts, the quote window is wider than the
// panel: it keeps the column's left edge only as far as it lies inside.
TEST_F(WindowLayoutTest, AColumnWindowWiderThanThePanelStaysInside) {
  quote.SetWidth(3000 + 450);
  tile({24000, 12000});
  EXPECT_EQ(panel.Left(), 21000);
  EXPECT_EQ(stats.Left(), 21000);
  EXPECT_EQ(quote.Top(), 6000);
  EXPECT_EQ(quote.Left(), 24000 - 3450);
}

TEST_F(WindowLayoutTest, LogWindowsShareTheWidthRoundedHalfToEven) {
  struct Case {
    std::int32_t clientWidth;
    std::int32_t logWidth;
  };
  for (const Case& c : {Case{10001, 5000}, Case{10003, 5002}, Case{10000, 5000}}) {
    tile({c.clientWidth, 9000});
    EXPECT_EQ(tradeLog.Width(), c.logWidth) << c.clientWidth;
    EXPECT_EQ(dailyLog.Left(), c.logWidth) << c.clientWidth;
    EXPECT_EQ(dailyLog.Width(), c.logWidth) << c.clientWidth;
  }
}

TEST_F(WindowLayoutTest, TilingReadsBackWhatAPixelScreenKept) {
  for (FakeWindow* w : {&panel, &stats, &quote, &tradeLog, &dailyLog}) w->gridTwips = 15;
  tile({10001, 9001});
  // The trade log got 5000 twips, which the screen keeps as 333 pixels: the daily
  // log follows what the window really took.
  EXPECT_EQ(tradeLog.Width(), 4995);
  EXPECT_EQ(dailyLog.Left(), 4995);
  EXPECT_EQ(dailyLog.Width(), 4995);
  EXPECT_EQ(tradeLog.Top(), 6495);  // 9001 - 2505, kept as 433 pixels
  EXPECT_EQ(dailyLog.Top(), tradeLog.Top());
}

TEST_F(WindowLayoutTest, MinimizedTradeLogKeepsItsPlaceAndLendsItToTheDailyLog) {
  tradeLog.place(100, 200, 1800, 4200);
  tradeLog.Minimize();
  tile({10000, 9000});
  EXPECT_EQ(tradeLog.Top(), 100);
  EXPECT_EQ(tradeLog.Height(), 1800);
  EXPECT_EQ(dailyLog.Top(), 100);
  EXPECT_EQ(dailyLog.Height(), 1800);
  EXPECT_EQ(dailyLog.Left(), 4200);
  EXPECT_EQ(dailyLog.Width(), 4200);
}

TEST_F(WindowLayoutTest, AStepThatFailsIsCounted) {
  quote.refuses = true;  // refuses its top: the thirteenth step
  int steps = 0;
  EXPECT_THROW(TileSessionWindows(session(), {10000, 9000}, steps), std::runtime_error);
  EXPECT_EQ(steps, 12);
}

// A window minimised or maximised is brought back before the tiling or a
// restored layout moves it; a minimised log window keeps its place.
TEST_F(WindowLayoutTest, MinimisedOrMaximisedWindowsAreBroughtBackBeforeTheyAreMoved) {
  struct Case {
    FakeWindow FakeWindows::*window;
    bool minimise;
    bool staysMinimised;
    std::int32_t tiledTop;  // in a 24000 x 12000 area
    std::int32_t savedTop;  // as the setup below places it
  };
  const Case cases[] = {
      {&FakeWindows::panel, true, false, 0, 100},
      {&FakeWindows::panel, false, false, 0, 100},
      {&FakeWindows::stats, true, false, 4000, 300},
      {&FakeWindows::stats, false, false, 4000, 300},
      {&FakeWindows::quote, true, false, 6000, 200},
      {&FakeWindows::quote, false, false, 6000, 200},
      {&FakeWindows::tradeLog, true, true, 0, 0},
      {&FakeWindows::tradeLog, false, false, 9500, 400},
      {&FakeWindows::dailyLog, true, true, 0, 0},
      {&FakeWindows::dailyLog, false, false, 9500, 500},
  };
  SetupRecord setup;
  setup.ControlPanelTop = 100;
  setup.QuoteTop = 200;
  setup.StatsTop = 300;
  setup.TradeLogTop = 400;
  setup.DailyLogTop = 500;
  for (const Case& c : cases) {
    for (const bool tiling : {true, false}) {
      FakeWindows fresh;
      FakeWindow& window = fresh.*c.window;
      if (c.minimise) {
        window.Minimize();
      } else {
        window.Maximize();
      }
      int steps = 0;
      if (tiling) {
        EXPECT_NO_THROW(TileSessionWindows(fresh.session(), {24000, 12000}, steps));
      } else {
        EXPECT_NO_THROW(RestoreSessionLayout(fresh.session(), setup, kRoomyArea));
      }
      EXPECT_EQ(window.IsMinimized(), c.staysMinimised) << steps;
      EXPECT_FALSE(window.IsMaximized()) << steps;
      EXPECT_EQ(window.Top(), tiling ? c.tiledTop : c.savedTop) << steps;
    }
  }
}

TEST_F(WindowLayoutTest, ChartsTwoToFourShareTheRowInThirdsRoundedDown) {
  panel = FakeWindow(4000, 3000);
  tile({13001, 12000});
  TileChartWindowSet(charts(), session(), {13001, 12000});
  const auto& c = chartWindows;
  EXPECT_EQ(c[0].Width(), 10001);
  EXPECT_EQ(c[1].Width(), 3333);
  EXPECT_EQ(c[2].Width(), 3333);
  EXPECT_EQ(c[3].Width(), 3335);
  EXPECT_EQ(c[2].Left(), 3333);
  EXPECT_EQ(c[3].Left(), 6666);
  // Two thirds of the height above the 2500-twip log strip, the rest below.
  EXPECT_EQ(c[0].Height(), 6333);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(c[i].Top(), 6333) << i;
    EXPECT_EQ(c[i].Height(), 12000 - 6333 - 2500) << i;
  }
}

TEST_F(WindowLayoutTest, WithTheTradeLogMinimizedChartsReachTheBottom) {
  tradeLog.Minimize();
  TileChartWindowSet(charts(), session(), {13000, 12000});
  EXPECT_EQ(chartWindows[0].Height(), 8000);
  EXPECT_EQ(chartWindows[1].Top() + chartWindows[1].Height(), 12000);
}

TEST_F(WindowLayoutTest, SavedLayoutComesBackAndMinimizedChartsKeepTheirOldPlace) {
  SetupRecord setup;
  setup.Chart3Top = 111;
  setup.Chart3Left = 222;
  setup.Chart3Height = 333;
  setup.Chart3Width = 444;
  for (int i = 0; i < 4; ++i) chartWindows[i].place(10 * i, 20 * i, 1000 + i, 2000 + i);
  chartWindows[0].Minimize();  // chart 1 is stored all the same
  chartWindows[2].Minimize();
  panel.place(1, 2, 4000, 3000);
  quote.place(3, 4, 1500, 3000);
  stats.place(5, 6, 2000, 3000);
  tradeLog.place(7, 8, 2500, 5000);
  dailyLog.place(9, 10, 2500, 5000);
  SaveLayout(session(), charts(), setup);

  EXPECT_EQ(setup.Chart1Width, 2000);
  EXPECT_EQ(setup.Chart3Minimized, -1);
  EXPECT_EQ(setup.Chart3Top, 111);
  EXPECT_EQ(setup.Chart3Width, 444);
  EXPECT_EQ(setup.Chart2Minimized, 0);
  EXPECT_EQ(setup.Chart4Left, 60);
  EXPECT_EQ(setup.TradeLogMinimized, 0);

  FakeWindows fresh;
  fresh.restoreFrom(setup);
  EXPECT_EQ(fresh.chartWindows[2].Top(), 111);
  EXPECT_EQ(fresh.chartWindows[2].Width(), 444);
  EXPECT_TRUE(fresh.chartWindows[2].IsMinimized());
  EXPECT_FALSE(fresh.chartWindows[1].IsMinimized());
  EXPECT_EQ(fresh.chartWindows[3].Left(), 60);
  EXPECT_EQ(fresh.panel.Left(), 2);
  EXPECT_EQ(fresh.quote.Top(), 3);
  EXPECT_EQ(fresh.stats.Left(), 6);
  EXPECT_EQ(fresh.tradeLog.Width(), 5000);
  EXPECT_EQ(fresh.dailyLog.Top(), 9);
}

// A log window minimised by the record is minimised at the record's place (where
// it comes back when restored); one the user minimised stays where it is.
TEST_F(WindowLayoutTest, FlaggedOrUserMinimizedLogWindowsStayMinimizedWhereTheyAre) {
  SetupRecord setup;
  setup.TradeLogMinimized = -1;
  setup.TradeLogTop = 500;
  setup.DailyLogMinimized = 0;
  setup.DailyLogTop = 700;
  tradeLog.place(1, 1, 1, 1);
  dailyLog.place(2, 2, 2, 2);
  dailyLog.Minimize();
  RestoreSessionLayout(session(), setup, kRoomyArea);
  EXPECT_TRUE(tradeLog.IsMinimized());
  EXPECT_EQ(tradeLog.Top(), 500);
  EXPECT_TRUE(dailyLog.IsMinimized());
  EXPECT_EQ(dailyLog.Top(), 2);
}

TEST_F(WindowLayoutTest, ChartRestorePassesOverRefusedAssignmentsAndMissingCharts) {
  SetupRecord setup;
  setup.Chart1Top = 50;
  setup.Chart2Top = 60;
  chartWindows[0].Minimize();
  RestoreChartSet({&chartWindows[0], nullptr, &chartWindows[2], &chartWindows[3]}, setup,
                  kRoomyArea);
  EXPECT_EQ(chartWindows[0].Top(), 0);
  EXPECT_EQ(chartWindows[2].Height(), 0);
  EXPECT_FALSE(chartWindows[2].IsMinimized());
}

// A place saved on a larger screen (or damaged) that would put a window outside
// the area, wholly or in part, brings it back inside as far as it fits.
TEST_F(WindowLayoutTest, PlacesOutsideTheAreaArePulledInside) {
  const ClientArea area{24000, 15000};
  SetupRecord setup;
  setup.ControlPanelTop = 0;
  setup.ControlPanelLeft = 40000;  // right of the area
  setup.QuoteTop = -9000;          // above it
  setup.QuoteLeft = 100;
  setup.StatsTop = 14000;  // partly inside: the rest comes in
  setup.StatsLeft = 23000;
  setup.TradeLogTop = std::numeric_limits<std::int32_t>::max();
  setup.TradeLogLeft = std::numeric_limits<std::int32_t>::min();
  setup.TradeLogHeight = 3000;
  setup.TradeLogWidth = 3000;
  setup.DailyLogHeight = 3000;
  setup.DailyLogWidth = 3000;
  setup.Chart1Top = 100;
  setup.Chart1Left = -50000;
  setup.Chart1Height = 9000;
  setup.Chart1Width = 20000;
  RestoreSessionLayout(session(), setup, area);
  RestoreChartSet(charts(), setup, area);
  EXPECT_EQ(panel.Left(), 24000 - 3000);
  EXPECT_EQ(panel.Top(), 0);
  EXPECT_EQ(quote.Top(), 0);
  EXPECT_EQ(quote.Left(), 100);
  EXPECT_EQ(stats.Top(), 15000 - 2000);
  EXPECT_EQ(stats.Left(), 24000 - 3000);
  EXPECT_EQ(tradeLog.Top(), 15000 - 3000);
  EXPECT_EQ(tradeLog.Left(), 0);
  EXPECT_EQ(chartWindows[0].Left(), 0);
  EXPECT_EQ(chartWindows[0].Top(), 100);
}

// A layout saved with the English texts, restored once a language with longer
// texts has widened the control panel and the quote window: both come back
// inside the right edge, the other windows keep their places, and a window wider
// than the area stands at its left edge.
TEST_F(WindowLayoutTest, WindowsWiderThanWhenTheirPlacesWereSavedAreMovedBackInside) {
  const ClientArea area{24000, 15000};
  tile(area);
  chartWindows[0].place(0, 0, 9000, 21000);
  SetupRecord setup;
  SaveLayout(session(), charts(), setup);
  ASSERT_EQ(setup.ControlPanelLeft, 21000);

  FakeWindows widened;
  widened.panel.SetWidth(3000 + 2550);
  widened.quote.SetWidth(3000 + 900);
  widened.dailyLog.place(0, 0, 3000, 30000);  // wider than the area
  setup.DailyLogWidth = 30000;
  RestoreSessionLayout(widened.session(), setup, area);
  RestoreChartSet(widened.charts(), setup, area);
  EXPECT_EQ(widened.panel.Top(), 0);
  EXPECT_EQ(widened.panel.Left(), 24000 - 5550);
  EXPECT_EQ(widened.quote.Top(), 4000 + 2000);
  EXPECT_EQ(widened.quote.Left(), 24000 - 3900);
  EXPECT_EQ(widened.stats.Top(), 4000);
  EXPECT_EQ(widened.stats.Left(), 21000);
  EXPECT_EQ(widened.tradeLog.Top(), 15000 - 2500);
  EXPECT_EQ(widened.tradeLog.Left(), 0);
  EXPECT_EQ(widened.dailyLog.Left(), 0);
  EXPECT_EQ(widened.dailyLog.Top(), 15000 - 2500);
  EXPECT_EQ(widened.chartWindows[0].Left(), 0);
  EXPECT_EQ(widened.chartWindows[0].Width(), 21000);
}

}  // namespace
}  // namespace kesto
