// The studies and drawings of the chart windows across real sessions of the
// program: a studies or drawings file damaged between sessions, and a session
// started while the last one was left paused.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chartcontrol/typelib/plotvane_typelib.h"
#include "platform/dates/julian_date.h"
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
#include "simulator/trading/frm_quote.h"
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

  // One step of a scripted day: its action runs once the session has replayed
  // `minute` minutes, while it plays.
  struct DayStep {
    std::int32_t minute;
    std::function<void()> action;
  };
  // `start` (Play or Continue), the steps run in turn; how many ran.
  std::size_t runDay(const std::function<void()>& start, const std::vector<DayStep>& steps) {
    std::size_t next = 0;
    m_services.onProcessEvents([&](int) {
      const SessionState& session = program().Session;
      if (next >= steps.size() || !session.IsPlaying || session.IsPaused ||
          session.SessionFirstIndex <= 0) {
        return;
      }
      if (session.CurrentMinuteIndex - session.SessionFirstIndex >= steps[next].minute) {
        steps[next++].action();
      }
    });
    start();
    m_services.onProcessEvents({});
    return next;
  }
  std::size_t playDay(const platform::CalendarDate& day, const std::vector<DayStep>& steps) {
    panel().SetDatePickerValue(day);
    return runDay([this] { panel().CommandPlay_Click(); }, steps);
  }
  // The end-of-day questions of a stopped day: keep the charts, log the trades.
  void keepTheChartsAtTheEndOfTheDay() {
    m_services.scriptNextDialog({{{"CheckRewindYN", false},
                                  {"CheckSaveChartConfig", true},
                                  {"CheckCloseTrades", true},
                                  {"CheckSaveTrades", true}},
                                 {},
                                 platform::kAnswerOk});
  }
  // A market order of `contracts` from the quote window.
  void trade(bool buy, int contracts) {
    frm_quote& quote = *window().Quote();
    quote.findChild<QLineEdit*>("NoOfContracts")->setText(QString::number(contracts));
    if (buy) {
      quote.CommandBUY_Click();
    } else {
      quote.CommandSell_Click();
    }
  }

  // The date of record `record` (from 1) of a chart's bars.
  double barDate(int number, std::int32_t record) {
    return control(number)
        .call(dispid::GetJDate, {Variant(std::string("ES.close")), Variant(record)})
        .doubleValue();
  }
  std::int32_t startRecord(int number, std::int32_t type, const std::string& key) {
    return control(number)
        .call(dispid::GetObjectStartRecord, {Variant(type), Variant(key)})
        .longValue();
  }
  std::int32_t endRecord(int number, std::int32_t type, const std::string& key) {
    return control(number)
        .call(dispid::GetObjectEndRecord, {Variant(type), Variant(key)})
        .longValue();
  }
  // The date and time of a Julian date, to the minute.
  static std::string minuteText(double julianDate) {
    const platform::DateParts p = platform::JulianToDateParts(julianDate);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", p.m_year, p.m_month, p.m_day,
                  p.m_hour, p.m_minute);
    return text;
  }
  // The pixels of the chart's area in that colour.
  // The chart's window shown at 820 x 620, its chart updated.
  void showChart(int number) {
    ChartWindow& window = chart(number);
    window.show();
    window.resize(820, 620);
    QCoreApplication::processEvents();
    control(number).call(dispid::Update);
    QCoreApplication::processEvents();
  }
  int pixelsOf(int number, QRgb colour) {
    ChartWindow& window = chart(number);
    showChart(number);
    QCoreApplication::processEvents();
    const QImage image = window.ControlArea()->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x)
        count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    }
    return count;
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

