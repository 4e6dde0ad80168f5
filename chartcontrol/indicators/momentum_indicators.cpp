/*
 * Defines momentum indicators that feed source or symbol columns to TaOscillators and TaIndexes
 * and turn the answer into stored lines. The kinds with one source and a period only override
 * Compute and return a table. The others define their parameters by index, name their input
 * columns, check the parameters and store the result themselves in Show. The indexes given to
 * DefineParam must agree with those read by ParamInt and ParamStr, and the input names with those
 * looked up in the table.
 */
#include "chartcontrol/indicators/momentum_indicators.h"

#include <cmath>
#include <utility>

#include "chartcontrol/indicators/indexes.h"
#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

namespace {

// The pen style of the %D line.

}  // namespace

MomentumOscillator::MomentumOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                                       ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indMomentumOscillator,
                             2, "14") {}

// The table goes back just as it was computed, unlike in RelativeStrengthIndex, which blanks some
// records first.
std::unique_ptr<TaTable> MomentumOscillator::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaOscillators::Momentum(cursor, source, Periods(), m_name);
}

ChandeMomentumOscillator::ChandeMomentumOscillator(std::string key, std::int32_t type,
                                                   std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indChandeMomentumOscillator, 2, "9") {}

std::unique_ptr<TaTable> ChandeMomentumOscillator::Compute(TaCursor& cursor,
                                                           const TaColumn& source) {
  return TaOscillators::ChandeMomentum(cursor, source, Periods(), m_name);
}

RelativeStrengthIndex::RelativeStrengthIndex(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indRelativeStrengthIndex, 2, "14") {}

std::unique_ptr<TaTable> RelativeStrengthIndex::Compute(TaCursor& cursor, const TaColumn& source) {
  std::unique_ptr<TaTable> result =
      TaIndexes::RelativeStrengthIndex(cursor, source, Periods(), m_name);
  // A record after one that shows exactly 0 is not shown; the record after that
  // one (null) is shown again. Record r is position r + 1.
  TaColumn& column = *result->Find(m_name);
  const int n = column.RecordCount();
  // Position record holds the record before the one written, so the walk starts by reading the
  // first shown record and ends by writing position n. It must run forward in place: zeros at
  // positions 20, 21 and 22 make 21 null, which is then no longer 0, so 22 stays and blanks 23.
  for (int record = FirstShownRecord() + 1; record < n; ++record) {
    if (column.Value(record) == 0.0) column.SetValue(record + 1, kTaNullValue);
  }
  return result;
}

// ---------------------------------------------------------------------------

PerformanceIndex::PerformanceIndex(std::string key, std::int32_t type, std::int32_t groupSize,
                                   ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indPerformanceIndex, 1) {
}

// Parameter 0 is the source that Inputs asks for and that Show passes on to StoreResult.
void PerformanceIndex::DefineParams() { DefineParam(0, typelib::ptSource, ""); }

std::vector<MultiInputIndicator::Input> PerformanceIndex::Inputs() const {
  return {SourceInput("Source", 0)};
}

bool PerformanceIndex::Show(SourceTable& inputs, int recordCount) {
  const std::unique_ptr<TaTable> result =
      TaIndexes::PerformanceIndex(inputs.cursor, *inputs.column, m_name);
  // The last argument is the number of leading records to make null; 0 keeps them all.
  StoreResult(*result, m_name, ParamStr(0), recordCount, 0);
  return true;
}

// ---------------------------------------------------------------------------

ComparativeRelativeStrength::ComparativeRelativeStrength(std::string key, std::int32_t type,
                                                         std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel,
                          typelib::indComparativeRelativeStrength, 2) {}

void ComparativeRelativeStrength::DefineParams() {
  DefineParam(0, typelib::ptSource1, "");
  DefineParam(1, typelib::ptSource2, "");
}

// The two sources are compared as parameter texts, before any column is read. There are no periods
// here, so the record count plays no part.
bool ComparativeRelativeStrength::CheckParams(int) {
  if (ParamStr(0) != ParamStr(1)) return true;
  ReportIndicatorError("Source 1 cannot be the same as Source 2");
  return false;
}

// Show looks the columns up under these same names, so a name changed here must be changed there
// too.
std::vector<MultiInputIndicator::Input> ComparativeRelativeStrength::Inputs() const {
  return {SourceInput("Source1", 0), SourceInput("Source2", 1)};
}

