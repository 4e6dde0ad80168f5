/*
 * Drives the replay's control panel through its buttons and checks what each click leaves in the
 * shared program state, in the places of the swapped buttons, in the shown dialogs and in the
 * daily trade log. Play runs the replay loop inside the click itself, so a test acts in the middle
 * of a session through a callback which the scripted services run during the loop's waits. Answers
 * to dialogs and confirmations are queued before the click that asks for them. The fixture gives
 * each test a fresh program, a filled market and a panel whose chart loading is replaced by
 * setting the session's minute range.
 */
#include "simulator/replay/frm_control_panel.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_util.h"
#include "simulator/files/daily_trade_log.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/replay/frm_rewind_ff.h"
#include "simulator/replay/rewind_ff.h"
#include "simulator/replay/session_control.h"
#include "simulator/trading/market_requests.h"
#include "tests/simulator/replay/session_market.h"
#include "tests/support/qt_application.h"
#include "tests/support/recording_chart_calls.h"
#include "tests/support/scripted_app.h"

namespace kesto {
namespace {

// A swapped-out button is not hidden but moved by this offset in y, so the tests tell which button
// of a pair is in use by position alone.
constexpr int kParked = kParkedOffset;

// Owns the panel and the recorders behind its callbacks. program() is shared by the whole test
// program, so it is reset both before and after a test; otherwise flags such as EodSaveTrades
// would carry over into the next one.
class ControlPanelTest : public testing::ScriptedAppTest {
protected:
  void SetUp() override {
    ScriptedAppTest::SetUp();
    testing::ensureQtApplication();
    useBundledLanguageFile();
    program() = Program{};
    testing::fillSessionMarket(program());
    SetDefaultSetup(program().Setup, folder().string());
    // The first entry is the bar length of chart one: the green bar button is expected to step 3
    // minutes at a time.
    program().Setup.ChartBarInterval = {3, 5, 15, 200};

    SessionWindows windows;
    // Stands in for loading the charts: a session needs only its range of minutes, here 1 to
    // kSessionMinutes. Tests that act during the loading replace this callback on the finished
    // panel.
    windows.LoadHistory = [](const std::string&) {
      program().Session.SessionFirstIndex = 1;
      program().Session.SessionLastIndex = testing::kSessionMinutes;
    };
    windows.Charts = [this] { return m_charts.set(); };
    windows.SetQuoteButtonsEnabled = [this](bool enabled) { m_quoteButtons = enabled; };
    m_panel = std::make_unique<frm_control_panel>(program(), m_services, windows, ReplayHooks{});
    // Besides the dates this sets the speed back to 2X and turns the quote buttons off, so tests
    // start from that pace unless they choose another.
    m_panel->InitControlPanelDates();
  }

  void TearDown() override {
    // The panel was built on program() and m_services, so it goes first, before the program is
    // reset and the base class cleans up.
    m_panel.reset();
    program() = Program{};
    ScriptedAppTest::TearDown();
  }

  // The name must be the object name of a child of the panel. findChild returns null for any
  // other, and the callers use the result unchecked, as labelText does.
  QPushButton* button(const char* name) const { return m_panel->findChild<QPushButton*>(name); }
  QString labelText(const char* name) const { return m_panel->findChild<QLabel*>(name)->text(); }
  // Only x comes from the button's own home; y is counted from PauseHome for the bar buttons too,
  // so the Pause and Bar pairs must share one row.
  QPoint parked(QPoint home) const { return {home.x(), m_panel->PauseHome().y() + kParked}; }
  SessionState& session() { return program().Session; }

  // Paused, Continue and the green bar button stand at the homes while Pause and the gray one are
  // parked. This depends on the pause alone: it holds on an idle panel and after a day has ended,
  // too.
  void expectPausedPlaces() {
    EXPECT_EQ(button("CommandCont")->pos(), m_panel->PauseHome());
    EXPECT_EQ(button("CommandPause")->pos(), parked(m_panel->PauseHome()));
    EXPECT_EQ(button("CommandBarGreen")->pos(), m_panel->BarHome());
    EXPECT_EQ(button("CommandBarGray")->pos(), parked(m_panel->BarHome()));
    EXPECT_EQ(labelText("PauseCont").toStdString(), Lexo_RTString(kTextPausedLabel));
  }

  // The counterpart of expectPausedPlaces. An idle panel that is not paused shows the same places,
  // so tests also call this after a session has closed.
  void expectRunningPlaces() {
    EXPECT_EQ(button("CommandPause")->pos(), m_panel->PauseHome());
    EXPECT_EQ(button("CommandCont")->pos(), parked(m_panel->PauseHome()));
    EXPECT_EQ(button("CommandBarGray")->pos(), m_panel->BarHome());
    EXPECT_EQ(button("CommandBarGreen")->pos(), parked(m_panel->BarHome()));
    EXPECT_EQ(labelText("PauseCont").toStdString(), Lexo_RTString(kTextPause));
  }