// ES on 8 March: Buy 2 at 9:31, Sell 1 at 9:33 and Sell 1 at 9:35, the day
// stopped keeping the configuration. On 9 March chart 1's history begins a
// session later, yet the three arrows stand over the 8 March bars that hold
// their fills (bars of three minutes from 9:30, each dated at its last minute),
// not over 9 March's first bars.
TEST_F(DrawingsSessionTest, YesterdaysFillMarkersStandOnTheBarsOfTheirFillsTheNextDay) {
  namespace tl = plotvane::typelib;
  keepTheChartsAtTheEndOfTheDay();
  ASSERT_EQ(playDay({2012, 3, 8}, {{1, [&] { trade(true, 2); }},
                                   {3, [&] { trade(false, 1); }},
                                   {5, [&] { trade(false, 1); }},
                                   {8, [&] { panel().CommandStop_Click(); }}}),
            4u);
  const ExecutedTradeTable& fills = program().Trades.executedTrades;
  const std::vector<std::string> fillMinutes = {minuteText(fills.row(1).FillTime),
                                                minuteText(fills.row(2).FillTime),
                                                minuteText(fills.row(3).FillTime)};
  ASSERT_EQ(fillMinutes,
            (std::vector<std::string>{"2012-03-08 09:31", "2012-03-08 09:33", "2012-03-08 09:35"}));

  ASSERT_EQ(playDay({2012, 3, 9}, {{5, [&] { panel().CommandPause_Click(); }}}), 1u);
  ASSERT_TRUE(program().Session.IsPaused);
  const std::vector<std::pair<std::int32_t, std::string>> markers = {
      {tl::otBuySymbolObject, " 1"},
      {tl::otSellSymbolObject, " 2"},
      {tl::otSellSymbolObject, " 3"}};
  std::vector<std::string> bars;
  for (const auto& [type, key] : markers) {
    bars.push_back(minuteText(barDate(1, startRecord(1, type, key))));
  }
  EXPECT_EQ(bars,
            (std::vector<std::string>{"2012-03-08 09:32", "2012-03-08 09:35", "2012-03-08 09:35"}));
  stopWhilePaused();
}

