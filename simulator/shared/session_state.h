// The replay session's program-wide values: its flags, its clock and counters,
// its quote, its pace and the end-of-day answers. The control panel's buttons and
// the replay loop write them; every window that must refuse an action while a
// session plays reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kesto {

// A colour in blue-green-red order, as the windows take it.
constexpr std::int32_t BgrColor(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}

// The rewind and fast-forward dialog's choice: the days it offered and the day,
// hour and minute chosen at its last OK.
struct RewindChoice {
  // The longest day list: the start day and 300 more.
  static constexpr std::int32_t kMaxDays = 301;

  // The days offered (automation dates, midnight), index 0 the session's start
  // day; `LastIndex` is the index of the last one, -1 when there is none.
  std::vector<double> DateList;
  std::int32_t LastIndex = -1;
  std::int32_t DateIndex = 0;
  // The minute runs 1 to 60; 60 stands for minute 0 of the next hour.
  std::int32_t Hour = 0;
  std::int32_t Minute = 0;
  double TargetDate = 0.0;  // automation date of the chosen day
  double TargetTime = 0.0;  // chart Julian date of the chosen day, hour and minute

  void clearDays() {
    DateList.clear();
    LastIndex = -1;
  }
};

struct SessionState {
  // Flags.
  bool IsPlaying = false;
  bool IsPaused = false;
  bool StopRequested = false;
  bool RewindRequested = false;
  bool BarStepMode = false;
  bool RealTimeMode = false;
  // True while a replay loop runs, its waits and its dialogs included. Play,
  // Continue, the green bar button and File > Open are refused meanwhile, so that
  // no loop ever runs inside another.
  bool LoopActive = false;
  // True while a rewind or fast forward rebuilds the session (`ApplyRewFF`, which
  // lets input run while it loads the history): RW/FF, Stop and Place are
  // refused meanwhile.
  bool RewindApplying = false;
  // A rewind made while paused goes to its target at once: the loop then runs
  // only its catch-up and pauses at the first tick after the target, so that the
  // paused windows show the target's moment.
  bool PauseAtCatchUpEnd = false;
  // True while Play prepares a session: its chart windows are cleared and their
  // history loads, letting input run. Stop, RW/FF, File > Open, closing the
  // control panel and another Play, Continue or bar step are refused meanwhile.
  bool SessionPreparing = false;
  // True while the Daily SMA calculator works through the open market's daily
  // records (letting input run): File > Open is refused meanwhile, so that the
  // average is of the market it was asked for.
  bool DailySmaCalculating = false;
  // The program is to end (File > Exit, or the main window closed) once the
  // replay that was running or being prepared when the user chose it has
  // returned: the session stops, and the windows go only after that.
  bool ExitRequested = false;

  // Clock.
  double CurrentTickTime = 0.0;  // Julian date of the minute being replayed
  std::int32_t CurrentMinuteIndex = 0;
  std::int32_t TickCounter = 0;  // ticks counted from the session's first minute
  std::int32_t SessionFirstIndex = 0;
  std::int32_t SessionLastIndex = 0;
  // Processed ticks modulo 271; a wait falls where it is a multiple of SpeedStep.
  std::int32_t PaceCounter = 0;
  // Where a paused or bar-stepped loop resumes: the first tick it processes in
  // full. In RT mode a minute's ten ticks are replayed in six passes that count
  // once, so the resume point also names the place among the minute's sixty
  // ticks: (pass - 1) * 10 + tick number.
  std::int32_t ResumeTick = 0;
  std::int32_t ResumePassTick = 0;
  // The tick at the resume point has gone to charts 1 to 3 already: at the pause,
  // so that the paused charts show the tick the quote stands at. The resumed
  // replay does the rest of that tick's work without feeding it again.
  bool ResumeTickFed = false;
  // The order book stands as it was once this tick had been played (in RT mode,
  // at this place among the minute's sixty ticks): the last tick whose orders
  // were examined, or the earlier time a rewind put the book back to. No order is
  // examined again on a tick at or before it, so a catch-up changes nothing that
  // the session had already played.
  std::int32_t BookTick = 0;
  std::int32_t BookPassTick = 0;
  // Ticks up to this count are replayed in a fast forward: no waits, no display.
  std::int32_t FastForwardTarget = 0;
  // The minute being replayed had no trading (high = low outside intraday mode):
  // it is neither drawn nor paced.
  bool FlatMinute = false;
  bool FastForwardProgressShown = false;

  // Quote.
  double CurrentBid = 0.0;
  double CurrentAsk = 0.0;
  double CurrentLast = 0.0;

  // Pace: ticks per wait and seconds per wait.
  std::int32_t SpeedStep = 1;
  double PaceDelaySeconds = 0.4;

  // Minute records before `SessionLastIndex` in which no order is accepted.
  std::int32_t TradingReserve = 2;

  // The answers of the end-of-day questions.
  bool EodRewind = false;
  bool EodSaveChartConfig = false;
  bool EodSaveTrades = false;
  bool EodCloseTrades = false;

  // The starting balance the session's account is valued from: the setup's as the
  // session began, kept after its end while its trades are still shown (when the
  // day's result has already been carried into the setup); none from a data open
  // to the next Play, when the setup's own counts.
  std::optional<double> SessionStartingBalance;

  // Back colours of the account boxes at a gain and at a loss.
  std::int32_t GainColor = 0;
  std::int32_t LossColor = 0;

  // The hint that the main window's message line blinks while the replay plays.
  std::string BlinkText;
  bool BlinkRequest = false;

  RewindChoice RewFF;
};

// A rewind is being applied or waits for the replay loop to restart from the
// session's first minute: the book already stands at the target while the quote
// and the clock still show the time before it, so no order or market request is
// taken (it would fill at the first replayed tick).
inline bool RewindUnderway(const SessionState& session) {
  return session.RewindApplying || session.RewindRequested;
}

// Sets a session flag for as long as it lives and clears it however the scope
// is left.
class SessionFlagMark {
public:
  explicit SessionFlagMark(bool& flag) : m_flag(flag) { m_flag = true; }
  ~SessionFlagMark() { m_flag = false; }
  SessionFlagMark(const SessionFlagMark&) = delete;
  SessionFlagMark& operator=(const SessionFlagMark&) = delete;

private:
  bool& m_flag;
};

// The session hours in force, derived from the setup when the Trading Setup dialog
// closes: the trading style, the session window in minutes of the day, its start as
// a time of day and the choice to leave bars without activity out of the history.
// The history building, the replay loop and the rewind dialog read them.
struct SessionHours {
  // -1: intraday only, just the session hours of each day are replayed; 0: continuous.
  std::int16_t IntradayMode = 0;
  // The minute within the session's end hour of its last minute, 0 to 59.
  std::int32_t LastSessionMinute = 0;
  // Minutes of the day of the session's first and last minute; 1440 is the end of
  // the day.
  std::int32_t SessionWindowStart = 0;
  std::int32_t SessionWindowEnd = 0;
  // The session start as a fraction of a day.
  double SessionStartTime = 0.0;
  // -1: history bars whose high equals their low are left out.
  std::int16_t HideInactiveMode = 0;
};

}  // namespace kesto
