/*
 * Drives chart windows through their menu items, toolbar buttons and control events, and checks
 * the result in the window's state, in the control, in the program-wide state and in the messages
 * and dialogs that m_services records. ChartCommandsTest loads a window with a fixed wave of bars,
 * so expected records, pixels and prices can be worked out from the same formula. A command that
 * pauses the replay leaves it paused, so a test calls playing() again before the next pause is
 * checked. Chart 4 runs beside chart 1 in many tests, as its bars are daily and some of its
 * buttons differ.
 */
#include "simulator/chart_windows/chart_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/shared/program.h"
#include "simulator/shared/session_state.h"
#include "tests/simulator/chart_windows/chart_window_app.h"
#include "tests/support/chart_clicks.h"
#include "tests/support/chart_control_app.h"

namespace kesto {
namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
namespace typelib = plotvane::typelib;
using Variant = automation::Variant;

// Real chart windows 1 to 4 on real chart controls, with a day of bars loaded.
class ChartCommandsTest : public testing::ChartWindowAppTest {
protected:
  // A fatal failure in the base SetUp leaves only that function, so its outcome is tested before
  // anything is built on it. ChartTicksPerDiv holds one value per chart, chart 4's at index 3, and
  // must be set before a window is loaded, as the window starts with it.
  void SetUp() override {
    ChartWindowAppTest::SetUp();
    if (HasFatalFailure()) return;
    useBundledLanguageFile();
    program().Setup.ChartTicksPerDiv = {100, 120, 140, 2000};
    program().Startup.SessionStartDate = {2012, 3, 7};
    m_area->show();
  }

  // Chart `number`, shown, with `records` bars.
  ChartWindow& load(int number, int records = 300) {
    // The window is shown and sized, and the pending events are handled, before any bar arrives;
    // the tests that work with pixels count on a control that is already laid out.
    auto* window = new ChartWindow(number, m_sandbox.registryFile());
    window->Load(*m_area);
    window->show();
    window->resize(800, 600);
    QCoreApplication::processEvents();
    // Series are named after the instrument's symbol, read here, so a test that wants another
    // symbol sets it before calling load().
    const std::string symbol = program().Instrument.Symbol;
    for (int record = 0; record < records; ++record) {
      // Chart 4 shows a bar a day.
      const double date = 2455993.0 + (number == 4 ? record : record / 100.0);
      // One wave takes about 44 bars (2 pi times 7), with lows down to 1288 and highs up to 1312.
      // The quadrant test repeats this formula to work out prices, so a change here must be made
      // there too.
      const double base = 1300.0 + 10.0 * std::sin(record / 7.0);
      ChartCalls& calls = window->Calls();
      calls.AppendValue(symbol + ".open", date, base);
      calls.AppendValue(symbol + ".high", date, base + 2.0);
      calls.AppendValue(symbol + ".low", date, base - 2.0);
      calls.AppendValue(symbol + ".close", date, base + 1.0);
      calls.AppendValue(symbol + ".volume", date, 1000.0 + record);
    }
    window->Calls().Update();
    return *window;
  }

  // When the item is missing, ASSERT_NE leaves only this helper: the failure is recorded, but the
  // calling test goes on with its next line.
  static void trigger(ChartWindow& window, const std::string& item) {
    QAction* action = window.MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }
  // Toolbar buttons are reached as menu items too, under names such as Toolbar1_Button12 for index
  // 12, so a press here runs the item's action and sends no mouse event.
  static void button(ChartWindow& window, int index) {
    trigger(window, "Toolbar1_Button" + std::to_string(index));
  }
  static Variant get(ChartWindow& window, automation::DispId member) {
    return window.Control().get(member);
  }
  // A series the chart does not have gives a negative number, which is how the tests recognise a
  // deleted study; 0 is the price panel.
  static std::int32_t panelOf(ChartWindow& window, const std::string& series) {
    return window.Control().call(dispid::GetPanelBySeriesName, {Variant(series)}).longValue();
  }
  // The type is the number in the study's menu item: 25 counts the studies picked with
  // SubMenuBotStudies(25).
  static std::int32_t indicators(ChartWindow& window, std::int32_t type) {
    return window.Control().call(dispid::GetIndicatorCountByType, {Variant(type)}).longValue();
  }
  // The names of the chart's series, in the chart's order.
  static std::vector<std::string> seriesNames(ChartWindow& window) {
    // EnumSeries delivers its result in the shared EnumeratedSeries list, so the list is emptied
    // first; otherwise names from an earlier call could be read again.
    chartWindows().EnumeratedSeries.clear();
    window.Control().call(dispid::EnumSeries);
    std::vector<std::string> names;
    for (const EnumeratedSeriesEntry& entry : chartWindows().EnumeratedSeries)
      names.push_back(entry.Name);
    return names;
  }
  // Closes the indicator parameter dialogs a study left open.
  static void closeParameterDialogs() {
    // The dialogs are top-level widgets, so they are found by object name across the whole
    // application, whichever chart window opened them. They are hidden without a click on Apply.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == "indicatorParamDialog" && widget->isVisible()) widget->hide();
    }
  }

  // Clearing IsPaused is what gives a later check of it a meaning, since an earlier command may
  // have left it set.
  void playing() {
    program().Session.IsPlaying = true;
    program().Session.IsPaused = false;
  }
};

// With 100 records shown a step is 30 records: a chart whose first record is 201 goes to 171 and
// back. The menu item and the buttons share the step, 11 to the left and 12 to the right, and
// RecordsShown stays 100, as scrolling moves the view without resizing it.
TEST_F(ChartCommandsTest, ScrollingMovesThreeTenthsOfTheRecordsShownAndPausesFirst) {
  for (int number : {1, 4}) {
    SCOPED_TRACE("chart " + std::to_string(number));
    ChartWindow& chart = load(number);
    playing();
    const std::int32_t first = get(chart, dispid::FirstVisibleRecord).longValue();
    trigger(chart, "mnuScrollLeft");
    EXPECT_TRUE(program().Session.IsPaused);
    EXPECT_EQ(get(chart, dispid::FirstVisibleRecord).longValue(), first - 30);
    button(chart, 12);
    EXPECT_EQ(get(chart, dispid::FirstVisibleRecord).longValue(), first);
    button(chart, 11);
    EXPECT_EQ(get(chart, dispid::FirstVisibleRecord).longValue(), first - 30);
    EXPECT_EQ(chart.State().RecordsShown, 100);
    EXPECT_TRUE(m_services.messages().empty());
  }
}

