/*
 * Takes a rewind or fast forward from the typed day, hour and minute to the replay standing at its
 * target. ConfirmRewFF holds the choice inside the session, stores the target time, raises
 * RewindRequested and at once puts the trade book back; it picks the day by its place in the list
 * BuildRewFFDateList makes, so that list is built first. ApplyRewFF then turns the stored time
 * into a tick count in FastForwardTarget and saves, clears and reloads the charts. The play loop
 * runs to that tick without waiting, and the book must come through this unchanged.
 */
#include "simulator/replay/rewind_ff.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/dates/julian_date.h"
#include "platform/files/file_util.h"
#include "platform/text/locale_text.h"
#include "simulator/files/language_table.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/replay/replay_loop.h"
#include "simulator/replay/session_control.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/trading/market_requests.h"
#include "simulator/trading/session_hours.h"
#include "tests/simulator/charts/fake_chart_dispatch.h"
#include "tests/simulator/replay/session_market.h"
#include "tests/support/history_market.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

namespace fs = std::filesystem;
using testing::historyRecord;
using testing::kHistoryDays;

// ---------------------------------------------------------------------------
// The target: the day list, the typed hour and minute, the tick count.

// A session on the second history day (Monday 5 March 2012) of a file holding
// every minute of six trading days, from 9:30.
class RewFFTargetTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    startSession();
  }

  // A fresh continuous session.
  void startSession() {
    m_program = Program{};
    m_program.Market = testing::historyMarket();
    // Days count from 1 in historyRecord and historyStamp but from 0 in kHistoryDays, so index 1
    // here and day 2 below are the same day, 5 March.
    m_program.Startup.SessionStartDate = kHistoryDays[1];
    m_program.Setup.SessionStartHour = 9;
    m_program.Setup.SessionStartMinute = 30;
    m_program.Setup.SessionEndHour = 23;
    m_program.Instrument.Symbol = "ES";
    SessionState& session = m_program.Session;
    // 570 is 9:30 in minutes of the day (9 * 60 + 30). Target ticks are counted from this record,
    // so a target of 9:30 on the start day is tick 0.
    session.SessionFirstIndex = historyRecord(2, 570);
    session.SessionLastIndex = m_program.Market.MinuteCount;
    session.CurrentTickTime = testing::historyStamp(2, 617);  // 10:17
  }

  // The default 9:30 to 16:01 session with 3-minute bars: it ends at 16:03.
  void useIntradaySession() {
    m_program.Hours.IntradayMode = -1;
    m_program.Setup.SessionEndHour = 16;
    m_program.Setup.SessionEndMinute = 1;
    m_program.Setup.ChartBarInterval = {3, 5, 15, 200};
    // Needs the end time and the bar intervals set above. From 9:30 to 16:01 is 391 minutes, which
    // is no whole number of 3-minute bars; the next one is 393, so the end moves to 16:03, minute
    // 963 of the day.
    RoundSessionEnd(m_program.Setup, m_program.Hours);
    m_program.Session.SessionLastIndex = historyRecord(2, 963);
  }

  // Leaves out the records of 10:00 to 10:09 of the start day.
  void dropTenOClock() {
    // Record numbers start at 1 and vector positions at 0, hence the - 1. Both counts below must
    // follow the erase, or they would point ten records past the end. The last index becomes that
    // of the whole file, so this suits the continuous session only, not one shortened by
    // useIntradaySession.
    auto& records = m_program.Market.MinuteRecords;
    const auto from = records.begin() + (historyRecord(2, 600) - 1);
    records.erase(from, from + 10);
    m_program.Market.MinuteCount = static_cast<std::int32_t>(records.size());
    m_program.Session.SessionLastIndex = m_program.Market.MinuteCount;
  }

  // Goes the way of the dialog's OK without showing it and returns the target in ticks. The day
  // list is built first because `dateIndex` is a position in it: 0 is the start day, 1 the trading
  // day after.
  std::int32_t confirm(std::int32_t dateIndex, const std::string& hour, const std::string& minute) {
    BuildRewFFDateList(m_program);
    ConfirmRewFF(m_program, m_engine, {hour, minute, dateIndex});
    return RewFFTargetTick(m_program, m_program.Session.RewFF.TargetTime);
  }

  Program m_program;
  testing::RecordingCharts m_charts;
  // Initialized from m_program and m_charts, so it has to stay declared after both: members are
  // built in the order of their declaration.
  OrderEngine m_engine{m_program, m_charts.set()};
};

// One typed choice and the tick count it must give. `intraday` and `gap` say which changes are
// made to the fresh session first, and `what` names the row when it fails.
struct TargetCase {
  const char* what;
  bool intraday;
  bool gap;
  std::int32_t dateIndex;
  const char* hour;
  const char* minute;
  std::int32_t ticks;
};

TEST_F(RewFFTargetTest, TheTargetIsTenTicksPerMinuteRecordBeforeTheChosenMinute) {
  // Each minute record is worth ten ticks. 10:15 is 45 records after 9:30, so 450, or 350 once ten
  // of them are missing. A whole day is 1440 records, so 9:30 a day later is 14400; 0:01 is 870
  // records to midnight and one more, so 8710. Minute 60 of 9 is 10:00, so 300. Halves go to the
  // even number: 9.5 and 10.5 both give hour 10, and 44.5 gives minute 44, so 140. Letters give
  // 0:00, which lies before the first record and counts as tick 0.
  const TargetCase cases[] = {
      {"day 0 at 10:15", false, false, 0, "10", "15", 450},
      {"day 1 at 9:30", false, false, 1, "9", "30", 14400},
      {"minute 60 of 9", false, false, 0, "9", "60", 300},
      {"10:00", false, false, 0, "10", "0", 300},
      {"a later day from midnight", false, false, 1, "0", "1", 8710},
      {"16:45 held to the session end 16:03", true, false, 0, "16", "45", 3930},
      {"9:10 held to the session start", true, false, 0, "9", "10", 0},
      {"10:15 with 10:00 to 10:09 missing", false, true, 0, "10", "15", 350},
      {"letters read as 0", false, false, 0, "abc", "abc", 0},
      {"letters read as 0, intraday", true, false, 0, "abc", "abc", 0},
      {"9.5 rounds to 10", false, false, 0, "9.5", "30", 600},
      {"10.5 rounds to 10", false, false, 0, "10.5", "30", 600},
      {"44.5 rounds to 44", false, false, 0, "9", "44.5", 140},
      {"beyond the data", false, false, 4, "23", "60",
       10 * (historyRecord(6, 1440) - historyRecord(2, 570))},
  };
  for (const TargetCase& c : cases) {
    // Every row needs a new session: the intraday hours and the dropped records change the program
    // in place, and a RewindRequested left over from the row before would let the last check pass
    // without being earned.
    startSession();
    if (c.intraday) useIntradaySession();
    if (c.gap) dropTenOClock();
    EXPECT_EQ(confirm(c.dateIndex, c.hour, c.minute), c.ticks) << c.what;
    EXPECT_TRUE(m_program.Session.RewindRequested) << c.what;
  }
}

