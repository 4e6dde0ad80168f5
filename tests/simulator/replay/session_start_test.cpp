/*
 * Drives SessionControl through whole sessions: Play prepares windows and charts, loads the
 * history and runs the replay inside the call; Stop or the end of the data closes the day through
 * EndThePlot. A real ReplayEngine runs over the small session market, while the panel and window
 * callbacks write into one shared log, so their order can be checked as a single list. Session
 * state is read from the shared Program, and saved results from the setup file and daily trade log
 * in the test's folder.
 */
#include "simulator/replay/session_start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/files/daily_trade_log.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/market_requests.h"
#include "tests/simulator/replay/session_market.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

using Log = std::vector<std::string>;

// The panel as Play, Stop and EndThePlot see it, writing what is done to it into
// the shared log.
class FakePanel final : public SessionPanel {
public:
  explicit FakePanel(Log& log) : m_log(log) {}

  // Logs the caption the button takes: "panel:Stop" when a session begins, "panel:Play" when the
  // panel is idle again.
  void ShowPlayingButtons(bool playing) override {
    m_playing = playing;
    m_log.push_back(playing ? "panel:Stop" : "panel:Play");
  }
  void SetDatePickerEnabled(bool enabled) override { m_pickerEnabled = enabled; }
  platform::CalendarDate DatePickerValue() const override { return m_date; }
  void SetDatePickerValue(const platform::CalendarDate& date) override { m_date = date; }
  void ResetSpeed() override { m_log.push_back("ResetSpeed"); }
  void SetQuoteButtonsEnabled(bool enabled) override { m_quoteButtons = enabled; }
  // Does no more than log, so a cleared pause after a Stop comes from the code under test and not
  // from the panel.
  void ResumeSession() override { m_log.push_back("panel:Continue"); }

  bool m_playing = false;
  bool m_pickerEnabled = true;
  bool m_quoteButtons = false;
  // The last day of the session market, and the one day that has minutes; tests pick another date
  // to be refused.
  platform::CalendarDate m_date{2012, 3, 14};

private:
  Log& m_log;
};

class SessionStartTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    testing::fillSessionMarket(m_program);
    SetDefaultSetup(m_program.Setup, folder().string());
    // Set again after SetDefaultSetup, so the chart captions the tests expect do not depend on the
    // default intervals.
    m_program.Setup.ChartBarInterval = {3, 5, 15, 200};
    // Filled before the engine is built. The answers are read from m_saveTrades when the question
    // comes, so a test can still change them after SetUp.
    m_hooks.endOfDayQuestions = [this] {
      m_log.push_back("EndOfDayQuestions");
      m_program.Session.EodSaveTrades = m_saveTrades;
      m_program.Session.EodCloseTrades = true;
    };
    // The engine starts with an empty chart set. Ticks can reach the recorder only because Play
    // passes on the set it gets from the Charts callback.
    m_engine = std::make_unique<ReplayEngine>(m_program, m_services, ChartSet{}, m_hooks);
    m_control = std::make_unique<SessionControl>(m_program, m_services, *m_engine, m_panel,
                                                 recordingWindows());
  }

  SessionWindows recordingWindows() {
    SessionWindows w;
    // The inner lambda holds its own copy of the text, since the parameter is gone once note
    // returns.
    const auto note = [this](std::string what) { return [this, what] { m_log.push_back(what); }; };
    w.UnloadChartWindows = note("UnloadChartWindows");
    w.LoadChartWindows = note("LoadChartWindows");
    w.ShowChildWindows = note("ShowChildWindows");
    w.RestoreWindowLayout = note("RestoreWindowLayout");
    w.ShowChartsNormal = note("ShowChartsNormal");
    w.RestoreChartLayout = note("RestoreChartLayout");
    w.TileWindows = note("TileWindows");
    w.TileChartWindows = note("TileChartWindows");
    w.SaveWindowLayout = note("SaveWindowLayout");
    w.SetMenusForPlay = note("SetMenusForPlay");
    w.SetMenusForStop = note("SetMenusForStop");
    w.FirstRun = [this] { return m_firstRun; };
    w.SetChartCaption = [this](int chart, const std::string& caption) {
      m_captions.push_back(caption);
      m_log.push_back("Caption" + std::to_string(chart));
    };
    w.ClearAllSeries = [this](int chart) {
      m_log.push_back("ClearAllSeries" + std::to_string(chart));
    };
    w.ClearDrawings = [this](int chart) {
      m_log.push_back("ClearDrawings" + std::to_string(chart));
    };
    w.SetRealTimeXLabels = [this](int chart) {
      m_log.push_back("RealTimeXLabels" + std::to_string(chart));
    };
    w.Charts = [this] { return m_charts.set(); };
    w.SaveChartTemplates = note("SaveChartTemplates");
    // Calls m_history through the fixture each time, so a test can replace the history's outcome
    // between two Plays.
    w.LoadHistory = [this](const std::string& caption) {
      m_log.push_back("LoadHistory:" + caption);
      m_history();
    };
    w.ClearTradingDisplays = note("ClearTradingDisplays");
    w.FocusQuote = note("FocusQuote");
    w.LoadDailyTradeLogView = note("LoadDailyTradeLogView");
    return w;
  }

  // The history building as it goes right: the day's minutes are the session.
  void findSession() {
    // Session indexes count from 1, so the range 1 to 12 covers all the minutes of the market.
    m_program.Session.SessionFirstIndex = 1;
    m_program.Session.SessionLastIndex = testing::kSessionMinutes;
  }

  std::vector<std::string> logFrom(const std::string& first) const {
    // If the entry is missing, this is the end of the log and the result is empty, so callers
    // check the size before they use positions.
    auto at = std::find(m_log.begin(), m_log.end(), first);
    return {at, m_log.end()};
  }

  bool setupWritten() const { return platform::fileExists(folder() / kSetupFileName); }
  SetupRecord setupOnDisk() const {
    SetupRecord setup;
    ReadSetupFile(setup, folder().string());
    return setup;
  }

  Program m_program;
  ReplayHooks m_hooks;
  Log m_log;
  std::vector<std::string> m_captions;
  // Needs m_log declared before it, as it keeps a reference to it.
  FakePanel m_panel{m_log};
  testing::RecordingCharts m_charts;
  std::function<void()> m_history = [this] { findSession(); };
  bool m_firstRun = false;
  bool m_saveTrades = false;
  // Declared last, engine before control, so that on destruction the control goes first, then the
  // engine, and the objects they were given after both.
  std::unique_ptr<ReplayEngine> m_engine;
  std::unique_ptr<SessionControl> m_control;
};

TEST_F(SessionStartTest, PlayPreparesTheWindowsInOrderAndReplaysTheDayToItsEnd) {
  m_program.Trades.OrderCounter = 7;
  // A leftover index from an earlier day; Play must end up with the range the history building
  // sets.
  m_program.Session.SessionFirstIndex = 99;
  m_control->CommandPlay();

  // The order matters: old chart windows are closed before new ones are loaded, the charts are
  // emptied before the history fills them, and the menus change only once the history has given a
  // session. The last two entries come from the end of the day, as the replay runs to its end
  // inside CommandPlay.
  EXPECT_EQ(m_log, (Log{"UnloadChartWindows", "panel:Stop",
                        "ResetSpeed",         "ClearTradingDisplays",
                        "LoadChartWindows",   "ShowChildWindows",
                        "TileWindows",        "ShowChartsNormal",
                        "TileChartWindows",   "Caption1",
                        "Caption2",           "Caption3",
                        "Caption4",           "ClearAllSeries1",
                        "ClearAllSeries2",    "ClearAllSeries3",
                        "ClearAllSeries4",    "ClearDrawings1",
                        "ClearDrawings2",     "ClearDrawings3",
                        "ClearDrawings4",     "RealTimeXLabels1",
                        "RealTimeXLabels2",   "RealTimeXLabels3",
                        "RealTimeXLabels4",   "LoadHistory:" + Lexo_RTString(kTextHistoryCaption),
                        "SetMenusForPlay",    "FocusQuote",
                        "EndOfDayQuestions",  "panel:Play"}));
  const std::string instrument = " - E-mini S&P 500 Futures";
  EXPECT_EQ(m_captions, (std::vector<std::string>{
                            "Chart 1 -  3" + Lexo_RTString(kTextChartMinuteBars) + instrument,
                            "Chart 2 -  5" + Lexo_RTString(kTextChartMinuteBars) + instrument,
                            "Chart 3 -  15" + Lexo_RTString(kTextChartMinuteBars) + instrument,
                            "Chart 4 - " + Lexo_RTString(kTextChartDailyBars) + instrument}));
  EXPECT_EQ(m_program.Startup.SessionStartDate, (platform::CalendarDate{2012, 3, 14}));
  // ResetSession leaves this counter alone, so Play has to clear it for order numbers to start
  // over.
  EXPECT_EQ(m_program.Trades.OrderCounter, 0);
  // The replay fed the session's minutes to the charts the windows gave.
  EXPECT_EQ(m_program.Session.CurrentMinuteIndex, testing::kSessionMinutes);
  EXPECT_FALSE(m_charts.callsTo("AppendValueAsTick").empty());
  // EndThePlot: idle again, setup written, no trades saved.
  EXPECT_FALSE(m_program.Session.IsPlaying);
  EXPECT_TRUE(m_panel.m_pickerEnabled);
  EXPECT_FALSE(m_panel.m_quoteButtons);
  EXPECT_TRUE(setupWritten());
  EXPECT_FALSE(platform::fileExists(DailyTradeLogPath(folder())));
  EXPECT_FALSE(m_control->SessionOpen());
  EXPECT_TRUE(m_services.messages().empty());
}

