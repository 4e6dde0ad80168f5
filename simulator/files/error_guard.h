// The program's two ways with an unexpected error in a procedure: report it
// with the procedure's location code and end the program, or pass over it. The
// program's own end passes through both untouched.
#pragma once

#include <exception>
#include <string_view>

#include "platform/services/services.h"
#include "simulator/files/error_report.h"

namespace kesto {

template <class Body>
decltype(auto) WithErrorLocation(std::string_view location, Body&& body) {
  try {
    return body();
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception& error) {
    ReportUnexpectedError(error.what(), location);
  }
}

// Runs a step whose failure is passed over: the procedure goes on without it.
template <class Step>
void PassOverErrors(Step&& step) {
  try {
    step();
  } catch (const platform::ProgramEnded&) {
    throw;
  } catch (const std::exception&) {
  }
}

}  // namespace kesto