TEST_F(RewFFTargetTest, TheChoiceIsHeldInsideTheSessionHours) {
  useIntradaySession();
  confirm(0, "16", "45");
  EXPECT_EQ(m_program.Session.RewFF.Hour, 16);
  EXPECT_EQ(m_program.Session.RewFF.Minute, 3);
  confirm(0, "9", "10");
  EXPECT_EQ(m_program.Session.RewFF.Minute, 30);
  EXPECT_EQ(m_program.Session.RewFF.TargetTime, platform::ToJulianDate(2012, 3, 5, 9, 30, 0));
  // A number too large to be an hour keeps the last choice.
  confirm(0, "1e20", "31");
  // The 9 is left from the 9:10 choice above, while the 31 typed beside the bad hour is still
  // taken: the hour and the minute are read independently of each other.
  EXPECT_EQ(m_program.Session.RewFF.Hour, 9);
  EXPECT_EQ(m_program.Session.RewFF.Minute, 31);
}

TEST_F(RewFFTargetTest, TheDayListRunsFromTheStartDayToTheCurrentOne) {
  // Rebuilds the list on every call, so each change to the session below shows in the next result.
  // LastIndex has to be one less than the size, which makes it -1 for an empty list.
  const auto days = [&] {
    BuildRewFFDateList(m_program);
    std::vector<platform::CalendarDate> list;
    for (const double day : m_program.Session.RewFF.DateList) list.push_back(CalendarDateOf(day));
    EXPECT_EQ(m_program.Session.RewFF.LastIndex, static_cast<std::int32_t>(list.size()) - 1);
    return list;
  };
  // Continuous trading: six trading days ahead, never past the data.
  EXPECT_EQ(days(),
            std::vector<platform::CalendarDate>(kHistoryDays.begin() + 1, kHistoryDays.end()));
  // Intraday: the start day up to the current one.
  m_program.Hours.IntradayMode = -1;
  // Day 4 is kHistoryDays[3]. The end of the expected range is exclusive, so begin() + 4 still
  // includes that day and the list holds days 2, 3 and 4.
  m_program.Session.CurrentTickTime = testing::historyStamp(4, 600);
  EXPECT_EQ(days(), std::vector<platform::CalendarDate>(kHistoryDays.begin() + 1,
                                                        kHistoryDays.begin() + 4));
  // A current time before the start day counts as the start day.
  m_program.Session.CurrentTickTime = testing::historyStamp(1, 600);
  EXPECT_EQ(days(), std::vector<platform::CalendarDate>{kHistoryDays[1]});
  // A start day without a daily record offers nothing.
  m_program.Startup.SessionStartDate = {2012, 3, 3};
  EXPECT_TRUE(days().empty());
}

TEST_F(RewFFTargetTest, TheDayListHoldsAtMost301Days) {
  MarketData& market = m_program.Market;
  market.DayRecords.clear();
  // Calendar days in a row, weekends included, so that the day at position k is 1 January 2011
  // plus k and the last day of the list can be worked out by adding.
  for (int k = 0; k < 400; ++k) {
    DayRecord day;
    day.Date = platform::ToJulianDate(2011, 1, 1, 0, 0, 0) + k;
    market.DayRecords.push_back(day);
  }
  market.DayCount = 400;
  m_program.Startup.SessionStartDate = {2011, 1, 1};
  // Position 349 is the 350th day, and 0.4 of a day is 9:36. The span from the start day is
  // therefore longer than the limit, and the list is cut at its far end: positions 0 to 300, the
  // last being the start day plus 300.
  m_program.Session.CurrentTickTime = market.DayRecords[349].Date + 0.4;
  BuildRewFFDateList(m_program);
  ASSERT_EQ(m_program.Session.RewFF.DateList.size(), 301u);
  EXPECT_EQ(m_program.Session.RewFF.LastIndex, 300);
  EXPECT_EQ(CalendarDateOf(m_program.Session.RewFF.DateList.back()),
            CalendarDateOf(AutomationDate({2011, 1, 1}) + 300));
  // A new session starts without a list.
  ResetSession(m_program, ReplayHooks{});
  EXPECT_TRUE(m_program.Session.RewFF.DateList.empty());
  EXPECT_EQ(m_program.Session.RewFF.LastIndex, -1);
}

TEST_F(RewFFTargetTest, HoursAndMinutesOffered) {
  std::vector<std::int32_t> fromNine;
  for (int h = 9; h <= 23; ++h) fromNine.push_back(h);
  std::vector<std::int32_t> wholeDay;
  for (int h = 0; h <= 23; ++h) wholeDay.push_back(h);
  // Only the start day is bound to the session's first hour. A later day of continuous trading can
  // be entered from midnight, so its list begins at 0.
  EXPECT_EQ(RewFFHours(m_program, 0), fromNine);
  EXPECT_EQ(RewFFHours(m_program, 3), wholeDay);
  useIntradaySession();
  EXPECT_EQ(RewFFHours(m_program, 0), (std::vector<std::int32_t>{9, 10, 11, 12, 13, 14, 15, 16}));
  // The list runs from 1 to 60 and has no 0. A full hour is chosen as minute 60 of the hour
  // before, as 9 and 60 for 10:00, though a 0 can still be typed.
  const std::vector<std::int32_t> minutes = RewFFMinutes();
  ASSERT_EQ(minutes.size(), 60u);
  EXPECT_EQ(minutes.front(), 1);
  EXPECT_EQ(minutes.back(), 60);
}

// ---------------------------------------------------------------------------
// The dialog.

class RewFFDialogTest : public RewFFTargetTest {
protected:
  void SetUp() override {
    RewFFTargetTest::SetUp();
    // Qt requires its application object to exist before the first widget is made, and the tests
    // below construct the dialog directly.
    testing::ensureQtApplication();
    m_program.Trades.OrderCounter = 1;
    // One trade filled at tick 5 gives the book something to lose: it must outlive a cancelled
    // dialog and vanish when OK goes back to tick 0.
    m_program.Trades.executedTrades.row(1) = ExecutedTrade{0.0, "Buy", 100, 1, -1, 1, 5};
  }
};

TEST_F(RewFFDialogTest, LoadsTheDaysAndPreselectsTheCurrentHourAndMinute) {
  frm_ContinuousTrading_RewFF dialog(m_program, m_engine, nullptr);
  EXPECT_EQ(dialog.windowTitle().toStdString(), "REW/FF");
  EXPECT_EQ(dialog.CurrentTimeText().toStdString(), "3/5/2012 10:17");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("Text2")->text().toStdString(), "Current Time");
  QComboBox* days = dialog.DayList();
  ASSERT_EQ(days->count(), 5);
  EXPECT_EQ(days->itemText(0).toStdString(), "3/5/2012");
  EXPECT_EQ(days->itemText(4).toStdString(), "3/9/2012");
  EXPECT_EQ(days->currentIndex(), 0);
  EXPECT_FALSE(days->isEditable());
  EXPECT_EQ(dialog.HourList()->count(), 15);
  EXPECT_EQ(dialog.HourList()->currentText().toStdString(), "10");
  EXPECT_EQ(dialog.MinuteList()->count(), 60);
  EXPECT_EQ(dialog.MinuteList()->currentText().toStdString(), "17");

  // A later day offers the whole day.
  days->setCurrentIndex(2);
  // The hours now begin at 0 instead of 9, so 10 moves from position 1 to position 10. It must
  // stay selected by its value; keeping the old position would select 1.
  dialog.FillRewFFTimeCombos();
  EXPECT_EQ(dialog.HourList()->count(), 24);
  EXPECT_EQ(dialog.HourList()->itemText(0).toStdString(), "0");
  EXPECT_EQ(dialog.HourList()->currentText().toStdString(), "10");
}

