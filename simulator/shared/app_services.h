// The services the program runs on (message boxes, end, folder, clock, ...).
// The program installs the Qt services at start-up; tests install scripted ones.
#pragma once

#include "platform/services/services.h"

namespace kesto {

platform::Services& appServices();
void setAppServices(platform::Services* services);

// Ends the program through the installed services ("End").
[[noreturn]] void EndProgram(int exitCode = 0);

}  // namespace kesto
