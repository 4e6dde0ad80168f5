/*
 * Runs the calculation of an indicator with several input series in a fixed order: parameter
 * checks, the inputs read into one SourceTable, the subclass's Show, then the base class's
 * Calculate. A step that returns false ends the run before the later ones. The remaining functions
 * help subclasses list their inputs and store result columns as series.
 */
#include "chartcontrol/indicators/multi_input_indicator.h"

#include <cctype>
#include <utility>

namespace plotvane {

bool MultiInputIndicator::Calculate() {
  int recordCount = 0;
  // BeginCalculation fills recordCount, so it has to stay left of CheckParams, which takes it by
  // value.
  if (!BeginCalculation(recordCount) || !CheckParams(recordCount)) return false;
  // The inputs are named before any is read: reading a source that is itself an
  // indicator may calculate it.
  const std::vector<Input> inputs = Inputs();
  SourceTable table;
  for (const Input& input : inputs) {
    if (!ReadSeries(input.column, input.series, recordCount, table)) return false;
  }
  if (!Show(table, recordCount)) return false;
  return IndicatorSeries::Calculate();
}

bool MultiInputIndicator::CheckParams(int) { return true; }

std::vector<MultiInputIndicator::Input> MultiInputIndicator::SymbolInputs(
    std::initializer_list<std::string_view> parts) const {
  std::vector<Input> inputs;
  for (std::string_view part : parts) {
    std::string suffix = ".";
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values; "High" becomes ".high".
    for (char c : part) suffix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The column keeps only a view of the part's characters, so they must outlive the returned
    // inputs, as string literals do.
    inputs.push_back({part, SymbolSeries(suffix)});
  }
  return inputs;
}

bool MultiInputIndicator::CheckDateSeries(std::string_view column, const std::string& seriesName,
                                          int recordCount) {
  if (FindSeriesByName(seriesName) != nullptr) return true;
  // Reported exactly as a missing input would be.
  return CheckSourceFound(GetSourceColumn(column, seriesName, recordCount).get(), seriesName);
}

void MultiInputIndicator::StoreLines(const TaTable& result, std::string_view ownColumn,
                                     std::initializer_list<ExtraLine> extras,
                                     std::string_view dateSeriesName, int recordCount,
                                     int firstShown) {
  for (const ExtraLine& extra : extras) AddOutputSeries(m_name + std::string(extra.suffix));
  StoreResult(result, ownColumn, dateSeriesName, recordCount, firstShown);
  for (const ExtraLine& extra : extras) {
    AppendOutput(m_name + std::string(extra.suffix), result, extra.column, dateSeriesName,
                 recordCount, firstShown);
  }
}

}  // namespace plotvane
