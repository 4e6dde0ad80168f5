// The program's start and the preparation of a session: Main runs once at the
// start; PrepareSession opens a market data file and makes everything ready for
// a replay, at the start and again from File > Open.
#pragma once

#include <cstdint>

namespace kesto {

// The open dialog's mode for the market data file of the session.
inline constexpr std::int32_t kOpenSessionDataFile = 1;

// The whole start: first-run reset, shared texts, start values, the main window
// and the first session preparation. A cancelled open dialog ends the program
// here; otherwise the program goes on handling events.
void Main();

// After an installation (the marker "ini.tmp" in the program folder): deletes the
// setup file, starts the daily trade log again from its template, deletes the
// marker and remembers that this run is the first.
void FirstRunReset();

// Reads the setup, asks for a market data file, identifies its instrument, reads
// it and brings up the session windows, the start tips, Trading Setup and the
// no-volume notice. A cancelled dialog, a refused file or an unknown instrument
// leaves everything else as it was.
void PrepareSession();

// The open dialog for a market data file: sets the data file's path and name,
// the setup's LastDataFolder and OpenCancelled.
void OpenDataFileDialog(std::int32_t& mode);

}  // namespace kesto
