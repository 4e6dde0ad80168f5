#include "simulator/chart_windows/chart_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/automation/library_loader.h"
#include "simulator/charts/chart_appearance.h"
#include "simulator/charts/chart_template_saving.h"
#include "simulator/charts/chart_templates.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/window_routines.h"
#include "simulator/seams/shell_hooks.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/program.h"
#include "simulator/shared/session_state.h"
#include "tests/simulator/chart_windows/chart_window_app.h"
#include "tests/simulator/charts/default_chart_colors.h"
#include "tests/simulator/charts/fake_chart_dispatch.h"
#include "tests/support/chart_control_app.h"
#include "tests/support/registry_sandbox.h"

namespace kesto {
namespace {

namespace automation = platform::automation;
namespace dispid = plotvane::typelib::dispid;
using testing::color;
using testing::FakeChartDispatch;
using Variant = automation::Variant;

// The calls a window load makes on a fresh control with the default settings
// and Candle Stick checked.
std::vector<std::string> expectedLoadCalls(bool volume, bool daily, double barStartTime) {
  std::vector<std::string> calls = {
      "put ValuePanelColor " + color(200, 200, 200),
      "call RemoveAllSeries",
      "put Symbol ES",
      "put UseLineSeriesUpDownColors false",
      "call AddChartPanel",
      "call AddSeries ES.open 501 0",
      "call AddSeries ES.high 501 0",
      "call AddSeries ES.low 501 0",
      "call AddSeries ES.close 501 0",
      "put SeriesColor ES.close " + color(0, 255, 0),
  };
  if (volume) {
    calls.insert(calls.end(), {"call AddChartPanel", "call AddSeries ES.volume 503 1",
                               "put SeriesColor ES.volume " + color(0, 0, 255),
                               "put SeriesWeight ES.volume 3", "ArrangePanels"});
  }
  if (daily) calls.push_back("put BarStartTime " + FakeChartDispatch::text(Variant(barStartTime)));
  calls.insert(calls.end(), {
                                daily ? "put BarInterval 200" : "put BarInterval 3",
                                "put MaxDisplayRecords 100",
                                "put ThreeDStyle true",
                                "put UpColor " + color(0, 255, 0),
                                "put DownColor " + color(255, 0, 0),
                                "put DisplayTitles true",
                                "put HorizontalSeparators true",
                                "put ScalePrecision 2",
                                "put YScaleMinTick 0.25",
                            });
  // the setup's colours
  const std::vector<std::string> colors = testing::defaultChartColorCalls();
  calls.insert(calls.end(), colors.begin(), colors.end());
  calls.insert(calls.end(), {
                                // Candle Stick: narrow flat candles of pen width 1
                                "put PriceStyle 0",
                                "get Symbol",
                                "put SeriesType ES.open 501",
                                "put SeriesType ES.high 501",
                                "put SeriesType ES.low 501",
                                "put SeriesType ES.close 501",
                                "put BarWidth 1",
                                "put SeriesWeight ES.close 1",
                                "put ThreeDStyle false",
                                "call Update",
                                // scale on the right, both grids, no crosshairs, no scale type
                                "put ScaleAlignment 2",
                                "put YGrid true",
                                "put XGrid true",
                                "put CrossHairs false",
                                "put DarvasBoxes false",
                                "call Update",
                            });
  return calls;
}

class ChartLoadSequenceTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetDefaultSetup(m_setup, "/data/");
    m_instrument.Symbol = "ES";
    m_instrument.Decimals = 2;
    m_instrument.PriceStep = 0.25;
    m_fake.answers["AddChartPanel"] = [this](auto) { return Variant(m_panels++); };
    m_fake.answers["Symbol"] = [](auto) { return Variant("ES"); };
  }

  SetupRecord m_setup;
  InstrumentSpec m_instrument;
  FakeChartDispatch m_fake;
  ChartControl m_chart{m_fake};
  std::int32_t m_panels = 0;
};

TEST_F(ChartLoadSequenceTest, TheControlIsSetUpInTheWindowsOrder) {
  const platform::CalendarDate start{2012, 5, 14};
  const double barStart = ToJulianDateParts(AutomationDate(start), m_setup.SessionStartHour,
                                            m_setup.SessionStartMinute);
  struct Case {
    int chart;
    bool volume;
  };
  for (const Case c : {Case{1, true}, Case{4, true}, Case{2, false}}) {
    m_fake.calls.clear();
    m_panels = 0;
    m_instrument.HasVolume = c.volume;
    m_setup.ChartBarInterval = {3, 5, 15, 200};
    if (c.chart == 2) m_setup.ChartBarInterval[1] = 3;
    int step = 0;
    SetUpChartControl(
        m_chart, ChartLoadValuesOf(c.chart, m_setup, m_instrument, start), m_setup,
        kCandleStickItem, [this] { m_fake.calls.push_back("ArrangePanels"); }, step);
    EXPECT_EQ(m_fake.calls, expectedLoadCalls(c.volume, c.chart == 4, barStart))
        << "chart " << c.chart;
    EXPECT_EQ(step, 19);
  }
  // Chart 4's first bar starts at the session start on the start day, not at a
  // bare time of day.
  EXPECT_GT(barStart, 2456000.0);
}

