/*
 * Writes or deletes the template files of the four charts by walking the chart numbers and pairing
 * each control with its file path. The two save functions let a chart's error through, which ends
 * their loop. ApplyEodChartConfigChoice builds on them and passes errors over, so the end of the
 * day goes on.
 */
#include "simulator/charts/chart_template_saving.h"

#include "platform/automation/variant.h"
#include "simulator/charts/chart_templates.h"
#include "simulator/files/error_guard.h"

namespace kesto {

using platform::automation::Variant;

void SaveChartTemplates(const ChartControls& charts, const std::filesystem::path& programFolder,
                        const InstrumentSpec& instrument) {
  for (int number = 1; number <= 4; ++number) {
    ChartControl* chart = charts[static_cast<std::size_t>(number - 1)];
    if (chart == nullptr) continue;
    const std::filesystem::path file = GeneralTemplatePath(programFolder, instrument, number);
    chart->callByName("SaveGeneralTemplate", {Variant(file.string())});
  }
}

void SaveChartObjectTemplates(const ChartControls& charts,
                              const std::filesystem::path& programFolder,
                              const InstrumentSpec& instrument) {
  for (int number = 1; number <= 4; ++number) {
    ChartControl* chart = charts[static_cast<std::size_t>(number - 1)];
    if (chart == nullptr) continue;
    // Takes the symbol alone, so each stock keeps its own drawings although stocks share their
    // general templates.
    const std::filesystem::path file = ObjectTemplatePath(programFolder, instrument.Symbol, number);
    chart->callByName("SaveObjectTemplate", {Variant(file.string())});
  }
}

void ApplyEodChartConfigChoice(bool saveChartConfig, const ChartControls& charts,
                               const ChartControls& drawingCharts,
                               const std::filesystem::path& programFolder,
                               const InstrumentSpec& instrument) {
  if (saveChartConfig) {
    // The two saves are guarded apart, so a chart that fails here does not keep the drawings from
    // being saved.
    PassOverErrors([&] { SaveChartTemplates(charts, programFolder, instrument); });
    PassOverErrors([&] { SaveChartObjectTemplates(drawingCharts, programFolder, instrument); });
    return;
  }
  for (int number = 1; number <= 4; ++number) {
    // Guarded per file, so a template that cannot be deleted does not stop the later ones. For a
    // stock these are the files shared by all stocks.
    PassOverErrors(
        [&] { DeleteChartTemplate(GeneralTemplatePath(programFolder, instrument, number)); });
  }
}

}  // namespace kesto