// Each step is 40 records, held between 20 and 220: 100 goes to 140, 180 and 220 and stays there,
// then back through 180, 140, 100 and 60 to 20. The window's state, its text box and the control's
// MaxDisplayRecords have to move together.
TEST_F(ChartCommandsTest, CompressAndExpandHorizontalStepByFortyWithinTheirLimits) {
  ChartWindow& chart = load(1);
  Program& prog = program();
  // The tick time is that of the last bar, and the ask lies far above the closes, which stay near
  // 1300. Were a step to feed the ask into the chart, the record count or the highest visible
  // ES.close would show it, hence the bound of 2000 further down.
  prog.Session.CurrentTickTime = 2455993.0 + 299 / 100.0;
  prog.Session.CurrentAsk = 9999.0;
  const std::int32_t records = get(chart, dispid::RecordCount).longValue();
  chartWindows().ZoomActive = true;
  trigger(chart, "mnuCompressHorizontal");
  EXPECT_FALSE(chartWindows().ZoomActive);  // a zoom ends
  EXPECT_EQ(chart.State().RecordsShown, 140);
  EXPECT_EQ(chart.HorizontalRecords()->text(), " 140");
  EXPECT_EQ(get(chart, dispid::MaxDisplayRecords).longValue(), 140);
  button(chart, 14);
  button(chart, 14);
  EXPECT_EQ(chart.State().RecordsShown, 220);
  // At 220 nothing happens at all: not even a zoom in force ends.
  chartWindows().ZoomActive = true;
  trigger(chart, "mnuCompressHorizontal");
  EXPECT_EQ(chart.State().RecordsShown, 220);
  EXPECT_TRUE(chartWindows().ZoomActive);
  // Expanding keeps the zoom.
  for (std::int32_t expected : {180, 140, 100, 60, 20, 20}) {
    trigger(chart, "mnuExpandHorizontal");
    EXPECT_EQ(chart.State().RecordsShown, expected);
    EXPECT_EQ(get(chart, dispid::MaxDisplayRecords).longValue(), expected);
  }
  button(chart, 15);
  EXPECT_EQ(chart.State().RecordsShown, 20);
  EXPECT_EQ(chart.HorizontalRecords()->text(), " 20");
  EXPECT_TRUE(chartWindows().ZoomActive);
  // The ask never became a traded tick.
  EXPECT_EQ(get(chart, dispid::RecordCount).longValue(), records);
  EXPECT_LT(chart.Control()
                .call(dispid::GetVisibleMaxValue, {Variant(std::string("ES.close"))})
                .doubleValue(),
            2000.0);

  // The daily chart ignores both commands, from the menu as from buttons 14 and 15, and stays at
  // 100 records.
  ChartWindow& daily = load(4);
  for (const char* item : {"mnuCompressHorizontal", "mnuExpandHorizontal"}) {
    trigger(daily, item);
  }
  button(daily, 14);
  button(daily, 15);
  EXPECT_EQ(daily.State().RecordsShown, 100);
  EXPECT_EQ(get(daily, dispid::MaxDisplayRecords).longValue(), 100);
}

