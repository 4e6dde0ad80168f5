// A rewind on real chart windows: studies and drawings survive the rebuilt charts.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/files/file_util.h"
#include "simulator/charts/chart_window.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_chart_loading.h"
#include "simulator/shell/setup_file.h"
#include "simulator/trading/session_hours.h"
#include "tests/charts/chart_window_app.h"
#include "tests/support/history_market.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
namespace dispid = plotvane::typelib::dispid;
namespace typelib = plotvane::typelib;
using platform::automation::Variant;

// The drawings counted by kind: buy markers, texts, and the line studies (the
// trend and the horizontal line are trend-line studies, type 2).
constexpr std::array<std::int32_t, 3> kDrawingKinds{typelib::otBuySymbolObject,
                                                    typelib::otStaticTextObject, 2};

// Loads the charts with history before each test and supplies the hooks through which a rewind
// reaches them. A test draws on charts, notes their contents, runs ApplyRewFF with rewindCharts()
// and compares the contents afterwards.
class RewindChartWindowsTest : public testing::ChartWindowAppTest {
protected:
  void SetUp() override {
    ChartWindowAppTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so it is asked for here
    // before the program is used.
    if (HasFatalFailure()) return;
    Program& prog = program();
    prog.Market = testing::historyMarket();
    prog.Startup.SessionStartDate = testing::kHistoryDays[5];
    prog.Hours.IntradayMode = prog.Setup.IntradayOnly;
    RoundSessionEnd(prog.Setup, prog.Hours);
    ComputeSessionWindow(prog.Setup, prog.Hours);
    for (int number = 1; number <= kChartCount; ++number) {
      ChartWindow& loaded = load(number);
      ASSERT_TRUE(loaded.IsLoaded());
      // Charts count from 1 and the array from 0. The array must be filled before the history load
      // below, whose callback finds its chart through window().
      m_windows[static_cast<std::size_t>(number - 1)] = &loaded;
    }
    loadHistory("Loading", [this](int number) { window(number).LoadChartTemplate(); });
    // The rewind goes to the minute at the session's first index, which is read only after the
    // history has been loaded.
    prog.Session.RewFF.TargetTime = prog.Market.Minute(prog.Session.SessionFirstIndex).Date;
  }

  // A number outside the array throws: 0 becomes the largest index after the cast, and at()
  // refuses it.
  ChartWindow& window(int number) { return *m_windows.at(static_cast<std::size_t>(number - 1)); }

  // SetUp calls this directly with the chart template, and a rewind calls it through its hook with
  // a template loader of its own. The progress report given here is one that opens no window.
  void loadHistory(const std::string& caption, const std::function<void(int)>& loadTemplate) {
    HistoryCharts history;
    history.charts = ChartSetOf(m_windows);
    history.loadChartTemplate = loadTemplate;
    history.openProgressWindow = [] { return std::make_unique<NoProgressReport>(); };
    LoadHistory(program(), m_services, history, caption);
  }

  // The hooks hold the fixture's pointer, so the result must not be used after the test.
  RewindCharts rewindCharts() {
    RewindCharts charts;
    charts.controls = ChartControlsOf(m_windows);
    charts.programFolder = folder();
    charts.clearChartValues = [this](int number) { window(number).ClearChartValues(); };
    charts.loadHistory = [this](const std::string& caption,
                                const std::function<void(int)>& loadTemplate) {
      // By now the rewind has written the object templates but not yet read them back, so a test
      // can change a file in between. The member is looked up at the call, so it may be set at any
      // time before the rewind.
      if (m_beforeHistory) m_beforeHistory();
      loadHistory(caption, loadTemplate);
    };
    return charts;
  }

  // A moving average and one drawing of each kind on chart `number`.
  void draw(int number) {
    ChartControl& chart = window(number).Control();
    const std::int32_t records = chart.get(dispid::RecordCount).longValue();
    // The trend line below starts at price - 2 = 98.0, the double that the damage test looks for
    // in the saved file. Change both together.
    const double price = 100.0;
    // The two property calls that follow address the study by the name "SMA", so the series has to
    // exist first.
    chart.call(dispid::AddIndicatorSeries,
               {Variant(std::int32_t{typelib::indSimpleMovingAverage}), Variant("SMA"),
                Variant(std::int32_t{0}), Variant::boolean(false)});
    chart.put(dispid::IndPropStr, {Variant("SMA"), Variant(std::int16_t{1}), Variant("ES.close")});
    chart.put(dispid::IndPropInt,
              {Variant("SMA"), Variant(std::int16_t{2}), Variant(std::int16_t{10})});
    chart.call(
        dispid::AddSymbolObject,
        {Variant(std::int32_t{0}), Variant(price), Variant(records - 5),
         Variant(std::int32_t{typelib::soBuySymbolObject}), Variant("m1"), Variant("bought")});
    chart.call(dispid::AddStaticText, {Variant(std::int32_t{0}), Variant("note"), Variant("t1"),
                                       Variant(std::int32_t{255}), Variant::boolean(true),
                                       Variant(std::int32_t{40}), Variant(std::int32_t{40})});
    // It runs from 98 to 102 over 50 records, counted back from the last one, so the history must
    // hold more than 60 records.
    chart.call(dispid::DrawTrendLine,
               {Variant(std::int32_t{0}), Variant(price - 2), Variant(records - 60),
                Variant(price + 2), Variant(records - 10), Variant("trend")});
    // Equal prices at both ends make this line horizontal. It counts as the same kind as the trend
    // line, so a chart drawn on here has at least four drawings: a marker, a text and two lines.
    chart.call(dispid::DrawTrendLine,
               {Variant(std::int32_t{0}), Variant(price), Variant(std::int32_t{1}), Variant(price),
                Variant(std::int32_t{2000}), Variant("h")});
    chart.call(dispid::Update);
  }