// 16:03 reads "16:03", never "16:3", which would read as 16:30; the dialog is
// light blue and its lists light green.
TEST_F(RewFFDialogTest, TheCurrentTimeShowsTwoDigitMinutesInTheDialogsColours) {
  struct Case {
    int minuteOfDay;
    const char* shown;
  };
  // The dialog is made after the time is set, so each case needs its own. 545 is 9:05: the minute
  // gets its leading zero, the hour does not.
  for (const Case& c : {Case{963, "3/5/2012 16:03"}, Case{545, "3/5/2012 9:05"},
                        Case{600, "3/5/2012 10:00"}, Case{959, "3/5/2012 15:59"}}) {
    m_program.Session.CurrentTickTime = testing::historyStamp(2, c.minuteOfDay);
    frm_ContinuousTrading_RewFF dialog(m_program, m_engine, nullptr);
    EXPECT_EQ(dialog.CurrentTimeText().toStdString(), c.shown);
  }
  frm_ContinuousTrading_RewFF dialog(m_program, m_engine, nullptr);
  EXPECT_EQ(dialog.palette().color(QPalette::Window), QColor(192, 192, 255));
  for (QComboBox* list : {dialog.DayList(), dialog.HourList(), dialog.MinuteList()}) {
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(192, 255, 192))
        << list->objectName().toStdString();
    EXPECT_EQ(list->palette().color(QPalette::Button), QColor(192, 255, 192))
        << list->objectName().toStdString();
  }
}

TEST_F(RewFFDialogTest, CancelEscapeAndCloseChangeNothing) {
  // Checks both things an accepted dialog changes, the request flag and the book. `how` tells the
  // two ways of leaving apart in a failure.
  const auto unchanged = [&](const char* how) {
    EXPECT_FALSE(m_program.Session.RewindRequested) << how;
    EXPECT_EQ(m_program.Trades.OrderCounter, 1) << how;
    EXPECT_TRUE(m_program.Trades.executedTrades.row(1).isLive()) << how;
  };
  m_services.scriptNextDialog({{}, {"CommandCancel"}, platform::kAnswerCancel});
  EXPECT_FALSE(AskRewFF(m_program, m_engine));
  unchanged("Cancel");
  {
    frm_ContinuousTrading_RewFF dialog(m_program, m_engine, nullptr);
    dialog.reject();  // Esc and the window's Close
    EXPECT_EQ(dialog.answer(), platform::kAnswerCancel);
  }
  unchanged("Esc");
}

TEST_F(RewFFDialogTest, OkTakesTheTypedTimeAndRewindsTheBook) {
  // Runs while the dialog is shown, before the scripted press of OK, so the press finds the typed
  // values. The cast to a reference throws if some other dialog appears, instead of letting the
  // test go on with it.
  m_services.onModalDialog([](platform::ModalDialog& shown) {
    auto& dialog = dynamic_cast<frm_ContinuousTrading_RewFF&>(shown);
    dialog.HourList()->setEditText("9");
    dialog.MinuteList()->setEditText("30");
  });
  m_services.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
  EXPECT_TRUE(AskRewFF(m_program, m_engine));
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_ContinuousTrading_RewFF");
  EXPECT_TRUE(m_program.Session.RewindRequested);
  EXPECT_EQ(m_program.Session.RewFF.TargetTime, platform::ToJulianDate(2012, 3, 5, 9, 30, 0));
  // The fill of tick 5 lies after the target (tick 0).
  EXPECT_FALSE(m_program.Trades.executedTrades.row(1).isLive());
  EXPECT_EQ(m_program.Trades.OrderCounter, 0);
}

// ---------------------------------------------------------------------------
// The order book at the target, through a replay.

// Eighty minutes from 9:30 of Wednesday 14 March 2012: about 100 until 9:49,
// about 95 from 9:50 on.
std::vector<MinuteRecord> rewindMinutes() {
  std::vector<MinuteRecord> minutes;
  for (int n = 0; n < 80; ++n) {
    MinuteRecord minute;
    minute.Date = platform::ToJulianDate(2012, 3, 14, 9, 30 + n, 0);
    // The drop from 100 to 95 comes with minute 20, which is 9:50 and tick 201. Before it no price
    // is below 99.5 and after it none is above 95.5, so a buy limit at 96 cannot fill until 9:50
    // and then fills on the first tick.
    const float base = n < 20 ? 100.0f : 95.0f;
    minute.Open = base;
    minute.High = base + 0.5f;
    minute.Low = base - 0.5f;
    minute.Close = n % 2 == 0 ? base + 0.25f : base - 0.25f;
    minute.Volume = 10;
    minutes.push_back(minute);
  }
  return minutes;
}

class RewindBookTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    testing::fillSessionMarket(m_program);
    m_program.Market.MinuteRecords = rewindMinutes();
    m_program.Market.MinuteCount = 80;
    m_program.Startup.SessionStartDate = {2012, 3, 14};
    m_program.Instrument.UnitName = "contracts";
    m_program.Instrument.MaxContracts = 100;
    m_program.Setup.SessionStartHour = 9;
    m_program.Setup.SessionStartMinute = 30;
    SessionState& session = m_program.Session;
    // RunPlayLoop is called directly here, with no control panel to start it, so the session is
    // put into its playing state by hand.
    session.IsPlaying = true;
    session.SpeedStep = 1;
    session.PaceDelaySeconds = 0.01;
    session.SessionFirstIndex = 1;
    session.SessionLastIndex = 80;
    m_engine = std::make_unique<ReplayEngine>(m_program, m_services, m_charts.set());
    ReplayHooks& hooks = m_engine->hooks();
    hooks.showProgressWindow = [this](const std::string& caption) {
      m_progress.push_back("show " + caption);
    };
    hooks.closeProgressWindow = [this] { m_progress.push_back("close"); };
  }

  // The ticks of minute `minute` past 9:30 are 10 * minute + 1 to 10 * minute + 10.
  static constexpr std::int32_t tickOf(int hour, int minute) {
    // Gives the first tick of a minute: 9:40 is 10 * 10 + 1 = 101, 9:50 is 201 and 10:15 is 451. A
    // rewind to the same time stops one tick earlier, so 9:45 is target 150 and tickOf(9, 45) is
    // the first tick played after it.
    return 10 * ((hour - 9) * 60 + minute - 30) + 1;
  }

  // The price a type does not use is passed as "0". The number of contracts keeps its default,
  // which the pending list below shows as 1.
  OrderTicketEntry ticket(bool buy, TicketOrderType type, const char* stop, const char* limit) {
    OrderTicketEntry entry;
    entry.Order1.Buy = buy;
    entry.Order1.Type = type;
    entry.Order1.StopValue = stop;
    entry.Order1.LmtValue = limit;
    return entry;
  }

  // Plays #1 a market buy at 9:40, #2 a buy limit at 96 placed at 9:42 (it fills
  // at 9:50), #3 a market sell at 10:05 and the OCO pair #4/#5 at 10:10; at
  // 10:15 the user rewinds to `hour`:`minute`; the replay then pauses at tick
  // `pauseAt`. Every tick the loop waits after is noted.
  void playAndRewind(const char* hour, const char* minute, std::int32_t pauseAt) {
    std::set<std::int32_t> done;
    // Events may be processed more than once in the wait after a tick. The first call on a tick
    // records it in `done` and the later ones return false, also when the tick comes round again
    // after the rewind. The tick is compared first, so only ticks that match are recorded.
    const auto once = [&](std::int32_t tick) {
      return m_program.Session.TickCounter == tick && done.insert(tick).second;
    };
    m_services.onProcessEvents([&, hour, minute, pauseAt](int) {
      SessionState& session = m_program.Session;
      // Stands before the rewind in this callback, so the call that makes the rewind does not note
      // its own tick.
      if (m_rewound) m_waitedTicks.insert(session.TickCounter);
      if (once(tickOf(9, 40))) RequestMarketBuy(m_program, "1");
      if (once(tickOf(9, 42))) {
        SubmitOrderTicket(m_program, ticket(true, TicketOrderType::Limit, "0", "96"));
      }
      if (once(tickOf(10, 5))) RequestMarketSell(m_program, "1");
      if (once(tickOf(10, 10))) {
        OrderTicketEntry pair = ticket(true, TicketOrderType::Stop, "200", "0");
        pair.Oco = true;
        pair.Order2.Buy = false;
        pair.Order2.Type = TicketOrderType::Limit;
        pair.Order2.LmtValue = "300";
        SubmitOrderTicket(m_program, pair);
      }
      if (!m_rewound && once(tickOf(10, 15))) {
        // Three books are compared: this copy from before the rewind, the one ConfirmRewFF leaves
        // in m_atTarget, and the live one after the catch-up. The second is taken before
        // ApplyRewFF so that a change made later cannot hide in it.
        m_before = m_program.Trades;
        BuildRewFFDateList(m_program);
        ConfirmRewFF(m_program, m_engine->orders(), {hour, minute, 0});
        m_atTarget = m_program.Trades;
        RewindCharts charts;
        charts.loadHistory = [](const std::string&, const std::function<void(int)>&) {};
        ApplyRewFF(m_program, m_services, charts);
        m_rewound = true;
        // Forgets the chart calls made up to 10:15, so that updatesOfChart1 counts only those of
        // the catch-up and of the ticks after it.
        m_charts.clear();
      }
      if (m_rewound && session.TickCounter == pauseAt) session.IsPaused = true;
    });
    m_engine->RunPlayLoop();
    // The callback refers to `done` and `once`, which end with this method. Left in place, it
    // would use them after they are gone when the loop is next run.
    m_services.onProcessEvents(nullptr);
  }

  std::int32_t updatesOfChart1() const {
    std::int32_t count = 0;
    for (const testing::ChartCall& call : m_charts.calls()) {
      count += call.chart == 1 && call.member == "Update" ? 1 : 0;
    }
    return count;
  }

  Program m_program;
  testing::RecordingCharts m_charts;
  // Built in SetUp once the program is filled. It is declared after the program and the charts it
  // is built from, so it is destroyed before them.
  std::unique_ptr<ReplayEngine> m_engine;
  std::vector<std::string> m_progress;
  bool m_rewound = false;
  TradeBook m_before;
  TradeBook m_atTarget;
  std::set<std::int32_t> m_waitedTicks;
};

TEST_F(RewindBookTest, RewindingBeforeAFillPutsItsOrderBackAndDropsTheLaterOnes) {
  playAndRewind("9", "45", tickOf(9, 47));
  const TradeBook& before = m_before;
  ASSERT_EQ(before.OrderCounter, 5);
  ASSERT_TRUE(before.executedTrades.row(2).isLive());
  // #2 waits from tick 121 and fills at 201. The target of 150 lies between the two, so the rewind
  // has to undo the fill and keep the order.
  EXPECT_EQ(before.executedTrades.row(2).FillTick, tickOf(9, 50));
  ASSERT_TRUE(before.executedTrades.row(3).isLive());
  ASSERT_TRUE(before.pendingOrders.row(4).isLive());

  const TradeBook& book = m_atTarget;
  EXPECT_EQ(m_program.Session.FastForwardTarget, 150);
  EXPECT_TRUE(book.executedTrades.row(1).isLive());
  // The purchase is asked for in the wait after tick 101 and filled on the next tick, 102. That is
  // before tick 150, so it stays.
  EXPECT_EQ(book.executedTrades.row(1).FillTick, tickOf(9, 40) + 1);
  EXPECT_FALSE(book.executedTrades.row(2).isLive());
  const PendingOrder& two = book.pendingOrders.row(2);
  ASSERT_TRUE(two.isLive());
  EXPECT_EQ(two.OrderType, "Lmt");
  EXPECT_EQ(two.LimitPrice, 96.0);
  EXPECT_EQ(two.PlacedAtTick, tickOf(9, 42));
  EXPECT_FALSE(book.executedTrades.row(3).isLive());
  EXPECT_FALSE(book.pendingOrders.row(4).isLive());
  EXPECT_FALSE(book.pendingOrders.row(5).isLive());
  EXPECT_EQ(book.OrderCounter, 2);
  EXPECT_TRUE(book.PendingFills.empty());
  EXPECT_NE(book.PendingListText.find("2.    Buy 1 ES @ 96 Lmt"), std::string::npos)
      << book.PendingListText;

  // The catch-up: ticks 1 to 150 without a wait, behind the progress window,
  // the charts updated once at its end to show the target; tick 151 is the
  // first shown and waited after, and the pause updates them once more.
  EXPECT_EQ(m_progress, (std::vector<std::string>{"show " + Lexo_RTString(1358), "close"}));
  ASSERT_FALSE(m_waitedTicks.empty());
  // The set is ordered, so this finds the lowest tick above 1 that was waited after. A wait
  // anywhere inside the catch-up would give a number of 150 or less.
  EXPECT_EQ(*std::find_if(m_waitedTicks.begin(), m_waitedTicks.end(),
                          [](std::int32_t t) { return t > 1; }),
            151);
  // With the pause at tick 171 that is 1 + 21 + 1 = 23 updates. One update for every tick of the
  // catch-up would add about 150.
  EXPECT_EQ(updatesOfChart1(), 1 + (tickOf(9, 47) - 151 + 1) + 1);
  // #2 did not fill in the catch-up, and the next order takes number 3.
  EXPECT_TRUE(m_program.Trades.pendingOrders.row(2).isLive());
  EXPECT_EQ(m_program.Trades.OrderCounter, 2);
  // A sell limit at 500 is far above the market and cannot fill, so it stays pending in the row
  // checked below.
  EXPECT_TRUE(SubmitOrderTicket(m_program, ticket(false, TicketOrderType::Limit, "0", "500")));
  EXPECT_EQ(m_program.Trades.OrderCounter, 3);
  EXPECT_TRUE(m_program.Trades.pendingOrders.row(3).isLive());

  // Played on, #2 fills at 9:50 again.
  m_program.Session.IsPaused = false;
  // Replaces the callback of the first run, which would pause at 9:47. This one lets the replay go
  // from there past 9:50 and stops it at tick 221.
  m_services.onProcessEvents([&](int) {
    if (m_program.Session.TickCounter == tickOf(9, 52)) m_program.Session.IsPaused = true;
  });
  m_engine->RunPlayLoop();
  ASSERT_TRUE(m_program.Trades.executedTrades.row(2).isLive());
  EXPECT_EQ(m_program.Trades.executedTrades.row(2).FillTick, tickOf(9, 50));
}