// A paused chart follows its records box at once: Zoom Out (also the one inside
// Zoom In), Compress and Expand Horizontal show the newest RecordsShown records,
// and after every zoom the visible bars lie inside the price panel's scale.
TEST_F(ChartCommandsTest, APausedChartShowsTheRecordsShownAtOnceInsideItsScale) {
  // Loaded without bars, so that the rising series below is the only data and the wave of load()
  // does not mix with it.
  ChartWindow& chart = load(1, 0);
  // 300 bars rising by one a bar: the early bars lie far below the late ones.
  const std::string symbol = program().Instrument.Symbol;
  ChartCalls& calls = chart.Calls();
  for (int record = 0; record < 300; ++record) {
    const double date = 2455993.0 + record / 100.0;
    const double base = 1000.0 + record;
    calls.AppendValue(symbol + ".open", date, base);
    calls.AppendValue(symbol + ".high", date, base + 2.0);
    calls.AppendValue(symbol + ".low", date, base - 2.0);
    calls.AppendValue(symbol + ".close", date, base + 1.0);
    calls.AppendValue(symbol + ".volume", date, 1000.0);
  }
  calls.Update();
  chart.FitValueScale();
  // The pause is set by hand and not left to a command, so that even the first step meets a paused
  // chart.
  program().Session.IsPlaying = true;
  program().Session.IsPaused = true;

  // The chart shows records `first` to 300, and their highest high and lowest
  // low (worked out from the bars) are drawn inside panel 0, filling most of it.
  const auto shows = [&chart](std::int32_t first) {
    EXPECT_EQ(get(chart, dispid::FirstVisibleRecord).longValue(), first);
    EXPECT_EQ(get(chart, dispid::LastVisibleRecord).longValue(), 300);
    const double high = 1000.0 + 299 + 2.0;
    const double low = 1000.0 + (first - 1) - 2.0;
    const auto pixel = [&chart](double value) {
      return chart.Control().call(dispid::GetYPixel, {Variant(value)}).longValue();
    };
    const auto panelEdge = [&chart](automation::DispId edge) {
      return chart.Control().get(edge, {Variant(std::int32_t{0})}).longValue();
    };
    const std::int32_t top = panelEdge(dispid::PanelY1);
    const std::int32_t bottom = panelEdge(dispid::PanelY2);
    EXPECT_GE(pixel(high), top);
    EXPECT_LE(pixel(low), bottom);
    EXPECT_GT(pixel(low) - pixel(high), (bottom - top) / 2) << "the bars fill the panel";
  };

  // With 300 records the first one shown is 300 - RecordsShown + 1, so 100 records start at 201
  // and, after one expand step, 60 records start at 241.
  trigger(chart, "mnuZoomOut");
  shows(201);
  trigger(chart, "mnuExpandHorizontal");
  EXPECT_EQ(chart.HorizontalRecords()->text(), " 60");
  shows(241);
  button(chart, 14);
  EXPECT_EQ(chart.State().RecordsShown, 100);
  shows(201);

  // Zoom In ends the zoom in force first; the band dragged then gets its scale.
  trigger(chart, "mnuZoomIn");
  button(chart, 8);
  shows(201);
  // Mouse events go straight to the control's child widget under this point, as sendEvent does not
  // look for the widget at a position. The coordinates are therefore mapped from the control area
  // into that widget.
  QWidget* window = chart.ControlArea()->childAt(QPoint(100, 100));
  ASSERT_NE(window, nullptr);
  const auto send = [window, &chart](QEvent::Type type, int x) {
    const QPointF at = window->mapFrom(chart.ControlArea(), QPointF(x, 100));
    QMouseEvent event(type, at, at, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
  };
  // The chart as painted, then a click where the band starts, a move and a click
  // where it ends.
  QCoreApplication::processEvents();
  send(QEvent::MouseButtonPress, 100);
  send(QEvent::MouseButtonRelease, 100);
  send(QEvent::MouseMove, 300);
  send(QEvent::MouseButtonPress, 300);
  send(QEvent::MouseButtonRelease, 300);
  EXPECT_TRUE(chartWindows().ZoomActive);
  const std::int32_t first = get(chart, dispid::FirstVisibleRecord).longValue();
  const std::int32_t last = get(chart, dispid::LastVisibleRecord).longValue();
  // The band must be narrower than the view at both ends, so that the zoom has really changed the
  // visible records before its scale is checked.
  ASSERT_GT(first, 201);
  ASSERT_LT(last, 300);
  // For a band of records 250 to 270, say, the high is 1271 and the low 1247, a range of 24, which
  // gives bounds of 1280.6 and 1242.2.
  const double high = 1000.0 + (last - 1) + 2.0;
  const double low = 1000.0 + (first - 1) - 2.0;
  // The scale is fitted to the band's bars: 40 % of their range above, 20 % below.
  EXPECT_DOUBLE_EQ(chart.State().Bounds.Max, high + 0.4 * (high - low));
  EXPECT_DOUBLE_EQ(chart.State().Bounds.Min, low - 0.2 * (high - low));
  EXPECT_TRUE(m_services.messages().empty());
}

// A step is 20 ticks, up for compress and down for expand, with 20 as the lowest value: 2000
// becomes 2020, while 40 becomes 20 and then stays there.
TEST_F(ChartCommandsTest, VerticalStepsChangeAndStoreTheTicksPerDivision) {
  ChartWindow& daily = load(4);
  // A setting changed in memory since the file was read is kept, not reloaded.
  program().Setup.ChartTicksPerDiv[0] = 555;
  trigger(daily, "mnuCompressVertical");
  EXPECT_EQ(daily.State().TicksPerDivision, 2020);
  EXPECT_EQ(daily.TicksPerDiv()->text(), " 2020");
  EXPECT_EQ(program().Setup.ChartTicksPerDiv[3], 2020);
  // Reads the file back from disk to show that the step was stored at once. The 555 at index 0 was
  // set only in memory, so finding it in the file shows that the setting of another chart is
  // written along with this one.
  SetupRecord stored;
  ReadSetupFile(stored, (folder() / "Data" / "").string());
  EXPECT_EQ(stored.ChartTicksPerDiv[3], 2020);
  EXPECT_EQ(stored.ChartTicksPerDiv[0], 555);

  // Put two steps above zero by hand, so that the first expand reaches the lowest value and the
  // second one has to stop at it.
  daily.State().TicksPerDivision = 40;
  button(daily, 18);
  EXPECT_EQ(daily.State().TicksPerDivision, 20);
  trigger(daily, "mnuExpandVertical");
  EXPECT_EQ(daily.State().TicksPerDivision, 20);
  EXPECT_EQ(program().Setup.ChartTicksPerDiv[3], 20);

  // Chart 1 is loaded only now, so it starts from the 555 set above, and one compress step gives
  // 575.
  ChartWindow& chart1 = load(1);
  button(chart1, 17);
  EXPECT_EQ(chart1.State().TicksPerDivision, 575);
  EXPECT_EQ(program().Setup.ChartTicksPerDiv[0], 575);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, CrossHairAndZoom) {
  for (int number : {1, 4}) {
    SCOPED_TRACE("chart " + std::to_string(number));
    ChartWindow& chart = load(number);
    trigger(chart, "mnuCrossHair");
    EXPECT_TRUE(get(chart, dispid::CrossHairs).boolValue());
    // Switching the cross hairs off separates the two ways in: without this, the check after
    // button 7 would pass on what the menu item did.
    chart.Control().putBool(dispid::CrossHairs, false);
    button(chart, 7);
    EXPECT_TRUE(get(chart, dispid::CrossHairs).boolValue());

    playing();
    trigger(chart, "mnuZoomIn");
    EXPECT_TRUE(program().Session.IsPaused);
    EXPECT_TRUE(chartWindows().ZoomActive);
    button(chart, 8);  // a zoom in force is ended first
    EXPECT_TRUE(chartWindows().ZoomActive);
    // Ending a zoom restores the number of records the chart showed before, so MaxDisplayRecords
    // must be back at 100 whatever the zoom made of it.
    button(chart, 9);
    EXPECT_FALSE(chartWindows().ZoomActive);
    EXPECT_EQ(get(chart, dispid::MaxDisplayRecords).longValue(), 100);
    trigger(chart, "mnuZoomIn");
    trigger(chart, "mnuZoomOut");
    EXPECT_FALSE(chartWindows().ZoomActive);
    EXPECT_TRUE(m_services.messages().empty());
  }
}

TEST_F(ChartCommandsTest, PriceStylesAreOneExclusiveChoice) {
  for (int number : {1, 4}) {
    ChartWindow& chart = load(number);
    // The number in the item's name is the price style that CheckedPriceStyle returns; 8 turns
    // ES.close into a stock bar chart and 9 into candles. Item 9 is looked at as well, so that a
    // second check mark beside the chosen one would be noticed.
    trigger(chart, "mnuBarStyle(8)");
    EXPECT_EQ(chart.CheckedPriceStyle(), 8);
    EXPECT_FALSE(chart.MenuItem("mnuBarStyle(9)")->isChecked());
    EXPECT_EQ(
        chart.Control().get(dispid::SeriesType, {Variant(std::string("ES.close"))}).longValue(),
        typelib::stStockBarChart);
    trigger(chart, "mnuBarStyle(9)");
    EXPECT_EQ(chart.CheckedPriceStyle(), 9);
    EXPECT_EQ(
        chart.Control().get(dispid::SeriesType, {Variant(std::string("ES.close"))}).longValue(),
        typelib::stCandleChart);
  }
  EXPECT_TRUE(m_services.messages().empty());
}

// Point and figure on an intraday chart: the columns fill the price panel as on
// a daily chart, not a thin band at its top.
TEST_F(ChartCommandsTest, IntradayPointAndFigureColumnsFillThePricePanel) {
  ChartWindow& chart = load(1);
  trigger(chart, "mnuBarStyle(1)");
  // The scale is fitted, the control updated and the events handled before the grab, so that the
  // picture shows the point and figure columns and not an earlier state of the chart.
  chart.FitValueScale();
  chart.Control().call(dispid::Update);
  QCoreApplication::processEvents();
  const QImage image = chart.ControlArea()->grab().toImage();
  const auto panelEdge = [&chart](automation::DispId edge) {
    return chart.Control().get(edge, {Variant(std::int32_t{0})}).longValue();
  };
  const int top = panelEdge(dispid::PanelY1);
  const int bottom = panelEdge(dispid::PanelY2);
  // The rows that hold a mark of an X column (up colour) or an O column (down
  // colour).
  const QRgb up = qRgb(0, 185, 0);
  const QRgb down = qRgb(202, 0, 0);
  // highest keeps the first marked row from the top, and lowest is overwritten until the last one.
  // -1 means that no mark was found, which the ASSERT catches before the span is compared with
  // half the panel.
  int highest = -1;
  int lowest = -1;
  for (int y = top; y < bottom && y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // Forces the alpha byte to opaque, as qRgb builds opaque values and the comparison covers
      // all 32 bits.
      const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
      if (pixel != up && pixel != down) continue;
      if (highest < 0) highest = y;
      lowest = y;
    }
  }
  ASSERT_GE(highest, 0) << "no column drawn";
  EXPECT_GT(lowest - highest, (bottom - top) / 2);
}

