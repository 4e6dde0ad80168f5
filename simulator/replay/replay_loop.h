// The replay loop: walks the session's minute records, turns each into ten
// ticks, and for every tick derives the quote, feeds charts 1 to 3, runs the
// order engine, refreshes the displays and paces itself against the clock. It
// runs inside the click handler that started it and lets input run only while
// it waits between ticks; the buttons speak to it through the session flags.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/services/services.h"
#include "simulator/replay/tick_synthesis.h"
#include "simulator/seams/chart_calls.h"
#include "simulator/seams/replay_hooks.h"
#include "simulator/shared/program.h"
#include "simulator/trading/order_engine.h"

namespace kesto {

inline constexpr int kTextFastForwardCaption = 1358;

class ReplayEngine {
public:
  // `services` gives the loop its random numbers, monotonic clock, sleep and
  // event pump; `charts` are the controls of chart windows 1 to 4.
  ReplayEngine(Program& program, platform::Services& services, ChartSet charts,
               ReplayHooks hooks = {});

  // Replays from `SessionFirstIndex`, passing over the ticks before the resume
  // point. Returns when paused, at the end of a bar step, or at the end of the
  // session (`IsPlaying` then False). Returns at once, doing nothing, while
  // another call is still running.
  void RunPlayLoop();
  // Ends a stopped day whose replay stands paused, where it stands, as the loop
  // ends a stopped day: the end-of-day questions, then the day-end close (no
  // tick is replayed). Does nothing while the loop runs.
  void EndStoppedDay();
  // The last run of the loop, or EndStoppedDay, went to the session's end (the
  // end-of-day questions answered, the day-end close done); false when the loop
  // left paused or at the end of a bar step.
  bool DayEnded() const { return m_dayEnded; }

  // Waits `PaceDelaySeconds` from now, letting pending input run every 10 ms;
  // the last sleep is only what remains of the wait.
  void PaceDelay();
  // True once a minute of real time has passed since the last signal (at once on
  // the first check).
  bool RealTimeMinuteCheck();
  // Blinks the requested hint on the main window's message line once, for about
  // a second.
  void BlinkMessage();
  // Asks the end-of-day questions after the session's last minute or a Stop;
  // returns the minute index from which the loop goes on.
  std::int32_t CheckEndOfDay(std::int32_t minuteIndex);
  // Applies the rewind or fast forward the dialog has confirmed: the charts are
  // rebuilt and the replay's clock stays where it stands. The displays keep the
  // moment they show until the catch-up has reached the target.
  void ApplyRewind();
  void ShowFastForwardProgress();
  void ResetIntradayZoom();
  void FitIntradayScales();
  void UpdateIntradayCharts();

  // The chart windows are made anew at every Play: their controls replace the
  // last session's.
  void setCharts(ChartSet charts);

  OrderEngine& orders() { return m_orders; }
  ReplayHooks& hooks() { return m_hooks; }

private:
  enum class TickEnd { Next, EndPass, Leave };

  void runLoop();
  TickEnd runTick(const MinuteTicks& ticks, int tickNumber, int pass, double& previousPrice);
  void updateAccountDisplays();
  // Where the replay stops (a pause, the end of a bar step or of a catch-up):
  // the quote, the account, the time and the quote buttons show the quote that
  // orders are now tested against, and charts 1 to 3 the tick of that quote.
  void showStoppedMoment();
  [[noreturn]] void loopFailed(const char* description);
  // Runs `work` as the loop runs (`LoopActive` set meanwhile, an unexpected
  // error reported as the loop's); does nothing while the loop runs.
  void runAsTheLoop(void (ReplayEngine::*work)());
  // The end of the day after its last replayed tick: the displays, the day-end
  // close when it was asked for, and the session no longer playing.
  void finishDay();
  // The questions and the end of a stopped day where it stands (EndStoppedDay).
  void endStoppedDay();

  // Lets charts 1 to 3 gather the ticks fed to them (`hold`), or has them send
  // what they gathered. The charts are held only while nobody can look at them:
  // in a fast forward, and never across the progress window's hooks, the day's
  // end, a pause or the end of the run.
  void holdChartTicks(bool hold);
  bool inFastForward() const;
  bool isDisplayTick(int tickNumber) const;
  bool beforeResumePoint(int passTick) const;
  bool atResumePoint(int passTick) const;
  // Feeds one tick of the minute to charts 1 to 3 (its volume with the first pass).
  void feedTick(const TickRow& tick, int pass);
  // The tick being replayed (at `passTick` among its minute's) lies after the one
  // the order book stands at.
  bool bookStandsBefore(int passTick) const;
  // The minute that ends the bar step: the first record of the chart-1 bar
  // after the one holding the last tick fed before this call.
  std::int32_t barStepTarget() const;

  Program& m_program;
  platform::Services& m_services;
  ChartSet m_charts;
  ReplayHooks m_hooks;
  OrderEngine m_orders;
  TickFeed m_feed;
  bool m_chartTicksHeld = false;
  bool m_dayEnded = false;

  std::optional<std::int64_t> m_realTimeMinuteStart;
  std::optional<std::int64_t> m_blinkLastToggle;
  bool m_blinkToggleDue = false;
  bool m_blinkShown = false;
  int m_blinkCount = 0;
  std::int32_t m_fastForwardProgressStep = 0;
  std::int32_t m_fastForwardProgressValue = 0;
};

}  // namespace kesto
