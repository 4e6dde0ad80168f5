/*
 * Holds a single pointer to the services and never deletes it, so setAppServices must run before
 * either other function and its argument must stay alive.
 */
#include "simulator/shared/app_services.h"

#include <cassert>
#include <cstdlib>

namespace kesto {

namespace {
platform::Services* g_services = nullptr;
}

platform::Services& appServices() {
  assert(g_services != nullptr && "services are installed before first use");
  return *g_services;
}

void setAppServices(platform::Services* services) { g_services = services; }

void EndProgram(int exitCode) {
  appServices().endProgram(exitCode);
  std::abort();  // the services never return from an end
}

}  // namespace kesto
