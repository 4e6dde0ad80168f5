// The drawings of the chart windows across real sessions of the program: a
// drawings file damaged between sessions, and a session started while the last
// one was left paused.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/files/file_util.h"
#include "simulator/app/main_window.h"
#include "simulator/app/startup.h"
#include "simulator/chart_windows/chart_window.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/forms/shell_state.h"
#include "simulator/replay/frm_control_panel.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/program.h"
#include "tests/support/chart_clicks.h"
#include "tests/support/shell_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
namespace dispid = plotvane::typelib::dispid;
namespace typelib = plotvane::typelib;
using platform::automation::Variant;

class DrawingsSessionTest : public testing::ShellAppTest {
protected:
  void SetUp() override {
    ShellAppTest::SetUp();
    startOnSample("ES-Jun-2012.tv1");
    ASSERT_NE(MainWindow(), nullptr);
    m_services.clearMessages();
  }

  frm_main& window() { return *MainWindow(); }
  frm_control_panel& panel() { return *window().ControlPanel(); }
  ChartWindow& chart(int number) { return *window().Chart(number); }
  ChartControl& control(int number) { return chart(number).Control(); }

  fs::path drawingsFile(int number) const {
    return appServices().programFolder() / ("ES_chart" + std::to_string(number) + "_Info.otp");
  }
  static fs::path keptAside(const fs::path& file) {
    fs::path kept = file;
    kept += ".damaged";
    return kept;
  }

  // Play, paused once `minutes` minutes of the session have been replayed.
  void playAndPause(std::int32_t minutes = 5) {
    m_services.onProcessEvents([this, minutes](int) {
      const SessionState& session = program().Session;
      if (!session.IsPlaying || session.IsPaused || session.SessionFirstIndex <= 0) return;
      if (session.CurrentMinuteIndex - session.SessionFirstIndex >= minutes) {
        panel().CommandPause_Click();
      }
    });
    panel().CommandPlay_Click();
    m_services.onProcessEvents({});
  }

  // Stop (Yes) while paused, which ends the day where it stands; Continue then
  // finds nothing left to do.
  void stopWhilePaused() {
    panel().CommandStop_Click();
    panel().CommandCont_Click();
  }

  // A rewind to 9:50 through the panel's dialog.
  void rewind() {
    m_services.onModalDialog([](platform::ModalDialog& shown) {
      if (auto* dialog = dynamic_cast<frm_ContinuousTrading_RewFF*>(&shown)) {
        dialog->HourList()->setEditText("9");
        dialog->MinuteList()->setEditText("50");
      }
    });
    m_services.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
    panel().findChild<QPushButton*>("CommandRewFF")->click();
    m_services.onModalDialog({});
  }

  std::int32_t objects(int number, std::int32_t kind) {
    return control(number).call(dispid::GetObjectCount, {Variant(kind)}).longValue();
  }

  // A rectangle drawn with the mouse through the Draw menu.
  void drawRectangle(int number) {
    ChartWindow& window = chart(number);
    window.show();
    window.resize(820, 620);
    QCoreApplication::processEvents();
    window.MenuItem("mnuDrawRectangle")->trigger();
    testing::ClickChartAt(window, QPoint(200, 80));
    testing::ClickChartAt(window, QPoint(320, 160));
    QCoreApplication::processEvents();
  }

  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& message : m_services.messages()) texts.push_back(message.text);
    return texts;
  }
};