TEST_F(ChartLoadSequenceTest, AFailingStepIsNamedByItsNumber) {
  m_fake.failures["AddSeries"] = 1279;
  int step = 0;
  EXPECT_THROW(
      SetUpChartControl(m_chart, ChartLoadValuesOf(1, m_setup, m_instrument, {2012, 5, 14}),
                        m_setup, kCandleStickItem, {}, step),
      automation::AutomationError);
  EXPECT_EQ(step, 10);
}

// The lower panels stand on the date axis, 20 pixels above the control's
// bottom, each h high. With the plot P above the axis, h is two thirds of P
// shared by the lower panels, at most 130, at most P / 3 with two panels and
// P / 6 with three; below 24 pixels it becomes 24 while the price panel keeps as
// much, else P / n for every panel.
TEST(ArrangePanels, LowerPanelsShareTheBottomOfTheChart) {
  struct Case {
    double height;
    std::int32_t panels;
    std::vector<std::int32_t> tops;
  };
  const Case cases[] = {
      {600, 1, {}},
      // P 580: 130 (a third is 193).
      {600, 2, {450}},
      // P 580: a sixth, 97.
      {600, 3, {386, 483}},
      // P 580: 387 / 3 = 129.
      {600, 4, {193, 322, 451}},
      // P 280: a third, 93.
      {300, 2, {187}},
      // P 1180: 130.
      {1200, 5, {660, 790, 920, 1050}},
      // P 425: 283 / 11 = 25.7, so 26 each, and 139 for the price panel.
      {445, 12, {139, 165, 191, 217, 243, 269, 295, 321, 347, 373, 399}},
      // P 425: 283 / 13 = 21.8 is raised to 24; the price panel keeps 113.
      {445, 14, {113, 137, 161, 185, 209, 233, 257, 281, 305, 329, 353, 377, 401}},
      // P 425: 283 / 24 = 11.8 and 24 do not both leave the price panel as
      // much: 425 / 25 = 17 each, the price panel 17 as well.
      {445, 25, {17,  34,  51,  68,  85,  102, 119, 136, 153, 170, 187, 204,
                 221, 238, 255, 272, 289, 306, 323, 340, 357, 374, 391, 408}},
      // P 60: a third is 20, raised to 24.
      {80, 2, {36}},
      // Less than a pixel a panel above the axis: nothing moves.
      {22, 3, {}},
  };
  for (const Case& c : cases) {
    FakeChartDispatch fake;
    ChartControl chart(fake);
    fake.answers["PanelCount"] = [&c](auto) { return Variant(c.panels); };
    ArrangePanels(chart, c.height);
    std::vector<std::string> expected = {"get PanelCount"};
    for (std::size_t g = 1; g <= c.tops.size(); ++g) {
      expected.push_back("get PanelCount");
      expected.push_back("put PanelY1 " + std::to_string(g) + " " + std::to_string(c.tops[g - 1]));
      expected.push_back("call Update");
    }
    EXPECT_EQ(fake.calls, expected) << c.height << " px, " << c.panels << " panels";
  }
}

// A real chart window on a real chart control, reached through a private
// registry.
class ChartWindowTest : public testing::ChartWindowAppTest {
protected:
  void SetUp() override {
    ChartWindowAppTest::SetUp();
    if (HasFatalFailure()) return;
    program().Setup.ChartTicksPerDiv = {100, 120, 140, 2000};
    program().Startup.SessionStartDate = {2012, 5, 14};
  }

  Variant get(ChartWindow& window, automation::DispId member) {
    return window.Control().get(member);
  }
};

// A caption from the language table, or the window's own while the table has no text.
std::string textOr(int number, const std::string& own) {
  const std::string text = Lexo_RTString(number);
  return text.empty() ? own : text;
}