// On 8 March, paused at 9:38: a trend line between two 7 March bars on charts 1
// and 2 (magenta) and between two days on chart 4, a text on chart 3 at the day's
// newest bar and a horizontal line through the Draw menu on chart 1. Each chart's
// history starts on its own day (chart 1 a session later on 9 March than on 8
// March, chart 2 a session earlier and chart 4 a day earlier on 7 March).
// Replayed forward, every drawing stands on the bar it was drawn on; replayed
// back to 7 March, the drawings on bars that day's chart does not hold yet are
// not shown anywhere, but their files keep them, and the next 9 March shows them
// again where they were. The horizontal line spans every chart.
TEST_F(DrawingsSessionTest, ATrendLineAndATextStayOnTheirBarsReplayedForwardAndBack) {
  namespace tl = plotvane::typelib;
  constexpr QRgb kMagenta = 0xFF00FF;
  ASSERT_EQ(playDay({2012, 3, 8}, {{8, [&] { panel().CommandPause_Click(); }}}), 1u);
  ASSERT_TRUE(program().Session.IsPaused);

  // Bars 40 and 10 before the newest lie on 7 March on charts 1 and 2, on days of
  // January and February on chart 4 (daily bars).
  struct Line {
    int chart;
    std::string first;
    std::string second;
  };
  std::vector<Line> lines;
  for (int number : {1, 2, 4}) {
    ChartControl& chart = control(number);
    const std::int32_t newest = chart.get(dispid::RecordCount).longValue();
    chart.call(dispid::DrawTrendLine,
               {Variant(std::int32_t{0}), Variant(1360.0), Variant(newest - 40), Variant(1375.0),
                Variant(newest - 10), Variant(std::string("line"))});
    chart.put(dispid::ObjectColor, {Variant(tl::otLineStudyObject), Variant(std::string("line")),
                                    Variant(std::int32_t{0xFF00FF})});
    lines.push_back({number, minuteText(barDate(number, newest - 40)),
                     minuteText(barDate(number, newest - 10))});
    if (number == 4) continue;
    ASSERT_EQ(lines.back().first.substr(0, 10), "2012-03-07");
    ASSERT_EQ(lines.back().second.substr(0, 10), "2012-03-07");
    EXPECT_GT(pixelsOf(number, kMagenta), 0) << "chart " << number;
  }
  // The text over chart 3's newest bar, the 15 minutes from 9:30, at the pixel of
  // the bar's place in the window (counted from 1).
  showChart(3);
  ChartControl& chart3 = control(3);
  const std::int32_t newest3 = chart3.get(dispid::RecordCount).longValue();
  const std::int32_t place = newest3 - chart3.get(dispid::FirstVisibleRecord).longValue() + 1;
  const std::int32_t x = chart3.call(dispid::GetXPixel, {Variant(place)}).longValue() + 1;
  chart3.call(dispid::AddStaticText,
              {Variant(std::int32_t{0}), Variant(std::string("opening range")),
               Variant(std::string("note")), Variant(std::int32_t{0x0000FF}),
               Variant::boolean(true), Variant(x), Variant(std::int32_t{60})});
  ASSERT_EQ(startRecord(3, tl::otStaticTextObject, "note"), newest3);
  // A horizontal line at 1370 through the Draw menu.
  m_services.answerNextInputBox("1370");
  chart(1).MenuItem("mnuHorizontalLline")->trigger();
  ASSERT_EQ(startRecord(1, tl::otLineStudyObject, "0"), 1);
  ASSERT_EQ(endRecord(1, tl::otLineStudyObject, "0"), 2000);

  const auto expectOnTheirBars = [&](const char* day, std::vector<int> charts) {
    SCOPED_TRACE(day);
    for (const Line& line : lines) {
      if (std::find(charts.begin(), charts.end(), line.chart) == charts.end()) continue;
      EXPECT_EQ(
          minuteText(barDate(line.chart, startRecord(line.chart, tl::otLineStudyObject, "line"))),
          line.first)
          << "chart " << line.chart;
      EXPECT_EQ(
          minuteText(barDate(line.chart, endRecord(line.chart, tl::otLineStudyObject, "line"))),
          line.second)
          << "chart " << line.chart;
    }
    EXPECT_EQ(startRecord(1, tl::otLineStudyObject, "0"), 1);
    EXPECT_EQ(endRecord(1, tl::otLineStudyObject, "0"), 2000);
  };
  const auto expectOnTheNinth = [&](const char* day) {
    expectOnTheirBars(day, {1, 2, 4});
    // The 15-minute bar of the 8 March history holding 9:30 to 9:44.
    EXPECT_EQ(minuteText(barDate(3, startRecord(3, tl::otStaticTextObject, "note"))),
              "2012-03-08 09:44");
  };
  // Resumed and stopped, keeping the configuration.
  keepTheChartsAtTheEndOfTheDay();
  ASSERT_EQ(
      runDay([this] { panel().CommandCont_Click(); }, {{9, [&] { panel().CommandStop_Click(); }}}),
      1u);

  ASSERT_EQ(playDay({2012, 3, 9}, {{5, [&] { panel().CommandPause_Click(); }}}), 1u);
  expectOnTheNinth("9 March");
  stopWhilePaused();

  // Back to 7 March, paused at 9:35: 7 March's afternoon and 8 March are still to
  // come, and nothing of what was drawn on them shows; chart 4's days are there
  // (its history starts a day earlier), and its line stands on them.
  ASSERT_EQ(playDay({2012, 3, 7}, {{5, [&] { panel().CommandPause_Click(); }}}), 1u);
  expectOnTheirBars("7 March", {4});
  for (int number : {1, 2}) {
    // Chart 1 also holds the horizontal line.
    EXPECT_EQ(objects(number, tl::lsTrendLine), number == 1 ? 2 : 1) << "chart " << number;
    EXPECT_EQ(pixelsOf(number, kMagenta), 0) << "chart " << number;
  }
  EXPECT_EQ(control(3).call(dispid::GetObjectCount, {Variant(tl::otStaticTextObject)}).longValue(),
            1);
  stopWhilePaused();

  ASSERT_EQ(playDay({2012, 3, 9}, {{5, [&] { panel().CommandPause_Click(); }}}), 1u);
  expectOnTheNinth("9 March again");
  stopWhilePaused();
}

}  // namespace
}  // namespace kesto
