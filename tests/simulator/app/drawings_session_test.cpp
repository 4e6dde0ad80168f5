// The studies and drawings of the chart windows across real sessions of the
// program: a studies or drawings file damaged between sessions, and a session
// started while the last one was left paused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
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
#include "tests/support/studies_file.h"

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
  // The file's number in its file system: the same file under another name
  // keeps it, a copy does not.
  static ino_t fileNumber(const fs::path& file) {
    struct stat entry {};
    EXPECT_EQ(::lstat(file.c_str(), &entry), 0) << file;
    return entry.st_ino;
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

  // A study of the Bottom Studies menu, applied with its dialog's defaults.
  void addBottomStudy(int number, std::int32_t kind) {
    QAction* item = chart(number).MenuItem("SubMenuBotStudies(" + std::to_string(kind) + ")");
    ASSERT_NE(item, nullptr) << kind;
    item->trigger();
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() != "indicatorParamDialog" || !widget->isVisible()) continue;
      if (auto* apply = widget->findChild<QPushButton*>("applyButton")) apply->click();
    }
    QCoreApplication::processEvents();
  }
  std::int32_t studiesOfKind(int number, std::int32_t kind) {
    return control(number).call(dispid::GetIndicatorCountByType, {Variant(kind)}).longValue();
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
    control(4).call(
        dispid::DrawTrendLine,
        {Variant(std::int32_t{0}), Variant(1300.0 + line), Variant(records - 40),
         Variant(1320.0 + line), Variant(records - 5), Variant("line" + std::to_string(line))});
  }
  stopWhilePaused();
  const fs::path file = drawingsFile(4);
  ASSERT_GT(fs::file_size(file), 2000u);
  std::string cut = platform::readFileBytes(file).value_or("");
  cut.resize(2000);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << cut;
  const ino_t cutFile = fileNumber(file);
  m_services.clearMessages();

  // The next Start tells of the damaged file by name, and not as a rewind.
  playAndPause();
  ASSERT_EQ(m_services.messages().size(), 1u) << ::testing::PrintToString(messageTexts());
  const std::string notice = m_services.messages()[0].text;
  EXPECT_NE(notice.find(file.string()), std::string::npos) << notice;
  EXPECT_EQ(notice.find("rewind"), std::string::npos) << notice;
  EXPECT_EQ(notice,
            FillFileName(Lexo_RTString(kTextChartFilesNotRead),
                         "\r\n" + file.string() + "\r\n    kept as ES_chart4_Info.otp.damaged"));
  // After the signature, version and panel count and the first panel's counts of
  // texts, markers and studies: as many trend lines of 464 bytes as 2,000 bytes
  // hold whole.
  EXPECT_EQ(objects(4, typelib::lsTrendLine), (2000 - 12 - 3 * 4) / 464);
  EXPECT_EQ(platform::readFileBytes(keptAside(file)), cut);
  // The file itself was renamed, not copied.
  EXPECT_EQ(fileNumber(keptAside(file)), cutFile);
  EXPECT_FALSE(fs::exists(file));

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

