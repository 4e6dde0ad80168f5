/*
 * Brings the program up in dependency order, runs the event loop and then withdraws what it had
 * registered. A startup check switch in any argument ends the run early, before the services and
 * the helper window exist.
 */
#include "simulator/app/program_main.h"

#include <QApplication>
#include <iostream>
#include <string>

#include "platform/text/locale_text.h"
#include "platform/text/system_locale.h"
#include "platform/widgets/qt_services.h"
#include "simulator/app/chart_date_service.h"
#include "simulator/app/frm_chart.h"
#include "simulator/app/startup.h"
#include "simulator/app/startup_check.h"
#include "simulator/files/language_table.h"
#include "simulator/forms/shell_state.h"
#include "simulator/shared/app_services.h"

namespace kesto {

int RunKesto(int argc, char** argv) {
  QApplication application(argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == kStartupCheckSwitch) return RunStartupCheck(std::cout);
  }
  platform::QtServices services;
  setAppServices(&services);
  platform::setCurrentTextLocale(platform::textLocaleFromSystem());

  // The language is chosen from the command line as the user typed it.
  std::string commandLine;
  // The program name is skipped and one space joins the rest: arguments "a" and "b" give "a b".
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  SetLanguageCommandLine(commandLine);

  RegisterChartControlIfNeeded(services);
  frm_Chart chartHelper;
  SetChartHelperWindow(&chartHelper);
  ChartDateService chartDateService(chartHelper);
  setChartDates(&chartDateService);

  Main();
  const int exitCode = QApplication::exec();
  ResetShellState();
  // Cleared before the return destroys the two locals these pointers refer to, the date service
  // and the helper window.
  setChartDates(nullptr);
  SetChartHelperWindow(nullptr);
  return exitCode;
}

}  // namespace kesto