TEST_F(ChartCommandsTest, SaveBitmapProposesTheSessionsNameAndReportsAFailedWrite) {
  ChartWindow& chart = load(1);
  // The proposed name is made of the symbol and the session's start date, month before day and
  // without leading zeros. No answer was prepared, so the dialog counts as cancelled and no bitmap
  // may appear anywhere under folder().
  trigger(chart, "mnuSaveChartBitmap");  // cancelled
  ASSERT_EQ(m_services.saveDialogs().size(), 1u);
  EXPECT_EQ(m_services.saveDialogs()[0].proposedName, "ES-3-7-2012.bmp");
  EXPECT_EQ(m_services.saveDialogs()[0].filter, "Bitmaps|*.bmp");
  EXPECT_TRUE(m_services.messages().empty());
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder())) {
    EXPECT_NE(entry.path().extension(), ".bmp") << entry.path();
  }

  const std::filesystem::path saved = folder() / "chart1.bmp";
  m_services.answerNextSaveDialog(saved);
  button(chart, 24);
  ASSERT_TRUE(std::filesystem::exists(saved));
  std::ifstream in(saved, std::ios::binary);
  char magic[2] = {};
  in.read(magic, 2);
  // A BMP file begins with the bytes BM, so this shows that the content fits the file's extension.
  EXPECT_EQ(std::string(magic, 2), "BM");

  // The parent folder does not exist, so the write fails. The single message must name the path,
  // and the folder must not be created on the way.
  const std::filesystem::path nowhere = folder() / "no such folder" / "chart1.bmp";
  m_services.answerNextSaveDialog(nowhere);
  trigger(chart, "mnuSaveChartBitmap");
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_NE(m_services.messages()[0].text.find(nowhere.string()), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(nowhere.parent_path()));

  ChartWindow& daily = load(4);
  const std::filesystem::path dailySaved = folder() / "chart4.bmp";
  m_services.answerNextSaveDialog(dailySaved);
  // Chart 4 saves with button 21, which moves the chart down on charts 1 to 3. The four dialogs
  // counted below are the cancelled one, the two that saved and the one whose write failed.
  button(daily, 21);
  EXPECT_TRUE(std::filesystem::exists(dailySaved));
  EXPECT_EQ(m_services.saveDialogs().size(), 4u);
}

TEST_F(ChartCommandsTest, PrintOpensThePrintDialogOfTheControl) {
  struct Case {
    int chart;
    int button;
  };
  for (const Case c : {Case{1, 23}, Case{4, 20}}) {
    ChartWindow& chart = load(c.chart);
    // Two cancel answers are prepared for each chart, one for the menu item and one for the button
    // (23, or 20 on chart 4), which makes four print dialogs in all.
    for (int i = 0; i < 2; ++i) m_services.scriptNextDialog({{}, {}, platform::kAnswerCancel});
    trigger(chart, "mnuPrintChart");
    button(chart, c.button);
  }
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>(4, "PrintDialog"));
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, ButtonsOfGapsAndBoxesStartNothing) {
  for (int number : {1, 4}) {
    ChartWindow& chart = load(number);
    // The handler is called directly, as trigger() needs a menu item of that name and would fail
    // where a gap has none.
    for (int index : {10, 13, 16, 19, 22}) chart.Toolbar1_ButtonClick(index);
    EXPECT_EQ(chart.State().RecordsShown, 100);
    EXPECT_EQ(chart.State().TicksPerDivision, program().Setup.ChartTicksPerDiv[number - 1]);
    EXPECT_FALSE(chartWindows().ZoomActive);
    EXPECT_FALSE(get(chart, dispid::CrossHairs).boolValue());
    EXPECT_FALSE(program().Session.IsPaused);
  }
  EXPECT_TRUE(m_services.saveDialogs().empty());
  EXPECT_TRUE(m_services.inputBoxes().empty());
}

TEST_F(ChartCommandsTest, MoveButtonsMoveTheChartsOfChartsOneToThree) {
  ChartWindow& chart = load(2);
  const std::int32_t moves = chart.State().MoveCounter;
  // Up lowers the counter and down raises it: with equal steps the three presses make -10 - 10 +
  // 10, which leaves it 10 lower.
  button(chart, 20);
  button(chart, 20);
  button(chart, 21);
  EXPECT_EQ(chart.State().MoveCounter, moves - 10);
}

