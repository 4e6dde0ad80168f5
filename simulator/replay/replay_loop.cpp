#include "simulator/replay/replay_loop.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "simulator/charts/chart_state.h"
#include "simulator/files/error_report.h"
#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"
#include "simulator/shared/numeric_helpers.h"

namespace kesto {

namespace {

constexpr int kRealTimePasses = 6;
// Processed ticks run through 0 to 270 before the count starts again.
constexpr std::int32_t kPaceCycle = 271;
constexpr std::int64_t kPaceSleepMs = 10;
constexpr std::int64_t kBlinkToggleMs = 1000;
constexpr std::int64_t kRealTimeMinuteMs = 60000;

}  // namespace

ReplayEngine::ReplayEngine(Program& program, platform::Services& services, ChartSet charts,
                           ReplayHooks hooks)
    : m_program(program),
      m_services(services),
      m_charts(charts),
      m_hooks(std::move(hooks)),
      m_orders(program, charts) {
  m_feed.charts = charts;
}

void ReplayEngine::setCharts(ChartSet charts) {
  // Nothing is held between two runs of the loop.
  m_chartTicksHeld = false;
  m_charts = charts;
  m_feed.charts = charts;
  m_orders.setCharts(charts);
}

void ReplayEngine::RunPlayLoop() { runAsTheLoop(&ReplayEngine::runLoop); }

void ReplayEngine::EndStoppedDay() { runAsTheLoop(&ReplayEngine::endStoppedDay); }

void ReplayEngine::runAsTheLoop(void (ReplayEngine::*work)()) {
  SessionState& session = m_program.Session;
  if (session.LoopActive) return;
  const SessionFlagMark mark(session.LoopActive);
  m_dayEnded = false;
  try {
    (this->*work)();
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    loopFailed(error.what());
  }
}

void ReplayEngine::loopFailed(const char* description) {
  m_services.messageBox(description, platform::kMbOkOnly, "");
  m_services.messageBox(ErrorLocationText("923"), platform::kMbOkOnly, "");
  // The saved chart layouts may hold what made the replay fail.
  if (m_hooks.deleteChartTemplates) {
    try {
      m_hooks.deleteChartTemplates();
    } catch (const platform::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
    }
  }
  EndProgram(1);
}

void ReplayEngine::holdChartTicks(bool hold) {
  if (hold == m_chartTicksHeld) return;
  m_chartTicksHeld = hold;
  for (int number = 1; number <= 3; ++number) {
    ChartCalls& chart = m_charts.chart(number);
    if (hold) {
      chart.HoldTicks(m_feed.closeSeries, m_feed.volumeSeries);
    } else {
      chart.ReleaseTicks();
    }
  }
}

bool ReplayEngine::inFastForward() const {
  const SessionState& session = m_program.Session;
  return session.TickCounter <= session.FastForwardTarget;
}

bool ReplayEngine::isDisplayTick(int tickNumber) const {
  return m_program.Session.SpeedStep <= 1 || tickNumber == 1;
}

bool ReplayEngine::beforeResumePoint(int passTick) const {
  const SessionState& session = m_program.Session;
  return session.TickCounter < session.ResumeTick ||
         (session.TickCounter == session.ResumeTick && passTick < session.ResumePassTick);
}

bool ReplayEngine::atResumePoint(int passTick) const {
  const SessionState& session = m_program.Session;
  return session.TickCounter == session.ResumeTick && passTick == session.ResumePassTick;
}

void ReplayEngine::feedTick(const TickRow& tick, int pass) {
  // In RT mode a minute's volume goes to the charts once, with its first pass.
  FeedChartsTick(m_feed, m_program.Session.CurrentTickTime, tick.Price, tick.Volume,
                 m_program.Session.FlatMinute, pass == 1, m_services);
}

bool ReplayEngine::bookStandsBefore(int passTick) const {
  const SessionState& session = m_program.Session;
  return session.TickCounter > session.BookTick ||
         (session.TickCounter == session.BookTick && passTick > session.BookPassTick);
}

std::int32_t ReplayEngine::barStepTarget() const {
  const SessionState& session = m_program.Session;
  const std::int32_t first = session.SessionFirstIndex;
  const std::int32_t interval = std::max(1, m_program.Setup.ChartBarInterval[0]);
  // The minute of the last tick fed before this call; none fed counts as the
  // minute before the session.
  const std::int32_t lastFedMinute =
      session.ResumeTick <= 1 ? first - 1 : first + (session.ResumeTick - 2) / kTicksPerMinute;
  const double barsBefore = static_cast<double>(lastFedMinute - first) / interval;
  return first + interval * (RoundDown(barsBefore) + 1);
}

void ReplayEngine::updateAccountDisplays() {
  if (m_hooks.UpdateAccountDisplays) {
    m_hooks.UpdateAccountDisplays();
  } else {
    m_program.Trades.Account.NetPosition = LiveNetPosition(m_program.Trades);
  }
}

void ReplayEngine::showStoppedMoment() {
  updateAccountDisplays();
  if (m_hooks.colorQuoteButtons) m_hooks.colorQuoteButtons(m_program.Trades.Account.NetPosition);
  // Charts 1 to 3 show the same tick: their last bar, their titles and the fill
  // markers at that moment, on a value scale fitted to it.
  holdChartTicks(false);
  UpdateIntradayCharts();
  FitIntradayScales();
}

void ReplayEngine::runLoop() {
  SessionState& session = m_program.Session;
  const InstrumentSpec& instrument = m_program.Instrument;
  session.TickCounter = 0;
  session.PaceCounter = 0;
  ResetIntradayZoom();
  m_feed.closeSeries = instrument.Symbol + ".close";
  m_feed.volumeSeries = instrument.Symbol + ".volume";
  m_feed.hasVolume = instrument.HasVolume;

  double previousPrice = 0.0;
  std::optional<std::int32_t> barTarget;
  std::int32_t lastMinute = session.SessionLastIndex;
  for (std::int32_t minuteIndex = session.SessionFirstIndex; minuteIndex <= lastMinute;
       ++minuteIndex) {
    session.CurrentMinuteIndex = minuteIndex;
    const MinuteRecord minute = m_program.Market.Minute(minuteIndex);
    session.CurrentTickTime = minute.Date;
    const MinuteTicks ticks =
        SynthesizeMinuteTicks(minute, instrument.TickNumerator, instrument.TickDenominator);
    const bool intraday = m_hooks.IntradayMode && m_hooks.IntradayMode();
    session.FlatMinute = !intraday && minute.High == minute.Low;

    const int passes = session.RealTimeMode ? kRealTimePasses : 1;
    for (int pass = 1; pass <= passes; ++pass) {
      for (int tickNumber = 1; tickNumber <= kTicksPerMinute; ++tickNumber) {
        const TickEnd end = runTick(ticks, tickNumber, pass, previousPrice);
        if (end == TickEnd::Leave) {
          holdChartTicks(false);
          // A session entered paused has valued nothing yet.
          updateAccountDisplays();
          return;
        }
        if (end == TickEnd::EndPass) break;
      }
      if (session.RewindRequested) {
        // The rewind has rebuilt the session: start again from its first
        // minute, up to its new last one.
        session.TickCounter = 0;
        minuteIndex = session.SessionFirstIndex - 1;
        session.PaceCounter = 0;
        session.RewindRequested = false;
        lastMinute = session.SessionLastIndex;
        break;
      }
      if (session.StopRequested) break;
    }
    // The end of the day asks its questions with the charts as they stand.
    if (minuteIndex == session.SessionLastIndex || session.StopRequested) holdChartTicks(false);

    minuteIndex = CheckEndOfDay(minuteIndex);
    if (session.RewindRequested) lastMinute = session.SessionLastIndex;
    if (session.StopRequested) break;

    if (session.BarStepMode) {
      if (!barTarget) barTarget = barStepTarget();
      if (minuteIndex == *barTarget) {
        holdChartTicks(false);
        // Resume after the last tick fed, so that none is fed twice.
        session.ResumeTick = session.TickCounter + 1;
        session.ResumePassTick = 1;
        session.ResumeTickFed = false;
        showStoppedMoment();
        return;
      }
    }
  }

  finishDay();
}

void ReplayEngine::finishDay() {
  holdChartTicks(false);
  updateAccountDisplays();
  if (m_program.Session.EodCloseTrades) {
    m_orders.CloseAllAtDayEnd();
    m_orders.ExecutePendingFill();
  }
  updateAccountDisplays();
  m_program.Session.IsPlaying = false;
  m_dayEnded = true;
}

void ReplayEngine::endStoppedDay() {
  // A stopped day offers no rewind: the questions are answered and the day ends.
  CheckEndOfDay(m_program.Session.CurrentMinuteIndex);
  finishDay();
}

ReplayEngine::TickEnd ReplayEngine::runTick(const MinuteTicks& ticks, int tickNumber, int pass,
                                            double& previousPrice) {
  SessionState& session = m_program.Session;
  const TickRow& tick = ticks[static_cast<std::size_t>(tickNumber - 1)];
  if (pass == 1) ++session.TickCounter;
  const int passTick = (pass - 1) * kTicksPerMinute + tickNumber;

  if (previousPrice == 0.0) previousPrice = tick.Price;
  // The quote follows every tick at every speed, fast forward included, so that
  // resting orders fill at the prices being replayed whatever the speed; only its
  // displays wait for a display tick.
  UpdateQuote(session, previousPrice, tick.Price, ticks[0].Price, m_program.Instrument.TickSize,
              m_program.Setup.SmoothLastPrice == 1, m_services.random());
  previousPrice = tick.Price;
  if (beforeResumePoint(passTick)) return TickEnd::Next;

  if (session.IsPaused && session.RewindRequested) {
    // Paused in the wait in which a rewind was applied: the session goes to the
    // rewind's target and pauses there, as after a rewind made while paused.
    session.IsPaused = false;
    session.PauseAtCatchUpEnd = true;
  }
  if (session.IsPaused ||
      (session.PauseAtCatchUpEnd && !session.RewindRequested && !inFastForward())) {
    session.IsPaused = true;
    session.PauseAtCatchUpEnd = false;
    // The charts are given the tick the quote now stands at, so that they show
    // it while paused; the resumed replay does not feed it again.
    if (!(session.ResumeTickFed && atResumePoint(passTick))) {
      holdChartTicks(false);
      feedTick(tick, pass);
    }
    session.ResumeTick = session.TickCounter;
    session.ResumePassTick = passTick;
    session.ResumeTickFed = true;
    showStoppedMoment();
    return TickEnd::Leave;
  }
  if (session.RewindRequested) return TickEnd::EndPass;

  if (session.ResumeTickFed && atResumePoint(passTick)) {
    session.ResumeTickFed = false;
  } else {
    holdChartTicks(inFastForward());
    feedTick(tick, pass);
  }
  if (!inFastForward()) {
    if (isDisplayTick(tickNumber)) updateAccountDisplays();
    if (m_hooks.colorQuoteButtons) m_hooks.colorQuoteButtons(m_program.Trades.Account.NetPosition);
  }
  // A tick that the order book has been through already (a catch-up's tick up to
  // where the session stood, or up to the time a rewind put the book back to)
  // examines no order: the book stands as that tick left it.
  if (bookStandsBefore(passTick)) {
    m_orders.RunTick();
    session.BookTick = session.TickCounter;
    session.BookPassTick = passTick;
  }
  if (session.StopRequested) return TickEnd::EndPass;

  if (inFastForward()) {
    ShowFastForwardProgress();
  } else if (isDisplayTick(tickNumber)) {
    UpdateIntradayCharts();
  }
  if (!inFastForward() && tickNumber == 1) FitIntradayScales();

  session.PaceCounter = (session.PaceCounter + 1) % kPaceCycle;
  const std::int32_t step = std::max(1, session.SpeedStep);
  if (!inFastForward() && session.PaceCounter % step == 0 && !session.BarStepMode &&
      !session.FlatMinute) {
    PaceDelay();
  }
  if (m_hooks.realTimeOptionSelected && m_hooks.realTimeOptionSelected() && RealTimeMinuteCheck()) {
    return TickEnd::EndPass;
  }
  if (!inFastForward() && isDisplayTick(tickNumber)) BlinkMessage();
  return TickEnd::Next;
}

void ReplayEngine::PaceDelay() {
  // The wait begins here, after the tick's work. The delay is read afresh, so a
  // speed chosen during the wait counts at once.
  const auto delayMs = [this] { return std::llround(m_program.Session.PaceDelaySeconds * 1000.0); };
  const std::int64_t start = m_services.monotonicMs();
  for (;;) {
    try {
      m_services.processEvents();
    } catch (const platform::ProgramEnded&) {
      throw;
    } catch (const std::exception&) {
      // Input handled in the wait reports its own errors; the wait goes on.
    }
    // A sleep is the step, or what remains of the wait when that is less, so the
    // wait does not run on past its end.
    const std::int64_t remaining = delayMs() - (m_services.monotonicMs() - start);
    m_services.sleepMs(static_cast<int>(std::clamp<std::int64_t>(remaining, 0, kPaceSleepMs)));
    if (m_services.monotonicMs() - start >= delayMs()) return;
  }
}

bool ReplayEngine::RealTimeMinuteCheck() {
  const std::int64_t now = m_services.monotonicMs();
  if (m_realTimeMinuteStart && now - *m_realTimeMinuteStart < kRealTimeMinuteMs) return false;
  m_realTimeMinuteStart = now;
  return true;
}

void ReplayEngine::BlinkMessage() {
  SessionState& session = m_program.Session;
  if (!session.BlinkRequest) return;
  const auto setLine = [&](const std::string& text, bool visible) {
    if (m_hooks.setMessageLine) m_hooks.setMessageLine(text, visible);
  };
  const std::int64_t now = m_services.monotonicMs();
  if (!m_blinkLastToggle || now - *m_blinkLastToggle >= kBlinkToggleMs) {
    m_blinkToggleDue = true;
    m_blinkLastToggle = now;
  }
  if (m_blinkToggleDue) {
    m_blinkToggleDue = false;
    ++m_blinkCount;
    const bool wasShown = m_blinkShown;
    m_blinkShown = !m_blinkShown;
    if (wasShown) {
      setLine("", false);
    } else {
      setLine(session.BlinkText, true);
    }
  }
  if (m_blinkCount == 2) {
    m_blinkCount = 0;
    session.BlinkRequest = false;
    setLine("", false);
  }
}

void ReplayEngine::ApplyRewind() {
  // Building the charts again dates the bars it loads through the clock; the
  // session's clock stays where the replay stands until the replay goes on.
  const double clock = m_program.Session.CurrentTickTime;
  if (m_hooks.ApplyRewFF) {
    m_hooks.ApplyRewFF();
  } else {
    m_program.Session.ResumeTick = 0;
    m_program.Session.ResumeTickFed = false;
  }
  m_program.Session.CurrentTickTime = clock;
}

std::int32_t ReplayEngine::CheckEndOfDay(std::int32_t minuteIndex) {
  SessionState& session = m_program.Session;
  if (minuteIndex != session.SessionLastIndex && !session.StopRequested) return minuteIndex;
  if (m_hooks.endOfDayQuestions) m_hooks.endOfDayQuestions();
  if (session.EodRewind) {
    if (!m_hooks.rewindDialog || !m_hooks.rewindDialog()) return minuteIndex;
    ApplyRewind();
    session.StopRequested = false;
    return session.SessionFirstIndex - 1;
  }
  if (m_hooks.ApplyEodChartConfigChoice) m_hooks.ApplyEodChartConfigChoice();
  return minuteIndex;
}

void ReplayEngine::ShowFastForwardProgress() {
  SessionState& session = m_program.Session;
  if (!session.FastForwardProgressShown) {
    holdChartTicks(false);
    if (m_hooks.showProgressWindow)
      m_hooks.showProgressWindow(Lexo_RTString(kTextFastForwardCaption));
    m_fastForwardProgressStep = static_cast<std::int32_t>(
        std::nearbyint((session.FastForwardTarget - session.TickCounter) / 100.0));
    if (m_hooks.setProgressValue) m_hooks.setProgressValue(1);
    m_services.processEvents();
    session.FastForwardProgressShown = true;
  }
  const std::int32_t previous = m_fastForwardProgressValue;
  if (m_fastForwardProgressStep == 0) m_fastForwardProgressStep = 1;
  std::int32_t value = static_cast<std::int32_t>(
      std::nearbyint(static_cast<double>(session.TickCounter) / m_fastForwardProgressStep));
  if (value > 100) value = 100;
  if (value == 0) value = 1;
  m_fastForwardProgressValue = value;
  if (value != previous && m_hooks.setProgressValue) {
    holdChartTicks(false);
    m_hooks.setProgressValue(value);
  }
  if (session.TickCounter >= session.FastForwardTarget) {
    holdChartTicks(false);
    if (m_hooks.closeProgressWindow) m_hooks.closeProgressWindow();
    session.FastForwardProgressShown = false;
    // The displays waited through the catch-up; they show where it arrived.
    showStoppedMoment();
  }
}

void ReplayEngine::ResetIntradayZoom() {
  for (int number = 1; number <= 3; ++number) {
    ChartCalls& chart = m_charts.chart(number);
    chart.ResetZoom();
    chart.SetMaxDisplayRecords(m_hooks.recordsShown ? m_hooks.recordsShown(number)
                                                    : kDefaultRecordsShown);
    chart.Update();
    if (m_hooks.showRecordsShown) m_hooks.showRecordsShown(number);
    chart.SetIgnoreSeriesLengthErrors(true);
  }
}

void ReplayEngine::FitIntradayScales() {
  if (!m_hooks.FitPriceScale) return;
  for (int number = 1; number <= 3; ++number) m_hooks.FitPriceScale(number);
}

void ReplayEngine::UpdateIntradayCharts() {
  for (int number = 1; number <= 3; ++number) m_charts.chart(number).Update();
}

}  // namespace kesto
