/*
 * Connects the price statistics to the indicator series. A per-bar price reads a symbol's fields,
 * runs the statistics function it was constructed with and stores the resulting column. The rates
 * of change and the standard deviation instead plug into a shared base for a source with periods,
 * supplying their parameters, checks and Compute. Result columns carry the indicator's own name,
 * m_name.
 */
#include "chartcontrol/indicators/price_stats_indicators.h"

#include <utility>

namespace plotvane {

// `dateSuffix` is kept as a view, so its characters must outlive the indicator, as string literals
// do. `price` is called later without a null test.
PerBarPriceIndicator::PerBarPriceIndicator(std::string key, std::int32_t type,
                                           std::int32_t groupSize, ChartPanel* panel,
                                           std::int32_t indicatorType, PerBarPriceFunction price,
                                           int fields, std::string_view dateSuffix)
    : IndicatorSeries(std::move(key), type, groupSize, panel, indicatorType, 1),
      m_price(price),
      m_fields(fields),
      m_dateSuffix(dateSuffix) {}

void PerBarPriceIndicator::DefineParams() { DefineParam(0, typelib::ptSymbol, ""); }

bool PerBarPriceIndicator::Calculate() {
  int recordCount = 0;
  // Sets recordCount, which the read and the store below depend on, so it has to come first.
  if (!BeginCalculation(recordCount)) return false;
  SourceTable source;
  if (!ReadSymbol(m_fields, recordCount, source)) return false;
  const std::unique_ptr<TaTable> result = m_price(source.cursor, *source.table, m_name);
  // The column is looked up by the name just given to m_price. The final 0 stands where
  // period-based indicators pass their periods, since a per-bar price needs no earlier bars.
  StoreResult(*result, m_name, SymbolSeries(m_dateSuffix), recordCount, 0);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

PriceROC::PriceROC(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indPriceROC, 2,
                             "12") {}

std::unique_ptr<TaTable> PriceROC::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaPriceStats::PriceROC(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

VolumeROC::VolumeROC(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indVolumeROC, 2,
                             "14") {}

void VolumeROC::DefineParams() {
  // Called first so that slot 0's definition as a volume comes after the base's own definitions.
  SourcePeriodsIndicator::DefineParams();
  DefineParam(0, typelib::ptVolume, "");
}

std::unique_ptr<TaTable> VolumeROC::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaPriceStats::VolumeROC(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

StandardDeviation::StandardDeviation(std::string key, std::int32_t type, std::int32_t groupSize,
                                     ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indStandardDeviation,
                             4, "14") {}

void StandardDeviation::DefineParams() {
  // Slots 2 and 3 add to the base's parameters, for the total of 4 given to the constructor;
  // CheckParams and Compute read them by these same numbers.
  SourcePeriodsIndicator::DefineParams();
  DefineParam(2, typelib::ptStandardDeviations, "2");
  DefineParam(3, typelib::ptMAType, "Simple");
}

bool StandardDeviation::CheckParams(int recordCount) {
  // With one period, a simple average equals the single value in its window and the deviation
  // would be 0 throughout.
  if (!CheckPeriods(Periods(), 2, recordCount, "Invalid Periods (min 2)")) return false;
  const int deviations = ParamInt(2);
  // 1 and 10 pass, while 0 and 11 are refused.
  if (deviations < 1 || deviations > 10) {
    ReportIndicatorError(ForIndicator("Invalid Standard Deviations (min > 0)"));
    return false;
  }
  return CheckMaType(ParamInt(3));
}

std::unique_ptr<TaTable> StandardDeviation::Compute(TaCursor& cursor, const TaColumn& source) {
  // Deviations and average type are both ints, so swapping slots 2 and 3 here would still compile.
  return TaPriceStats::StandardDeviation(cursor, source, Periods(), ParamInt(2), ParamInt(3),
                                         m_name);
}

}  // namespace plotvane