TEST_F(ChartWindowTest, ALoadedWindowHoldsItsChartMenusAndBoxes) {
  ChartWindow& chart1 = load(1);
  ASSERT_TRUE(chart1.IsLoaded());
  EXPECT_EQ(get(chart1, dispid::PanelCount).longValue(), 2);
  EXPECT_EQ(get(chart1, dispid::SeriesCount).longValue(), 5);
  EXPECT_EQ(get(chart1, dispid::Symbol).stringValue(), "ES");
  EXPECT_EQ(get(chart1, dispid::MaxDisplayRecords).longValue(), 100);
  EXPECT_EQ(get(chart1, dispid::BarInterval).longValue(), 3);
  EXPECT_EQ(chart1.CheckedPriceStyle(), kCandleStickItem);
  EXPECT_EQ(chart1.State().RecordsShown, 100);
  EXPECT_EQ(chart1.State().TicksPerDivision, 100);
  EXPECT_EQ(chart1.HorizontalRecords()->text(), " 100");
  EXPECT_FALSE(chart1.HorizontalRecords()->isHidden());
  EXPECT_TRUE(chart1.TicksPerDiv()->isHidden());
  EXPECT_FALSE(chart1.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));

  EXPECT_EQ(chart1.MenuItem("mnuChart")->text().toStdString(), textOr(150, "&Chart"));
  EXPECT_EQ(chart1.MenuItem("SubMenuTopStudies(103)")->text().toStdString(),
            textOr(192, "Daily SMA Calculator"));
  EXPECT_EQ(chart1.MenuItem("SubMenuBotStudies(59)")->text().toStdString(),
            textOr(264, "Prime Number Oscillator"));
  EXPECT_EQ(chart1.MenuItem("SubMenuBotStudies(62)")->text(), "MACD");
  EXPECT_EQ(chart1.MenuItem("mnuFibonacciRetracements2pt")->text(),
            "Fibonacci Retracements (2 point)");
  EXPECT_FALSE(chart1.MenuItem("SubMenuBotStudies(19)")->isVisible());
  EXPECT_EQ(chart1.MenuItem("Toolbar1_Button20")->toolTip().toStdString(),
            textOr(132, "Move Chart Up"));
  EXPECT_EQ(chart1.MenuItem("Toolbar1_Button24")->toolTip().toStdString(),
            textOr(138, "Save Chart Bitmap"));
  EXPECT_TRUE(chart1.MenuItem("SubMenuVolStudies(55)")->isEnabled());
  EXPECT_TRUE(chart1.MenuItem("mnuBarStyle(5)")->isEnabled());

  ChartWindow& chart4 = load(4);
  EXPECT_TRUE(chart4.HorizontalRecords()->isHidden());
  EXPECT_EQ(chart4.TicksPerDiv()->text(), " 2000");
  EXPECT_EQ(get(chart4, dispid::BarInterval).longValue(), 200);
  EXPECT_EQ(chart4.MenuItem("Toolbar1_Button20")->toolTip().toStdString(),
            textOr(356, "Print Chart"));
  EXPECT_NE(chart4.MenuItem("Toolbar1_Button21"), nullptr);
  EXPECT_EQ(chart4.MenuItem("Toolbar1_Button22"), nullptr);
  EXPECT_TRUE(chart4.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(ChartWindowTest, ToolbarButtonsShowPicturesNotNumbers) {
  for (int number : {1, 4}) {
    ChartWindow& chart = load(number);
    int buttons = 0;
    for (int index = 1; index <= 24; ++index) {
      QAction* action = chart.MenuItem("Toolbar1_Button" + std::to_string(index));
      if (action == nullptr || action->isSeparator() || action->toolTip().isEmpty()) continue;
      SCOPED_TRACE("chart " + std::to_string(number) + " button " + std::to_string(index));
      EXPECT_FALSE(action->icon().isNull());
      EXPECT_NE(action->text(), QString::number(index));
      const auto* face =
          qobject_cast<const QToolButton*>(chart.Toolbar1()->widgetForAction(action));
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(face->toolButtonStyle(), Qt::ToolButtonIconOnly);
      ++buttons;
    }
    EXPECT_EQ(buttons, number == 4 ? 17 : 19);
  }
}

TEST_F(ChartWindowTest, WithoutVolumeOnlyThePricePanelAndNoVolumeItems) {
  program().Instrument.HasVolume = false;
  ChartWindow& chart = load(2);
  EXPECT_EQ(get(chart, dispid::PanelCount).longValue(), 1);
  EXPECT_EQ(get(chart, dispid::SeriesCount).longValue(), 4);
  for (int index : {10, 20, 31, 34, 36, 50, 51, 52, 53, 55}) {
    EXPECT_FALSE(chart.MenuItem("SubMenuVolStudies(" + std::to_string(index) + ")")->isEnabled());
  }
  for (int item = 1; item <= 9; ++item) {
    EXPECT_EQ(chart.MenuItem("mnuBarStyle(" + std::to_string(item) + ")")->isEnabled(),
              item < 5 || item > 7)
        << item;
  }
}

TEST_F(ChartWindowTest, OnlyTheProgramCanCloseAChartWindow) {
  QPointer<ChartWindow> chart = &load(3);
  chart->show();
  chart->close();
  ASSERT_FALSE(chart.isNull());
  EXPECT_FALSE(chart->isHidden());
  program().ClosingAllowed = true;
  chart->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(chart.isNull());
}

TEST_F(ChartWindowTest, ClearingValuesEmptiesEverySeriesAndKeepsThem) {
  ChartWindow& chart = load(1);
  for (const char* field : {".open", ".high", ".low", ".close", ".volume"}) {
    for (int record = 0; record < 3; ++record) {
      chart.Calls().AppendValue(std::string("ES") + field, 2456062.0 + record, 100.0 + record);
    }
  }
  chart.Calls().Update();
  ASSERT_EQ(chart.Calls().RecordCount(), 3);
  chart.ClearChartValues();
  EXPECT_EQ(chart.Calls().RecordCount(), 0);
  EXPECT_EQ(get(chart, dispid::SeriesCount).longValue(), 5);
  EXPECT_EQ(chartWindows().EnumeratedSeries,
            (std::vector<EnumeratedSeriesEntry>{
                {"ES.open", 0}, {"ES.high", 0}, {"ES.low", 0}, {"ES.close", 0}, {"ES.volume", 1}}));
}

TEST_F(ChartWindowTest, TheValueScaleRoutineFollowsTheChart) {
  ChartWindow& chart1 = load(1);
  for (int record = 0; record < 3; ++record) {
    const double date = 2456062.0 + record;
    chart1.Calls().AppendValue("ES.open", date, 100.0);
    chart1.Calls().AppendValue("ES.high", date, 110.0);
    chart1.Calls().AppendValue("ES.low", date, 100.0);
    chart1.Calls().AppendValue("ES.close", date, 105.0);
  }
  chart1.Calls().Update();
  chart1.FitValueScale();
  EXPECT_DOUBLE_EQ(chart1.State().Bounds.Max, 114.0);
  EXPECT_DOUBLE_EQ(chart1.State().Bounds.Min, 98.0);
}

TEST_F(ChartWindowTest, ZoomResetShowsTheRecordsOfTheChartAgain) {
  ChartWindow& chart = load(2);
  chart.State().RecordsShown = 60;
  chartWindows().ZoomActive = true;
  chart.ResetChartZoom();
  EXPECT_FALSE(chartWindows().ZoomActive);
  EXPECT_EQ(get(chart, dispid::MaxDisplayRecords).longValue(), 60);
}

// Quadrant lines drawn through the Line Studies menu over chart 1's bars, then
// clicked where their middle level crosses a bar: the click selects the study
// alone, so a right click there offers Delete Object (which deletes the study),
// not Delete Series for the bars.
TEST_F(ChartWindowTest, ARightClickOnAStudyOverTheBarsOffersDeleteObject) {
  useBundledLanguageFile();
  m_area->show();
  ChartWindow& chart = load(1);
  chart.show();
  // Closes 1300 to 1304 and again from 1300, each bar a point above and below.
  for (int record = 0; record < 40; ++record) {
    const double date = 2456062.0 + record / 100.0;
    const double close = 1300.0 + record % 5;
    chart.Calls().AppendValue("ES.open", date, close);
    chart.Calls().AppendValue("ES.high", date, close + 1.0);
    chart.Calls().AppendValue("ES.low", date, close - 1.0);
    chart.Calls().AppendValue("ES.close", date, close);
    chart.Calls().AppendValue("ES.volume", date, 100.0);
  }
  chart.Calls().Update();
  QCoreApplication::processEvents();
  ChartControl& control = chart.Control();
  // The record of index i (from 0) at value v, in the control's window.
  const auto at = [&control](int index, double value) {
    return QPoint(control.call(dispid::GetXPixel, {Variant(std::int32_t{index + 1})}).longValue(),
                  control.call(dispid::GetYPixel, {Variant(value)}).longValue());
  };
  QWidget* window = chart.ControlArea()->childAt(at(5, 1300.0));
  ASSERT_NE(window, nullptr);
  const auto send = [window](QEvent::Type type, QPoint point, Qt::MouseButton button) {
    const QPointF local(point);
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? button : Qt::NoButton;
    QMouseEvent event(type, local, local, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
  };
  const auto click = [&send](QPoint point, Qt::MouseButton button) {
    send(QEvent::MouseMove, point, Qt::NoButton);
    send(QEvent::MouseButtonPress, point, button);
    send(QEvent::MouseButtonRelease, point, button);
  };

  // Drawn from record 5 to 20, both clicks on a bar: levels 1305, 1303.5, 1302,
  // 1300.5 and 1299.
  chart.MenuItem("mnuQuadrantLines")->trigger();
  click(at(5, 1300.0), Qt::LeftButton);
  click(at(20, 1300.0), Qt::LeftButton);
  ASSERT_EQ(control.call(dispid::GetObjectCount, {Variant(std::int32_t{11})}).longValue(), 1);
  // The bar of record 7 spans 1301 to 1303.
  click(at(7, 1302.0), Qt::LeftButton);
  click(at(7, 1302.0), Qt::RightButton);
  EXPECT_TRUE(chart.DeleteObjectPopup()->isVisible());
  EXPECT_FALSE(chart.DeleteSeriesPopup()->isVisible());
  chart.DeleteObjectPopup()->hide();
  chart.DeleteSeriesPopup()->hide();
  chart.MenuItem("mnuDeleteObject")->trigger();
  EXPECT_EQ(control.call(dispid::GetObjectCount, {Variant(std::int32_t{11})}).longValue(), 0);
}

TEST_F(ChartWindowTest, TemplatesSavedByTheSessionComeBackIntoTheChart) {
  ChartWindow& chart = load(1);
  const ChartWindows windows = {&chart, nullptr, nullptr, nullptr};
  const ChartControls controls = ChartControlsOf(windows);
  EXPECT_EQ(controls[0], &chart.Control());
  EXPECT_EQ(controls[1], nullptr);
  SaveChartTemplates(controls, folder(), program().Instrument);
  const std::filesystem::path general = folder() / "ES_chart1_Info.tpl";
  ASSERT_TRUE(std::filesystem::exists(general));
  EXPECT_NO_THROW(chart.LoadChartTemplate());
  chart.DeleteChartTemplate();
  EXPECT_FALSE(std::filesystem::exists(general));
}

TEST_F(ChartWindowTest, AControlThatCannotBeCreatedIsReportedWithTheLoadsLocation) {
  testing::RegistrySandbox empty;
  auto* window = new ChartWindow(2, empty.registryFile());
  EXPECT_THROW(window->Load(*m_area), platform::ProgramEnded);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_EQ(m_services.messages()[1].text, ErrorLocationText("92011"));
}

TEST_F(ChartWindowTest, CaptionsNameTheBarIntervalOrTheDailyChart) {
  EXPECT_EQ(ChartCaption(1, 3, "E-mini"), "Chart 1 -  3" + Lexo_RTString(422) + " - E-mini");
  EXPECT_EQ(ChartCaption(4, 200, "E-mini"), "Chart 4 - " + Lexo_RTString(424) + " - E-mini");
}

// The top of the volume panel, in the control's pixels.
std::int32_t volumeTop(ChartWindow& window) {
  const Variant index(std::int32_t{1});
  return automation::invokeOrThrow(window.Plotvane1(), dispid::PanelY1,
                                   automation::kInvokePropertyGet, std::span(&index, 1), "PanelY1")
      .longValue();
}

// Whatever resizes a chart window (a restore after maximising, a tile, a drag),
// its volume panel is arranged anew for the new height: at most a third of the
// height above the date axis and at most 130 pixels.
TEST_F(ChartWindowTest, EveryResizeArrangesThePanelsForTheNewHeight) {
  m_area->show();
  ChartWindow& chart = load(2);
  chart.show();
  chart.resize(420, 300);
  QCoreApplication::processEvents();
  auto expectedTop = [&chart] {
    const int plot = chart.ControlArea()->height() - 20;
    return plot - std::min(130, static_cast<int>(std::lround(plot / 3.0)));
  };
  const std::int32_t normalTop = volumeTop(chart);
  EXPECT_EQ(normalTop, expectedTop());

  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"maximised", [&] { chart.showMaximized(); }},
      {"restored", [&] { chart.showNormal(); }},
      {"minimised", [&] { chart.showMinimized(); }},
      {"restored from the icon", [&] { chart.showNormal(); }},
      {"dragged taller", [&] { chart.resize(420, 520); }},
      {"tiled", [&] { m_area->tileSubWindows(); }},
      {"restored again",
       [&] {
         chart.showNormal();
         chart.resize(420, 300);
       }},
  };
  for (const Step& step : steps) {
    step.act();
    QCoreApplication::processEvents();
    if (chart.isMinimized()) continue;
    EXPECT_EQ(volumeTop(chart), expectedTop()) << step.what;
  }
  EXPECT_EQ(volumeTop(chart), normalTop);
}

