#include "simulator/replay/session_start.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>

#include "simulator/files/daily_trade_log.h"
#include "simulator/files/error_guard.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/files/setup_file.h"
#include "simulator/forms/window_layout.h"
#include "simulator/replay/session_control.h"
#include "simulator/shared/date_helpers.h"
#include "simulator/shared/numeric_helpers.h"
#include "simulator/trading/account_valuation.h"

namespace kesto {

namespace {

template <class... Params, class... Args>
void call(const std::function<void(Params...)>& step, Args&&... args) {
  if (step) step(std::forward<Args>(args)...);
}

// A whole number with a blank in the place of a plus sign.
std::string signedText(std::int32_t value) {
  std::string text = value < 0 ? std::string() : std::string(1, ' ');
  text += std::to_string(value);
  return text;
}

}  // namespace

SessionControl::SessionControl(Program& program, platform::Services& services, ReplayEngine& engine,
                               SessionPanel& panel, SessionWindows windows)
    : m_program(program),
      m_services(services),
      m_engine(engine),
      m_panel(panel),
      m_windows(std::move(windows)) {}

std::string SessionControl::chartCaption(int chart) const {
  const std::string prefix = "Chart " + std::to_string(chart) + " - ";
  const std::string instrument = " - " + m_program.Instrument.InstrumentCaption;
  if (chart == 4) return prefix + Lexo_RTString(kTextChartDailyBars) + instrument;
  return prefix +
         signedText(m_program.Setup.ChartBarInterval[static_cast<std::size_t>(chart - 1)]) +
         Lexo_RTString(kTextChartMinuteBars) + instrument;
}

bool SessionControl::sessionFound(const platform::CalendarDate& startDate) const {
  const SessionState& session = m_program.Session;
  const MarketData& market = m_program.Market;
  if (session.SessionFirstIndex < 1 || session.SessionFirstIndex > session.SessionLastIndex ||
      session.SessionLastIndex > market.MinuteCount ||
      market.MinuteCount > static_cast<std::int32_t>(market.MinuteRecords.size())) {
    return false;
  }
  const double firstMinute = market.Minute(session.SessionFirstIndex).Date;
  return CalendarDateOf(AutomationDayOf(firstMinute)) == startDate;
}

void SessionControl::showIdle() {
  m_program.Session.IsPlaying = false;
  m_panel.SetDatePickerEnabled(true);
  m_panel.ShowPlayingButtons(false);
  m_panel.SetQuoteButtonsEnabled(false);
}

void SessionControl::CommandPlay() {
  // A loop still running (in the wait after a confirmed Stop) must end first.
  // Nor while an earlier Play still loads its charts and lets clicks run.
  if (!CanStartReplay(m_program.Session) || Preparing()) return;
  if (!m_program.Session.IsPlaying) call(m_windows.UnloadChartWindows);

  const platform::CalendarDate startDate = m_panel.DatePickerValue();
  if (IsNonTradingDay(AutomationDate(startDate), m_program.Market)) {
    m_services.messageBox(
        Lexo_RTString(kTextNoDailyData) + "\r\n" + Lexo_RTString(kTextChooseAnotherDate),
        platform::kMbOkOnly, "");
    return;
  }
  m_program.Startup.SessionStartDate = startDate;
  m_panel.ShowPlayingButtons(true);
  WithErrorLocation("135", [&] { playFromStep6(); });
}

void SessionControl::playFromStep6() {
  SessionState& session = m_program.Session;
  std::optional<SessionFlagMark> preparing(std::in_place, session.SessionPreparing);
  m_panel.SetQuoteButtonsEnabled(true);
  m_panel.SetDatePickerEnabled(false);
  m_panel.ResetSpeed();
  ResetSession(m_program, m_engine.hooks());
  session.SessionStartingBalance = m_program.Setup.StartingBalance;
  // Numbered before the charts load: the quote window is enabled already, and a
  // request made while they load must keep its number.
  m_program.Trades.OrderCounter = 0;
  // The tables of a session stopped while paused are gone with the reset: a
  // Continue after a refused Play must not log them as an empty day.
  DiscardSession();
  m_stoppedPlay = false;
  // The history building sets them anew; a failed one must not leave the last
  // session's range behind.
  session.SessionFirstIndex = 0;
  session.SessionLastIndex = 0;
  call(m_windows.ClearTradingDisplays);
  session.IsPlaying = true;
  session.StopRequested = false;

  call(m_windows.LoadChartWindows);
  const bool firstRun = m_windows.FirstRun && m_windows.FirstRun();
  if (RestoresSavedLayout(m_program.Setup, firstRun)) {
    m_program.Setup.RestoreLayout = 0;
    WriteSetupFile(m_program.Setup);
    call(m_windows.ShowChildWindows);
    call(m_windows.RestoreWindowLayout);
    call(m_windows.ShowChartsNormal);
    call(m_windows.RestoreChartLayout);
  } else {
    call(m_windows.ShowChildWindows);
    call(m_windows.TileWindows);
    call(m_windows.ShowChartsNormal);
    call(m_windows.TileChartWindows);
  }
  for (int chart = 1; chart <= ChartSet::kCount; ++chart) {
    call(m_windows.SetChartCaption, chart, chartCaption(chart));
  }
  for (int chart = 1; chart <= ChartSet::kCount; ++chart) call(m_windows.ClearAllSeries, chart);
  for (int chart = 1; chart <= ChartSet::kCount; ++chart) call(m_windows.ClearDrawings, chart);
  m_services.processEvents();
  for (int chart = 1; chart <= ChartSet::kCount; ++chart) {
    call(m_windows.SetRealTimeXLabels, chart);
  }

  call(m_windows.LoadHistory, Lexo_RTString(kTextHistoryCaption));
  // The user chose to leave the program while the session was being prepared.
  if (session.ExitRequested) {
    showIdle();
    return;
  }
  if (!sessionFound(m_program.Startup.SessionStartDate)) {
    m_services.messageBox(Lexo_RTString(kTextSessionNotFound), platform::kMbOkOnly, "");
    showIdle();
    return;
  }
  call(m_windows.SetMenusForPlay);
  call(m_windows.FocusQuote);

  m_sessionOpen = true;
  m_engine.setCharts(m_windows.Charts ? m_windows.Charts() : ChartSet{});
  preparing.reset();
  m_engine.RunPlayLoop();
  if (!session.IsPaused) EndThePlot();
  EndStoppedPausedDay();
}

bool SessionControl::StopQuestion() {
  return m_services.messageBox(Lexo_RTString(kTextStopQuestion),
                               platform::kMbYesNo | platform::kMbQuestion,
                               "") == platform::kAnswerYes;
}

void SessionControl::CommandStop() {
  // A rewind being applied, or a session being prepared, is let finish first:
  // their charts are being rebuilt, and saving them now would save them empty.
  if (m_program.Session.RewindApplying || Preparing()) return;
  WithErrorLocation("871", [&] {
    m_program.Setup.RestoreLayout = -1;
    call(m_windows.SaveWindowLayout);
    WriteSetupFile(m_program.Setup);
    call(m_windows.SaveChartTemplates);
    if (!StopQuestion()) {
      m_panel.SetDatePickerValue(m_program.Startup.SessionStartDate);
      return;
    }
    stopConfirmed();
    EndStoppedPausedDay();
  });
}

void SessionControl::stopConfirmed() {
  m_panel.ShowPlayingButtons(false);
  SessionState& session = m_program.Session;
  session.StopRequested = true;
  m_panel.SetQuoteButtonsEnabled(false);
  m_panel.SetDatePickerEnabled(true);
  session.IsPlaying = false;
  call(m_windows.SetMenusForStop);
  // A replay that stands paused has no loop to notice the stop: the day ends
  // where it stands (EndStoppedPausedDay).
  m_stoppedPlay = true;
}

void SessionControl::StopForExit() {
  SessionState& session = m_program.Session;
  session.ExitRequested = true;
  // A session being prepared is not started (Play looks at the request); one
  // already stopped ends at the loop's next check.
  if (Preparing()) return;
  if (session.IsPlaying) {
    // A day paused has no loop to notice the stop: `FinishExit` ends it where it
    // stands, as the loop ends a stopped day, with the end-of-day questions.
    WithErrorLocation("871", [&] {
      m_program.Setup.RestoreLayout = -1;
      call(m_windows.SaveWindowLayout);
      WriteSetupFile(m_program.Setup);
      // Charts being rebuilt by a rewind are not saved; the end-of-day answer
      // decides about the templates all the same.
      if (!session.RewindApplying) call(m_windows.SaveChartTemplates);
      stopConfirmed();
    });
  }
  FinishExit();
}

void SessionControl::FinishExit() {
  SessionState& session = m_program.Session;
  if (!session.ExitRequested || session.LoopActive || Preparing() || session.RewindApplying) {
    return;
  }
  EndStoppedPausedDay();
  // A day left paused by the loop is closed as Continue closes it: the log and
  // the balance carried, once.
  EndThePlot();
  call(m_windows.ContinueExit);
}

void SessionControl::EndStoppedPausedDay() {
  SessionState& session = m_program.Session;
  if (!m_stoppedPlay || session.LoopActive || Preparing() || session.RewindApplying) return;
  m_stoppedPlay = false;
  // A loop that noticed the stop has ended the day already; a session already
  // closed has no day left.
  if (!session.IsPaused || m_engine.DayEnded() || !m_sessionOpen) return;
  m_panel.ResumeSession();
  session.IsPaused = false;
  m_engine.EndStoppedDay();
  EndThePlot();
}

void SessionControl::EndThePlot() {
  showIdle();
  // A session is closed once: a Continue on a panel paused while idle, or after
  // the session was closed, must not save its trades again.
  if (!m_sessionOpen) return;
  m_sessionOpen = false;
  WriteSetupFile(m_program.Setup);
  if (!m_program.Session.EodSaveTrades) return;

  const InstrumentSpec& instrument = m_program.Instrument;
  const SetupRecord& setup = m_program.Setup;
  WriteDailyTradeLog(m_program.Trades,
                     DailyTradeLogInputs{instrument.Symbol, instrument.PointValue,
                                         setup.CommissionPerContract, setup.CommissionPerTrade});
  // The next day starts from this one's end: the session's starting balance and
  // its result, valued afresh from the trades, whatever the displays last showed.
  const AccountFigures day =
      ValueAccount(m_program.Trades, m_program.Session, instrument, m_program.Setup);
  m_program.Setup.StartingBalance = AmountToCents(
      Money::fromAmount(AccountStartingBalance(m_program.Session, m_program.Setup)) +
      day.ProfitLoss);
  WriteSetupFile(m_program.Setup);
  call(m_windows.LoadDailyTradeLogView);
}

}  // namespace kesto