// A layout is restored only when one was saved: the places of a new setup file
// (a File > Open before any Stop asks for the layout all the same) are tiled.
TEST_F(SessionStartTest, PlayRestoresTheSavedLayoutOnlyWhenAskedAndNotOnAFirstRun) {
  struct Case {
    bool firstRun;
    std::int16_t restoreLayout;
    bool layoutSaved;
    Log layout;
    std::int16_t restoreLayoutAfter;
  };
  const Log tiled{"ShowChildWindows", "TileWindows", "ShowChartsNormal", "TileChartWindows"};
  const Log restored{"ShowChildWindows", "RestoreWindowLayout", "ShowChartsNormal",
                     "RestoreChartLayout"};
  // Supplies the default chart width, which marks a setup whose layout was never saved.
  SetupRecord fresh;
  SetDefaultSetup(fresh, folder().string());
  // In these flags -1 means yes and 0 means no. Only the first case meets all the conditions, and
  // its flag is used up and becomes 0. The third and fourth are tiled but keep their -1, so the
  // wish to restore stays for a later Play.
  for (const Case& c :
       {Case{false, -1, true, restored, 0}, Case{false, 0, true, tiled, 0},
        Case{true, -1, true, tiled, -1}, Case{false, -1, false, tiled, -1}}) {
    m_log.clear();
    m_firstRun = c.firstRun;
    // A Stop stores chart 1 as the tiling made it, wider than a new setup's.
    m_program.Setup.Chart1Width = c.layoutSaved ? 17000 : fresh.Chart1Width;
    m_program.Setup.RestoreLayout = c.restoreLayout;
    m_program.Session.IsPaused = true;  // Play then stops at the first tick
    m_control->CommandPlay();
    const Log fromLoad = logFrom("LoadChartWindows");
    // Guards the iterators below: one entry for the load and four for the layout.
    ASSERT_GE(fromLoad.size(), 5u);
    EXPECT_EQ(Log(fromLoad.begin() + 1, fromLoad.begin() + 5), c.layout)
        << c.firstRun << " " << c.restoreLayout << " " << c.layoutSaved;
    EXPECT_EQ(m_program.Setup.RestoreLayout, c.restoreLayoutAfter);
    if (c.layout == restored) {
      // Read before the Stop below, which saves the layout and sets the flag in the file to -1
      // again.
      EXPECT_EQ(setupOnDisk().RestoreLayout, 0);
    }
    m_program.Session.IsPaused = false;
    // Brings the session back to idle, so the next case's Play starts a new one; the log entries
    // of this Stop are dropped by the clear at the top of the loop.
    m_control->CommandStop();  // answered Yes
  }
}

TEST_F(SessionStartTest, AStartDateWithoutDailyDataIsRefusedAfterTheChartsAreClosed) {
  m_panel.m_date = {2012, 3, 17};  // a Saturday
  m_control->CommandPlay();
  // The refusal comes before the panel is switched, so there is no "panel:Stop" to undo and the
  // start date in Startup stays unset.
  EXPECT_EQ(m_log, Log{"UnloadChartWindows"});
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text,
            Lexo_RTString(kTextNoDailyData) + "\r\n" + Lexo_RTString(kTextChooseAnotherDate));
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbOkOnly);
  EXPECT_FALSE(m_program.Session.IsPlaying);
  EXPECT_EQ(m_program.Startup.SessionStartDate, platform::CalendarDate{});
  EXPECT_FALSE(setupWritten());
}