// The rows of a chart window's menu bar that show items, top to bottom.
std::vector<QMenuBar*> shownMenuRows(ChartWindow& chart) {
  std::vector<QMenuBar*> rows;
  for (QMenuBar* bar : chart.findChildren<QMenuBar*>())
    if (bar->isVisible() && !bar->actions().isEmpty()) rows.push_back(bar);
  std::sort(rows.begin(), rows.end(), [&chart](QMenuBar* a, QMenuBar* b) {
    return a->mapTo(&chart, QPoint()).y() < b->mapTo(&chart, QPoint()).y();
  });
  return rows;
}

TEST_F(ChartWindowTest, EveryMenuTitleShowsOnANarrowChartAndOneRowOnAWideOne) {
  m_area->show();
  ChartWindow& chart = load(2);
  chart.show();
  const char* const menus[] = {"mnuChart",         "mnuTopStudies",  "mnuBottomStudies",
                               "mnuVolumeStudies", "mnuLineStudies", "mnuDraw",
                               "mnuChartType"};
  struct Case {
    int width;
    std::size_t rows;
  };
  // 400 to 450 px is chart 2's tiled width; the seven titles need about 475 px.
  const Case cases[] = {{1200, 1}, {450, 2}, {420, 2}, {400, 2}, {1200, 1}};
  int oneRowArea = 0;
  for (const Case& c : cases) {
    chart.resize(c.width, 320);
    QCoreApplication::processEvents();
    const std::vector<QMenuBar*> rows = shownMenuRows(chart);
    EXPECT_EQ(rows.size(), c.rows) << c.width << " px";
    ASSERT_FALSE(rows.empty()) << c.width << " px";
    for (QMenuBar* row : rows) {
      auto* arrow = row->findChild<QToolButton*>("qt_menubar_ext_button");
      EXPECT_TRUE(arrow == nullptr || !arrow->isVisible()) << c.width << " px";
    }
    for (const char* name : menus) {
      QAction* menu = chart.MenuItem(name);
      const auto row = std::find_if(rows.begin(), rows.end(), [menu](QMenuBar* bar) {
        return bar->actions().contains(menu);
      });
      ASSERT_NE(row, rows.end()) << name << " at " << c.width << " px";
      const QRect title = (*row)->actionGeometry(menu).translated((*row)->mapTo(&chart, QPoint()));
      EXPECT_FALSE(title.isEmpty()) << name << " at " << c.width << " px";
      EXPECT_TRUE((*row)->rect().contains((*row)->actionGeometry(menu)))
          << name << " at " << c.width << " px";
      EXPECT_TRUE(chart.rect().contains(title)) << name << " at " << c.width << " px";
    }
    // The chart starts below the last row and gives up the height of every
    // further row.
    QWidget* area = chart.ControlArea();
    const int lastRowBottom = rows.back()->mapTo(&chart, QPoint(0, rows.back()->height())).y();
    EXPECT_GE(area->mapTo(&chart, QPoint()).y(), lastRowBottom) << c.width << " px";
    if (c.rows == 1) {
      oneRowArea = area->height();
    } else if (oneRowArea > 0) {
      // The toolbar's further rows too, as its buttons wrap the same way.
      int extra = 0;
      for (std::size_t r = 1; r < rows.size(); ++r) extra += rows[r]->height();
      for (const QToolBar* tools : chart.findChildren<QToolBar*>()) {
        if (tools->isVisible() && tools->objectName() != "Toolbar1") extra += tools->height();
      }
      EXPECT_EQ(area->height(), oneRowArea - extra) << c.width << " px";
    }
  }
  EXPECT_EQ(chart.ControlArea()->height(), oneRowArea);
}

