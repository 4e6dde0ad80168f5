/*
 * Checks which template files the four charts are told to save, and which are deleted at the end
 * of the day. Each chart has its own recording fake, so a call can be traced to the chart that got
 * it. Saving is judged by the recorded calls, and deletion by real files in the test's folder.
 */
#include "simulator/charts/chart_template_saving.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "tests/simulator/charts/fake_chart_dispatch.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
using testing::FakeChartDispatch;

class ChartTemplateSavingTest : public testing::ScriptedAppTest {
protected:
  // Points into m_controls, so the result must not outlive the fixture. An entry may also be null,
  // which leaves that chart out.
  ChartControls controls() {
    return {&m_controls[0], &m_controls[1], &m_controls[2], &m_controls[3]};
  }
  // Charts count from 1 and the array from 0. A chart number outside 1 to 4 makes at() throw.
  std::vector<std::string> callsOf(int chart, const std::string& member) {
    return m_fakes.at(static_cast<std::size_t>(chart - 1)).callsOf(member);
  }
  std::string line(const char* member, const std::string& name) {
    return std::string("call ") + member + " " + (folder() / name).string();
  }
  // The temporary stream is closed at the end of the statement, so the file is on disk when the
  // next one runs.
  void touch(const std::string& name) { std::ofstream(folder() / name) << "saved"; }

  // A stock, so the general templates are named "stock_chart1_Info.tpl" and so on, while the
  // object templates carry the symbol "A".
  InstrumentSpec m_instrument = [] {
    InstrumentSpec spec;
    spec.Symbol = "A";
    spec.IsStock = true;
    return spec;
  }();
  std::array<FakeChartDispatch, 4> m_fakes;
  std::array<ChartControl, 4> m_controls{ChartControl(m_fakes[0]), ChartControl(m_fakes[1]),
                                         ChartControl(m_fakes[2]), ChartControl(m_fakes[3])};
};

TEST_F(ChartTemplateSavingTest, EachChartSavesItsOwnGeneralAndObjectTemplate) {
  SaveChartTemplates(controls(), folder(), m_instrument);
  SaveChartObjectTemplates(controls(), folder(), m_instrument);
  for (int chart = 1; chart <= 4; ++chart) {
    const std::string n = std::to_string(chart);
    EXPECT_EQ(
        callsOf(chart, "SaveGeneralTemplate"),
        std::vector<std::string>{line("SaveGeneralTemplate", "stock_chart" + n + "_Info.tpl")});
    EXPECT_EQ(callsOf(chart, "SaveObjectTemplate"),
              std::vector<std::string>{line("SaveObjectTemplate", "A_chart" + n + "_Info.otp")});
  }
}

TEST_F(ChartTemplateSavingTest, AFailingChartStopsTheSavingAndReachesTheCaller) {
  // Index 1 is chart 2: chart 1 has been saved by the time of the failure, and charts 3 and 4 are
  // never reached.
  m_fakes[1].failures["SaveGeneralTemplate"] = 1010;
  EXPECT_THROW(SaveChartTemplates(controls(), folder(), m_instrument),
               platform::automation::AutomationError);
  EXPECT_EQ(callsOf(1, "SaveGeneralTemplate").size(), 1u);
  EXPECT_TRUE(callsOf(3, "SaveGeneralTemplate").empty());
  EXPECT_TRUE(callsOf(4, "SaveGeneralTemplate").empty());

  // At the end of the day the failure is passed over.
  for (FakeChartDispatch& fake : m_fakes) fake.calls.clear();
  EXPECT_NO_THROW(ApplyEodChartConfigChoice(true, controls(), controls(), folder(), m_instrument));
  EXPECT_EQ(callsOf(1, "SaveGeneralTemplate").size(), 1u);
}

// Kept, the configuration takes the drawings of the charts that show their
// object template's drawings with it (charts 2 and 4 here did not read theirs
// back and leave their files alone); dropped, only the general templates go.
TEST_F(ChartTemplateSavingTest, EndOfDayKeepsTheTemplatesOrDropsOnlyTheGeneralOnes) {
  // The files are made by hand so that the checks for existence below have something to find.
  for (int chart = 1; chart <= 4; ++chart) {
    touch("stock_chart" + std::to_string(chart) + "_Info.tpl");
    touch("A_chart" + std::to_string(chart) + "_Info.otp");
  }
  const ChartControls drawingCharts{&m_controls[0], nullptr, &m_controls[2], nullptr};
  ApplyEodChartConfigChoice(true, controls(), drawingCharts, folder(), m_instrument);
  for (int chart = 1; chart <= 4; ++chart) {
    EXPECT_EQ(callsOf(chart, "SaveGeneralTemplate").size(), 1u);
    EXPECT_EQ(callsOf(chart, "SaveObjectTemplate").size(), chart % 2 == 1 ? 1u : 0u) << chart;
    EXPECT_TRUE(fs::exists(folder() / ("stock_chart" + std::to_string(chart) + "_Info.tpl")));
  }

  ApplyEodChartConfigChoice(false, controls(), drawingCharts, folder(), m_instrument);
  for (int chart = 1; chart <= 4; ++chart) {
    // The records were not cleared after the first call, so a count that is still 1 shows that
    // dropping the configuration saves nothing more.
    EXPECT_EQ(callsOf(chart, "SaveGeneralTemplate").size(), 1u);
    EXPECT_EQ(callsOf(chart, "SaveObjectTemplate").size(), chart % 2 == 1 ? 1u : 0u) << chart;
    EXPECT_FALSE(fs::exists(folder() / ("stock_chart" + std::to_string(chart) + "_Info.tpl")));
    EXPECT_TRUE(fs::exists(folder() / ("A_chart" + std::to_string(chart) + "_Info.otp")));
  }
}

}  // namespace
}  // namespace kesto