// The history building may find no session on the start day (the day has a
// daily record but no minutes in the session hours, or lies before the data's
// minutes): Play then says so and goes back to idle without writing anything.
TEST_F(SessionStartTest, PlayRefusesAStartDateWhoseSessionTheHistoryCannotFind) {
  struct Case {
    const char* what;
    std::int32_t first;
    std::int32_t last;
  };
  // A usable range has 1 <= first <= last <= MinuteCount. Each case breaks one part of it; the
  // third ends at 13 where the market has 12 minutes.
  for (const Case& c : {Case{"nothing found", 0, 0}, Case{"first after last", 5, 3},
                        Case{"beyond the minutes", 1, testing::kSessionMinutes + 1},
                        Case{"negative first", -2, 4}}) {
    m_log.clear();
    m_services.clearMessages();
    // Refers to the loop's current case, so it is replaced on each turn and called only within
    // that turn.
    m_history = [&] {
      m_program.Session.SessionFirstIndex = c.first;
      m_program.Session.SessionLastIndex = c.last;
    };
    m_control->CommandPlay();
    ASSERT_EQ(m_services.messages().size(), 1u) << c.what;
    EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextSessionNotFound)) << c.what;
    // Here the panel had already been switched to playing, so unlike the refusal for a missing day
    // it has to be set back.
    EXPECT_EQ(m_log.back(), "panel:Play") << c.what;
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "SetMenusForPlay"), 0) << c.what;
    EXPECT_FALSE(m_program.Session.IsPlaying) << c.what;
    EXPECT_TRUE(m_panel.m_pickerEnabled);
    EXPECT_FALSE(m_panel.m_quoteButtons);
    EXPECT_FALSE(m_control->SessionOpen());
    EXPECT_TRUE(m_charts.callsTo("AppendValueAsTick").empty()) << c.what;
    EXPECT_FALSE(setupWritten()) << c.what;
  }
}

TEST_F(SessionStartTest, ASessionRangeLeftFromTheLastPlayOrOnAnotherDayIsRefused) {
  // The last session's range is still set, and the history building sets none.
  findSession();
  m_history = [] {};
  m_control->CommandPlay();
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextSessionNotFound));

  // The range is sound but its first minute lies on the day before.
  m_services.clearMessages();
  m_history = [this] { findSession(); };
  // This day has a daily record, so the first check lets it through, but the minutes are those of
  // the 14th.
  m_panel.m_date = {2012, 3, 13};
  m_control->CommandPlay();
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextSessionNotFound));
  EXPECT_FALSE(m_program.Session.IsPlaying);
}

TEST_F(SessionStartTest, StopSavesFirstThenAsksAndNoKeepsTheSessionGoing) {
  // With the pause already set, Play returns at the first tick and leaves the session open, which
  // lets the test call Stop from outside the loop.
  m_program.Session.IsPaused = true;
  m_control->CommandPlay();
  ASSERT_TRUE(m_program.Session.IsPlaying);
  // The picker is moved away from the session's day, to see that Stop puts it back to the 14th.
  m_panel.m_date = {2012, 3, 12};
  m_log.clear();

  m_services.answerNext(platform::kAnswerNo);
  m_control->CommandStop();
  EXPECT_EQ(m_log, (Log{"SaveWindowLayout", "SaveChartTemplates"}));
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text, Lexo_RTString(kTextStopQuestion));
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbYesNo | platform::kMbQuestion);
  // The layout is saved before the question is asked, so even after a No the next Play will
  // restore it.
  EXPECT_EQ(setupOnDisk().RestoreLayout, -1);
  EXPECT_EQ(m_panel.m_date, (platform::CalendarDate{2012, 3, 14}));
  EXPECT_TRUE(m_program.Session.IsPlaying);
  EXPECT_FALSE(m_program.Session.StopRequested);
  EXPECT_TRUE(m_panel.m_playing);

  // Yes: the replay stands paused, so its day ends where it stands, with the
  // end-of-day questions, and the panel goes back to idle.
  m_log.clear();
  m_services.answerNext(platform::kAnswerYes);
  m_control->CommandStop();
  // The replay loop has already returned, so Stop itself must take the day to its end. The first
  // "panel:Play" belongs to Stop, the last one to the closing of the session.
  EXPECT_EQ(m_log, (Log{"SaveWindowLayout", "SaveChartTemplates", "panel:Play", "SetMenusForStop",
                        "panel:Continue", "EndOfDayQuestions", "panel:Play"}));
  EXPECT_TRUE(m_program.Session.StopRequested);
  EXPECT_FALSE(m_program.Session.IsPlaying);
  EXPECT_FALSE(m_program.Session.IsPaused);
  EXPECT_TRUE(m_panel.m_pickerEnabled);
  EXPECT_FALSE(m_panel.m_quoteButtons);
  EXPECT_FALSE(m_control->SessionOpen());
}