// At the tiled width of charts 2 to 4 every toolbar button shows, Print and Save
// Bitmap (the last two) on a second row, none behind an overflow arrow; a wide
// window has one row, and the chart gives up the second row's height.
TEST_F(ChartWindowTest, EveryToolbarButtonShowsOnANarrowChart) {
  m_area->show();
  for (const int number : {2, 3, 4}) {
    ChartWindow& chart = load(number);
    chart.show();
    const int last = number == 4 ? 21 : 24;
    for (const int width : {1200, 420, 400, 1200}) {
      SCOPED_TRACE(::testing::Message() << "chart " << number << " at " << width << " px");
      chart.resize(width, 320);
      QCoreApplication::processEvents();
      for (QToolBar* row : chart.findChildren<QToolBar*>()) {
        const auto* arrow = row->findChild<QToolButton*>("qt_toolbar_ext_button");
        EXPECT_TRUE(arrow == nullptr || !arrow->isVisible());
      }
      int rows = 0;
      for (const QToolBar* row : chart.findChildren<QToolBar*>()) rows += row->isVisible() ? 1 : 0;
      EXPECT_EQ(rows, width > 1000 ? 1 : 2);
      for (int index = 1; index <= last; ++index) {
        QAction* action = chart.MenuItem("Toolbar1_Button" + std::to_string(index));
        if (action == nullptr || action->isSeparator()) continue;
        QWidget* face = chart.Toolbar1()->widgetForAction(action);
        ASSERT_NE(face, nullptr) << index;
        EXPECT_TRUE(face->isVisible()) << index;
        const QRect shown(face->mapTo(&chart, QPoint()), face->size());
        EXPECT_TRUE(chart.rect().contains(shown)) << index;
        EXPECT_LE(shown.bottom(), chart.ControlArea()->mapTo(&chart, QPoint()).y()) << index;
      }
    }
  }
}