// Chart 4's drawings file cut to its first 2,000 bytes between two sessions: the
// Start says so, naming the file, and keeps the file beside itself; the chart
// shows the four trend lines the cut file holds whole, and a rectangle drawn
// afterwards survives two rewinds and the next session.
TEST_F(DrawingsSessionTest, ADamagedDrawingsFileIsReportedAtStartAndWhatIsDrawnAfterIsKept) {
  // The first session leaves six trend lines on chart 4 in its drawings file.
  playAndPause();
  ASSERT_TRUE(program().Session.IsPaused);
  const std::int32_t records = control(4).get(dispid::RecordCount).longValue();
  for (int line = 0; line < 6; ++line) {
    control(4).call(dispid::DrawTrendLine,
                    {Variant(std::int32_t{0}), Variant(1300.0 + line), Variant(records - 40),
                     Variant(1320.0 + line), Variant(records - 5),
                     Variant("line" + std::to_string(line))});
  }
  stopWhilePaused();
  const fs::path file = drawingsFile(4);
  ASSERT_GT(fs::file_size(file), 2000u);
  std::string cut = platform::readFileBytes(file).value_or("");
  cut.resize(2000);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << cut;
  m_services.clearMessages();

  // The next Start tells of the damaged file by name, and not as a rewind.
  playAndPause();
  ASSERT_EQ(m_services.messages().size(), 1u) << ::testing::PrintToString(messageTexts());
  const std::string notice = m_services.messages()[0].text;
  EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
  EXPECT_EQ(notice.find("rewind"), std::string::npos) << notice;
  EXPECT_EQ(notice, FillFileName(Lexo_RTString(kTextDrawingsNotRead), "\r\n" + file.string()));
  // After the signature, version and panel count and the first panel's counts of
  // texts, markers and studies: as many trend lines of 464 bytes as 2,000 bytes
  // hold whole.
  EXPECT_EQ(objects(4, typelib::lsTrendLine), (2000 - 12 - 3 * 4) / 464);
  EXPECT_EQ(platform::readFileBytes(keptAside(file)), cut);

  drawRectangle(4);
  ASSERT_EQ(objects(4, typelib::lsRectangle), 1);
  m_services.clearMessages();
  for (int round = 1; round <= 2; ++round) {
    rewind();
    EXPECT_EQ(objects(4, typelib::lsRectangle), 1) << "rewind " << round;
    EXPECT_EQ(objects(4, typelib::lsTrendLine), 4) << "rewind " << round;
  }
  EXPECT_TRUE(m_services.messages().empty()) << ::testing::PrintToString(messageTexts());
  EXPECT_GT(fs::file_size(file), 2000u);
  stopWhilePaused();

  // The session after: everything back, and nothing to tell.
  m_services.clearMessages();
  playAndPause();
  EXPECT_TRUE(m_services.messages().empty()) << ::testing::PrintToString(messageTexts());
  EXPECT_EQ(objects(4, typelib::lsRectangle), 1);
  EXPECT_EQ(objects(4, typelib::lsTrendLine), 4);
  EXPECT_EQ(platform::readFileBytes(keptAside(file)), cut);
  stopWhilePaused();
}

// Pause, Stop (Yes), Pause on the idle panel, Start: the new session comes up
// paused. Charts 1 to 3 show the newest 100 records, as their boxes say, not
// the whole history, and the results window shows the position.
TEST_F(DrawingsSessionTest, ASessionStartedPausedShowsTheRecordsOfTheBoxAndThePosition) {
  playAndPause();
  ASSERT_TRUE(program().Session.IsPaused);
  panel().CommandStop_Click();  // Yes: the day ends where it stands
  ASSERT_FALSE(program().Session.IsPaused);
  panel().CommandPause_Click();
  panel().CommandPlay_Click();
  ASSERT_TRUE(program().Session.IsPlaying);
  ASSERT_TRUE(program().Session.IsPaused);
  for (int number = 1; number <= 3; ++number) {
    SCOPED_TRACE(number);
    ChartControl& chart = control(number);
    const std::int32_t records = chart.get(dispid::RecordCount).longValue();
    ASSERT_GT(records, 100);
    EXPECT_EQ(chart.get(dispid::MaxDisplayRecords).longValue(), 100);
    const std::int32_t first = chart.get(dispid::FirstVisibleRecord).longValue();
    const std::int32_t last = chart.get(dispid::LastVisibleRecord).longValue();
    EXPECT_EQ(last - first + 1, 100);
    EXPECT_EQ(last, records);
  }
  auto* position = window().Stats()->findChild<QLineEdit*>("LongDisplay");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->text().toStdString(), "0");
  stopWhilePaused();
}

}  // namespace
}  // namespace kesto
