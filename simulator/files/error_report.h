// The program's standard report of an unexpected error: a box with the error's
// description, then a box that names where it happened and whom to tell, and the
// end of the program.
#pragma once

#include <string>
#include <string_view>

namespace kesto {

// The second box of the report: text 334, the location code, text 336 and the
// support suffix (text 1388), joined.
std::string ErrorLocationText(std::string_view location);

// Shows `description`, then the location box, then ends the program.
[[noreturn]] void ReportUnexpectedError(const std::string& description, std::string_view location);

// As ReportUnexpectedError, with a box between the two that names the last step
// the procedure reached (text 1238 and the step's number).
[[noreturn]] void ReportUnexpectedErrorAtStep(const std::string& description,
                                              std::string_view location, int step);

}  // namespace kesto