  // The series count and the count of each drawing kind of chart `number`.
  std::vector<std::int32_t> contents(int number) {
    ChartControl& chart = window(number).Control();
    // The series count comes first and the drawing kinds after it; drawings() relies on this
    // order.
    std::vector<std::int32_t> counts{chart.get(dispid::SeriesCount).longValue()};
    for (const std::int32_t kind : kDrawingKinds) {
      counts.push_back(chart.call(dispid::GetObjectCount, {Variant(kind)}).longValue());
    }
    return counts;
  }

  std::int32_t drawings(int number) {
    const std::vector<std::int32_t> counts = contents(number);
    std::int32_t total = 0;
    // Starts at 1 to leave out the series count.
    for (std::size_t i = 1; i < counts.size(); ++i) total += counts[i];
    return total;
  }

  // The rewind must use this same name in the program folder, as the tests look for the path in
  // its messages.
  fs::path otp(int chart) { return folder() / ("ES_chart" + std::to_string(chart) + "_Info.otp"); }

  ChartWindows m_windows{};
  // Empty unless a test sets it. The load in SetUp does not go through it.
  std::function<void()> m_beforeHistory;
};

TEST_F(RewindChartWindowsTest, StudiesAndDrawingsComeBackOnChartsOneToThree) {
  std::array<std::vector<std::int32_t>, 4> before;
  for (int number = 1; number <= 3; ++number) draw(number);
  // Chart 4 is left without drawings, so it shows whether a rewind puts any on a chart that had
  // none.
  for (int number = 1; number <= 4; ++number) before[number - 1] = contents(number);
  // Without this check the comparison below would also pass if draw() had added nothing.
  for (int number = 1; number <= 3; ++number) ASSERT_GE(drawings(number), 4) << number;
  ApplyRewFF(program(), m_services, rewindCharts());
  EXPECT_TRUE(m_services.messages().empty());
  for (int number = 1; number <= 4; ++number) {
    EXPECT_EQ(contents(number), before[number - 1]) << "chart " << number;
  }
  EXPECT_EQ(drawings(4), 0);
}

TEST_F(RewindChartWindowsTest, AReadOnlyObjectTemplateLeavesChartTwoWithoutDrawings) {
  for (int number = 1; number <= 3; ++number) draw(number);
  // The file has to be written before it is made read-only. Its text is no template, so finding it
  // unchanged afterwards shows that the rewind did not replace it.
  std::ofstream(otp(2)) << "kept";
  platform::setReadOnly(otp(2), true);
  const std::int32_t chart1 = drawings(1);
  ApplyRewFF(program(), m_services, rewindCharts());
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_NE(m_services.messages()[0].text.find(otp(2).string()), std::string::npos);
  // The drawings live on only through the template, so a chart whose template could not be written
  // comes back empty, while chart 1 keeps its own.
  EXPECT_EQ(drawings(2), 0);
  EXPECT_EQ(drawings(1), chart1);
  EXPECT_EQ(platform::readFileBytes(otp(2)), "kept");
  EXPECT_TRUE(platform::isReadOnly(otp(2)));
}

// A damaged object template gives back what it holds, and the user is told which
// file it was, as for one that cannot be read at all.
TEST_F(RewindChartWindowsTest, ADamagedObjectTemplateGivesBackWhatItHoldsAndIsNamed) {
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"the trend line's start at no number",
       [](std::string& bytes) {
         // The trend line starts at 98.0, a double found nowhere else in the file.
         const std::string start("\0\0\0\0\0\x80\x58\x40", 8);
         // The search text is built with its length of 8, because its first null would end a plain
         // literal.
         const std::size_t at = bytes.find(start);
         ASSERT_NE(at, std::string::npos);
         // The new bytes are a NaN with the low byte first. They are as many as the old ones, so
         // nothing behind them moves and only this value is damaged.
         bytes.replace(at, 8, std::string("\0\0\0\0\0\0\xF8\x7F", 8));
       }},
      {"cut to two thirds", [](std::string& bytes) { bytes.resize(bytes.size() * 2 / 3); }},
  };
  for (int number = 1; number <= 3; ++number) draw(number);
  const std::int32_t chart1 = drawings(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken anew for each case, since the second starts with what the first left on the chart.
    const std::int32_t before = drawings(2);
    m_services.clearMessages();
    // The hook holds the case by reference and is replaced in each round before the rewind calls
    // it.
    m_beforeHistory = [this, &c] {
      // The file is read in full before the stream below empties it. If it cannot be read, the
      // first case fails on its search.
      std::string bytes = platform::readFileBytes(otp(2)).value_or("");
      c.damage(bytes);
      std::ofstream(otp(2), std::ios::binary | std::ios::trunc) << bytes;
    };
    ApplyRewFF(program(), m_services, rewindCharts());
    EXPECT_LE(drawings(2), before);
    // What can still be read must come back: a loader that gave up the whole file would leave 0
    // here.
    EXPECT_GT(drawings(2), 0);
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_NE(m_services.messages()[0].text.find(otp(2).string()), std::string::npos);
    EXPECT_EQ(drawings(1), chart1);
  }
}

}  // namespace
}  // namespace kesto
