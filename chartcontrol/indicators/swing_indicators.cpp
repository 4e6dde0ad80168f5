/*
 * Supplies the parameters, checks, inputs and result handling of two indicators whose arithmetic
 * lies in TaIndexes. The slot numbers given in DefineParams are the ones the other methods read,
 * so they must change together. Show receives the inputs as a table, has the result computed under
 * the indicator's own key and stores that column with a lead-in that depends on the periods.
 */
#include "chartcontrol/indicators/swing_indicators.h"

#include <utility>

namespace plotvane {

namespace {

// The bar history parameter has no kind constant of its own.
constexpr int kBarHistoryKind = 35;

}  // namespace

MassIndex::MassIndex(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indMassIndex, 2) {}

void MassIndex::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "8");
}

bool MassIndex::CheckParams(int recordCount) {
  return CheckPeriods(ParamInt(1), 4, recordCount, "Invalid Periods (min 4)");
}

std::vector<MultiInputIndicator::Input> MassIndex::Inputs() const {
  return SymbolInputs({"High", "Low"});
}

// Returns false when the close is missing or no result comes back, in both cases before
// StoreResult is reached.
bool MassIndex::Show(SourceTable& inputs, int recordCount) {
  // The dates come from the close, which is not an input: its absence is found
  // before anything is computed or cleared.
  const std::string dates = SymbolSeries(".close");
  if (!CheckDateSeries("Close", dates, recordCount)) return false;
  const int periods = ParamInt(1);
  const std::unique_ptr<TaTable> result =
      TaIndexes::MassIndex(inputs.cursor, *inputs.table, periods, m_name);
  if (result == nullptr) return false;
  // With the default of 8 periods the lead-in is 24, so record 24 is the first that can show a
  // value.
  StoreResult(*result, m_name, dates, recordCount, 3 * periods);
  return true;
}

// ---------------------------------------------------------------------------

HistoricalVolatility::HistoricalVolatility(std::string key, std::int32_t type,
                                           std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indHistoricalVolatility,
                          4) {}

void HistoricalVolatility::DefineParams() {
  DefineParam(0, typelib::ptSource, "");
  DefineParam(1, typelib::ptPeriods, "30");
  DefineParam(2, kBarHistoryKind, "365");
  DefineParam(3, typelib::ptStandardDeviations, "2");
}

// Checks run in slot order and stop at the first failure, so one error is reported at a time. Zero
// standard deviations are accepted, but the bar history must be at least 1.
bool HistoricalVolatility::CheckParams(int recordCount) {
  if (!CheckPeriods(ParamInt(1), 1, recordCount, "Invalid Periods")) return false;
  if (ParamInt(2) < 1) {
    ReportIndicatorError(ForIndicator("Invalid Bar History"));
    return false;
  }
  if (ParamInt(3) < 0) {
    ReportIndicatorError(ForIndicator("Invalid Standard Deviations"));
    return false;
  }
  return true;
}

std::vector<MultiInputIndicator::Input> HistoricalVolatility::Inputs() const {
  return {SourceInput("Source", 0)};
}

// Passes the single source column where MassIndex passes a whole table. The source also supplies
// the dates, so no separate date series is checked.
bool HistoricalVolatility::Show(SourceTable& inputs, int recordCount) {
  const int periods = ParamInt(1);
  const std::unique_ptr<TaTable> result = TaIndexes::HistoricalVolatility(
      inputs.cursor, *inputs.column, periods, ParamInt(2), ParamInt(3), m_name);
  StoreResult(*result, m_name, ParamStr(0), recordCount, periods);
  return true;
}

}  // namespace plotvane
