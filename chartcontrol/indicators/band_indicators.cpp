/*
 * Connects the band, fractal and prime number calculations to the chart's indicator series. Each
 * indicator declares numbered parameters, names the input columns it needs, and in Show passes
 * those inputs to TaBands or TaOscillators and stores the resulting columns as lines. The
 * parameter numbers tie the methods together: a new order in DefineParams has to be followed
 * wherever a parameter is read by number. Source-based indicators read inputs.column, symbol-based
 * ones inputs.table. The last argument of the storing calls is the number of leading records left
 * null.
 */
#include "chartcontrol/indicators/band_indicators.h"

#include <memory>
#include <utility>

#include "chartcontrol/indicators/bands.h"
#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

BollingerBands::BollingerBands(std::string key, std::int32_t type, std::int32_t groupSize,
                               ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indBollingerBands, 4) {}

// The numbers 0 to 3 match the count of 4 given to the base constructor, so adding a parameter
// means changing both.
void BollingerBands::DefineParams() {
  DefineParam(0, typelib::ptSource, "");
  DefineParam(1, typelib::ptPeriods, "14");
  DefineParam(2, typelib::ptStandardDeviations, "2");
  DefineParam(3, typelib::ptMAType, "Simple");
}

bool BollingerBands::CheckParams(int recordCount) {
  if (!CheckPeriods(ParamInt(1), 1, recordCount, "Invalid Periods")) return false;
  // Both ends are allowed, so 0 and 10 pass while -1 and 11 are reported; at 0 deviations the
  // spread vanishes and the bands fall on the median.
  if (ParamInt(2) < 0 || ParamInt(2) > 10) {
    ReportIndicatorError(ForIndicator("Invalid Standard Deviations"));
    return false;
  }
  return CheckMaType(ParamInt(3));
}

std::vector<MultiInputIndicator::Input> BollingerBands::Inputs() const {
  return {SourceInput("Source", 0)};
}

bool BollingerBands::Show(SourceTable& inputs, int recordCount) {
  const int periods = ParamInt(1);
  const std::unique_ptr<TaTable> result =
      TaBands::Bollinger(inputs.cursor, *inputs.column, periods, ParamInt(2), ParamInt(3));
  // Bollinger gives no table for an MA type that the averages lack; nothing is stored then.
  if (result == nullptr) return false;
  // With 14 periods the bands start at position 15 and hold 0 before it; the lead-in of 14 turns
  // those positions, and the median's, into nulls.
  StoreLines(*result, kBollingerMedian, {{" Top", kBollingerTop}, {" Bottom", kBollingerBottom}},
             ParamStr(0), recordCount, periods);
  return true;
}

// ---------------------------------------------------------------------------

HighLowBands::HighLowBands(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indHighLowBands, 2) {}

void HighLowBands::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "14");
}

bool HighLowBands::CheckParams(int recordCount) {
  // The smallest allowed value, 6, gives the median an average over 6 / 2 = 3 records, since
  // TaBands::HighLow halves the periods for the close.
  return CheckPeriods(ParamInt(1), 6, recordCount, "Invalid Periods (min 6)");
}

std::vector<MultiInputIndicator::Input> HighLowBands::Inputs() const {
  // Show dereferences the Find result for each of these three names without a test, so the two
  // lists must agree.
  return SymbolInputs({"High", "Low", "Close"});
}

bool HighLowBands::Show(SourceTable& inputs, int recordCount) {
  const int periods = ParamInt(1);
  const TaTable& table = *inputs.table;
  const std::unique_ptr<TaTable> result = TaBands::HighLow(
      inputs.cursor, *table.Find("High"), *table.Find("Low"), *table.Find("Close"), periods);
  // The result needs no null test, because TaBands::HighLow takes no MA type and returns a table
  // on each path.
  StoreLines(*result, kHighLowMedian, {{" Top", kHighLowTop}, {" Bottom", kHighLowBottom}},
             SymbolSeries(".close"), recordCount, periods);
  return true;
}

// ---------------------------------------------------------------------------

MovingAverageEnvelope::MovingAverageEnvelope(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indMovingAverageEnvelope,
                          4) {}

void MovingAverageEnvelope::DefineParams() {
  DefineParam(0, typelib::ptSource, "");
  DefineParam(1, typelib::ptPeriods, "14");
  DefineParam(2, typelib::ptMAType, "Simple");
  DefineParam(3, typelib::ptShift, "5");
}

bool MovingAverageEnvelope::CheckParams(int recordCount) {
  if (!CheckPeriods(ParamInt(1), 1, recordCount, "Invalid Periods") || !CheckMaType(ParamInt(2))) {
    return false;
  }
  // Read as a floating-point number, so 2.5 percent is valid; 0 puts both bands on the average and
  // 100 puts the bottom band at 0.
  if (ParamDbl(3) < 0.0 || ParamDbl(3) > 100.0) {
    ReportIndicatorError(ForIndicator("Invalid Band Shift Percentage"));
    return false;
  }
  return true;
}

