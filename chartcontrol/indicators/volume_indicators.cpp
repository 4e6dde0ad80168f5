/*
 * Describes each volume indicator to its MultiInputIndicator base: the parameters it takes,
 * whether their values will do, which series to read and how the result is stored. Two abstract
 * classes hold what their families share (a source with a volume, or a symbol with a volume and
 * periods) and leave Compute to the concrete classes, which pass the series on to a TaIndexes
 * function. The Williams class stands directly on MultiInputIndicator and computes inside Show.
 * Parameter numbers tie the methods together: what DefineParams puts at an index is read back at
 * that index by the checks, Inputs and Show.
 */
#include "chartcontrol/indicators/volume_indicators.h"

#include <utility>

#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

SourceVolumeIndex::SourceVolumeIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                                     ChartPanel* panel, std::int32_t indicatorType, int paramCount)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, indicatorType, paramCount) {}

void SourceVolumeIndex::DefineParams() {
  DefineParam(0, typelib::ptSource, "");
  DefineParam(1, typelib::ptVolume, "");
}

bool SourceVolumeIndex::CheckParams(int) {
  if (ParamStr(0) != ParamStr(1)) return true;
  // Nothing checks that the second series holds volumes.
  ReportIndicatorError("Source 1 cannot be the same as Source 2\nSource 2 must be a volume series");
  return false;
}

std::vector<MultiInputIndicator::Input> SourceVolumeIndex::Inputs() const {
  return {SourceInput("Source", 0), SourceInput("Volume", 1)};
}

bool SourceVolumeIndex::Show(SourceTable& inputs, int recordCount) {
  const TaTable& table = *inputs.table;
  // Find looks the columns up by the names Inputs gave them, and both are taken to be there: a
  // name changed in Inputs must be changed here too.
  const std::unique_ptr<TaTable> result =
      Compute(inputs.cursor, *table.Find("Source"), *table.Find("Volume"));
  // The closing 0 is the lead-in, so no records at the start are blanked; SymbolVolumeIndex passes
  // its periods in the same place.
  StoreResult(*result, m_name, ParamStr(0), recordCount, 0);
  return true;
}

TradeVolumeIndex::TradeVolumeIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                                   ChartPanel* panel)
    : SourceVolumeIndex(std::move(key), type, groupSize, panel, typelib::indTradeVolumeIndex, 3) {}

void TradeVolumeIndex::DefineParams() {
  // Keeps source and volume at 0 and 1, where the inherited Inputs and Show read them, and adds
  // the tick value behind them. The 3 passed by the constructor counts all of these.
  SourceVolumeIndex::DefineParams();
  DefineParam(2, typelib::ptMinTickVal, "0.25");
}

bool TradeVolumeIndex::CheckParams(int) {
  const double tick = ParamDbl(2);
  // This check replaces the base's without calling it. Both bounds are excluded, and a value that
  // is no number fails the comparisons: 0.25 passes, 0.9 is refused.
  if (tick > 0.01 && tick < 0.9) return true;
  ReportIndicatorError(ForIndicator("Invalid Minimum Tick Value (0.01 to 0.9)"));
  return false;
}

std::unique_ptr<TaTable> TradeVolumeIndex::Compute(TaCursor& cursor, const TaColumn& source,
                                                   const TaColumn& volume) {
  return TaIndexes::TradeVolumeIndex(cursor, source, volume, ParamDbl(2), m_name);
}

// ---------------------------------------------------------------------------

SymbolVolumeIndex::SymbolVolumeIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                                     ChartPanel* panel, std::int32_t indicatorType,
                                     int minimumPeriods)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, indicatorType, 3),
      m_minimumPeriods(minimumPeriods) {}

void SymbolVolumeIndex::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptVolume, "");
  DefineParam(2, typelib::ptPeriods, "14");
}

bool SymbolVolumeIndex::CheckParams(int recordCount) {
  // The minimum is both the bound and the choice of message: MoneyFlowIndex passes 2 and has it
  // named in the text, ChaikinMoneyFlow passes 1 and gets the plain text.
  return CheckPeriods(Periods(), m_minimumPeriods, recordCount,
                      m_minimumPeriods == 2 ? "Invalid Periods (min 2)" : "Invalid Periods");
}

std::vector<MultiInputIndicator::Input> SymbolVolumeIndex::Inputs() const {
  std::vector<Input> inputs = SymbolInputs({"Open", "High", "Low", "Close"});
  // The volume is a series of its own, named by parameter 1, and joins the symbol's prices so that
  // Compute gets everything in one table.
  inputs.push_back(SourceInput("Volume", 1));
  return inputs;
}

bool SymbolVolumeIndex::Show(SourceTable& inputs, int recordCount) {
  const std::unique_ptr<TaTable> result = Compute(inputs.cursor, *inputs.table);
  // Without a result nothing is stored, and the caller learns it from the false.
  if (result == nullptr) return false;
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, Periods());
  return true;
}

ChaikinMoneyFlow::ChaikinMoneyFlow(std::string key, std::int32_t type, std::int32_t groupSize,
                                   ChartPanel* panel)
    : SymbolVolumeIndex(std::move(key), type, groupSize, panel, typelib::indChaikinMoneyFlow, 1) {}

std::unique_ptr<TaTable> ChaikinMoneyFlow::Compute(TaCursor& cursor, const TaTable& inputs) {
  return TaIndexes::ChaikinMoneyFlow(cursor, inputs, Periods(), m_name);
}

MoneyFlowIndex::MoneyFlowIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                               ChartPanel* panel)
    : SymbolVolumeIndex(std::move(key), type, groupSize, panel, typelib::indMoneyFlowIndex, 2) {}

std::unique_ptr<TaTable> MoneyFlowIndex::Compute(TaCursor& cursor, const TaTable& inputs) {
  return TaIndexes::MoneyFlowIndex(cursor, inputs, Periods(), m_name);
}

// ---------------------------------------------------------------------------

WilliamsAccumulationDistribution::WilliamsAccumulationDistribution(std::string key,
                                                                   std::int32_t type,
                                                                   std::int32_t groupSize,
                                                                   ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel,
                          typelib::indWilliamsAccumulationDistribution, 1) {}

void WilliamsAccumulationDistribution::DefineParams() { DefineParam(0, typelib::ptSymbol, ""); }

std::vector<MultiInputIndicator::Input> WilliamsAccumulationDistribution::Inputs() const {
  return SymbolInputs({"High", "Low", "Close"});
}

bool WilliamsAccumulationDistribution::Show(SourceTable& inputs, int recordCount) {
  const std::unique_ptr<TaTable> result =
      TaOscillators::WilliamsAccumulationDistribution(inputs.cursor, *inputs.table, m_name);
  // No period takes part, so there is no lead-in to blank; the symbol's close series stands in for
  // a source name.
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, 0);
  return true;
}

}  // namespace plotvane
