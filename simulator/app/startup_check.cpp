/*
 * Checks that the program folder is complete and that the chart control works, writing its
 * findings to a stream and returning an exit code. The outer RunStartupCheck installs
 * StartupCheckServices as the program's services, runs the inner one and takes the services away
 * again. The inner one lists the folder's faults first and loads the language table and the chart
 * control just when there are none. A message box shown on the way turns a passing result into a
 * failure.
 */
#include "simulator/app/startup_check.h"

#include <cmath>
#include <exception>
#include <system_error>

#include "kesto_samples.h"
#include "platform/dates/julian_date.h"
#include "simulator/app/chart_date_service.h"
#include "simulator/app/frm_chart.h"
#include "simulator/files/daily_trade_log.h"
#include "simulator/files/language_table.h"
#include "simulator/files/market_data_file.h"
#include "simulator/shared/app_services.h"
#include "simulator/trading/price_grid.h"

namespace kesto {

namespace fs = std::filesystem;

namespace {

// A text every language file has: the OK button.
constexpr int kCheckedText = kTextOk;

// The date the check asks the chart control for: the samples' last day.
constexpr int kCheckYear = 2012;
// The failure text in RunStartupCheck spells this date out as 9 March 2012, so the constants and
// that text must change together.
constexpr int kCheckMonth = 3;
constexpr int kCheckDay = 9;

}  // namespace

int StartupCheckServices::messageBox(const std::string& text, int style,
                                     const std::string& title) {
  ++m_messagesShown;
  m_report << "Message" << (title.empty() ? "" : " \"" + title + "\"") << ": " << text << '\n';
  // The mask strips icon and other style bits, so a Yes/No box with an icon still matches kMbYesNo
  // and is answered No.
  switch (style & platform::kMbButtonMask) {
    case platform::kMbOkOnly: return platform::kAnswerOk;
    case platform::kMbAbortRetryIgnore: return platform::kAnswerAbort;
    case platform::kMbYesNo: return platform::kAnswerNo;
    default: return platform::kAnswerCancel;
  }
}

// The exception unwinds to the catch in RunStartupCheck, which reports the code and returns 1.
void StartupCheckServices::endProgram(int exitCode) { throw platform::ProgramEnded(exitCode); }

std::vector<fs::path> ProgramFolderFiles() {
  std::vector<fs::path> files{kChartControlLibrary, kLanguageFileName,
                              DailyTradeLogTemplatePath(fs::path()).filename()};
  for (const char* sample : kBundledSamples) files.push_back(fs::path("Data") / sample);
  return files;
}

std::vector<std::string> CheckProgramFolder(const fs::path& folder) {
  std::vector<std::string> faults;
  for (const fs::path& file : ProgramFolderFiles()) {
    const fs::path path = folder / file;
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
      faults.push_back(path.string() + " is missing.");
    } else if (fs::file_size(path, error) == 0 || error) {
      // A size that cannot be read is reported as empty too, because the error is tested along
      // with the zero.
      faults.push_back(path.string() + " is empty.");
    } else if (file.parent_path() == "Data") {
      const DataFileCheck check = CheckDataFile(path, PricesOnGridOf(path.filename().string()));
      if (!check.usable) faults.push_back(path.string() + " cannot be read: " + check.reason);
    }
  }
  return faults;
}

int RunStartupCheck(platform::Services& services, std::ostream& report) {
  const fs::path folder = services.programFolder();
  report << "Program folder " << folder.string() << '\n';
  const std::vector<std::string> faults = CheckProgramFolder(folder);
  for (const std::string& fault : faults) report << "  " << fault << '\n';
  // Stops before anything is loaded, with the whole list of faults already in the report.
  if (!faults.empty()) return 1;
  report << "  every file the program loads is there\n";

  try {
    if (Lexo_RTString(kCheckedText).empty()) {
      report << "The language file has no text " << kCheckedText << ".\n";
      return 1;
    }
    report << "Language file read\n";
    if (!RegisterChartControlIfNeeded(services)) {
      report << "The chart control could not be registered.\n";
      return 1;
    }
    report << "Chart control registered\n";

    // The date service is built on this form, so the form is declared first and destroyed last.
    frm_Chart helper;
    ChartDateService dates(helper);
    const double julian = dates.ToJulianDate(kCheckYear, kCheckMonth, kCheckDay, 0, 0, 0);
    const double expected = platform::ToJulianDate(kCheckYear, kCheckMonth, kCheckDay, 0, 0, 0);
    // Written as a negated comparison so that a NaN from the control fails as well.
    if (!(std::fabs(julian - expected) < 1e-9)) {
      report << "The chart control gives " << julian << " for 9 March 2012, not " << expected
             << ".\n";
      return 1;
    }
    report << "Chart control created by its ProgID and answering\n";
  } catch (const platform::ProgramEnded& ended) {
    report << "The program ended with code " << ended.exitCode << ".\n";
    return 1;
  } catch (const std::exception& error) {
    report << error.what() << '\n';
    return 1;
  }
  return 0;
}

int RunStartupCheck(std::ostream& report) {
  StartupCheckServices services(report);
  setAppServices(&services);
  int code = RunStartupCheck(services, report);
  // The table is unloaded while the check's services are still installed.
  UnloadLanguageTable();
  setAppServices(nullptr);
  if (services.messagesShown() > 0) code = 1;
  report << (code == 0 ? "Start-up check passed" : "Start-up check failed") << '\n';
  return code;
}

}  // namespace kesto
