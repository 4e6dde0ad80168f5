// The replay session's program-wide values: its flags, its clock and its quote.
// The control panel's buttons and the replay loop write them; every window that
// must refuse an action while a session plays reads them.
#pragma once

#include <cstdint>
#include <string>

namespace kesto {

struct SessionState {
  // Flags.
  bool IsPlaying = false;
  bool IsPaused = false;
  bool StopRequested = false;
  bool RewindRequested = false;
  bool BarStepMode = false;
  bool RealTimeMode = false;

  // Clock.
  double CurrentTickTime = 0.0;  // Julian date of the minute being replayed
  std::int32_t CurrentMinuteIndex = 0;
  std::int32_t TickCounter = 0;
  std::int32_t SessionFirstIndex = 0;
  std::int32_t SessionLastIndex = 0;

  // Quote.
  double CurrentBid = 0.0;
  double CurrentAsk = 0.0;
  double CurrentLast = 0.0;

  // Pace: ticks per wait and seconds per wait.
  std::int32_t SpeedStep = 1;
  double PaceDelaySeconds = 0.4;

  // Minute records before `SessionLastIndex` in which no order is accepted.
  std::int32_t TradingReserve = 2;

  // The hint that the main window's message line blinks while the replay plays.
  std::string BlinkText;
  bool BlinkRequest = false;
};

}  // namespace kesto
