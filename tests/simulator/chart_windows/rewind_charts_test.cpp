// A rewind on real chart windows: studies and drawings survive the rebuilt charts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/files/file_util.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/charts/chart_appearance.h"
#include "simulator/charts/chart_template_saving.h"
#include "simulator/files/setup_file.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_chart_loading.h"
#include "simulator/trading/session_hours.h"
#include "tests/simulator/chart_windows/chart_window_app.h"
#include "tests/support/chart_clicks.h"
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

// Holds the loaded chart windows and replays on them what happens at the start of a session and at
// a rewind. A test draws on the windows, calls ApplyRewFF with rewindCharts(), and compares
// contents() or drawings() from before and after. The history loader is the fixture's own, which
// leaves room for a test to step in between the saving of the object templates and their reading
// back.
class RewindChartWindowsTest : public testing::ChartWindowAppTest {
protected:
  void SetUp() override {
    ChartWindowAppTest::SetUp();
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
      m_windows[static_cast<std::size_t>(number - 1)] = &loaded;
    }
    // The windows must be in place before this call, since the history goes to the whole set and
    // the template step looks each window up by its number.
    loadHistory("Loading", [this](int number) { window(number).LoadChartTemplates(); });
    prog.Session.RewFF.TargetTime = prog.Market.Minute(prog.Session.SessionFirstIndex).Date;
  }

  // Charts are numbered from 1 and stored from 0. A number of 0 wraps to a huge index in the cast,
  // so at() throws for it just as for one above the count.
  ChartWindow& window(int number) { return *m_windows.at(static_cast<std::size_t>(number - 1)); }

  // The template step is a parameter because it differs: SetUp has the windows load their own
  // templates, while a rewind hands in a step of its own.
  void loadHistory(const std::string& caption, const std::function<void(int)>& loadTemplate) {
    HistoryCharts history;
    history.charts = ChartSetOf(m_windows);
    history.loadChartTemplate = loadTemplate;
    history.openProgressWindow = [] { return std::make_unique<NoProgressReport>(); };
    LoadHistory(program(), m_services, history, caption);
  }

  RewindCharts rewindCharts() {
    RewindCharts charts;
    UseChartWindows(charts, m_windows);
    charts.programFolder = folder();
    charts.loadHistory = [this](const std::string& caption,
                                const std::function<void(int)>& loadTemplate) {
      // When a rewind gets here the object templates have been written but not yet read back, so a
      // change made to a file at this point is what the rebuilt charts get to see.
      if (m_beforeHistory) m_beforeHistory();
      loadHistory(caption, loadTemplate);
    };
    return charts;
  }

  // A moving average and one drawing of each kind on chart `number`.
  void draw(int number) {
    ChartControl& chart = window(number).Control();
    // Positions are counted back from the last record so that the marker and the trend line lie on
    // loaded bars. The trend line starts at records - 60, so the chart needs more than 60 records.
    const std::int32_t records = chart.get(dispid::RecordCount).longValue();
    const double price = 100.0;
    chart.call(dispid::AddIndicatorSeries,
               {Variant(std::int32_t{typelib::indSimpleMovingAverage}), Variant("SMA"),
                Variant(std::int32_t{0}), Variant::boolean(false)});
    // These settings address the series by the name SMA, so they have to follow the call that adds
    // it.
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
    // The start price of 98.0 matters beyond this method: the test of damaged templates searches
    // the saved file for that number, so a change here has to be made there too.
    chart.call(dispid::DrawTrendLine,
               {Variant(std::int32_t{0}), Variant(price - 2), Variant(records - 60),
                Variant(price + 2), Variant(records - 10), Variant("trend")});
    chart.call(dispid::DrawTrendLine,
               {Variant(std::int32_t{0}), Variant(price), Variant(std::int32_t{1}), Variant(price),
                Variant(std::int32_t{2000}), Variant("h")});
    chart.call(dispid::Update);
  }

  // The series count and the count of each drawing kind of chart `number`.
  std::vector<std::int32_t> contents(int number) {
    ChartControl& chart = window(number).Control();
    std::vector<std::int32_t> counts{chart.get(dispid::SeriesCount).longValue()};
    for (const std::int32_t kind : kDrawingKinds) {
      counts.push_back(chart.call(dispid::GetObjectCount, {Variant(kind)}).longValue());
    }
    return counts;
  }

  // The sum starts at index 1 to leave out the series count, which contents() puts first. After
  // draw() on an empty chart the counts are 1 marker, 1 text and 2 lines, so the total is 4.
  std::int32_t drawings(int number) {
    const std::vector<std::int32_t> counts = contents(number);
    std::int32_t total = 0;
    for (std::size_t i = 1; i < counts.size(); ++i) total += counts[i];
    return total;
  }

  fs::path otp(int chart) { return folder() / ("ES_chart" + std::to_string(chart) + "_Info.otp"); }

  ChartWindows m_windows{};
  // Empty unless a test sets it. The loader in rewindCharts() runs it; the loading in SetUp does
  // not.
  std::function<void()> m_beforeHistory;
};

