/*
 * Turns the parameters and source series of each indicator into stored result series. The
 * Calculate methods here share one order: begin the calculation to learn the record count, check
 * the parameters, read the inputs into a local SourceTable, run the matching TaOscillators
 * function, store its result column by name and finish with the base class's Calculate. A failed
 * step returns false before any result is stored. The vertical horizontal filter has no Calculate
 * of its own here and supplies just the computation to its base class.
 */
#include "chartcontrol/indicators/trend_oscillator_indicators.h"

#include <utility>

#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

namespace {
}  // namespace

// The indexes are the contract with Calculate, which reads the periods back as ParamInt(1).
void DirectionalMovementSystem::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "14");
}

bool DirectionalMovementSystem::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  const int periods = ParamInt(1);
  if (!CheckPeriods(periods, 1, recordCount, "Invalid Periods")) return false;
  SourceTable source;
  if (!ReadSymbol(kAllFields, recordCount, source)) return false;
  // The result table holds ADX, DX, TRSum, DI- and DI+; three of these are used below, looked up
  // by exactly these names.
  const auto result = TaOscillators::DirectionalMovement(source.cursor, *source.table, periods);
  const std::string dates = SymbolSeries(".close");
  StoreResult(*result, "ADX", dates, recordCount, periods);
  m_title = "ADX";
  const std::string plusName = m_name + " DI+";
  const std::string minusName = m_name + " DI-";
  // Each output line stands alone: when one cannot be added, its append is skipped while the ADX
  // and the other line are still stored.
  const bool plus = AddOutputSeries(plusName) != nullptr;
  const bool minus = AddOutputSeries(minusName) != nullptr;
  if (plus) AppendOutput(plusName, *result, "DI+", dates, recordCount, periods);
  if (minus) AppendOutput(minusName, *result, "DI-", dates, recordCount, periods);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void ParabolicSAR::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  // The minimum serves as both the starting factor and the amount added at each new extreme; the
  // maximum ends the raising.
  DefineParam(1, typelib::ptMinAF, "0.02");
  DefineParam(2, typelib::ptMaxAF, "0.2");
}

bool ParabolicSAR::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  // Written as a negation so that a value that is not a number is rejected along with zero and
  // negatives. A minimum above the maximum passes, and the factor then stays at the minimum.
  if (!(ParamDbl(1) > 0.0)) {
    ReportIndicatorError(ForIndicator("Invalid Min AF"));
    return false;
  }
  if (!(ParamDbl(2) > 0.0)) {
    ReportIndicatorError(ForIndicator("Invalid Max AF"));
    return false;
  }
  SourceTable source;
  // The stops are computed from highs and lows alone, so no other field is requested.
  if (!ReadSymbol(kHighField | kLowField, recordCount, source)) return false;
  const auto result =
      TaOscillators::ParabolicSAR(source.cursor, source.table->Column("High"),
                                  source.table->Column("Low"), ParamDbl(1), ParamDbl(2), m_name);
  m_style = kDottedPen;
  // The function named its column m_name, so the same name finds it here. Position 2 is the first
  // one it computes.
  StoreResult(*result, m_name, SymbolSeries(".high"), recordCount, 2);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void TrueRange::DefineParams() { DefineParam(0, typelib::ptSymbol, ""); }

bool TrueRange::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  SourceTable source;
  // The close is needed because the range of a record also spans the distance to the close before
  // it.
  if (!ReadSymbol(kHighLowClose, recordCount, source)) return false;
  const auto result = TaOscillators::TrueRange(source.cursor, *source.table, m_name);
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, 2);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void ChaikinVolatility::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "14");
  DefineParam(2, typelib::ptRateOfChange, "2");
  DefineParam(3, typelib::ptMAType, "Simple");
}

