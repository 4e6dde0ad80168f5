// The two template files of each chart window, written and read by the chart
// control: the general template (indicators and panel layout) and the object
// template (drawings). Both lie in the program folder. All stocks share one
// general template per chart; every other instrument, and every object
// template, is named by the symbol.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/automation/variant.h"
#include "simulator/charts/chart_control.h"
#include "simulator/charts/chart_state.h"
#include "simulator/shared/instrument_spec.h"

namespace kesto {

// The file name a symbol gives inside the program folder: the symbol is one
// name, its path separators and other characters no file name may hold
// replaced by "_", so it never leads into another folder.
std::string SymbolFileNamePart(const std::string& symbol);

// "<folder>/stock_chartN_Info.tpl" for a stock, "<folder>/<symbol>_chartN_Info.tpl"
// otherwise; chart 1 to 4.
std::filesystem::path GeneralTemplatePath(const std::filesystem::path& programFolder,
                                          const InstrumentSpec& instrument, int chart);
// "<folder>/<symbol>_chartN_Info.otp", with the symbol also for stocks.
std::filesystem::path ObjectTemplatePath(const std::filesystem::path& programFolder,
                                         const std::string& symbol, int chart);

// Loads the general (object) template into the chart when the file exists,
// making a read-only file writable first so a later save or delete succeeds.
// A missing file does nothing; the control's error on a file it refuses is
// thrown to the caller.
void LoadChartTemplate(ChartControl& chart, const std::filesystem::path& file);
void LoadChartObjectTemplate(ChartControl& chart, const std::filesystem::path& file);

// A chart file (studies or drawings) that could not be read whole, and the
// name it was kept under; empty when it could not be renamed and is left as it
// was.
struct DamagedChartFile {
  std::filesystem::path file;
  std::filesystem::path keptAs;
  friend bool operator==(const DamagedChartFile&, const DamagedChartFile&) = default;
};

// Moves a chart file that could not be read whole out of the way of the next
// save by renaming it beside itself, its name followed by ".damaged" (or
// ".damaged2", ".damaged3"... where that name is taken by anything): the file
// is neither read nor copied, however large, and a kept file is never replaced.
// The new name; none when the file could not be renamed (it is then left as it
// was).
std::optional<std::filesystem::path> KeepDamagedFile(const std::filesystem::path& file);

// Deletes the general template when it exists (read-only or not). Throws
// std::filesystem::filesystem_error when it cannot be deleted.
void DeleteChartTemplate(const std::filesystem::path& file);

// Empties every series of the chart; the series, their settings, the
// indicators and the drawings stay. `enumerated` is the list the chart's
// enumeration handler fills; every series it reports is cleared.
void ClearChartValues(ChartControl& chart, std::vector<EnumeratedSeriesEntry>& enumerated);

// The chart's enumeration event (name, panel, series type): the series goes on
// the end of the list.
void CollectEnumeratedSeries(std::vector<EnumeratedSeriesEntry>& enumerated,
                             std::span<const platform::automation::Variant> args);

}  // namespace kesto