TEST_F(RewindChartWindowsTest, StudiesAndDrawingsComeBackOnChartsOneToThree) {
  std::array<std::vector<std::int32_t>, 4> before;
  for (int number = 1; number <= 3; ++number) draw(number);
  for (int number = 1; number <= 4; ++number) before[number - 1] = contents(number);
  // Without this, a chart that took no drawings would pass the comparison below with 0 before and
  // 0 after.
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
  std::ofstream(otp(2)) << "kept";
  platform::setReadOnly(otp(2), true);
  const std::int32_t chart1 = drawings(1);
  ApplyRewFF(program(), m_services, rewindCharts());
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_NE(m_services.messages()[0].text.find(otp(2).string()), std::string::npos);
  // The rewind can neither save chart 2's drawings over the locked file nor find any in the four
  // letters it holds, so the rebuilt chart comes up empty. Chart 1, saved in the same rewind, must
  // not suffer from it.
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
         const std::size_t at = bytes.find(start);
         // A failed ASSERT leaves just this lambda. The caller goes on and writes the bytes back
         // unchanged, and the test is marked as failed.
         ASSERT_NE(at, std::string::npos);
         // Eight bytes replace eight, so the file keeps its length and layout and the damage is
         // confined to the one value. Both strings start with zero bytes and need the explicit
         // length, without which they would be empty.
         bytes.replace(at, 8, std::string("\0\0\0\0\0\0\xF8\x7F", 8));
       }},
      {"cut to two thirds", [](std::string& bytes) { bytes.resize(bytes.size() * 2 / 3); }},
  };
  for (int number = 1; number <= 3; ++number) draw(number);
  const std::int32_t chart1 = drawings(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read anew for each case, because the second case starts from what the first left on chart 2,
    // which may be less than draw() put there.
    const std::int32_t before = drawings(2);
    m_services.clearMessages();
    m_beforeHistory = [this, &c] {
      std::string bytes = platform::readFileBytes(otp(2)).value_or("");
      c.damage(bytes);
      // Binary mode keeps the bytes from being translated as text. The temporary stream closes at
      // the end of the statement, so the file is complete before the loader opens it.
      std::ofstream(otp(2), std::ios::binary | std::ios::trunc) << bytes;
    };
    ApplyRewFF(program(), m_services, rewindCharts());
    EXPECT_LE(drawings(2), before);
    EXPECT_GT(drawings(2), 0);
    ASSERT_EQ(m_services.messages().size(), 1u);
    EXPECT_NE(m_services.messages()[0].text.find(otp(2).string()), std::string::npos);
    EXPECT_EQ(drawings(1), chart1);
  }
}