TEST_F(ChartCommandsTest, AHorizontalLineIsDrawnAtTheTypedValueWithoutPausing) {
  ChartWindow& chart = load(1);
  playing();
  // The answer is typed with a decimal comma and has to arrive as 1234.5, not cut off at 1234.
  m_services.answerNextInputBox("1234,5");
  // The item is looked up by this exact spelling, with the double l in Lline.
  trigger(chart, "mnuHorizontalLline");
  ASSERT_EQ(m_services.inputBoxes().size(), 1u);
  EXPECT_EQ(m_services.inputBoxes()[0].prompt, Lexo_RTString(342));
  EXPECT_FALSE(Lexo_RTString(342).empty());
  EXPECT_FALSE(program().Session.IsPaused);
  ASSERT_TRUE(m_services.messages().empty()) << m_services.messages()[0].text;
  // Lines are stored under running numbers written as text, "0" for the first one of a window, and
  // a horizontal line counts as a trend line object.
  const auto startValue = [&chart](const char* key) {
    return chart.Control()
        .call(dispid::GetObjectStartValue,
              {Variant(std::int32_t{typelib::otTrendLineObject}), Variant(std::string(key))})
        .doubleValue();
  };
  EXPECT_DOUBLE_EQ(startValue("0"), 1234.5);
  const auto lines = [&chart] {
    return chart.Control()
        .call(dispid::GetObjectCount, {Variant(std::int32_t{typelib::otTrendLineObject})})
        .longValue();
  };
  const std::int32_t drawn = lines();
  // Cancel, an empty answer and blanks draw nothing and say nothing.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>(), std::optional<std::string>(""),
        std::optional<std::string>("  ")}) {
    m_services.answerNextInputBox(answer);
    button(chart, 2);
  }
  EXPECT_EQ(lines(), drawn);
  EXPECT_TRUE(m_services.messages().empty());
  // A text that is no price is refused with a message and draws nothing either.
  for (const char* answer : {"letters", "nan", "1e999", "12.5 points"}) {
    // Each answer fails in its own way: no number at all, a word that number parsers may accept
    // but that is no finite value, a number too large for a double, and a number with text after
    // it. Four refusals give four messages.
    m_services.answerNextInputBox(answer);
    button(chart, 2);
  }
  EXPECT_EQ(lines(), drawn);
  ASSERT_EQ(m_services.messages().size(), 4u);
  for (const auto& message : m_services.messages()) {
    EXPECT_EQ(message.text, Lexo_RTString(1496));
  }
  EXPECT_FALSE(Lexo_RTString(1496).empty());
  m_services.answerNextInputBox("5");
  trigger(chart, "mnuHorizontalLline");
  EXPECT_DOUBLE_EQ(startValue("1"), 5.0);  // the refused answers took no key

  // Another window numbers its lines from 0 again.
  ChartWindow& daily = load(4);
  // Blanks around the number are accepted. Key "0" of chart 1 must still hold 1234.5 after this
  // window has used a "0" of its own.
  m_services.answerNextInputBox(" 1379,25 ");
  button(daily, 2);
  EXPECT_DOUBLE_EQ(
      daily.Control()
          .call(dispid::GetObjectStartValue,
                {Variant(std::int32_t{typelib::otTrendLineObject}), Variant(std::string("0"))})
          .doubleValue(),
      1379.25);
  EXPECT_DOUBLE_EQ(startValue("0"), 1234.5);
}

TEST_F(ChartCommandsTest, DrawingCommandsPauseFirstAndArmTheControl) {
  for (int number : {1, 4}) {
    ChartWindow& chart = load(number);
    for (const char* item :
         {"mnuTrendLine", "mnuText", "mnuAddMarker", "mnuDrawRectangle", "mnuDrawCircleEllipse",
          "mnuGannFan", "mnuErrorChannels", "mnuFibonacciRetracements3pt"}) {
      SCOPED_TRACE(item);
      // Each command gets a running replay of its own, as the pause left by the one before would
      // otherwise satisfy the check.
      playing();
      trigger(chart, item);
      EXPECT_TRUE(program().Session.IsPaused);
    }
    for (int index = 1; index <= 6; ++index) {
      playing();
      // Button 2 is replaced by 1, as it draws the horizontal line, which does not pause the
      // replay and opens an input box; the end of this test expects no input box.
      button(chart, index == 2 ? 1 : index);
      EXPECT_TRUE(program().Session.IsPaused);
    }
  }
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_TRUE(m_services.inputBoxes().empty());
}

TEST_F(ChartCommandsTest, MarkersOfOneWindowHaveKeysOfTheirOwnAndDeleteObjectRemovesTheClickedOne) {
  ChartWindow& chart = load(1);
  const QPoint at(200, 100);
  trigger(chart, "mnuAddMarker");
  // The command only arms the control, and the click places the marker. The second click lies 100
  // pixels further right, so its record must be later than the first one's.
  testing::ClickChartAt(chart, at);
  button(chart, 4);
  testing::ClickChartAt(chart, at + QPoint(100, 0));
  const auto markers = [&chart] {
    return chart.Control()
        .call(dispid::GetObjectCount, {Variant(std::int32_t{typelib::otExitSymbolObject})})
        .longValue();
  };
  ASSERT_EQ(markers(), 2);
  const auto record = [&chart](const char* key) {
    return chart.Control()
        .call(dispid::GetObjectStartRecord,
              {Variant(std::int32_t{typelib::otSymbolObject}), Variant(std::string(key))})
        .longValue();
  };
  const std::int32_t second = record("Marker 2");
  EXPECT_GT(second, record("Marker"));

  // The right click tells the window which item the next delete command means. The key "Marker"
  // names the first marker, so "Marker 2" must survive at its old record.
  chart.Plotvane1_ItemRightClick(typelib::otSymbolObject, "Marker", at.x(), at.y());
  EXPECT_TRUE(chart.DeleteObjectPopup()->isVisible());
  chart.DeleteObjectPopup()->hide();
  playing();
  trigger(chart, "mnuDeleteObject");
  EXPECT_TRUE(program().Session.IsPaused);
  EXPECT_EQ(markers(), 1);
  EXPECT_EQ(record("Marker 2"), second);
  // The item has gone: the command does nothing.
  trigger(chart, "mnuDeleteObject");
  EXPECT_EQ(markers(), 1);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, ALineStudyIsKeyedByTheTimeOfDay) {
  ChartWindow& chart = load(1);
  // The time is given in seconds since midnight, here 50607 for 14:03:27, and the study's key is
  // that time as formatTime writes it. Fixing the clock lets the test build the same key.
  m_services.setTimeOfDay(14 * 3600 + 3 * 60 + 27);
  trigger(chart, "mnuDrawRectangle");
  const QPoint from(150, 80);
  const QPoint to(300, 160);
  // The study is placed with a click at each corner.
  for (const QPoint& at : {from, to}) testing::ClickChartAt(chart, at);
  const std::string key = platform::formatTime(14, 3, 27);
  // from lies to the left of to, so the start record must come before the end record.
  EXPECT_LT(chart.Control()
                .call(dispid::GetObjectStartRecord,
                      {Variant(std::int32_t{typelib::otLineStudyObject}), Variant(key)})
                .longValue(),
            chart.Control()
                .call(dispid::GetObjectEndRecord,
                      {Variant(std::int32_t{typelib::otLineStudyObject}), Variant(key)})
                .longValue());
}