TEST_F(RewindBookTest, RewindingAfterAFillKeepsIt) {
  // 9h60 is 10:00.
  playAndRewind("9", "60", tickOf(10, 2));
  const TradeBook& book = m_atTarget;
  // 10:00 is 30 minutes after 9:30, so tick 300. The fill of #2 at 201 is now before the target
  // and stays, while #3 from tick 351 and the pair from tick 401 are dropped; the counter falls
  // from 5 to 2.
  EXPECT_EQ(m_program.Session.FastForwardTarget, 300);
  EXPECT_TRUE(book.executedTrades.row(1).isLive());
  EXPECT_TRUE(book.executedTrades.row(2).isLive());
  EXPECT_FALSE(book.pendingOrders.row(2).isLive());
  EXPECT_FALSE(book.executedTrades.row(3).isLive());
  EXPECT_FALSE(book.pendingOrders.row(4).isLive());
  EXPECT_FALSE(book.pendingOrders.row(5).isLive());
  EXPECT_EQ(book.OrderCounter, 2);
  // The kept fills are not made again in the catch-up.
  EXPECT_EQ(m_program.Trades.OrderCounter, 2);
  EXPECT_EQ(m_program.Trades.executedTrades.row(2).FillTick, tickOf(9, 50));
}

TEST_F(RewindBookTest, TriggerStateAndPartnersAreThoseOfTheTarget) {
  // A pair placed at 9:35 whose first order fills at 9:50 and cancels the
  // second, and a sell stop-limit whose stop is reached at 9:50: rewound to
  // 9:45, all three are live again, the stop-limit not triggered.
  std::set<std::int32_t> done;
  m_services.onProcessEvents([&](int) {
    SessionState& session = m_program.Session;
    // `done` serves as a flag here: the value 1 can be inserted once, so the orders are placed a
    // single time however often events are processed at tick 51.
    if (session.TickCounter == tickOf(9, 35) && done.insert(1).second) {
      OrderTicketEntry pair = ticket(true, TicketOrderType::Limit, "0", "96");
      pair.Oco = true;
      pair.Order2.Buy = false;
      pair.Order2.Type = TicketOrderType::Limit;
      pair.Order2.LmtValue = "300";
      // A failed ASSERT inside the callback leaves only the callback; the test goes on and fails
      // at the checks after the loop.
      ASSERT_TRUE(SubmitOrderTicket(m_program, pair));
      // Triggered when the bid falls to 95.5, which it does at 9:50.
      ASSERT_TRUE(
          SubmitOrderTicket(m_program, ticket(false, TicketOrderType::StopLimit, "95.5", "90")));
    }
    if (session.TickCounter == tickOf(9, 55)) session.IsPaused = true;
  });
  m_engine->RunPlayLoop();
  TradeBook& book = m_program.Trades;
  ASSERT_TRUE(book.executedTrades.row(1).isLive());
  ASSERT_FALSE(book.pendingOrders.row(2).isLive());
  // The stop-limit #3 was triggered at 9:50 and filled (bid 95 >= 90).
  ASSERT_TRUE(book.executedTrades.row(3).isLive());

  BuildRewFFDateList(m_program);
  // ApplyRewFF is left out on purpose of the check: ConfirmRewFF alone must already have put the
  // book back to tick 150.
  ConfirmRewFF(m_program, m_engine->orders(), {"9", "45", 0});
  for (const std::int32_t n : {1, 2, 3}) {
    EXPECT_TRUE(book.pendingOrders.row(n).isLive()) << n;
    EXPECT_FALSE(book.executedTrades.row(n).isLive()) << n;
  }
  EXPECT_EQ(book.pendingOrders.row(1).OcoMark, "OCO");
  EXPECT_TRUE(book.pendingOrders.row(1).Triggered);   // a limit order is triggered at once
  EXPECT_FALSE(book.pendingOrders.row(3).Triggered);  // its stop was reached after 9:45
  EXPECT_EQ(book.OrderCounter, 3);
}

// Several rewinds in a row, each checked against a model of the book that knows
// only what the trader did and when: an order is live at a tick when it was
// placed at or before it and neither cancelled nor filled by then; a rewind
// forgets what was done after its target; orders are numbered in the order they
// were placed. Every order is a buy limit at 50 + its tag or a buy stop at 200 +
// its tag (neither is ever reached), except tag 0: a buy limit at 96, which
// fills at the first tick of 9:50 (tick 201) when it is live then.
struct BookStep {
  // Place makes a buy limit and PlaceStop a buy stop. Pause ends a script and does not use `arg`.
  enum Kind { Place, PlaceStop, Cancel, Rewind, Pause } kind;
  int minute;  // acts at the first tick of 9:30 + `minute`
  int arg;     // the order's tag, or the minute rewound to
};

// Keeps no book, only the list of what was done and when. A book for some tick is worked out anew
// from that list, so a rewind merely has to shorten the list and there is no state to undo.
class BookModel {
public:
  static constexpr std::int32_t kFillTick = 201;

  struct Order {
    std::int32_t number;
    double price;
    bool stop;
    bool live;
    bool filled;
  };

  void place(std::int32_t tick, int tag, bool stop) { m_events.push_back({tick, true, tag, stop}); }
  void cancel(std::int32_t tick, int tag) { m_events.push_back({tick, false, tag, false}); }
  void rewind(std::int32_t target) {
    // A rewind to minute 3 has target 30. A cancel made in minute 3 is at tick 31 and is
    // forgotten, so its order is live again; an order placed at tick 21 stays.
    std::erase_if(m_events, [&](const Event& e) { return e.tick > target; });
  }