  // Play and Stop swap independently of the Pause pair, so a closed session is checked with this
  // and expectRunningPlaces together.
  void expectIdlePlayPlace() {
    EXPECT_EQ(button("CommandPlay")->pos(), m_panel->PlayHome());
    EXPECT_EQ(button("CommandStop")->pos().y(), m_panel->PlayHome().y() + kParked);
    EXPECT_EQ(labelText("StartStop").toStdString(), Lexo_RTString(kTextStart));
  }

  // Empty as long as no log file exists. Two results compare byte for byte, so equality before and
  // after a click shows that no day was added in between.
  std::optional<std::string> tradeLog() const {
    return platform::readFileBytes(DailyTradeLogPath(folder()));
  }

  testing::RecordingCharts m_charts;
  std::unique_ptr<frm_control_panel> m_panel;
  // Holds the last value the panel passed to SetQuoteButtonsEnabled. It starts at true, so a false
  // can only come from a call.
  bool m_quoteButtons = true;
};

// In a language with longer words each label shows its whole text, over the
// middle of its button, clear of its neighbours and inside the panel, and the
// buttons keep their places as Play, Pause and Continue swap them.
TEST_F(ControlPanelTest, InASecondLanguageTheLabelsTakeTheWidthOfTheirTexts) {
  std::string language = platform::readFileBytes(folder() / "LANGUAGE.DAT").value();
  // Accented letters are written as single bytes, such as \xe3. The literal with \xe7 is split
  // before "ar" because a hex escape takes in all hex digits that follow, and the letter a is one.
  const std::pair<const char*, const char*> longer[] = {
      {"S390=\"Start\"", "S390=\"Iniciar a sess\xe3o\""},
      {"S392=\"Stop\"", "S392=\"Parar a sess\xe3o\""},
      {"S404=\"Pause\"", "S404=\"Pausar a reprodu\xe7\xe3o\""},
      {"S1352=\"Continue\"", "S1352=\"Q:Continuar a reprodu\xe7\xe3o\""},
      {"S410=\"Bar\"", "S410=\"Uma barra de cada vez\""},
      {"S412=\"RW/FF\"", "S412=\"Recuar / Avan\xe7" "ar\""},
      {"S414=\"Select Date\"", "S414=\"Escolha o dia de negocia\xe7\xe3o a reproduzir\""},
  };
  for (const auto& [english, other] : longer) {
    // The whole entry with its number is searched, not the word alone, so the same word in another
    // entry stays untouched. A missing entry must stop the test, since replace throws on npos.
    const std::size_t at = language.find(english);
    ASSERT_NE(at, std::string::npos) << english;
    language.replace(at, std::string(english).size(), other);
  }
  platform::writeFileAtomically(folder() / "LANGUAGE.DAT", language);
  // The table was already loaded for the panel made in SetUp. It is dropped after the file is
  // rewritten, so that the second panel takes its texts from the changed file.
  UnloadLanguageTable();
  m_panel = std::make_unique<frm_control_panel>(program(), m_services, SessionWindows{},
                                                ReplayHooks{});
  // Maps the right edge into the panel's own coordinates, which also holds for a widget nested in
  // a child of the panel.
  const auto insidePanel = [&](const QWidget* w) {
    return w->mapTo(m_panel.get(), QPoint(w->width(), 0)).x() <= m_panel->width();
  };
  const auto label = [&](const char* name) { return m_panel->findChild<QLabel*>(name); };
  const auto textWidth = [&](const char* name, int number) {
    return label(name)->fontMetrics().horizontalAdvance(QString::fromStdString(
        Lexo_RTString(number)));
  };
  // Counts in the parent's coordinates, so only widgets of one parent compare. The half pixel of
  // an odd width is dropped: x 10 and width 61 give 40. This rounding is why the centres below may
  // differ by 1.
  const auto centre = [](const QWidget* w) { return w->x() + w->width() / 2; };
  // A label together with all the texts it can show and the button it belongs to. The label has to
  // fit the widest of them, since a click changes its text.
  struct Column {
    const char* label;
    std::vector<int> texts;
    const char* button;
  };
  const Column columns[] = {{"StartStop", {kTextStart, kTextStop}, "CommandPlay"},
                            {"PauseCont", {kTextPause, kTextPausedLabel}, "CommandPause"},
                            {"Label1", {410}, "CommandBarGray"},
                            {"Label3", {412}, "CommandRewFF"}};
  // The right end of the text in the column before, not of its label: labels may overlap as long
  // as the texts stay apart.
  int previousTextRight = 0;
  for (const Column& c : columns) {
    SCOPED_TRACE(c.label);
    int widest = 0;
    for (int number : c.texts) widest = std::max(widest, textWidth(c.label, number));
    EXPECT_GE(label(c.label)->width(), widest);
    EXPECT_LE(std::abs(centre(label(c.label)) - centre(button(c.button))), 1);
    // The centred texts do not run into each other.
    EXPECT_LE(previousTextRight, centre(label(c.label)) - widest / 2);
    // Rounded up, while the left end above is rounded down from the centre: a text 61 wide at
    // centre 100 reaches from 70 to 131.
    previousTextRight = centre(label(c.label)) + (widest + 1) / 2;
    EXPECT_TRUE(insidePanel(label(c.label)));
  }
  // This label has no button below it, so only its width and its right edge are checked.
  EXPECT_GE(label("Label15")->width(), textWidth("Label15", 414));
  EXPECT_TRUE(insidePanel(label("Label15")));

  // The swapped buttons take the same places.
  EXPECT_EQ(m_panel->PlayHome(), button("CommandPlay")->pos());
  EXPECT_EQ(button("CommandStop")->x(), button("CommandPlay")->x());
  EXPECT_EQ(button("CommandCont")->x(), button("CommandPause")->x());
  EXPECT_EQ(button("CommandBarGreen")->x(), button("CommandBarGray")->x());
  m_panel->CommandPause_Click();
  expectPausedPlaces();
}

TEST_F(ControlPanelTest, PauseInAWaitSwapsTheButtonsAndTheLoopReturnsAtTheNextTick) {
  std::int32_t pausedAt = 0;
  // The callback runs inside the loop's wait, with the Play click still on the stack. It may run
  // several times during one tick, so pausedAt also serves as the mark that Pause was already
  // clicked.
  m_services.onProcessEvents([&](int) {
    if (pausedAt == 0 && session().TickCounter == 3) {
      pausedAt = session().TickCounter;
      button("CommandPause")->click();
    }
  });
  // Returns only once the loop has returned, here because of the pause; the checks below therefore
  // see a session at rest.
  button("CommandPlay")->click();

  ASSERT_EQ(pausedAt, 3);
  EXPECT_TRUE(session().IsPlaying);
  EXPECT_TRUE(session().IsPaused);
  // The pause does not break off the tick in whose wait it was pressed. Tick 3 is finished, the
  // counter moves to 4, and the loop returns there with 4 as the tick to resume at.
  EXPECT_EQ(session().TickCounter, pausedAt + 1);
  EXPECT_EQ(session().ResumeTick, pausedAt + 1);
  expectPausedPlaces();
  EXPECT_EQ(button("CommandStop")->pos(), m_panel->PlayHome());
  EXPECT_EQ(labelText("StartStop").toStdString(), Lexo_RTString(kTextStop));
  EXPECT_TRUE(m_services.shownDialogs().empty());

  // Continue replays the rest, asks the questions and closes the session.
  button("CommandCont")->click();
  EXPECT_EQ(session().CurrentMinuteIndex, testing::kSessionMinutes);
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_EODQs"});
  EXPECT_FALSE(session().IsPlaying);
  EXPECT_FALSE(session().IsPaused);
  expectRunningPlaces();
  expectIdlePlayPlace();
  EXPECT_FALSE(m_quoteButtons);
  EXPECT_TRUE(tradeLog().has_value());  // the save box starts ticked in a new setup
}

TEST_F(ControlPanelTest, TheGreenBarButtonReplaysOneBarOfChartOneAndPausesAgain) {
  // Pausing the idle panel makes the next Play start paused.
  button("CommandPause")->click();
  expectPausedPlaces();
  button("CommandPlay")->click();
  ASSERT_TRUE(session().IsPaused);
  ASSERT_TRUE(session().IsPlaying);

  button("CommandBarGreen")->click();
  // The length of the first step is left open; only the second is measured, from here. With
  // 3-minute bars a first step ending at minute n must be followed by one ending at n + 3.
  const std::int32_t firstStepEnd = session().CurrentMinuteIndex;
  // Taken after the first step, so that a single millisecond slept in the second one would show.
  const std::int64_t sleptBefore = m_services.sleptMs();
  button("CommandBarGreen")->click();
  // The bar step neither waits nor stays running.
  EXPECT_EQ(session().CurrentMinuteIndex, firstStepEnd + program().Setup.ChartBarInterval[0]);
  EXPECT_EQ(m_services.sleptMs(), sleptBefore);
  EXPECT_TRUE(session().IsPaused);
  EXPECT_FALSE(session().BarStepMode);
  EXPECT_TRUE(button("CommandBarGreen")->isEnabled());
  expectPausedPlaces();
  // The last tick given to the charts carries the date of the current minute, so the charts are
  // neither behind the session nor ahead of it.
  const auto lastFed = m_charts.callsTo("AppendValueAsTick").back();
  EXPECT_DOUBLE_EQ(lastFed.date,
                   double{program().Market.Minute(session().CurrentMinuteIndex).Date});
  EXPECT_TRUE(m_services.shownDialogs().empty());
}

TEST_F(ControlPanelTest, ABarStepThatEndsTheDayLeavesThePanelPausedUntilContinueClosesIt) {
  button("CommandPause")->click();
  button("CommandPlay")->click();
  // The number of minutes only bounds the loop: a step that failed to advance would end in the
  // failed assertion below instead of running forever.
  for (int step = 0; step < testing::kSessionMinutes && session().IsPlaying; ++step) {
    button("CommandBarGreen")->click();
  }
  ASSERT_FALSE(session().IsPlaying);
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_EODQs"});
  EXPECT_TRUE(session().IsPaused);
  expectPausedPlaces();
  // The questions have been answered, but the session is not closed yet: writing the log is left
  // to Continue, which must not ask them a second time.
  EXPECT_FALSE(tradeLog().has_value());

  button("CommandCont")->click();
  EXPECT_TRUE(tradeLog().has_value());
  expectRunningPlaces();
  expectIdlePlayPlace();
  EXPECT_EQ(m_services.shownDialogs().size(), 1u);
}

// A Stop while the replay stands paused ends the day where it stands, as the
// loop ends a stopped day: the end-of-day questions (the rewind not offered),
// then the session closed with their answers. No end of day was answered before
// in this run, and the save box starts ticked in a new setup: the day is logged.
TEST_F(ControlPanelTest, AStopWhilePausedEndsTheDayWhereItStands) {
  button("CommandPause")->click();
  button("CommandPlay")->click();
  ASSERT_TRUE(session().IsPaused);
  // Makes sure no save answer from an earlier day is in force, so the log found at the end must
  // come from this day's own questions.
  ASSERT_FALSE(session().EodSaveTrades);
  // Starts at true, so the test also fails if the dialog or its rewind box is never seen.
  bool rewindOffered = true;
  m_services.onModalDialog([&](platform::ModalDialog& shown) {
    if (auto* questions = dynamic_cast<QWidget*>(&shown)) {
      if (auto* rewind = questions->findChild<QWidget*>("CheckRewindYN")) {
        rewindOffered = rewind->isEnabled();
      }
    }
  });
  // Answers the confirmation that Stop asks for, not the end-of-day questions; it has to be queued
  // before the click, which asks at once.
  m_services.answerNext(platform::kAnswerYes);
  button("CommandStop")->click();
  // Removes the callback, which writes to the local rewindOffered, once the dialog of interest has
  // been shown.
  m_services.onModalDialog({});
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_EODQs"});
  EXPECT_FALSE(rewindOffered);
  EXPECT_FALSE(session().IsPlaying);
  EXPECT_FALSE(session().IsPaused);
  EXPECT_EQ(session().TickCounter, 1);  // no tick replayed to get there
  expectRunningPlaces();
  expectIdlePlayPlace();
  EXPECT_FALSE(m_quoteButtons);
  EXPECT_FALSE(m_panel->Session().SessionOpen());
  const auto logged = tradeLog();
  EXPECT_TRUE(logged.has_value());

  // Continue has nothing left to do.
  button("CommandCont")->click();
  EXPECT_EQ(m_services.shownDialogs().size(), 1u);
  EXPECT_EQ(tradeLog(), logged);
}

// A Stop confirmed in the wait in which Pause was pressed: the loop returns
// paused, and the day ends where it stands once it has.
TEST_F(ControlPanelTest, AStopInTheWaitOfAPauseEndsTheDayOnceTheLoopHasReturned) {
  bool clicked = false;
  m_services.onProcessEvents([&](int) {
    // A wait can process events more than once, so without the flag Pause and Stop would be
    // pressed again during the same tick.
    if (clicked || session().TickCounter != 25) return;
    clicked = true;
    button("CommandPause")->click();
    m_services.answerNext(platform::kAnswerYes);
    m_panel->CommandStop_Click();
    // The loop runs still: nothing is asked yet.
    EXPECT_TRUE(m_services.shownDialogs().empty());
  });
  button("CommandPlay")->click();
  ASSERT_TRUE(clicked);
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_EODQs"});
  // As with a pause alone, the tick of the wait is finished and the counter stands one further, 25
  // to 26, before the day is ended.
  EXPECT_EQ(session().TickCounter, 26);
  EXPECT_FALSE(session().IsPlaying);
  EXPECT_FALSE(session().IsPaused);
  expectRunningPlaces();
  expectIdlePlayPlace();
  EXPECT_TRUE(tradeLog().has_value());
  EXPECT_FALSE(m_panel->Session().SessionOpen());
}

TEST_F(ControlPanelTest, ContinueOnAnIdlePanelNeverSavesTheDayTwice) {
  // Without a callback to interrupt it, this one click replays the whole day, asks the questions
  // and closes the session.
  button("CommandPlay")->click();
  ASSERT_FALSE(session().IsPlaying);
  const auto saved = tradeLog();
  ASSERT_TRUE(saved.has_value());
  // The save answer stays at true after the session has closed. Continue must therefore not take
  // this flag alone as a reason to save, which is what the comparison at the end checks.
  ASSERT_TRUE(session().EodSaveTrades);

  button("CommandPause")->click();
  expectPausedPlaces();
  button("CommandCont")->click();
  expectRunningPlaces();
  EXPECT_EQ(tradeLog(), saved);
}

TEST_F(ControlPanelTest, ASessionStoppedWhilePausedAndThenWipedLeavesContinueNothingToSave) {
  struct Case {
    const char* name;
    // Whatever empties the stopped session's trade tables before Continue.
    std::function<void()> wipe;
  };
  const std::vector<Case> cases{
      {"a Play refused because the history finds no session on the chosen day",
       [&] {
         // The assertions in this callback leave only the callback when they fail; the rest of the
         // test still runs.
         m_panel->SetDatePickerValue({2012, 3, 13});
         button("CommandPlay")->click();
         ASSERT_FALSE(m_services.messages().empty());
         EXPECT_EQ(m_services.messages().back().text, Lexo_RTString(kTextSessionNotFound));
         EXPECT_FALSE(session().IsPlaying);
       }},
      {"a data open, which resets the session and the panel's dates",
       [&] {
         ResetSession(program(), m_panel->Engine().hooks());
         m_panel->InitControlPanelDates();
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // Gives each further case its own fixture state. The callbacks reach m_panel through the
    // captured this, so they act on the panel made here and not on the one destroyed. The test
    // framework's own TearDown then matches the last SetUp.
    if (i > 0) {
      TearDown();
      SetUp();
    }
    // A day saved with its trades, so that the save answer stands at true.
    button("CommandPlay")->click();
    const auto saved = tradeLog();
    ASSERT_TRUE(saved.has_value());
    ASSERT_TRUE(session().EodSaveTrades);
    // The next session starts paused and is stopped before anything runs: its
    // day ends there, and is logged.
    button("CommandPause")->click();
    button("CommandPlay")->click();
    m_services.answerNext(platform::kAnswerYes);
    button("CommandStop")->click();
    ASSERT_FALSE(session().IsPaused);
    const auto stopped = tradeLog();
    // The stopped day must have changed the log; otherwise the comparison after the wipe would
    // prove nothing about that day.
    ASSERT_NE(stopped, saved);

    c.wipe();
    button("CommandCont")->click();
    // No further day is added to the log.
    EXPECT_EQ(tradeLog(), stopped);
    EXPECT_FALSE(m_panel->Session().SessionOpen());
  }
}

TEST_F(ControlPanelTest, ButtonsPressedWhileTheChartsLoadLeaveTheSessionToStartAsPlayed) {
  struct Case {
    const char* name;
    bool startPaused;
    // Clicks that the loading lets run, before the session's range is known.
    std::function<void()> press;
  };
  // These call the click methods directly from within the chart loading, that is, inside a Play
  // that has not returned yet and whose session has no minute range so far.
  const std::vector<Case> cases{
      {"Continue on a panel paused before Play", true, [&] { m_panel->CommandCont_Click(); }},
      {"the green bar button on a panel paused before Play", true,
       [&] { m_panel->CommandBarGreen_Click(); }},
      {"Stop answered Yes, then Play again", false,
       [&] {
         m_services.answerNext(platform::kAnswerYes);
         m_panel->CommandStop_Click();
         m_panel->CommandPlay_Click();
       }},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    if (i > 0) {
      TearDown();
      SetUp();
    }
    int loads = 0;
    m_panel->Session().Windows().LoadHistory = [&](const std::string&) {
      // Only the first load presses anything. One case clicks Play again, and a load started by it
      // would otherwise press once more and nest without end; the count also shows that the second
      // Play starts no load of its own.
      if (++loads == 1) c.press();
      session().SessionFirstIndex = 1;
      session().SessionLastIndex = testing::kSessionMinutes;
    };
    if (c.startPaused) m_panel->CommandPause_Click();
    // Dialogs are counted from here, so that the checks below concern only what this Play shows.
    const std::size_t dialogsBefore = m_services.shownDialogs().size();

    EXPECT_NO_THROW(m_panel->CommandPlay_Click());
    EXPECT_EQ(loads, 1);
    if (c.startPaused) {
      // The session waits at its first minute for Continue, as Play left it.
      EXPECT_TRUE(session().IsPlaying);
      EXPECT_TRUE(session().IsPaused);
      EXPECT_EQ(session().CurrentMinuteIndex, 1);
      EXPECT_EQ(m_services.shownDialogs().size(), dialogsBefore);
    } else {
      // The stopped session asks its questions once and is closed once.
      EXPECT_FALSE(session().IsPlaying);
      EXPECT_EQ(m_services.shownDialogs().size(), dialogsBefore + 1);
      expectIdlePlayPlace();
    }
  }
}

TEST_F(ControlPanelTest, ABuyClickedWhileTheChartsLoadKeepsItsOwnTradeNumber) {
  // Leaves room for the single contract requested below.
  program().Instrument.MaxContracts = 10;
  std::int32_t requested = 0;
  m_panel->Session().Windows().LoadHistory = [&](const std::string&) {
    session().SessionFirstIndex = 1;
    session().SessionLastIndex = testing::kSessionMinutes;
    // The quote window is already enabled; its BUY runs in the loading's wait.
    requested = RequestMarketBuy(program(), "1");
  };
  button("CommandPlay")->click();

  ASSERT_EQ(requested, 1);
  // The buy fills on the first tick; the day-end close takes the next number.
  const TradeBook& book = program().Trades;
  // Number 1 is the buy and number 2 the sale that closes it at the end of the day, which brings
  // the net position back to 0.
  EXPECT_EQ(book.OrderCounter, 2);
  EXPECT_EQ(book.executedTrades.row(1).Side, "Buy");
  EXPECT_EQ(book.executedTrades.row(1).Contracts, 1);
  EXPECT_EQ(book.executedTrades.row(2).Side, "Sell");
  EXPECT_EQ(book.executedTrades.row(2).Contracts, 1);
  EXPECT_EQ(book.Account.NetPosition, 0);
}

// The speeds differ by ticks per step and by delay, and neither alone is enough: real time and 1X
// share step 1 and 1.0 seconds and differ only in RealTimeMode, while 2X to 5X share 0.4 seconds
// and differ in the step.
TEST_F(ControlPanelTest, EachSpeedSetsThePaceAndOnlyItsOwnColour) {
  struct Case {
    ReplaySpeed speed;
    bool realTime;
    std::int32_t step;
    double delay;
  };
  for (const Case& c :
       {Case{ReplaySpeed::RealTime, true, 1, 1.0}, Case{ReplaySpeed::X1, false, 1, 1.0},
        Case{ReplaySpeed::X2, false, 1, 0.4}, Case{ReplaySpeed::X3, false, 10, 0.4},
        Case{ReplaySpeed::X4, false, 90, 0.4}, Case{ReplaySpeed::X5, false, 270, 0.4}}) {
    // The speeds are numbered 0 to 5 without gaps; the loop over the colours below relies on it.
    const int index = static_cast<int>(c.speed);
    m_panel->SpeedOption(c.speed)->click();
    EXPECT_EQ(session().RealTimeMode, c.realTime) << index;
    EXPECT_EQ(session().SpeedStep, c.step) << index;
    EXPECT_DOUBLE_EQ(session().PaceDelaySeconds, c.delay) << index;
    // Push buttons: the choice shows only by its colour.
    EXPECT_FALSE(m_panel->SpeedOption(c.speed)->isChecked()) << index;
    for (int other = 0; other < 6; ++other) {
      const auto speed = static_cast<ReplaySpeed>(other);
      EXPECT_EQ(m_panel->SpeedOptionColour(speed),
                other == index ? m_panel->SpeedHighlightColour() : m_panel->SpeedNormalColour())
          << index << " " << other;
    }
  }
  EXPECT_FALSE(m_panel->Engine().hooks().realTimeOptionSelected());
}

TEST_F(ControlPanelTest, PlayAfterARealTimeSessionStartsAtTwoX) {
  // Play is expected to replace this choice: the mode goes off and the delay falls from 1.0 to the
  // 0.4 seconds of 2X.
  m_panel->SpeedOption(ReplaySpeed::RealTime)->click();
  button("CommandPause")->click();  // the session stops at its first tick
  button("CommandPlay")->click();
  EXPECT_FALSE(session().RealTimeMode);
  EXPECT_EQ(session().SpeedStep, 1);
  EXPECT_DOUBLE_EQ(session().PaceDelaySeconds, 0.4);
  EXPECT_EQ(m_panel->SpeedOptionColour(ReplaySpeed::X2), m_panel->SpeedHighlightColour());
  EXPECT_EQ(m_panel->SpeedOptionColour(ReplaySpeed::RealTime), m_panel->SpeedNormalColour());
}

TEST_F(ControlPanelTest, PlayableDatesOfferAWeekdayInsideARangeThatNeverRunsBackwards) {
  using platform::CalendarDate;
  struct Case {
    CalendarDate lastYearFirstDay;
    CalendarDate lastDay;
    PlayableDates expected;
  };
  const Case cases[] = {
      // Saturday: the Wednesday before; Sunday: the Thursday; Friday: itself.
      {{2012, 1, 3}, {2012, 3, 17}, {{2012, 1, 5}, {2012, 3, 17}, {2012, 3, 14}}},
      {{2012, 1, 3}, {2012, 3, 18}, {{2012, 1, 5}, {2012, 3, 18}, {2012, 3, 15}}},
      {{2012, 1, 3}, {2012, 3, 16}, {{2012, 1, 5}, {2012, 3, 16}, {2012, 3, 16}}},
      // Two days after a Sunday first day, whatever weekday that is.
      {{2012, 1, 1}, {2012, 3, 16}, {{2012, 1, 3}, {2012, 3, 16}, {2012, 3, 16}}},
      // Data ending in the first days of a year.
      {{2013, 1, 2}, {2013, 1, 3}, {{2013, 1, 3}, {2013, 1, 3}, {2013, 1, 3}}},
      {{2011, 1, 1}, {2011, 1, 2}, {{2011, 1, 2}, {2011, 1, 2}, {2011, 1, 2}}},
  };
  for (const Case& c : cases) {
    MarketData market;
    market.LastYearFirstDay = testing::tradingDay(c.lastYearFirstDay.year, c.lastYearFirstDay.month,
                                                  c.lastYearFirstDay.day)
                                  .Date;
    market.LastDay = testing::tradingDay(c.lastDay.year, c.lastDay.month, c.lastDay.day).Date;
    // The first playable date is two days after the first day but not after the last: 2 January
    // 2013 would give the 4th and is held at the 3rd. The default for a weekend end is three days
    // earlier but not before the first playable date: Sunday 2 January 2011 would give 30 December
    // and is raised to the 2nd.
    const PlayableDates dates = ComputePlayableDates(market);
    EXPECT_EQ(dates.FirstPlayableDate, c.expected.FirstPlayableDate) << c.lastDay.day;
    EXPECT_EQ(dates.LastPlayableDate, c.expected.LastPlayableDate) << c.lastDay.day;
    EXPECT_EQ(dates.DefaultPlayDate, c.expected.DefaultPlayDate) << c.lastDay.day;
  }
}

TEST_F(ControlPanelTest, TheDatePickerOffersTheWednesdayBeforeASaturdayEnd) {
  program().Market.LastDay = testing::tradingDay(2012, 3, 17).Date;
  // This and the next two lines move the speed, the quote buttons and the reserve away from their
  // starting values, so that the checks below can only pass if InitControlPanelDates sets them
  // again.
  m_panel->SpeedOption(ReplaySpeed::X5)->click();
  m_quoteButtons = true;
  session().TradingReserve = 0;
  m_panel->InitControlPanelDates();
  auto* picker = m_panel->findChild<QDateEdit*>("DTPicker1");
  EXPECT_EQ(picker->date(), QDate(2012, 3, 14));
  EXPECT_EQ(picker->minimumDate(), QDate(2012, 1, 5));
  EXPECT_EQ(picker->maximumDate(), QDate(2012, 3, 17));
  EXPECT_EQ(m_panel->DatePickerValue(), (platform::CalendarDate{2012, 3, 14}));
  EXPECT_EQ(session().SpeedStep, 1);
  EXPECT_EQ(m_panel->SpeedOptionColour(ReplaySpeed::X2), m_panel->SpeedHighlightColour());
  EXPECT_FALSE(m_quoteButtons);
  EXPECT_EQ(session().TradingReserve, 2);
}

TEST_F(ControlPanelTest, ClosingWhilePlayingShowsThePressStopNoticeAndThePanelStays) {
  // Set by hand, with no loop running: closing looks at this flag.
  session().IsPlaying = true;
  std::string notice;
  // The text is read while the notice is being shown, since the dialog need not outlive the call.
  m_services.onModalDialog([&](platform::ModalDialog& dialog) {
    notice = dynamic_cast<QWidget&>(dialog).findChild<QLabel*>("Label1")->text().toStdString();
  });
  EXPECT_FALSE(m_panel->close());
  EXPECT_EQ(m_services.shownDialogs(), std::vector<std::string>{"frm_Msg_General1"});
  EXPECT_EQ(notice, "Please press 'STOP' and then close the program");

  // Idle, the program ends at once and saves nothing.
  session().IsPlaying = false;
  // In the tests the end of the program arrives as an exception, so the close call does not return
  // here.
  EXPECT_THROW(m_panel->close(), platform::ProgramEnded);
  EXPECT_FALSE(platform::fileExists(folder() / kSetupFileName));
}

// The gray button stands at its home while the replay is not paused. A click must only give the
// hint and start neither a session nor a pause.
TEST_F(ControlPanelTest, TheGrayBarButtonOnlyExplainsTheGreenOne) {
  button("CommandBarGray")->click();
  ASSERT_EQ(m_services.messages().size(), 1u);
  EXPECT_EQ(m_services.messages()[0].text,
            Lexo_RTString(kTextBarGrayHint) + "\r\n" + Lexo_RTString(kTextBarGrayHint2));
  EXPECT_EQ(m_services.messages()[0].style, platform::kMbInformation);
  EXPECT_FALSE(session().IsPlaying);
  EXPECT_FALSE(session().IsPaused);
}

TEST_F(ControlPanelTest, APressOnTheFreeAreaDragsThePanel) {
  QWidget* area = m_panel->widget();
  const QPoint start = m_panel->pos();
  const auto send = [&](QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    // The position within the widget stays at (5, 5) throughout and only the global one changes,
    // so the drag has to be worked out from global positions: (130, 90) less (100, 100) is (30,
    // -10).
    QMouseEvent event(type, QPointF(5, 5), QPointF(global), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(area, &event);
  };
  send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  send(QEvent::MouseMove, {130, 90}, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, {130, 90}, Qt::NoButton);
  EXPECT_EQ(m_panel->pos(), start + QPoint(30, -10));
  // With the button released, a further move must leave the panel where it was dropped.
  send(QEvent::MouseMove, {200, 200}, Qt::NoButton);
  EXPECT_EQ(m_panel->pos(), start + QPoint(30, -10));
}

// The rewind dialog of the next RW/FF answered with `hour`:`minute` and OK, and
// the rewind applied to charts that need no rebuilding.
void answerRewindWith(platform::ScriptedServices& services, frm_control_panel& panel,
                      const char* hour, const char* minute) {
  // Captures the two pointers by value because the callback runs after this function has returned;
  // the texts they point to must live as long, as string literals do.
  services.onModalDialog([hour, minute](platform::ModalDialog& shown) {
    // The callback sees other dialogs too, such as the end-of-day questions; the cast lets those
    // pass untouched.
    if (auto* dialog = dynamic_cast<frm_ContinuousTrading_RewFF*>(&shown)) {
      dialog->HourList()->setEditText(hour);
      dialog->MinuteList()->setEditText(minute);
    }
  });
  // Replaces the engine's hook and keeps a reference to the services, which must outlive the
  // panel. The call inside is to the free function of the same name, with a history loading that
  // does nothing.
  panel.Engine().hooks().ApplyRewFF = [&services] {
    RewindCharts charts;
    charts.loadHistory = [](const std::string&, const std::function<void(int)>&) {};
    ApplyRewFF(program(), services, charts);
  };
}

TEST_F(ControlPanelTest, RewFFWhilePlayingRestartsTheReplayAndHurriesToTheTarget) {
  answerRewindWith(m_services, *m_panel, "9", "33");
  bool clicked = false;
  std::vector<std::int32_t> ticksAfter;
  m_services.onProcessEvents([&](int) {
    const std::int32_t tick = session().TickCounter;
    if (!clicked && tick == 65) {
      clicked = true;
      // Queued before the click, because the dialog opens and is answered inside it.
      m_services.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
      button("CommandRewFF")->click();
      return;
    }
    // Records a tick once, however often events are processed in its wait. The click returns early
    // above, so the 65 recorded first comes from the rest of that same wait.
    if (clicked && (ticksAfter.empty() || ticksAfter.back() != tick)) ticksAfter.push_back(tick);
    // Pauses so that the Play click returns without replaying the rest of the day. The first pass
    // goes through tick 35 as well, but before the rewind was clicked, so the flag keeps it from
    // stopping there.
    if (clicked && tick == 35) button("CommandPause")->click();
  });
  button("CommandPlay")->click();
  ASSERT_TRUE(clicked);
  EXPECT_EQ(m_services.shownDialogs().back(), "frm_ContinuousTrading_RewFF");
  // The entered 9:33 has become tick 30. The loop hurries through ticks 1 to 30 and waits normally
  // again at 31, which gives the recorded order 65, 1, 31.
  EXPECT_EQ(session().FastForwardTarget, 30);
  EXPECT_FALSE(session().RewindRequested);
  // The wait of tick 65 ends, the catch-up shows its progress once, and the
  // replay waits again only from tick 31 on.
  ASSERT_GE(ticksAfter.size(), 3u);
  EXPECT_EQ(ticksAfter[0], 65);
  EXPECT_EQ(ticksAfter[1], 1);
  EXPECT_EQ(ticksAfter[2], 31);
  EXPECT_TRUE(session().IsPaused);
}

TEST_F(ControlPanelTest, ATickedRewindBoxAtTheEndOfTheDayReplaysTheDayAgain) {
  answerRewindWith(m_services, *m_panel, "9", "35");
  // The three scripts are used up in order: the first end of day asks for a rewind, the rewind
  // dialog is confirmed, and the second end of day has the box unticked so that the replay
  // finishes there.
  m_services.scriptNextDialog({{{"CheckRewindYN", true}}, {}, platform::kAnswerOk});
  m_services.scriptNextDialog({{}, {"CommandOK"}, platform::kAnswerOk});
  m_services.scriptNextDialog({{{"CheckRewindYN", false}}, {}, platform::kAnswerOk});
  button("CommandPlay")->click();
  std::vector<std::string> dialogs;
  // Keeps only the two kinds of dialog whose order matters here, so others shown in between do not
  // disturb the comparison.
  for (const std::string& name : m_services.shownDialogs()) {
    if (name == "frm_EODQs" || name == "frm_ContinuousTrading_RewFF") dialogs.push_back(name);
  }
  EXPECT_EQ(dialogs,
            (std::vector<std::string>{"frm_EODQs", "frm_ContinuousTrading_RewFF", "frm_EODQs"}));
  EXPECT_FALSE(session().IsPlaying);
  // The loop went on at the session's first minute: its ticks were fed twice.
  const double firstMinute = program().Market.Minute(1).Date;
  std::int32_t firstMinuteTicks = 0;
  for (const testing::ChartCall& call : m_charts.callsTo("AppendValueAsTick")) {
    // Counts one series on one chart, so that a tick counts once although it is fed to several.
    // Two passes of 10 ticks through the first minute make the 20 expected below.
    if (call.chart == 1 && call.name == "ES.close" && call.date == firstMinute) ++firstMinuteTicks;
  }
  EXPECT_EQ(firstMinuteTicks, 20);
}

TEST_F(ControlPanelTest, RewFFAndStopAreRefusedWhileARewindIsApplied) {
  // Both flags are set by hand, with no loop behind them. Stop must be turned away before it even
  // asks for confirmation, which is why no message may appear either.
  session().IsPlaying = true;
  session().RewindApplying = true;
  button("CommandRewFF")->click();
  button("CommandStop")->click();
  EXPECT_TRUE(m_services.shownDialogs().empty());
  EXPECT_TRUE(m_services.messages().empty());
  EXPECT_FALSE(session().StopRequested);
  EXPECT_TRUE(session().IsPlaying);
  // Both flags are put back, so the panel is taken down as an idle one.
  session().RewindApplying = false;
  session().IsPlaying = false;
}

}  // namespace
}  // namespace kesto