// Chart 2's object template cannot be read at the start: the file is kept
// beside itself as it was, and what the window draws from then on is written
// over it and comes back at a rewind.
TEST_F(RewindChartWindowsTest, AWindowThatCouldNotReadItsDrawingsKeepsTheFileAsideAndDrawsOn) {
  std::ofstream(otp(2)) << "kept";
  EXPECT_ANY_THROW(window(2).LoadChartTemplates());
  fs::path kept = otp(2);
  // The += operator appends to the file name without a separator and gives
  // ES_chart2_Info.otp.damaged; the / operator would make a folder of the first part.
  kept += ".damaged";
  EXPECT_EQ(platform::readFileBytes(kept), "kept");
  for (int number = 1; number <= 3; ++number) draw(number);
  const std::int32_t drawn = drawings(2);
  ApplyRewFF(program(), m_services, rewindCharts());
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_EQ(drawings(2), drawn);
  ApplyEodChartConfigChoice(true, ChartControlsOf(m_windows), DrawingChartsOf(m_windows), folder(),
                            program().Instrument);
  // The text written at the top is 4 bytes long, so a larger file shows that a real template has
  // taken its place.
  EXPECT_GT(fs::file_size(otp(2)), 4u);
  EXPECT_EQ(platform::readFileBytes(kept), "kept");
  EXPECT_GE(drawings(1), 4);
  EXPECT_GT(fs::file_size(otp(1)), 4u);
}

// A trader's day on the four real chart windows: studies from every study menu
// (among them the multi-line Bollinger Bands, DMX and Aroon), every line study
// drawn with the mouse and a text; the day ends keeping the chart
// configuration, the next session starts on new windows, and two rewinds follow.
class ChartSessionWindowsTest : public RewindChartWindowsTest {
protected:
  // Shows each window at a size the mouse can draw in.
  void showWindows() {
    m_area->show();
    for (ChartWindow* chart : m_windows) {
      chart->show();
      chart->resize(820, 620);
    }
    // Pending show and resize events are handled here, before a test clicks at pixel positions
    // that depend on the new size.
    QCoreApplication::processEvents();
  }

