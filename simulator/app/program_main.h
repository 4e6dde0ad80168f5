// The program's entry: the application object, the services on the real window
// system, the chart control's helper window, then Main and the event loop.
#pragma once

namespace kesto {

// Runs kesto; returns the exit code of the event loop.
int RunKesto(int argc, char** argv);

}  // namespace kesto