std::vector<MultiInputIndicator::Input> MovingAverageEnvelope::Inputs() const {
  return {SourceInput("Source", 0)};
}

bool MovingAverageEnvelope::Show(SourceTable& inputs, int recordCount) {
  const int periods = ParamInt(1);
  const std::unique_ptr<TaTable> result =
      TaBands::Envelope(inputs.cursor, *inputs.column, periods, ParamInt(2), ParamDbl(3));
  if (result == nullptr) return false;
  // The indicator's own series holds the lower band, not a middle line, so the title says which;
  // it is changed only after the null test.
  m_title = m_name + " Bottom";
  // Twice the periods, unlike the other bands.
  StoreLines(*result, kEnvelopeBottom, {{" Top", kEnvelopeTop}}, ParamStr(0), recordCount,
             2 * periods);
  return true;
}

// ---------------------------------------------------------------------------

FractalChaosIndicator::FractalChaosIndicator(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel,
                                             std::int32_t indicatorType)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, indicatorType, 2) {}

void FractalChaosIndicator::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "10");
}

// With 100 records, 1 to 100 periods pass; with no records every count is refused, because none is
// both at least 1 and at most 0.
bool FractalChaosIndicator::CheckParams(int recordCount) {
  // Up to the whole record count, not half of it.
  if (Periods() >= 1 && Periods() <= recordCount) return true;
  ReportIndicatorError(ForIndicator("Invalid Periods"));
  return false;
}

std::vector<MultiInputIndicator::Input> FractalChaosIndicator::Inputs() const {
  return SymbolInputs({"High", "Low"});
}

FractalChaosBands::FractalChaosBands(std::string key, std::int32_t type, std::int32_t groupSize,
                                     ChartPanel* panel)
    : FractalChaosIndicator(std::move(key), type, groupSize, panel, typelib::indFractalChaosBands) {
}

bool FractalChaosBands::Show(SourceTable& inputs, int recordCount) {
  const std::unique_ptr<TaTable> result =
      TaBands::FractalChaos(inputs.cursor, *inputs.table, Periods());
  m_title = m_name + " Low";
  // CheckParams accepts no period below 1, so the lead-in also covers position 1, where
  // TaBands::FractalChaos does not turn a 0 into a null.
  StoreLines(*result, kFractalLow, {{" High", kFractalHigh}}, SymbolSeries(".high"), recordCount,
             Periods());
  return true;
}

FractalChaosOscillator::FractalChaosOscillator(std::string key, std::int32_t type,
                                               std::int32_t groupSize, ChartPanel* panel)
    : FractalChaosIndicator(std::move(key), type, groupSize, panel,
                            typelib::indFractalChaosOscillator) {}

bool FractalChaosOscillator::Show(SourceTable& inputs, int recordCount) {
  const std::unique_ptr<TaTable> result =
      TaOscillators::FractalChaos(inputs.cursor, *inputs.table, Periods(), m_name);
  StoreResult(*result, m_name, SymbolSeries(".high"), recordCount, Periods());
  return true;
}

// ---------------------------------------------------------------------------

PrimeNumberBands::PrimeNumberBands(std::string key, std::int32_t type, std::int32_t groupSize,
                                   ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indPrimeNumberBands, 1) {
}

// With no periods there is nothing to range-check here, and CheckParams is left to the base class.
void PrimeNumberBands::DefineParams() { DefineParam(0, typelib::ptSymbol, ""); }

std::vector<MultiInputIndicator::Input> PrimeNumberBands::Inputs() const {
  return SymbolInputs({"High", "Low"});
}

bool PrimeNumberBands::Show(SourceTable& inputs, int recordCount) {
  const TaTable& table = *inputs.table;
  const std::unique_ptr<TaTable> result =
      TaBands::PrimeNumber(inputs.cursor, *table.Find("High"), *table.Find("Low"));
  m_title = m_name + " Top";
  // No averaging window has to fill up, so the lead-in is 0 and the first record already has its
  // primes.
  StoreLines(*result, kPrimeTop, {{" Bottom", kPrimeBottom}}, SymbolSeries(".high"), recordCount,
             0);
  return true;
}

PrimeNumberOscillator::PrimeNumberOscillator(std::string key, std::int32_t type,
                                             std::int32_t groupSize, ChartPanel* panel)
    : MultiInputIndicator(std::move(key), type, groupSize, panel, typelib::indPrimeNumberOscillator,
                          1) {}

void PrimeNumberOscillator::DefineParams() { DefineParam(0, typelib::ptSource, ""); }

std::vector<MultiInputIndicator::Input> PrimeNumberOscillator::Inputs() const {
  // Works on one source column rather than a symbol's high and low, hence inputs.column in Show
  // and the source's name in StoreResult.
  return {SourceInput("Source", 0)};
}

bool PrimeNumberOscillator::Show(SourceTable& inputs, int recordCount) {
  const std::unique_ptr<TaTable> result =
      TaOscillators::PrimeNumber(inputs.cursor, *inputs.column, m_name);
  StoreResult(*result, m_name, ParamStr(0), recordCount, 0);
  return true;
}

}  // namespace plotvane
