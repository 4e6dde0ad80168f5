// The session hours in force: the session end moved later so that the session
// holds whole bars of chart 1, and the session window in minutes of the day that
// the history bars, the replay and the rewind dialog work with.
#pragma once

#include "simulator/shared/session_state.h"
#include "simulator/shared/setup_record.h"

namespace kesto {

// Minutes in a day; as a session end it stands for the end of the day.
inline constexpr std::int32_t kMinutesPerDay = 1440;

// Moves the session end to the end of the last whole chart-1 bar at or after it:
// sets `LastSessionMinute` and rewrites `SessionEndHour` of `setup`. An end minute
// of 60 is the last minute of the end hour. A session that reaches the end of the
// day ends at 23:59. A chart-1 interval below one minute counts as one minute.
void RoundSessionEnd(SetupRecord& setup, SessionHours& hours);

// The session window from the rounded hours: its start as a minute of the day
// and as a time of day, and its end (1440 for continuous trading, and for an
// intraday session that ends at 23:59).
void ComputeSessionWindow(const SetupRecord& setup, SessionHours& hours);

}  // namespace kesto