// Chart 2 on a real control with a day of bars, its control area set to a
// height of our choosing, and the studies it is given through its menus.
class ChartPanelLayoutTest : public ChartWindowTest {
protected:
  void SetUp() override {
    ChartWindowTest::SetUp();
    if (HasFatalFailure()) return;
    useBundledLanguageFile();
    m_area->show();
    open(2);
  }

  // Chart window `number`, shown with 200 records, becomes the chart under test.
  void open(int number) {
    m_chart = &load(number);
    m_chart->show();
    const std::string symbol = program().Instrument.Symbol;
    ChartCalls& calls = m_chart->Calls();
    for (int record = 0; record < 200; ++record) {
      const double date = 2456062.0 + record / 100.0;
      const double base = 1300.0 + 10.0 * std::sin(record / 7.0);
      calls.AppendValue(symbol + ".open", date, base);
      calls.AppendValue(symbol + ".high", date, base + 2.0);
      calls.AppendValue(symbol + ".low", date, base - 2.0);
      calls.AppendValue(symbol + ".close", date, base + 1.0);
      calls.AppendValue(symbol + ".volume", date, 1000.0 + record);
    }
    calls.Update();
  }

  // Gives the control area `height` pixels, whatever the menu bar and toolbar take.
  void setAreaHeight(int height) {
    m_chart->resize(640, 500);
    QCoreApplication::processEvents();
    const int frame = 500 - m_chart->ControlArea()->height();
    m_chart->resize(640, height + frame);
    QCoreApplication::processEvents();
    ASSERT_EQ(m_chart->ControlArea()->height(), height);
  }

  void addStudy(const char* item) {
    QAction* action = m_chart->MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    QCoreApplication::processEvents();
    // The study is drawn with the values its dialog proposes.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() != "indicatorParamDialog" || !widget->isVisible()) continue;
      if (auto* apply = widget->findChild<QPushButton*>("applyButton")) apply->click();
    }
    QCoreApplication::processEvents();
  }

  void deleteStudy(const std::string& key) {
    m_chart->Plotvane1_ItemRightClick(plotvane::typelib::otIndicator, key, 10, 10);
    m_chart->DeleteSeriesPopup()->hide();
    m_chart->MenuItem("mnuDeleteSeries")->trigger();
  }

  std::string studyKey(const char* item) const {
    return m_chart->MenuItem(item)->text().toStdString() + " 1";
  }

  // Top and bottom of every shown panel, in the control's pixels.
  std::vector<std::pair<std::int32_t, std::int32_t>> panelEdges() {
    ChartControl& control = m_chart->Control();
    std::vector<std::pair<std::int32_t, std::int32_t>> edges;
    const std::int32_t count = control.get(dispid::PanelCount).longValue();
    for (std::int32_t p = 0; p < count; ++p) {
      edges.emplace_back(control.get(dispid::PanelY1, {Variant(p)}).longValue(),
                         control.get(dispid::PanelY2, {Variant(p)}).longValue());
    }
    return edges;
  }

  ChartWindow* m_chart = nullptr;
};