TEST_F(SessionStartTest, AStopDuringTheReplayEndsTheLoopWithTheQuestionsAndClosesTheSession) {
  m_saveTrades = true;
  bool stopped = false;
  m_services.onProcessEvents([&](int) {
    // The flag is set before CommandStop is called, so events processed during the Stop cannot
    // start a second one. The Stop runs inside CommandPlay here, called from the replay's own
    // event handling.
    if (stopped || m_program.Session.TickCounter < 15) return;
    stopped = true;
    m_services.answerNext(platform::kAnswerYes);
    m_control->CommandStop();
  });
  m_control->CommandPlay();
  EXPECT_TRUE(stopped);
  EXPECT_LT(m_program.Session.CurrentMinuteIndex, testing::kSessionMinutes);
  // Stop and the ending loop both lead to the end of the day, but the questions may be asked only
  // once.
  EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "EndOfDayQuestions"), 1);
  EXPECT_EQ(m_log.back(), "LoadDailyTradeLogView");
  EXPECT_FALSE(m_program.Session.IsPlaying);
  EXPECT_TRUE(platform::fileExists(DailyTradeLogPath(folder())));
}

// The next day starts from the day's starting balance plus its result, valued
// from the trades: a buy of 2 at tick 15, closed at the day's end, with 1.25 a
// contract and 2.50 a trade.
TEST_F(SessionStartTest, EndThePlotSavesTheDayOnceAndCarriesTheBalanceForward) {
  m_saveTrades = true;
  m_program.Setup.StartingBalance = 51234.5;
  m_program.Setup.CommissionPerContract = 1.25;
  m_program.Setup.CommissionPerTrade = 2.5;
  m_program.Instrument.MaxContracts = 10;
  m_services.onProcessEvents([&](int) {
    // The counter check keeps it to one order, even if events are processed more than once at tick
    // 15.
    if (m_program.Session.TickCounter == 15 && m_program.Trades.OrderCounter == 0) {
      RequestMarketBuy(m_program, "2");
    }
  });
  m_control->CommandPlay();
  EXPECT_EQ(m_log.back(), "LoadDailyTradeLogView");
  const ExecutedTrade& bought = m_program.Trades.executedTrades.row(1);
  const ExecutedTrade& sold = m_program.Trades.executedTrades.row(2);
  ASSERT_TRUE(bought.isLive() && sold.isLive());
  ASSERT_EQ(sold.Contracts, 2);
  // Two contracts at 50 a point; 5.00 commission on each side.
  const std::int64_t resultCents =
      (std::llround(sold.FillPrice * 100) - std::llround(bought.FillPrice * 100)) * 2 * 50 - 1000;
  EXPECT_EQ(std::llround(m_program.Setup.StartingBalance * 100), 5123450 + resultCents);
  EXPECT_EQ(std::llround(setupOnDisk().StartingBalance * 100), 5123450 + resultCents);
  const auto log = platform::readFileBytes(DailyTradeLogPath(folder()));
  ASSERT_TRUE(log.has_value());

  // A Continue on the idle panel closes nothing a second time.
  m_control->EndThePlot();
  EXPECT_EQ(platform::readFileBytes(DailyTradeLogPath(folder())), log);
  EXPECT_EQ(std::llround(setupOnDisk().StartingBalance * 100), 5123450 + resultCents);
}