// Chart 2 with Quadrant Lines drawn over a dip of the bars: a press-drag on the
// row of its lowest level far left of it is the chart's and moves no study; the
// same press-drag on the level itself takes the study along.
TEST_F(ChartCommandsTest, APressOnAQuadrantLevelsRowFarFromItGrabsNothing) {
  ChartWindow& chart = load(2);
  m_services.setTimeOfDay(10 * 3600);
  QWidget* window = chart.ControlArea()->childAt(QPoint(100, 100));
  ASSERT_NE(window, nullptr);
  // The button states differ by event: a press reports the left button as pressed and held, a
  // release as its cause but no longer held, and a move reports no button at all, even in the
  // middle of a drag.
  const auto send = [window](QEvent::Type type, int x, int y) {
    const QPointF at(x, y);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
  };
  // Each press meets the chart as painted: the mouse is heard once its scale is.
  const auto pressDrag = [&send](int x, int y, int toX, int toY) {
    QCoreApplication::processEvents();
    send(QEvent::MouseMove, x, y);
    send(QEvent::MouseButtonPress, x, y);
    send(QEvent::MouseMove, toX, toY);
    send(QEvent::MouseButtonRelease, toX, toY);
  };
  // The bars' lows dip to 1300 - 10 - 2 at the 254th bar; the study spans bars
  // 248 to 260, which a record more or less at either end leaves so.
  const std::int32_t first = get(chart, dispid::FirstVisibleRecord).longValue();
  ASSERT_LT(first, 248);
  // GetXPixel counts from the first visible record, so the bar number is made relative to it.
  const auto pixelX = [&chart, first](std::int32_t bar) {
    return chart.Control().call(dispid::GetXPixel, {Variant(bar - first)}).longValue();
  };
  const int x1 = pixelX(248);
  const int x2 = pixelX(260);
  // Leaves room to the left of the study: the drag that starts at x1 - 60 ends at x1 - 20, still
  // short of it.
  ASSERT_GT(x1, 200);
  trigger(chart, "mnuQuadrantLines");
  QCoreApplication::processEvents();
  send(QEvent::MouseMove, x1, 60);
  send(QEvent::MouseButtonPress, x1, 60);
  send(QEvent::MouseButtonRelease, x1, 60);
  send(QEvent::MouseMove, x2, 200);
  send(QEvent::MouseButtonPress, x2, 200);
  send(QEvent::MouseButtonRelease, x2, 200);
  const std::string key = platform::formatTime(10, 0, 0);
  // The start record and the start value together show a move in either direction, along the dates
  // or along the prices.
  const auto where = [&chart, &key] {
    const Variant study(std::int32_t{typelib::otLineStudyObject});
    return std::make_pair(
        chart.Control().call(dispid::GetObjectStartRecord, {study, Variant(key)}).longValue(),
        chart.Control().call(dispid::GetObjectStartValue, {study, Variant(key)}).doubleValue());
  };
  const auto drawn = where();
  ASSERT_GT(drawn.first, 0) << "the study is drawn";
  // The levels quarter the range from the highest high to the lowest low; the
  // lowest lies on the panel's bottom edge, the next one a quarter above it.
  double lowest = 1e9;
  double highest = -1e9;
  // Bars are numbered from 1 and the wave's formula from 0, so bars 248 to 260 are r = 247 to 259.
  // That gives a lowest low of about 1288.0, a highest high of about 1295.6 and so a level of
  // about 1289.9.
  for (int r = 247; r <= 259; ++r) {
    lowest = std::min(lowest, 1300.0 + 10.0 * std::sin(r / 7.0) - 2.0);
    highest = std::max(highest, 1300.0 + 10.0 * std::sin(r / 7.0) + 2.0);
  }
  const double level = lowest + (highest - lowest) / 4.0;
  const int row = chart.Control().call(dispid::GetYPixel, {Variant(level)}).longValue();
  // The level's row and the rows beside it, from far left of the study.
  for (const int y : {row - 1, row, row + 1}) {
    for (const int x : {30, 60, x1 - 60}) {
      SCOPED_TRACE(::testing::Message() << "press at " << x << "," << y);
      pressDrag(x, y, x + 40, y + 30);
      EXPECT_EQ(where(), drawn);
    }
  }
  // On the level itself the study is taken along (up, inside the price panel).
  pressDrag((x1 + x2) / 2, row, (x1 + x2) / 2, row - 30);
  // The drag goes straight up, so the value is what has to change; the record may stay.
  EXPECT_NE(where().second, drawn.second);
}