// The price panel keeps the top; every lower panel gets the same height h
// (two thirds of the height above the 20-pixel date axis shared, at most 130
// pixels; with two panels at most a third of it, with three a sixth), stacked
// up from the date axis. For a control 445 pixels high (the plot 425, two
// thirds of it 283):
//   2 panels: h = 130 (a third would be 142), tops 0, 295;
//   3 panels: h = round(425 / 6) = 71, tops 0, 283, 354;
//   4 panels: h = round(283 / 3) = 94, tops 0, 143, 237, 331;
//   5 panels: h = round(283 / 4) = 71, tops 0, 141, 212, 283, 354;
//   6 panels: h = round(283 / 5) = 57, tops 0, 140, 197, 254, 311, 368.
// For a control 600 pixels high (the plot 580, two thirds 387), 5 panels:
// h = round(387 / 4) = 97, tops 0, 192, 289, 386, 483.
TEST_F(ChartPanelLayoutTest, EveryPanelGetsTheLayoutRulesHeightWhateverChangedTheChart) {
  setAreaHeight(445);
  if (HasFatalFailure()) return;
  ChartWindow& chart = *m_chart;
  const std::string williams = studyKey("SubMenuBotStudies(8)");
  const std::string cci = studyKey("SubMenuBotStudies(33)");
  const std::string dmx = studyKey("SubMenuBotStudies(21)");
  const std::string rsi = studyKey("SubMenuBotStudies(54)");
  const std::filesystem::path general = folder() / "ES_chart2_Info.tpl";

  struct Step {
    const char* what;
    std::function<void()> act;
    int plot;
    std::vector<std::int32_t> tops;
  };
  const Step steps[] = {
      {"loaded", [] {}, 425, {0, 295}},
      {"Williams %R added", [&] { addStudy("SubMenuBotStudies(8)"); }, 425, {0, 283, 354}},
      {"CCI added", [&] { addStudy("SubMenuBotStudies(33)"); }, 425, {0, 143, 237, 331}},
      {"DMX added", [&] { addStudy("SubMenuBotStudies(21)"); }, 425, {0, 141, 212, 283, 354}},
      {"RSI added", [&] { addStudy("SubMenuBotStudies(54)"); }, 425, {0, 140, 197, 254, 311, 368}},
      {"RSI deleted", [&] { deleteStudy(rsi); }, 425, {0, 141, 212, 283, 354}},
      {"maximised and restored",
       [&] {
         chart.showMaximized();
         QCoreApplication::processEvents();
         chart.showNormal();
         QCoreApplication::processEvents();
       },
       425,
       {0, 141, 212, 283, 354}},
      {"resized taller", [&] { setAreaHeight(600); }, 580, {0, 192, 289, 386, 483}},
      {"resized back", [&] { setAreaHeight(445); }, 425, {0, 141, 212, 283, 354}},
      {"Williams %R deleted", [&] { deleteStudy(williams); }, 425, {0, 143, 237, 331}},
      // DMX's three lines deleted one by one: the volume panel grows up into
      // DMX's place, far above the bottom the CCI panel must then move down to.
      {"template saved, DMX deleted",
       [&] {
         SaveChartTemplates({nullptr, &chart.Control(), nullptr, nullptr}, folder(),
                            program().Instrument);
         ASSERT_TRUE(std::filesystem::exists(general));
         for (const char* line : {"", " DI+", " DI-"}) deleteStudy(dmx + line);
       },
       425,
       {0, 283, 354}},
      {"CCI deleted", [&] { deleteStudy(cci); }, 425, {0, 295}},
      {"template loaded", [&] { chart.LoadChartTemplate(); }, 425, {0, 143, 237, 331}},
  };
  for (const Step& step : steps) {
    step.act();
    QCoreApplication::processEvents();
    std::vector<std::pair<std::int32_t, std::int32_t>> expected;
    for (std::size_t p = 0; p < step.tops.size(); ++p) {
      const bool last = p + 1 == step.tops.size();
      expected.emplace_back(step.tops[p], last ? step.plot : step.tops[p + 1]);
    }
    EXPECT_EQ(panelEdges(), expected) << step.what;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

// The chart windows at the size the program tiles them to on a 1600 x 1000
// display: chart 1's control 446 pixels high, those of charts 2 to 4 134.
//   Chart 1 with the ten Volume Studies, 12 panels: two thirds of the 426
//   pixels above the date axis, 284, shared by 11 lower panels give 26 each
//   and leave the price panel 140.
//   Charts 2 to 4 with twelve Bottom Studies, 14 panels: two thirds of 114, 76,
//   give 6 each; 24 each would leave the price panel less than that, so every
//   panel takes 114 / 14 = 8 and the price panel the 10 left. No title row fits
//   8 pixels: the studies show their lines without titles until the window
//   grows. At the 430 pixels of a taller window (410 above the axis) they get
//   24 each with room for their titles, the price panel 98.
// The lowest panel, the volume's, is as high as the others and shows its bars,
// and its title where a title row fits.
TEST_F(ChartPanelLayoutTest, AtTheTiledSizeTheLowerPanelsShareTheRoomAlike) {
  const std::vector<std::string> volumeStudies = {"SubMenuVolStudies(10)", "SubMenuVolStudies(20)",
                                                  "SubMenuVolStudies(31)", "SubMenuVolStudies(34)",
                                                  "SubMenuVolStudies(36)", "SubMenuVolStudies(50)",
                                                  "SubMenuVolStudies(51)", "SubMenuVolStudies(52)",
                                                  "SubMenuVolStudies(53)", "SubMenuVolStudies(55)"};
  std::vector<std::string> bottomStudies;
  for (const int index : {8, 9, 11, 12, 13, 14, 16, 18, 22, 23, 24, 26}) {
    bottomStudies.push_back("SubMenuBotStudies(" + std::to_string(index) + ")");
  }
  struct Case {
    int chart;
    int height;
    const std::vector<std::string>* studies;
    std::int32_t lower;  // the height of every lower panel
    std::int32_t priceBottom;
    bool titled;
  };
  const Case cases[] = {
      {1, 446, &volumeStudies, 26, 140, true}, {2, 134, &bottomStudies, 8, 10, false},
      {3, 134, &bottomStudies, 8, 10, false},  {4, 134, &bottomStudies, 8, 10, false},
      {2, 430, &bottomStudies, 24, 98, true},
  };
  const std::string volume = program().Instrument.Symbol + ".volume";
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chart " << c.chart << " at " << c.height << " px");
    open(c.chart);
    setAreaHeight(c.height);
    if (HasFatalFailure()) return;
    for (const std::string& study : *c.studies) addStudy(study.c_str());
    ChartControl& control = m_chart->Control();

    const std::int32_t plot = c.height - 20;
    const auto panels = static_cast<std::int32_t>(c.studies->size()) + 2;
    std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{0, c.priceBottom}};
    for (std::int32_t top = c.priceBottom; top < plot; top += c.lower) {
      expected.emplace_back(top, top + c.lower);
    }
    ASSERT_EQ(static_cast<std::int32_t>(expected.size()), panels);
    EXPECT_EQ(expected.back().second, plot);
    EXPECT_EQ(panelEdges(), expected);
    EXPECT_EQ(control.call(dispid::GetPanelBySeriesName, {Variant(volume)}).longValue(),
              panels - 1);

    // What the volume panel shows, in its left half: its bars are what goes when
    // the series is hidden, its title what goes when titles are turned off.
    const auto shown = [this] {
      m_chart->Control().call(dispid::Update);
      QCoreApplication::processEvents();
      return m_chart->ControlArea()->grab().toImage();
    };
    const auto differing = [&](const QImage& a, const QImage& b, int top, int bottom) {
      int count = 0;
      for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < a.width() / 2; ++x) count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
      }
      return count;
    };
    const QImage titled = shown();
    control.putBool(dispid::DisplayTitles, false);
    const QImage bare = shown();
    control.put(dispid::SeriesVisible, {Variant(volume), Variant::boolean(false)});
    const QImage withoutBars = shown();
    control.put(dispid::SeriesVisible, {Variant(volume), Variant::boolean(true)});
    control.putBool(dispid::DisplayTitles, true);
    const auto [top, bottom] = expected.back();
    EXPECT_GT(differing(bare, withoutBars, top, bottom), 20);
    if (c.titled) {
      EXPECT_GT(differing(titled, bare, top, bottom), 20);
    } else {
      EXPECT_EQ(differing(titled, bare, top, bottom), 0);
    }
    program().ClosingAllowed = true;
    m_chart->close();
    program().ClosingAllowed = false;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