bool ComparativeRelativeStrength::Show(SourceTable& inputs, int recordCount) {
  const TaTable& table = *inputs.table;
  const std::unique_ptr<TaTable> result = TaIndexes::ComparativeRelativeStrength(
      inputs.cursor, *table.Find("Source1"), *table.Find("Source2"), m_name);
  // Of the two sources, the first is the one the result is stored against.
  StoreResult(*result, m_name, ParamStr(0), recordCount, 0);
  return true;
}

// ---------------------------------------------------------------------------

CommodityChannelIndex::CommodityChannelIndex(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indCommodityChannelIndex,
                          2) {}

void CommodityChannelIndex::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "14");
}

// Periods are checked against 1 and the record count, so the upper limit grows with the data.
bool CommodityChannelIndex::CheckParams(int recordCount) {
  return CheckPeriods(ParamInt(1), 1, recordCount, "Invalid Periods");
}

std::vector<MultiInputIndicator::Input> CommodityChannelIndex::Inputs() const {
  return SymbolInputs({"Open", "High", "Low", "Close"});
}

bool CommodityChannelIndex::Show(SourceTable& inputs, int recordCount) {
  // For 14 periods, 1.8 x 14 is 25.2, which ceil raises to 26, so records 0 to 25 are null. For 5
  // periods the product is 9 and records 0 to 8 are null.
  const int periods = ParamInt(1);
  const std::unique_ptr<TaTable> result =
      TaIndexes::CommodityChannelIndex(inputs.cursor, *inputs.table, periods, m_name);
  // Records r with 1.8 x periods > r are null.
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount,
              static_cast<int>(std::ceil(1.8 * periods)));
  return true;
}

// ---------------------------------------------------------------------------

StochasticMomentumIndex::StochasticMomentumIndex(std::string key, std::int32_t type,
                                                 std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel,
                          typelib::indStochasticMomentumIndex, 7) {}

// Parameters 1 to 4 are numbers of periods. The two MA types are given here by name, but
// CheckParams and Show read them with ParamInt.
void StochasticMomentumIndex::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPctKPeriods, "13");
  DefineParam(2, typelib::ptPctKSmooth, "25");
  DefineParam(3, typelib::ptPctKDblSmooth, "2");
  DefineParam(4, typelib::ptPctDPeriods, "9");
  DefineParam(5, typelib::ptMAType, "Exponential");
  DefineParam(6, typelib::ptPctDMAType, "Exponential");
}

// The first check that fails ends the chain, so the later ones do not run and their messages are
// not used.
bool StochasticMomentumIndex::CheckParams(int recordCount) {
  // The periods in order, then the two MA types.
  return CheckPeriods(ParamInt(1), 1, recordCount, "Invalid %K Periods") &&
         CheckPeriods(ParamInt(2), 1, recordCount, "Invalid %K Smoothing Periods") &&
         CheckPeriods(ParamInt(3), 1, recordCount, "Invalid %K Double Smoothing Periods") &&
         CheckPeriods(ParamInt(4), 1, recordCount, "Invalid %D Periods") &&
         CheckMaType(ParamInt(5)) && CheckMaType(ParamInt(6));
}

std::vector<MultiInputIndicator::Input> StochasticMomentumIndex::Inputs() const {
  return SymbolInputs({"High", "Low", "Close"});
}

// The own line of this series is %D, and %K is stored as a further line beside it. Parameters 2 to
// 6 are passed on in the order of their definition, so reordering them in DefineParams would
// silently mix up smoothing, %D periods and MA types.
bool StochasticMomentumIndex::Show(SourceTable& inputs, int recordCount) {
  const int kPeriods = ParamInt(1);
  const std::unique_ptr<TaTable> result =
      TaIndexes::StochasticMomentumIndex(inputs.cursor, *inputs.table, kPeriods, ParamInt(2),
                                         ParamInt(3), ParamInt(4), ParamInt(5), ParamInt(6));
  // Leaving before the style and title are set keeps both as they were when there is no result.
  if (result == nullptr) return false;
  // Style and title belong to the own line, hence the dotted pen and the %D in the title. The last
  // argument of StoreLines is twice the %K periods, 26 for the default of 13.
  m_style = kDottedPen;
  m_title = m_name + " %D";
  // With %D periods of 1 there is no %D, and the own line shows -1.
  StoreLines(*result, "%D", {{" %K", "%K"}}, SymbolSeries(".close"), recordCount, 2 * kPeriods);
  return true;
}

}  // namespace plotvane