  std::vector<Order> at(std::int32_t tick) const {
    std::vector<Order> orders;
    for (const Event& placed : m_events) {
      if (!placed.place || placed.tick > tick) continue;
      // Stands for an order that is never cancelled, as it is later than any tick. Cancels are
      // matched by tag, so a script must give each order it places a tag of its own.
      std::int32_t cancelled = INT32_MAX;
      for (const Event& e : m_events) {
        if (!e.place && e.tag == placed.tag) cancelled = std::min(cancelled, e.tick);
      }
      // Whether the order fills at all is settled here without regard to `tick`; whether it has
      // filled by then is settled below. At tick 150 an order of tag 0 placed at tick 51 is still
      // live, at tick 210 it is filled.
      const bool fills = placed.tag == 0 && placed.tick < kFillTick && cancelled > kFillTick;
      Order order;
      // The number is the order's place among those placed by `tick`. An order forgotten in a
      // rewind leaves no gap, and the next one takes its number.
      order.number = static_cast<std::int32_t>(orders.size()) + 1;
      order.stop = placed.stop;
      order.price = placed.tag == 0 ? 96.0 : (placed.stop ? 200.0 : 50.0) + placed.tag;
      order.filled = fills && tick >= kFillTick;
      order.live = cancelled > tick && !order.filled;
      orders.push_back(order);
    }
    return orders;
  }

private:
  struct Event {
    std::int32_t tick;
    bool place;
    int tag;
    bool stop;
  };
  // Stays sorted by tick: events are added as the replay reaches them, and a rewind removes those
  // after its target before play goes on. The numbering in at() depends on this.
  std::vector<Event> m_events;
};

class RewindBookModelTest : public RewindBookTest,
                            public ::testing::WithParamInterface<std::vector<BookStep>> {
protected:
  // The book against the model at `tick`; `when` names the moment.
  void expectBookAsModel(const BookModel& model, std::int32_t tick, const std::string& when) {
    const TradeBook& book = m_program.Trades;
    const std::vector<BookModel::Order> orders = model.at(tick);
    EXPECT_EQ(book.OrderCounter, static_cast<std::int32_t>(orders.size())) << when;
    // Goes beyond the orders the model knows, since a row left behind by a rewind would show only
    // there.
    for (std::int32_t n = 1; n <= 30; ++n) {
      const std::string row = when + ", order " + std::to_string(n);
      const PendingOrder& pending = book.pendingOrders.row(n);
      const bool filled = book.executedTrades.row(n).isLive();
      if (n > static_cast<std::int32_t>(orders.size())) {
        EXPECT_FALSE(pending.isLive()) << row;
        EXPECT_FALSE(filled) << row;
        continue;
      }
      const BookModel::Order& order = orders[static_cast<std::size_t>(n - 1)];
      // Ends the check at the first row that disagrees, because the price compared below means
      // something only while the order is live.
      ASSERT_EQ(pending.isLive(), order.live) << row;
      EXPECT_EQ(filled, order.filled) << row;
      if (order.live) {
        EXPECT_EQ(order.stop ? pending.StopPrice : pending.LimitPrice, order.price) << row;
      }
    }
  }

  // The number of the live order priced `price`, or 0.
  std::int32_t liveOrderPriced(double price) {
    // Order numbers start at 1, which leaves 0 free for "none". Both prices are compared because a
    // limit order carries its price in one field and a stop order in the other; the price not used
    // is 0 and matches no scripted price.
    for (std::int32_t n = 1; n <= PendingOrderTable::kLastRow; ++n) {
      const PendingOrder& order = m_program.Trades.pendingOrders.row(n);
      if (order.isLive() && (order.LimitPrice == price || order.StopPrice == price)) return n;
    }
    return 0;
  }
};

TEST_P(RewindBookModelTest, EveryRewindPutsTheBookBackAsItStoodAtItsTarget) {
  const std::vector<BookStep>& steps = GetParam();
  BookModel model;
  std::size_t next = 0;
  std::int32_t rewinds = 0;
  m_services.onProcessEvents([&](int) {
    SessionState& session = m_program.Session;
    const std::int32_t tick = session.TickCounter;
    // A loop, since several steps may share a tick, but it stops as soon as a rewind is requested.
    // The first script has two rewinds at minute 5: the second must wait until the replay has gone
    // back to tick 40 and come to tick 51 again.
    while (next < steps.size() && !session.IsPaused && !session.RewindRequested &&
           tick == 10 * steps[next].minute + 1) {
      const BookStep& step = steps[next++];
      const std::string when = "step " + std::to_string(next);
      switch (step.kind) {
        case BookStep::Place:
        case BookStep::PlaceStop: {
          const bool stop = step.kind == BookStep::PlaceStop;
          const double price = step.arg == 0 ? 96.0 : (stop ? 200.0 : 50.0) + step.arg;
          const std::string text = platform::formatGeneralNumber(price);
          ASSERT_TRUE(SubmitOrderTicket(
              m_program, stop ? ticket(true, TicketOrderType::Stop, text.c_str(), "0")
                              : ticket(true, TicketOrderType::Limit, "0", text.c_str())))
              << when;
          model.place(tick, step.arg, stop);
          break;
        }
        case BookStep::Cancel: {
          // Steps name an order by its tag because its number can change after a rewind, so the
          // number is looked up by price. For the stop of tag 2 the limit price 52 finds nothing
          // and 202 then finds it.
          std::int32_t number = liveOrderPriced(step.arg == 0 ? 96.0 : 50.0 + step.arg);
          if (number == 0) number = liveOrderPriced(200.0 + step.arg);
          ASSERT_NE(number, 0) << when;
          m_engine->orders().CancelOrderWithPartner(number);
          model.cancel(tick, step.arg);
          break;
        }
        case BookStep::Rewind: {
          const int minuteOfDay = 9 * 60 + 30 + step.arg;
          BuildRewFFDateList(m_program);
          ConfirmRewFF(m_program, m_engine->orders(),
                       {std::to_string(minuteOfDay / 60), std::to_string(minuteOfDay % 60), 0});
          model.rewind(10 * step.arg);
          // Looks at the book before any catch-up tick has run. The check after the loop looks
          // again once the replay has played on, so a fault in putting back the book is told apart
          // from one in the catch-up.
          expectBookAsModel(model, 10 * step.arg, when + " (rewound)");
          RewindCharts charts;
          charts.loadHistory = [](const std::string&, const std::function<void(int)>&) {};
          ApplyRewFF(m_program, m_services, charts);
          ++rewinds;
          break;
        }
        case BookStep::Pause:
          session.IsPaused = true;
          break;
      }
    }
  });
  m_engine->RunPlayLoop();
  m_services.onProcessEvents(nullptr);
  // A step whose tick never came would leave the rest of the script unplayed, and the book would
  // then be compared after too few rewinds.
  ASSERT_EQ(next, steps.size()) << "the script did not run to its end";
  ASSERT_TRUE(m_program.Session.IsPaused);
  EXPECT_GE(rewinds, 2);
  expectBookAsModel(model, m_program.Session.TickCounter, "paused");
}