// Chart 2 with twelve Bottom Studies added through its menu, Stop: the chart
// writes its studies file. Then the file damaged in three ways in turn, each
// met by a Start: the notice names the file and the name it is kept under (the
// next free one each time), the chart shows the studies the file holds whole,
// the damaged bytes lie under the new name, and the next Stop writes the
// chart's studies without touching them.
TEST_F(DrawingsSessionTest, ADamagedStudiesFileIsNamedAtStartAndKeptAsideUntouched) {
  // The first twelve items of the Bottom Studies menu.
  const std::vector<std::int32_t> kinds = {8, 9, 11, 12, 13, 14, 15, 16, 18, 21, 22, 23};
  playAndPause();
  ASSERT_TRUE(program().Session.IsPaused);
  for (const std::int32_t kind : kinds) addBottomStudy(2, kind);
  for (const std::int32_t kind : kinds) ASSERT_EQ(studiesOfKind(2, kind), 1) << kind;
  stopWhilePaused();
  const fs::path file = appServices().programFolder() / "ES_chart2_Info.tpl";
  const std::string saved = platform::readFileBytes(file).value_or("");
  const std::vector<testing::StudiesFileBlock> blocks = testing::StudiesFileBlocks(saved);
  ASSERT_EQ(blocks.size(), 12u);
  ASSERT_EQ(blocks.back().end, saved.size());

  struct Case {
    const char* what;
    std::string bytes;
    std::size_t studiesShown;
  };
  // 14,900 bytes: the three first studies' blocks end at 3,664, the fourth's at
  // 5,236.
  ASSERT_EQ(saved.size(), 14900u);
  ASSERT_EQ(blocks[2].end, 3664u);
  ASSERT_EQ(blocks[3].end, 5236u);
  const std::vector<Case> cases = {
      // Inside the parameter records of the fourth study.
      {"cut to 5,000 bytes", saved.substr(0, 5000), 3},
      // 300 bytes into the fourth study's series record.
      {"cut inside a series record", saved.substr(0, blocks[3].series[0] + 300), 3},
      {"cut 7 bytes short", saved.substr(0, saved.size() - 7), 11},
      {"12 bytes after the last block", saved + std::string(12, '\x01'), 12},
  };
  for (std::size_t round = 0; round < cases.size(); ++round) {
    const Case& c = cases[round];
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
    m_services.clearMessages();
    playAndPause();

    fs::path kept = file;
    kept += round == 0 ? std::string(".damaged") : ".damaged" + std::to_string(round + 1);
    ASSERT_EQ(m_services.messages().size(), 1u) << ::testing::PrintToString(messageTexts());
    EXPECT_EQ(m_services.messages()[0].text,
              FillFileName(Lexo_RTString(kTextChartFilesNotRead),
                           "\r\n" + file.string() + "\r\n    kept as " + kept.filename().string()));
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      EXPECT_EQ(studiesOfKind(2, kinds[k]), k < c.studiesShown ? 1 : 0) << kinds[k];
    }
    EXPECT_EQ(platform::readFileBytes(kept), c.bytes);

    stopWhilePaused();
    EXPECT_EQ(platform::readFileBytes(kept), c.bytes);
    // The chart's studies are written in the file's place.
    const std::string written = platform::readFileBytes(file).value_or("");
    ASSERT_GE(written.size(), 8u + 508u);
    EXPECT_EQ(testing::StudiesFileBlocks(written).size(), c.studiesShown);
    // The next round damages the file the first session wrote.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << saved;
  }

  // The file whole again: all twelve studies, and nothing to tell.
  m_services.clearMessages();
  playAndPause();
  EXPECT_TRUE(m_services.messages().empty()) << ::testing::PrintToString(messageTexts());
  for (const std::int32_t kind : kinds) EXPECT_EQ(studiesOfKind(2, kind), 1) << kind;
  stopWhilePaused();
}

// A damaged studies file that cannot be renamed (every name it could be kept
// under is taken) is named as left as it is, and neither a rewind nor the next
// Stop writes over it.
TEST_F(DrawingsSessionTest, ADamagedStudiesFileThatCannotBeKeptAsideIsNotWrittenOver) {
  playAndPause();
  for (const std::int32_t kind : {8, 9}) addBottomStudy(2, kind);
  stopWhilePaused();
  const fs::path file = appServices().programFolder() / "ES_chart2_Info.tpl";
  const std::string saved = platform::readFileBytes(file).value_or("");
  const std::vector<testing::StudiesFileBlock> blocks = testing::StudiesFileBlocks(saved);
  ASSERT_EQ(blocks.size(), 2u);
  const std::string cut = saved.substr(0, blocks[1].series[0] + 10);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << cut;
  for (int number = 1; number <= 99; ++number) {
    fs::path taken = file;
    taken += number == 1 ? std::string(".damaged") : ".damaged" + std::to_string(number);
    std::ofstream(taken) << "an earlier file";
  }

  m_services.clearMessages();
  playAndPause();
  ASSERT_EQ(m_services.messages().size(), 1u) << ::testing::PrintToString(messageTexts());
  EXPECT_EQ(m_services.messages()[0].text,
            FillFileName(Lexo_RTString(kTextChartFilesNotRead),
                         "\r\n" + file.string() + "\r\n    " + Lexo_RTString(kTextNotRenamed)));
  EXPECT_EQ(studiesOfKind(2, 8), 1);
  EXPECT_EQ(studiesOfKind(2, 9), 0);
  m_services.clearMessages();
  rewind();
  EXPECT_TRUE(m_services.messages().empty()) << ::testing::PrintToString(messageTexts());
  EXPECT_EQ(studiesOfKind(2, 8), 1);
  EXPECT_EQ(platform::readFileBytes(file), cut);
  stopWhilePaused();
  EXPECT_EQ(platform::readFileBytes(file), cut);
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