TEST_F(ChartCommandsTest, TopStudiesAreNumberedByKindAndYellow) {
  ChartWindow& chart = load(1);
  playing();
  trigger(chart, "SubMenuTopStudies(0)");
  EXPECT_TRUE(program().Session.IsPaused);
  trigger(chart, "SubMenuTopStudies(0)");
  closeParameterDialogs();
  const std::string caption = chart.MenuItem("SubMenuTopStudies(0)")->text().toStdString();
  // The number follows the caption and starts at 1. The colour has red in its lowest byte, so
  // 0x00FFFF is red and green together, which is yellow.
  for (const std::string& key : {caption + " 1", caption + " 2"}) {
    EXPECT_EQ(panelOf(chart, key), 0) << key;
    EXPECT_EQ(chart.Control().get(dispid::SeriesColor, {Variant(key)}).longValue(), 0x00FFFF);
    EXPECT_EQ(chart.Control().get(dispid::SeriesWeight, {Variant(key)}).longValue(), 1);
  }
  EXPECT_EQ(indicators(chart, 0), 2);

  // Another window counts its own.
  ChartWindow& daily = load(4);
  trigger(daily, "SubMenuTopStudies(0)");
  closeParameterDialogs();
  EXPECT_EQ(panelOf(daily, caption + " 1"), 0);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, ADeletedStudysNumberIsGivenAgain) {
  ChartWindow& chart = load(1);
  const std::string aroon = chart.MenuItem("SubMenuBotStudies(25)")->text().toStdString();
  trigger(chart, "SubMenuBotStudies(25)");
  trigger(chart, "SubMenuBotStudies(25)");
  closeParameterDialogs();
  ASSERT_GE(panelOf(chart, aroon + " 2"), 1);
  // Deleting the first study frees number 1 while 2 stays in use. The next pick has to take 1
  // again: numbering by the count of studies would give 2 and clash with the study still there.
  chart.Plotvane1_ItemRightClick(typelib::otIndicator, aroon + " 1", 10, 10);
  trigger(chart, "mnuDeleteSeries");
  EXPECT_LT(panelOf(chart, aroon + " 1"), 0);
  trigger(chart, "SubMenuBotStudies(25)");
  closeParameterDialogs();
  EXPECT_GE(panelOf(chart, aroon + " 1"), 1);
  EXPECT_GE(panelOf(chart, aroon + " 2"), 1);
  EXPECT_EQ(indicators(chart, 25), 2);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, ABottomStudyLandsAboveTheVolumeAndThePanelsAreArranged) {
  for (int number : {1, 4}) {
    SCOPED_TRACE("chart " + std::to_string(number));
    ChartWindow& chart = load(number);
    playing();
    trigger(chart, "SubMenuBotStudies(56)");
    closeParameterDialogs();
    EXPECT_TRUE(program().Session.IsPaused);
    const std::string key = chart.MenuItem("SubMenuBotStudies(56)")->text().toStdString() + " 1";
    EXPECT_EQ(get(chart, dispid::PanelCount).longValue(), 3);
    // Panels count from 0 for the prices, so the new study in panel 1 pushes the volume down to
    // panel 2.
    EXPECT_EQ(panelOf(chart, key), 1);
    EXPECT_EQ(panelOf(chart, "ES.volume"), 2);
    EXPECT_EQ(chart.Control().get(dispid::SeriesWeight, {Variant(key)}).longValue(), 2);
    EXPECT_EQ(chart.Control().get(dispid::SeriesColor, {Variant(key)}).longValue(), 0x00FFFF);
    // Arranged: the two lower panels share the bottom of the chart, above the
    // date axis, a sixth of the height above it each.
    const double plot = chart.ControlArea()->height() - 20;
    const std::int32_t top =
        chart.Control().get(dispid::PanelY1, {Variant(std::int32_t{1})}).longValue();
    EXPECT_NEAR(top, plot - 2 * std::min(130.0, std::round(plot / 6.0)), 2.0);

    // A volume study also gets a panel of its own right above the volume, which makes four panels;
    // deleting the first study then brings the count back to three.
    trigger(chart, "SubMenuVolStudies(52)");
    closeParameterDialogs();
    const std::string volumeKey =
        chart.MenuItem("SubMenuVolStudies(52)")->text().toStdString() + " 1";
    EXPECT_EQ(panelOf(chart, volumeKey), 2);
    EXPECT_EQ(panelOf(chart, "ES.volume"), 3);

    // Deleting the study removes its panel.
    chart.Plotvane1_ItemRightClick(typelib::otIndicator, key, 10, 10);
    EXPECT_TRUE(chart.DeleteSeriesPopup()->isVisible());
    chart.DeleteSeriesPopup()->hide();
    trigger(chart, "mnuDeleteSeries");
    EXPECT_EQ(get(chart, dispid::PanelCount).longValue(), 3);
    EXPECT_LT(panelOf(chart, key), 0);
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, TheTwentySixthPanelIsRefusedWithAMessage) {
  ChartWindow& chart = load(1, 40);
  // Prices and volume take two panels, so 23 picks fill the chart. The ASSERT checks that none of
  // them brought a message, and it ends the test instead of looping on if a pick is refused too
  // early.
  while (get(chart, dispid::PanelCount).longValue() < 25) {
    const std::size_t before = m_services.messages().size();
    trigger(chart, "SubMenuBotStudies(13)");
    closeParameterDialogs();
    ASSERT_EQ(m_services.messages().size(), before);
  }
  // Comparing the names as well as the panel count shows that a refused pick leaves no series
  // behind. The volume study is refused likewise, since it needs a panel too.
  const std::vector<std::string> before = seriesNames(chart);
  trigger(chart, "SubMenuBotStudies(13)");
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1448));
  EXPECT_FALSE(Lexo_RTString(1448).empty());
  trigger(chart, "SubMenuVolStudies(52)");
  EXPECT_EQ(m_services.messages().size(), 2u);
  EXPECT_EQ(seriesNames(chart), before);
  EXPECT_EQ(get(chart, dispid::PanelCount).longValue(), 25);
}

TEST_F(ChartCommandsTest, DarvasBoxesAskForTheStopPercentage) {
  ChartWindow& chart = load(1);
  QAction* darvas = chart.MenuItem("SubMenuTopStudies(101)");
  struct Case {
    std::optional<std::string> answer;
    double percent;
  };
  // 2 and -0.5 fall back to the proposed 0.01, 0.05 is kept, and an empty answer counts as 0 but
  // still switches the boxes on. Both decimal commas have to be understood for this.
  const Case cases[] = {{"2", 0.01}, {"-0,5", 0.01}, {"0,05", 0.05}, {"", 0.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("Cancel"));
    m_services.answerNextInputBox(c.answer);
    darvas->trigger();
    EXPECT_TRUE(darvas->isChecked());
    EXPECT_TRUE(get(chart, dispid::DarvasBoxes).boolValue());
    EXPECT_DOUBLE_EQ(get(chart, dispid::DarvasStopPercent).doubleValue(), c.percent);
    // The count is taken after the question for switching on, so it would grow if switching off
    // asked again.
    const std::size_t asked = m_services.inputBoxes().size();
    darvas->trigger();  // off, without asking
    EXPECT_FALSE(darvas->isChecked());
    EXPECT_FALSE(get(chart, dispid::DarvasBoxes).boolValue());
    EXPECT_EQ(m_services.inputBoxes().size(), asked);
  }
  const platform::InputBoxRequest& request = m_services.inputBoxes().back();
  EXPECT_EQ(request.defaultAnswer, ".01");
  EXPECT_EQ(request.prompt, Lexo_RTString(344));
  EXPECT_EQ(request.title, Lexo_RTString(346));

  // nullopt stands for Cancel: unlike the empty answer above, it must leave the boxes off and the
  // menu item unchecked.
  m_services.answerNextInputBox(std::nullopt);
  darvas->trigger();
  EXPECT_FALSE(darvas->isChecked());
  EXPECT_FALSE(get(chart, dispid::DarvasBoxes).boolValue());
  EXPECT_EQ(indicators(chart, 101), 0);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, TheDailySmaEntryAddsNothingToTheChart) {
  ChartWindow& chart = load(1);
  const std::vector<std::string> before = seriesNames(chart);
  trigger(chart, "SubMenuTopStudies(103)");
  // The comparison covers names and order, so an added, removed or moved series would fail it.
  EXPECT_EQ(seriesNames(chart), before);
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ChartCommandsTest, PriceSeriesOpenTheDeleteSeriesPopupButStay) {
  ChartWindow& chart = load(1);
  for (const char* name : {"ES.close", "ES.volume"}) {
    chart.Plotvane1_ItemRightClick(typelib::otCandleChart, name, 30, 40);
    EXPECT_TRUE(chart.DeleteSeriesPopup()->isVisible());
    chart.DeleteSeriesPopup()->hide();
    // The click is remembered although the series cannot be deleted, so it is the delete command
    // that spares price series, not the popup.
    EXPECT_EQ(chart.LastClickedItem().Name, name);
    trigger(chart, "mnuDeleteSeries");
  }
  EXPECT_EQ(seriesNames(chart),
            (std::vector<std::string>{"ES.open", "ES.high", "ES.low", "ES.close", "ES.volume"}));
}