bool ChaikinVolatility::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  const int periods = ParamInt(1);
  if (!CheckPeriods(periods, 1, recordCount, "Invalid Periods")) return false;
  // A rate of 0 would compare each average with itself and give 0 throughout. A rate at or above
  // the record count is let through and yields a column of zeros.
  if (ParamInt(2) < 1) {
    ReportIndicatorError(ForIndicator("Invalid Rate of Change"));
    return false;
  }
  if (!CheckMaType(ParamInt(3))) return false;
  SourceTable source;
  if (!ReadSymbol(kAllFields, recordCount, source)) return false;
  // The high-low range is averaged over the periods with the chosen average type, and the change
  // of that average over the rate of change is the result.
  const auto result = TaOscillators::ChaikinVolatility(source.cursor, *source.table, periods,
                                                       ParamInt(2), ParamInt(3), m_name);
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, periods);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void EaseOfMovement::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptVolume, "");
  DefineParam(2, typelib::ptPeriods, "8");
  DefineParam(3, typelib::ptMAType, "Simple");
}

bool EaseOfMovement::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  // Volume takes index 1 in this indicator, so the periods sit at 2 and the average type at 3.
  const int periods = ParamInt(2);
  if (!CheckPeriods(periods, 1, recordCount, "Invalid Periods")) return false;
  if (!CheckMaType(ParamInt(3))) return false;
  SourceTable source;
  // The opens must exist although the movement does not use them.
  if (!ReadSymbol(kAllFields, recordCount, source, kHighLowClose)) return false;
  const std::string volume = ParamStr(1);
  // The name must be "Volume", as the computation looks that column up in the same table; a
  // missing column would read as zeros.
  if (!ReadSeries("Volume", volume, recordCount, source)) return false;
  const auto result =
      TaOscillators::EaseOfMovement(source.cursor, *source.table, periods, ParamInt(3), m_name);
  StoreResult(*result, m_name, SymbolSeries(".high"), recordCount, periods);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void VolumeOscillator::DefineParams() {
  DefineParam(0, typelib::ptVolume, "");
  DefineParam(1, typelib::ptShortTerm, "9");
  DefineParam(2, typelib::ptLongTerm, "21");
  DefineParam(3, typelib::ptPointsOrPercent, "Points");
}

bool VolumeOscillator::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  const int shortTerm = ParamInt(1);
  const int longTerm = ParamInt(2);
  const int mode = ParamInt(3);
  // Equal terms pass, and their difference is then 0. Terms of 5 and 7 pass here too but fail the
  // minimum of 8 below.
  if (longTerm < shortTerm || shortTerm < 1) {
    ReportIndicatorError(ForIndicator("Invalid Short Term Period"));
    return false;
  }
  if (longTerm < 8) {
    ReportIndicatorError(ForIndicator("Invalid Long Term Period (min 8)"));
    return false;
  }
  // 1 gives the difference in points and 2 in percent of the long average; the computation would
  // leave its value at 0 for any other mode.
  if (mode != 1 && mode != 2) {
    ReportIndicatorError(ForIndicator("Invalid Points or Percent"));
    return false;
  }
  SourceTable source;
  if (!ReadSource(0, "Volume", recordCount, source)) return false;
  const auto result = TaOscillators::VolumeOscillator(source.cursor, *source.column, shortTerm,
                                                      longTerm, mode, m_name);
  StoreResult(*result, m_name, ParamStr(0), recordCount, longTerm);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

VerticalHorizontalFilter::VerticalHorizontalFilter(std::string key, std::int32_t type,
                                                   std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indVerticalHorizontalFilter, 2, "14") {}

// The first computed position is Periods() + 1; the ones before it are 0.0, as is the whole column
// when the periods reach the record count. The caller owns the returned table.
std::unique_ptr<TaTable> VerticalHorizontalFilter::Compute(TaCursor& cursor,
                                                           const TaColumn& source) {
  return TaOscillators::VerticalHorizontalFilter(cursor, source, Periods(), m_name);
}

}  // namespace plotvane