  void applyDialogs() {
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      // The test holds no pointer to the dialog, so it is looked for by object name among the
      // application's top-level widgets. Hidden ones are passed over, since a dialog that was
      // closed may still exist. Events are run before the search so that a new dialog is up, and
      // afterwards so that the click takes effect.
      if (widget->objectName() != "indicatorParamDialog" || !widget->isVisible()) continue;
      if (auto* apply = widget->findChild<QPushButton*>("applyButton")) apply->click();
    }
    QCoreApplication::processEvents();
  }

  // The studies through the study menus (charts 1 to 3: chart 4's few daily bars
  // are too few for their periods), every line study through the Draw and Line
  // Studies menus, and a text.
  void study(int number) {
    ChartWindow& chart = window(number);
    if (number < 4) addStudies(chart);
    drawStudies(chart);
  }

  void addStudies(ChartWindow& chart) {
    for (const char* item :
         {"SubMenuTopStudies(42)", "SubMenuBotStudies(8)", "SubMenuBotStudies(33)",
          "SubMenuBotStudies(21)", "SubMenuBotStudies(25)", "SubMenuVolStudies(10)"}) {
      QAction* action = chart.MenuItem(item);
      ASSERT_NE(action, nullptr) << item;
      // The study's dialog is answered before the next menu item is triggered, so the dialogs do
      // not pile up.
      action->trigger();
      applyDialogs();
    }
    chart.Control().call(dispid::Update);
    QCoreApplication::processEvents();
  }

  void drawStudies(ChartWindow& chart) {
    struct Drawing {
      const char* item;
      int clicks;
    };
    const Drawing drawings[] = {
        {"mnuTrendLine", 2},
        {"mnuDrawCircleEllipse", 2},
        {"mnuDrawRectangle", 2},
        {"mnuSpeedLines", 2},
        {"mnuGannFan", 2},
        {"mnuFibonacciArcs", 2},
        {"mnuFibonacciFans", 2},
        {"mnuFibonacciRetracements3pt", 3},
        {"mnuFibonacciRetracements2pt", 2},
        {"mnuFibonacciTimeZones", 2},
        {"mnuTironeLevels", 2},
        {"mnuQuadrantLines", 2},
        {"mnuRaffRegression", 2},
        {"mnuErrorChannels", 2},
    };
    int second = 9 * 3600;
    int x = 60;
    for (const Drawing& drawing : drawings) {
      // The clock moves on by one second per study, from 9:00:00 for the first to 9:00:13 for the
      // fourteenth, so no two are begun at the same time of day.
      m_services.setTimeOfDay(second++);
      QAction* action = chart.MenuItem(drawing.item);
      ASSERT_NE(action, nullptr) << drawing.item;
      action->trigger();
      for (int click = 0; click < drawing.clicks; ++click) {
        // The clicks of one study step to the right and down: the three-point retracement, eighth
        // in the list, is clicked at (340,40), (364,60) and (388,80). The last study ends at x =
        // 604, inside the width of 820 that showWindows() gives; a longer list needs this checked
        // again.
        testing::ClickChartAt(chart, QPoint(x + 24 * click, 40 + 20 * click));
      }
      x += 40;
      QCoreApplication::processEvents();
    }
    chart.Control().call(
        dispid::AddStaticText,
        {Variant(std::int32_t{0}), Variant("gap up"), Variant("note"), Variant(std::int32_t{255}),
         Variant::boolean(true), Variant(std::int32_t{60}), Variant(std::int32_t{20})});
    chart.Control().call(dispid::Update);
  }

  // Every series with its panel, and the count of every kind of drawing.
  struct Contents {
    std::vector<EnumeratedSeriesEntry> series;
    std::vector<std::int32_t> drawings;
    friend bool operator==(const Contents&, const Contents&) = default;
    // GoogleTest finds this function by its name when a comparison fails, so the report lists the
    // series and counts in readable form.
    friend void PrintTo(const Contents& contents, std::ostream* out) {
      for (const EnumeratedSeriesEntry& entry : contents.series) {
        *out << "\n  " << entry.Name << " in panel " << entry.Panel;
      }
      *out << "\n  drawings by kind:";
      for (const std::int32_t count : contents.drawings) *out << " " << count;
    }
  };
  Contents contentsOf(int number) {
    ChartControl& chart = window(number).Control();
    Contents contents;
    // EnumSeries delivers the series through this shared list and not as a result. Without the
    // clearing, those of the chart asked before would be taken for this one's.
    chartWindows().EnumeratedSeries.clear();
    chart.call(dispid::EnumSeries);
    contents.series = chartWindows().EnumeratedSeries;
    // Kinds 0 to 13 give 14 counts and the text adds one more, so the vector has 15 entries with
    // the text's at index 14.
    for (std::int32_t kind = 0; kind <= 13; ++kind) {
      contents.drawings.push_back(chart.call(dispid::GetObjectCount, {Variant(kind)}).longValue());
    }
    contents.drawings.push_back(
        chart.call(dispid::GetObjectCount, {Variant(std::int32_t{typelib::otStaticTextObject})})
            .longValue());
    return contents;
  }

  // The object templates keep at least what they held.
  void expectObjectTemplatesKept(const char* when) {
    for (int number = 1; number <= kChartCount; ++number) {
      const auto index = static_cast<std::size_t>(number - 1);
      // A missing file counts as 0 bytes. It passes as long as no template of that chart has been
      // seen, and fails once one has.
      const std::uintmax_t size = fs::exists(otp(number)) ? fs::file_size(otp(number)) : 0;
      EXPECT_GE(size, m_otpSizes[index]) << when << ", chart " << number;
      m_otpSizes[index] = std::max(size, m_otpSizes[index]);
    }
  }

  // The largest size seen so far for each chart, carried from one check to the next so that a loss
  // spread over several rewinds is caught. It starts at 0, so the first check just records.
  std::array<std::uintmax_t, kChartCount> m_otpSizes{};
};

