// Runs a procedure under the program's standard error handler: an unexpected
// error is reported with the procedure's location code and ends the program.
// The program's own end passes through untouched.
#pragma once

#include <exception>
#include <string_view>

#include "platform/services/services.h"
#include "simulator/shell/error_report.h"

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

}  // namespace kesto