TEST_F(ChartCommandsTest, AStudyNamedLikeAOneLetterSymbolCanBeDeleted) {
  // Price series are now called "A.open" and so on, and the study's name starts with the same
  // letter. Matching the bare symbol would take the study for a price series, which would then
  // neither pause the replay when selected nor be deleted.
  program().Instrument.Symbol = "A";
  ChartWindow& chart = load(1, 100);
  trigger(chart, "SubMenuBotStudies(25)");
  closeParameterDialogs();
  const std::string aroon = chart.MenuItem("SubMenuBotStudies(25)")->text().toStdString() + " 1";
  ASSERT_EQ(panelOf(chart, aroon), 1);
  // Selecting the study pauses the replay; selecting the price bars does not.
  playing();
  chart.Plotvane1_SelectSeries("A.close");
  EXPECT_FALSE(program().Session.IsPaused);
  chart.Plotvane1_SelectSeries(aroon);
  EXPECT_TRUE(program().Session.IsPaused);
  chart.Plotvane1_ItemRightClick(typelib::otIndicator, aroon, 10, 10);
  trigger(chart, "mnuDeleteSeries");
  EXPECT_LT(panelOf(chart, aroon), 0);
  EXPECT_EQ(get(chart, dispid::PanelCount).longValue(), 2);
}

TEST_F(ChartCommandsTest, FillMarkersOpenNoPopupButDrawingsDo) {
  ChartWindow& chart = load(1);
  chart.Calls().AddSymbolObject(0, 1300.0, 10, typelib::soBuySymbolObject, " 7", "Bought 1");
  // The marker is made unselectable, and the click reports it under the general type
  // otSymbolObject. That type opens the popup for a marker the user has drawn, so the type alone
  // cannot decide here.
  chart.Calls().SetObjectSelectable(typelib::otBuySymbolObject, " 7", false);
  chart.Plotvane1_ItemRightClick(typelib::otSymbolObject, " 7", 10, 10);
  EXPECT_FALSE(chart.DeleteObjectPopup()->isVisible());
  EXPECT_FALSE(chart.DeleteSeriesPopup()->isVisible());
  for (std::int32_t type : {1, 2, 0, 700}) {
    chart.Plotvane1_ItemRightClick(type, "x", 10, 10);
    EXPECT_FALSE(chart.DeleteObjectPopup()->isVisible());
    EXPECT_FALSE(chart.DeleteSeriesPopup()->isVisible());
  }
  for (std::int32_t type : {typelib::otTextObject, typelib::otTrendLineObject}) {
    chart.Plotvane1_ItemRightClick(type, "Text", 10, 10);
    EXPECT_TRUE(chart.DeleteObjectPopup()->isVisible());
    chart.DeleteObjectPopup()->hide();
  }
  // The right click is remembered even though its popup was hidden without a choice; the trend
  // line came last in the loop.
  EXPECT_EQ(chart.LastClickedItem().Type, typelib::otTrendLineObject);
}

TEST_F(ChartCommandsTest, ALeftClickOnAnItemPausesTheReplay) {
  ChartWindow& chart = load(4);
  playing();
  // No item called "x" was added to the chart; the click alone is enough to pause the replay.
  chart.Plotvane1_ItemLeftClick(typelib::otIndicator, "x");
  EXPECT_TRUE(program().Session.IsPaused);
}

TEST_F(ChartCommandsTest, PressPauseHintsComeAtMostOnceInFiveWholeSecondsAcrossWindows) {
  ChartWindow& chart1 = load(1, 10);
  ChartWindow& chart4 = load(4, 10);
  SessionState& session = program().Session;
  playing();
  chartWindows().LastHintTimeMs = 100'000;
  struct Step {
    ChartWindow* window;
    std::int64_t clock;
    bool paused;
    bool hint;
  };
  // The time since the last hint is cut to whole seconds and must exceed 5: 105999 - 100000 gives
  // 5 and no hint, 106000 gives 6. That hint moves LastHintTimeMs to 106000, so 111000 gives 5
  // again and 112000 gives 6. The time is shared, so chart 4's hint holds back chart 1's, while
  // the paused step does not use up the hint due at the same clock.
  const Step steps[] = {
      {&chart1, 105'000, false, false},  // 5 s
      {&chart4, 105'999, false, false},  // still 5 whole seconds
      {&chart4, 106'000, true, false},   // paused: none
      {&chart4, 106'000, false, true},   // 6 s
      {&chart1, 111'000, false, false},  // 5 s after that one, other window
      {&chart1, 112'000, false, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.clock);
    m_services.setClock(step.clock);
    session.IsPaused = step.paused;
    // Cleared before each step, as a request left by the step before would otherwise still be
    // seen.
    session.BlinkRequest = false;
    step.window->Plotvane1_ItemMouseMove(typelib::otIndicator, "x");
    EXPECT_EQ(session.BlinkRequest, step.hint);
    if (step.hint) {
      EXPECT_EQ(session.BlinkText, "Press 'Pause' Before Delete/Move/Resize");
      EXPECT_EQ(chartWindows().LastHintTimeMs, step.clock);
    }
  }
}

TEST_F(ChartCommandsTest, StudiesWaitForTheirDialogsWhileOthersAreAdded) {
  ChartWindow& chart = load(1);
  const std::string average = chart.MenuItem("SubMenuTopStudies(0)")->text().toStdString();
  const std::string range = chart.MenuItem("SubMenuBotStudies(13)")->text().toStdString();
  // Each pick opens its dialog; the studies already waiting for theirs are not
  // calculated with empty parameters by the updates of the later picks.
  trigger(chart, "SubMenuTopStudies(0)");
  trigger(chart, "SubMenuBotStudies(13)");
  trigger(chart, "SubMenuTopStudies(0)");
  QCoreApplication::processEvents();
  std::vector<QDialog*> dialogs;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "indicatorParamDialog" && widget->isVisible())
      dialogs.push_back(qobject_cast<QDialog*>(widget));
  }
  ASSERT_EQ(dialogs.size(), 3u);
  // The parameter dialogs are open side by side as windows of their own and are not recorded by
  // m_services, unlike the print dialog, so this list stays empty.
  EXPECT_TRUE(m_services.shownDialogs().empty());
  for (const std::string& key : {average + " 1", range + " 1", average + " 2"})
    EXPECT_GE(panelOf(chart, key), 0) << key;

  // Apply with the proposed values calculates the study and closes its dialog.
  QDialog* first = nullptr;
  // The wanted dialog is recognised by its title, which is the study's key, as topLevelWidgets
  // promises no order.
  for (QDialog* dialog : dialogs) {
    if (dialog->windowTitle().toStdString() == average + " 1") first = dialog;
  }
  ASSERT_NE(first, nullptr);
  auto* apply = first->findChild<QPushButton*>("applyButton");
  ASSERT_NE(apply, nullptr);
  apply->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(m_services.shownDialogs().empty());
  EXPECT_TRUE(m_services.messages().empty());
  // The dialogs of the two other studies are still open and are put away here.
  closeParameterDialogs();
}

}  // namespace
}  // namespace kesto