using S = BookStep;
// A step after a rewind must be in the minute rewound to or a later one, or its tick has already
// gone by. Each script needs at least two rewinds and a Pause at its end. In the last script the
// order of tag 0 fills at tick 201: the rewinds to 150, 100 and 190 make it live again, the one to
// 210 keeps the fill.
INSTANTIATE_TEST_SUITE_P(
    Scripts, RewindBookModelTest,
    ::testing::Values(
        // Order 1 placed at 9:32 and cancelled at 9:33, a stop placed at 9:34;
        // rewound to 9:34 (empty book), played on, rewound to 9:33: order 1 is
        // live again, and the next order takes number 2.
        std::vector<BookStep>{{S::Place, 2, 1},
                              {S::Cancel, 3, 1},
                              {S::PlaceStop, 4, 2},
                              {S::Rewind, 5, 4},
                              {S::Rewind, 5, 3},
                              {S::Place, 4, 3},
                              {S::Pause, 6, 0}},
        // Back and forth over placings and cancels, once back to the first tick.
        std::vector<BookStep>{{S::Place, 1, 1},
                              {S::Place, 2, 2},
                              {S::Rewind, 3, 2},
                              {S::Place, 3, 3},
                              {S::Cancel, 4, 1},
                              {S::Rewind, 5, 4},
                              {S::Place, 5, 4},
                              {S::Rewind, 6, 0},
                              {S::Place, 1, 5},
                              {S::Pause, 3, 0}},
        // Two orders placed and cancelled before the target of the second rewind.
        std::vector<BookStep>{{S::Place, 1, 1},
                              {S::Cancel, 2, 1},
                              {S::PlaceStop, 3, 2},
                              {S::Cancel, 4, 2},
                              {S::Rewind, 5, 3},
                              {S::Place, 4, 3},
                              {S::Rewind, 6, 1},
                              {S::Place, 2, 4},
                              {S::Rewind, 4, 3},
                              {S::Pause, 5, 0}},
        // An order that fills at 9:50 and one cancelled after it, rewound from
        // after the fill to before it, then between the fill and the cancel.
        std::vector<BookStep>{{S::Place, 5, 0},
                              {S::Place, 8, 1},
                              {S::Rewind, 25, 15},
                              {S::Cancel, 22, 1},
                              {S::Rewind, 24, 21},
                              {S::Rewind, 23, 10},
                              {S::Place, 12, 2},
                              {S::Rewind, 26, 19},
                              {S::Pause, 22, 0}}));

// Each command refused while a rewind is on its way says why.
TEST_F(RewindBookTest, NoOrderOrRequestIsTakenWhileARewindIsUnderway) {
  m_program.Session.CurrentMinuteIndex = 5;
  TradeBook& book = m_program.Trades;
  book.OrderCounter = 1;
  // An open position is needed for the close request to mean anything: with nothing to close, a
  // result of 0 would not show that it was refused.
  book.executedTrades.row(1) = ExecutedTrade{0.0, "Buy", 100, 2, -1, 1, 5};  // long 2
  bool ticketShown = false;
  const std::function<void()> commands[] = {
      [&] { EXPECT_EQ(RequestMarketBuy(m_program, "1"), 0); },
      [&] { EXPECT_EQ(RequestMarketSell(m_program, "1"), 0); },
      [&] { EXPECT_EQ(RequestClosePosition(m_program), 0); },
      [&] { OpenOrderTicket(m_program, [&](const std::string&) { ticketShown = true; }); },
  };
  const std::string why = Lexo_RTString(kTextRewindUnderway);
  // If the language file gave no text here, the comparison below could pass on an empty message.
  EXPECT_NE(why, "");
  // Each flag is tried with the other one down, so either must be enough to refuse a command: the
  // rewind asked for, and the rewind being applied to the charts.
  for (bool requested : {true, false}) {
    m_program.Session.RewindRequested = requested;
    m_program.Session.RewindApplying = !requested;
    for (const auto& command : commands) {
      m_services.clearMessages();
      command();
      ASSERT_EQ(m_services.messages().size(), 1u);
      EXPECT_EQ(m_services.messages()[0].text, why);
    }
  }
  EXPECT_FALSE(ticketShown);
  EXPECT_TRUE(book.PendingFills.empty());
  EXPECT_EQ(book.OrderCounter, 1);
  m_program.Session.RewindApplying = false;
  m_services.clearMessages();
  // The same request goes through once both flags are down, which shows that the flags alone
  // stopped it above.
  EXPECT_EQ(RequestClosePosition(m_program), 2);  // sells the 2
  EXPECT_TRUE(m_services.messages().empty());
}

// ---------------------------------------------------------------------------
// Applying the target to the charts: templates saved, charts rebuilt, drawings back.

class ApplyRewFFTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    useBundledLanguageFile();
    m_program.Instrument.Symbol = "ES";
    m_program.Market = testing::historyMarket();
    m_program.Session.SessionFirstIndex = historyRecord(2, 570);
    m_program.Session.SessionLastIndex = m_program.Market.MinuteCount;
    // 615 is 10:15, which is 45 records after the session's first, so the target the tests expect
    // is 450.
    m_program.Session.RewFF.TargetTime = testing::historyStamp(2, 615);
    // Any value but 0, so that the check for 0 afterwards shows that ApplyRewFF has set it back.
    m_program.Session.ResumeTick = 77;
    for (auto& fake : m_fakes) {
      for (const char* member : {"SaveGeneralTemplate", "SaveObjectTemplate"}) {
        // Saving really writes the file named by the first argument, because the tests check files
        // on disk and one removes a template before it is read. The stream is a temporary and
        // closes at the end of its statement, so the file is complete when the call returns.
        fake.answers[member] = [](std::span<const platform::automation::Variant> args) {
          std::ofstream(args[0].stringValue()) << "saved";
          return platform::automation::Variant(std::int32_t{1});
        };
      }
    }
    m_charts.controls = {&m_controls[0], &m_controls[1], &m_controls[2], &m_controls[3]};
    m_charts.programFolder = folder();
    m_charts.clearChartValues = [this](int chart) {
      m_steps.push_back("clear " + std::to_string(chart));
    };
    m_charts.drawingsLoaded = [](int) { return true; };
    // Stands in for the rebuilding of the charts. It has to call `loadChartTemplate` for each
    // chart, since the templates come back through that call, and RewindApplying must be up all
    // the while.
    m_charts.loadHistory = [this](const std::string& caption,
                                  const std::function<void(int)>& loadChartTemplate) {
      m_steps.push_back("history " + caption);
      EXPECT_TRUE(m_program.Session.RewindApplying);
      for (int chart = 1; chart <= 4; ++chart) loadChartTemplate(chart);
    };
  }

  std::vector<std::string> callsOf(int chart, const std::string& member) {
    return m_fakes.at(static_cast<std::size_t>(chart - 1)).callsOf(member);
  }
  fs::path otp(int chart) { return folder() / ("ES_chart" + std::to_string(chart) + "_Info.otp"); }
  fs::path tpl(int chart) { return folder() / ("ES_chart" + std::to_string(chart) + "_Info.tpl"); }

  Program m_program;
  std::array<testing::FakeChartDispatch, 4> m_fakes;
  // Each control is made from the fake of the same position, so m_fakes must be declared first.
  std::array<ChartControl, 4> m_controls{ChartControl(m_fakes[0]), ChartControl(m_fakes[1]),
                                         ChartControl(m_fakes[2]), ChartControl(m_fakes[3])};
  RewindCharts m_charts;
  std::vector<std::string> m_steps;
};