TEST_F(ChartSessionWindowsTest, StudiesAndDrawingsOfFourChartsComeBackAtStartAndAtEveryRewind) {
  showWindows();
  for (int number = 1; number <= kChartCount; ++number) {
    study(number);
    // An ASSERT inside the helpers of study() leaves just the helper, so the failure has to be
    // asked for here to end the test.
    if (HasFatalFailure()) return;
  }
  window(3).MenuItem("mnuBarStyle(2)")->trigger();
  std::array<Contents, kChartCount> drawn;
  for (int number = 1; number <= kChartCount; ++number) {
    drawn[number - 1] = contentsOf(number);
    const Contents& contents = drawn[number - 1];
    // Fourteen mouse studies and one text must give exactly one drawing of each kind. A study that
    // its clicks failed to finish would otherwise go unnoticed, as 0 would later be compared with
    // 0.
    ASSERT_EQ(contents.drawings, std::vector<std::int32_t>(15, 1)) << "chart " << number;
    // DMX draws ADX, DI+ and DI- together in a panel of its own.
    if (number == 4) continue;
    std::map<std::int32_t, int> perPanel;
    for (const EnumeratedSeriesEntry& entry : contents.series) ++perPanel[entry.Panel];
    // Counting the series per panel finds the panel of three without relying on its number.
    ASSERT_EQ(std::count_if(perPanel.begin(), perPanel.end(),
                            [](const auto& panel) { return panel.second == 3; }),
              1)
        << "chart " << number;
  }
  // A rewind during the day writes the drawings down.
  ApplyRewFF(program(), m_services, rewindCharts());
  expectObjectTemplatesKept("first rewind");
  for (int number = 1; number <= kChartCount; ++number) {
    EXPECT_EQ(contentsOf(number), drawn[number - 1]) << "first rewind, chart " << number;
  }

  // The day ends keeping the chart configuration; the next session starts on
  // new windows.
  ApplyEodChartConfigChoice(true, ChartControlsOf(m_windows), DrawingChartsOf(m_windows), folder(),
                            program().Instrument);
  expectObjectTemplatesKept("end of day");
  program().ClosingAllowed = true;
  // The loop takes each pointer by reference, so the slots of m_windows are null until load()
  // fills them again and no deleted window can be reached through window(). ClosingAllowed is
  // raised for the deletion and lowered before the new windows are loaded.
  for (ChartWindow*& chart : m_windows) {
    delete chart;
    chart = nullptr;
  }
  program().ClosingAllowed = false;
  for (int number = 1; number <= kChartCount; ++number) {
    m_windows[static_cast<std::size_t>(number - 1)] = &load(number);
  }
  showWindows();
  // Before its templates are read the new window shows candlesticks, so the Renko mark checked
  // further down can only come from the template.
  EXPECT_EQ(window(3).CheckedPriceStyle(), kCandleStickItem);
  loadHistory("Loading", [this](int number) { window(number).LoadChartTemplates(); });
  expectObjectTemplatesKept("start");
  for (int number = 1; number <= kChartCount; ++number) {
    EXPECT_EQ(contentsOf(number), drawn[number - 1]) << "start, chart " << number;
  }
  // The check mark shows the style the template gave the chart.
  EXPECT_EQ(window(3).Control().get(dispid::PriceStyle).longValue(), typelib::psRenko);
  EXPECT_EQ(window(3).CheckedPriceStyle(), kRenkoItem);
  EXPECT_EQ(window(2).CheckedPriceStyle(), kCandleStickItem);

  // Two rounds are run because the second reads back what the first saved from restored charts,
  // which shows that repeated saving and loading loses nothing.
  for (const char* when : {"rewind after the start", "second rewind after the start"}) {
    ApplyRewFF(program(), m_services, rewindCharts());
    expectObjectTemplatesKept(when);
    for (int number = 1; number <= kChartCount; ++number) {
      EXPECT_EQ(contentsOf(number), drawn[number - 1]) << when << ", chart " << number;
    }
  }
  EXPECT_EQ(window(3).CheckedPriceStyle(), kRenkoItem);
  EXPECT_TRUE(m_services.messages().empty());
  // Adds nothing when the list is empty; otherwise it puts the text of each message into the
  // failure report.
  for (const auto& message : m_services.messages()) ADD_FAILURE() << message.text;
}

}  // namespace
}  // namespace kesto
