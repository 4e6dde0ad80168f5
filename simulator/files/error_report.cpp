/*
 * Shows an unexpected error in a chain of boxes and then ends the program. The description goes
 * first, before any language text is looked up, so the user has already seen it if a lookup fails
 * in turn.
 */
#include "simulator/files/error_report.h"

#include "simulator/files/language_table.h"
#include "simulator/shared/app_services.h"

namespace kesto {

namespace {
constexpr int kTextLastStepReached = 1238;
}  // namespace

std::string ErrorLocationText(std::string_view location) {
  std::string text = Lexo_RTString(kTextErrorInModule);
  text += location;
  text += Lexo_RTString(kTextPleaseReport);
  text += Lexo_RTString(kTextSupportSuffix);
  return text;
}

void ReportUnexpectedError(const std::string& description, std::string_view location) {
  platform::Services& services = appServices();
  services.messageBox(description, platform::kMbOkOnly, "");
  services.messageBox(ErrorLocationText(location), platform::kMbOkOnly, "");
  // Must not return: the function is declared noreturn, and callers such as WithErrorLocation have
  // no return value to give after it.
  EndProgram(1);
}

void ReportUnexpectedErrorAtStep(const std::string& description, std::string_view location,
                                 int step) {
  platform::Services& services = appServices();
  services.messageBox(description, platform::kMbOkOnly, "");
  services.messageBox(Lexo_RTString(kTextLastStepReached) + std::to_string(step),
                      platform::kMbOkOnly, "");
  services.messageBox(ErrorLocationText(location), platform::kMbOkOnly, "");
  EndProgram(1);
}

}  // namespace kesto