TEST_F(ApplyRewFFTest, SavesClearsRebuildsAndLoadsTheDrawingsBack) {
  ApplyRewFF(m_program, m_services, m_charts);
  EXPECT_EQ(m_program.Session.ResumeTick, 0);
  EXPECT_EQ(m_program.Session.FastForwardTarget, 450);
  EXPECT_FALSE(m_program.Session.RewindApplying);
  // These steps and the calls of each fake are kept in separate logs. The order is therefore
  // checked within each log, not between clearing a chart and saving its templates.
  EXPECT_EQ(m_steps, (std::vector<std::string>{"clear 1", "clear 2", "clear 3", "clear 4",
                                               "history " + Lexo_RTString(1358)}));
  for (int chart = 1; chart <= 4; ++chart) {
    const std::string n = std::to_string(chart);
    const std::vector<std::string>& calls = m_fakes[static_cast<std::size_t>(chart - 1)].calls;
    // Both templates are saved before either is loaded, and the general one is loaded before the
    // drawings.
    std::vector<std::string> expected = {"call SaveGeneralTemplate " + tpl(chart).string(),
                                         "call SaveObjectTemplate " + otp(chart).string(),
                                         "call LoadGeneralTemplate " + tpl(chart).string()};
    expected.push_back("call LoadObjectTemplate " + otp(chart).string());
    EXPECT_EQ(calls, expected) << chart;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ApplyRewFFTest, AReadOnlyObjectTemplateCostsOnlyThatChartsDrawings) {
  std::ofstream(otp(2)) << "old drawings";
  platform::setReadOnly(otp(2), true);
  // The control refuses to replace a read-only file.
  m_fakes[1].answers.erase("SaveObjectTemplate");
  // Takes the place of the answer removed above, which would have tried to write the file.
  m_fakes[1].failures["SaveObjectTemplate"] = 1010;
  ApplyRewFF(m_program, m_services, m_charts);

  EXPECT_EQ(m_program.Session.FastForwardTarget, 450);
  // Chart 2's file holds older drawings than the chart did, as the save failed, so they are not
  // loaded. Its general template was saved and is loaded as usual, and the other charts are not
  // affected.
  EXPECT_TRUE(callsOf(2, "LoadObjectTemplate").empty());
  EXPECT_EQ(callsOf(1, "LoadObjectTemplate").size(), 1u);
  EXPECT_EQ(callsOf(3, "LoadObjectTemplate").size(), 1u);
  EXPECT_EQ(callsOf(2, "LoadGeneralTemplate").size(), 1u);
  EXPECT_EQ(platform::readFileBytes(otp(2)), "old drawings");
  EXPECT_TRUE(platform::isReadOnly(otp(2)));
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_NE(m_services.messages()[0].text.find(otp(2).string()), std::string::npos);
  EXPECT_NE(m_services.messages()[0].text.find("rewind is complete"), std::string::npos);
}

TEST_F(ApplyRewFFTest, TemplatesThatCannotBeSavedOrReadAreToldOnceAndTheRewindCompletes) {
  // Chart 1's general template cannot be written: the chart keeps its studies
  // and drawings, so neither template is loaded into it.
  m_fakes[0].answers.erase("SaveGeneralTemplate");
  m_fakes[0].failures["SaveGeneralTemplate"] = 1010;
  // Chart 2's drawings cannot be read back (a damaged file).
  m_fakes[1].failures["LoadObjectTemplate"] = 1010;
  // Chart 3's general template vanishes before it is read.
  m_charts.loadHistory = [this](const std::string&, const std::function<void(int)>& load) {
    // Removed after the save and before the first load, so chart 3's save has succeeded and only
    // the reading can fail.
    fs::remove(tpl(3));
    for (int chart = 1; chart <= 4; ++chart) load(chart);
  };
  ApplyRewFF(m_program, m_services, m_charts);

  EXPECT_TRUE(callsOf(1, "LoadGeneralTemplate").empty());
  // One failure on chart 1 holds back both of its loads. Chart 2's load below is tried and fails,
  // chart 3 gets neither load without its general template, and chart 4 runs as normal.
  EXPECT_TRUE(callsOf(1, "LoadObjectTemplate").empty());
  EXPECT_EQ(callsOf(2, "LoadObjectTemplate").size(), 1u);
  EXPECT_TRUE(callsOf(3, "LoadGeneralTemplate").empty());
  EXPECT_TRUE(callsOf(3, "LoadObjectTemplate").empty());
  EXPECT_EQ(callsOf(4, "LoadGeneralTemplate").size(), 1u);
  EXPECT_EQ(m_program.Session.FastForwardTarget, 450);
  ASSERT_EQ(m_services.messages().size(), 1u);
  const std::string& text = m_services.messages()[0].text;
  // All three files have to be named in the single message, so the failures are gathered and told
  // together.
  for (const fs::path& file : {tpl(1), otp(2), tpl(3)}) {
    EXPECT_NE(text.find(file.string()), std::string::npos) << file;
  }
}

// Chart 2 does not show its object template's drawings (they never came back
// from the file): its drawings are not written over the file, and the file's
// are read back.
TEST_F(ApplyRewFFTest, AChartWithoutItsFilesDrawingsLeavesTheFileAndReadsItBack) {
  std::ofstream(otp(2)) << "old drawings";
  m_charts.drawingsLoaded = [](int chart) { return chart != 2; };
  ApplyRewFF(m_program, m_services, m_charts);
  // The missing save is intended here and not a failure, so unlike the read-only case the load
  // still follows and no message is shown.
  EXPECT_TRUE(callsOf(2, "SaveObjectTemplate").empty());
  EXPECT_EQ(callsOf(2, "LoadObjectTemplate").size(), 1u);
  EXPECT_EQ(platform::readFileBytes(otp(2)), "old drawings");
  for (const int chart : {1, 3, 4}) {
    EXPECT_EQ(callsOf(chart, "SaveObjectTemplate").size(), 1u) << chart;
    EXPECT_EQ(callsOf(chart, "LoadObjectTemplate").size(), 1u) << chart;
  }
  EXPECT_TRUE(m_services.messages().empty());
}

TEST_F(ApplyRewFFTest, ChartsThatAreNotThereArePassedBy) {
  m_charts.controls = {&m_controls[0], nullptr, nullptr, nullptr};
  ApplyRewFF(m_program, m_services, m_charts);
  // Two saves and two loads for the one chart present. The rebuild still calls the loader for
  // charts 2 to 4, which must do nothing for a null control.
  EXPECT_EQ(m_fakes[0].calls.size(), 4u);
  EXPECT_TRUE(m_fakes[1].calls.empty());
  EXPECT_TRUE(m_services.messages().empty());
}

}  // namespace
}  // namespace kesto