// The balance carried to the next day is the exact one: a EURUSD day that ends
// long 983 (623 at 1.2704 and 360 at 1.2879, valued at the bid of 1.3) gains
// 227,968 pips of 10 dollars, 2,279,680.00, on a balance of 50,000.
TEST_F(SessionStartTest, EndThePlotCarriesTheBalanceToTheCent) {
  m_saveTrades = true;
  m_program.Setup.StartingBalance = 50000;
  // The trades and quotes are planted here, at the end of the day, because Play empties the trade
  // book at its start and the replay sets its own quotes.
  m_hooks.endOfDayQuestions = [this] {
    m_program.Session.EodSaveTrades = true;
    // The position stays open, so its result has to come from the bid instead of from a closing
    // trade.
    m_program.Session.EodCloseTrades = false;
    m_program.Instrument.PointValue = Decimal8::whole(100000);
    m_program.Session.CurrentBid = 1.3;
    m_program.Session.CurrentAsk = 1.3001;
    TradeBook& book = m_program.Trades;
    book.executedTrades.row(1) = ExecutedTrade{2455995.0, "Buy", 1.2704, 623, -1, 1};
    book.executedTrades.row(2) = ExecutedTrade{2455995.0, "Buy", 1.2879, 360, -1, 2};
    book.OrderCounter = 2;
  };
  // Built again for the new hook. The control follows, because the old one was given the engine
  // that this assignment destroys.
  m_engine = std::make_unique<ReplayEngine>(m_program, m_services, ChartSet{}, m_hooks);
  m_control = std::make_unique<SessionControl>(m_program, m_services, *m_engine, m_panel,
                                               recordingWindows());
  m_control->CommandPlay();
  EXPECT_EQ(m_log.back(), "LoadDailyTradeLogView");
  // 623 x 0.0296 + 360 x 0.0121 = 22.7968 points, times 100,000 is 2,279,680; with the 50,000 at
  // the start that makes 2,329,680.
  EXPECT_EQ(m_program.Setup.StartingBalance, 2329680.0);
  EXPECT_EQ(setupOnDisk().StartingBalance, 2329680.0);
}

// A stock in reais at a rate of 0.57771: bought 1000 at 26.37 and sold at 22.61,
// the day loses exactly 2172.1896. The log's lines and summary and the balance
// carried to the next day are that exact result, rounded up to cents once.
TEST_F(SessionStartTest, ADayAtAFineRateIsLoggedAndCarriedExactly) {
  m_saveTrades = true;
  m_program.Setup.StartingBalance = 50000;
  m_hooks.endOfDayQuestions = [this] {
    m_program.Session.EodSaveTrades = true;
    m_program.Session.EodCloseTrades = false;
    m_program.Instrument.Symbol = "BS_PETR4";
    m_program.Instrument.PointValue = Decimal8::nearest(0.57771);
    m_program.Instrument.TickNumerator = 1;
    m_program.Instrument.TickDenominator = 100;
    // The quotes do not affect the result: 1000 bought and 1000 sold leave no open position to
    // value.
    m_program.Session.CurrentBid = 22.6;
    m_program.Session.CurrentAsk = 22.61;
    TradeBook& book = m_program.Trades;
    book.executedTrades.row(1) = ExecutedTrade{2455995.0, "Buy", 26.37, 1000, -1, 1};
    book.executedTrades.row(2) = ExecutedTrade{2455995.0, "Sell", 22.61, 1000, 1, 2};
    book.OrderCounter = 2;
  };
  m_engine = std::make_unique<ReplayEngine>(m_program, m_services, ChartSet{}, m_hooks);
  m_control = std::make_unique<SessionControl>(m_program, m_services, *m_engine, m_panel,
                                               recordingWindows());
  m_control->CommandPlay();

  const std::string log = platform::readFileBytes(DailyTradeLogPath(folder())).value_or("");
  // 26.37 x 1000 x 0.57771 = 15234.2127; 22.61 x 1000 x 0.57771 = 13062.0231.
  EXPECT_NE(log.find("\tBS_PETR4\tBuy\t1000\t-26.37\t0.58\t0\t-15234.21\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("\tBS_PETR4\tSell\t1000\t22.61\t0.58\t0\t13062.03\r\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("\t0\t-2172.18\r\n"), std::string::npos) << log;
  // 50000 - 2172.18; the loss of 2172.1896 is rounded up to -2172.18 before it is added, so the
  // balance agrees with the log's summary.
  EXPECT_EQ(m_program.Setup.StartingBalance, 47827.82);
  EXPECT_EQ(setupOnDisk().StartingBalance, 47827.82);
}

}  // namespace
}  // namespace kesto