// Without the help file, the Help of a study's dialog on a chart and the
// program's own Help say the same, in the same box; with the file under another
// case of its name both find it (the dialog then says that no viewer program
// is on the search path to show it).
TEST_F(ChartPanelLayoutTest, EveryHelpButtonTellsAMissingHelpFileAlike) {
  // No viewer program on the search path while the test runs.
  struct SearchPath {
    std::string kept = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ~SearchPath() { setenv("PATH", kept.c_str(), 1); }
  } searchPath;
  std::filesystem::create_directory(folder() / "no-viewer");
  setenv("PATH", (folder() / "no-viewer").c_str(), 1);
  QAction* study = m_chart->MenuItem("SubMenuBotStudies(54)");
  ASSERT_NE(study, nullptr);
  study->trigger();
  QCoreApplication::processEvents();
  QPushButton* help = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "indicatorParamDialog" && widget->isVisible()) {
      help = widget->findChild<QPushButton*>("helpButton");
    }
  }
  ASSERT_NE(help, nullptr);
  help->click();
  ShowHelpTopic(5010);
  ASSERT_EQ(m_services.messages().size(), 2u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(1254));
  EXPECT_EQ(m_services.messages()[1].text, m_services.messages()[0].text);
  EXPECT_EQ(m_services.messages()[1].style, m_services.messages()[0].style);
  EXPECT_EQ(m_services.messages()[1].title, m_services.messages()[0].title);

  m_services.clearMessages();
  const std::filesystem::path file = folder() / "TA.CHM";
  std::ofstream(file) << "help";
  std::filesystem::path opened;
  const ShellHooks hooks = shellHooks();
  shellHooks().ShowHelp = [&opened](const std::filesystem::path& shown, int) { opened = shown; };
  help->click();
  ShowHelpTopic(5010);
  shellHooks() = hooks;
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text,
            "No help viewer is available to show topic 54 of the help file " + file.string() + ".");
  EXPECT_EQ(opened, file);
}

}  // namespace
}  // namespace kesto
