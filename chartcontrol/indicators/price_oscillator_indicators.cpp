/*
 * Connects the oscillator calculations to chart series: parameters are defined by slot, checked
 * against the record count and passed with the input to a TaOscillators function, whose result
 * table supplies the records. MACD, MACDHistogram and PriceOscillator run these steps in their own
 * Calculate, while the other three classes give SourcePeriodsIndicator a Compute and, where
 * needed, further parameters and checks. Slot numbers link a definition to the ParamInt and
 * ParamStr calls that read it, so both must change together.
 */
#include "chartcontrol/indicators/price_oscillator_indicators.h"

#include <algorithm>
#include <utility>

#include "chartcontrol/indicators/oscillators.h"

namespace plotvane {

namespace {
constexpr int kMacdCycleLimit = 500;
}  // namespace

MacdIndicator::MacdIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                             ChartPanel* panel, std::int32_t indicatorType)
    : IndicatorSeries(std::move(key), type, groupSize, panel, indicatorType, 4) {}

// LongCycle, ShortCycle and SignalPeriods read slots 1, 2 and 3, and Prepare limits the same three
// slots, so this order cannot change alone.
void MacdIndicator::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptLongCycle, "26");
  DefineParam(2, typelib::ptShortCycle, "13");
  DefineParam(3, typelib::ptSignalPeriods, "9");
}

bool MacdIndicator::Prepare(int recordCount, SourceTable& source) {
  // The limits are applied before the checks, so 700 is checked as 500, and -5 becomes 0, which
  // lies below the minimum of 1 given to CheckPeriods. After the clamp the value fits in 16 bits,
  // and the size test keeps the loop inside a shorter parameter list.
  for (std::size_t slot = 1; slot <= 3 && slot < m_paramInts.size(); ++slot) {
    m_paramInts[slot] =
        static_cast<std::int16_t>(std::clamp<int>(m_paramInts[slot], 0, kMacdCycleLimit));
  }
  if (!CheckPeriods(LongCycle(), 1, recordCount, "Invalid Long Cycle")) return false;
  // This comparison comes before the range checks of the two values, so a short cycle and signal
  // periods that are both 0 are reported as equal, not as invalid.
  if (ShortCycle() == SignalPeriods()) {
    ReportIndicatorError("Signal Periods cannot be the same as Short Cycle");
    return false;
  }
  // The averages would reach past the records with cycles beyond half of them.
  if (!CheckPeriods(ShortCycle(), 1, recordCount, "Invalid Short Cycle")) return false;
  if (!CheckPeriods(SignalPeriods(), 1, recordCount, "Invalid Signal Periods")) return false;
  // The symbol is read last, so a failed check costs no reading.
  return ReadSymbol(kAllFields, recordCount, source);
}

MACD::MACD(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : MacdIndicator(std::move(key), type, groupSize, panel, typelib::indMACD) {}

bool MACD::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  SourceTable source;
  if (!Prepare(recordCount, source)) return false;
  // The three counts go in as signal, long, short, unlike the slot order. They are all ints, so a
  // swap would compile unnoticed.
  const auto result = TaOscillators::MACD(source.cursor, *source.table, SignalPeriods(),
                                          LongCycle(), ShortCycle(), m_name);
  const std::string dates = SymbolSeries(".close");
  StoreResult(*result, m_name, dates, recordCount, LongCycle());
  m_title = "MACD";
  // The series name has a space that the result column's name lacks: for a key "X" the series is
  // "X Signal" and the column is "XSignal".
  const std::string signalName = m_name + " Signal";
  // Without an output series only the signal line is left out; the MACD line is already stored and
  // the calculation goes on.
  if (AddOutputSeries(signalName) != nullptr) {
    AppendOutput(signalName, *result, m_name + "Signal", dates, recordCount,
                 ShortCycle() + LongCycle());
  }
  return IndicatorSeries::Calculate();
}

MACDHistogram::MACDHistogram(std::string key, std::int32_t type, std::int32_t groupSize,
                             ChartPanel* panel)
    : MacdIndicator(std::move(key), type, groupSize, panel, typelib::indMACDHistogram) {}

bool MACDHistogram::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  SourceTable source;
  if (!Prepare(recordCount, source)) return false;
  const auto result = TaOscillators::MACDHistogram(source.cursor, *source.table, SignalPeriods(),
                                                   LongCycle(), ShortCycle(), m_name);
  // One record later than the signal line of MACD: 13 + 26 + 1 = 40 with the defaults.
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, ShortCycle() + LongCycle() + 1);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void PriceOscillator::DefineParams() {
  DefineParam(0, typelib::ptSource, "");
  DefineParam(1, typelib::ptLongCycle, "22");
  DefineParam(2, typelib::ptShortCycle, "14");
  DefineParam(3, typelib::ptMAType, "Simple");
}

bool PriceOscillator::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  const int longCycle = ParamInt(1);
  const int shortCycle = ParamInt(2);
  if (!CheckPeriods(longCycle, 3, recordCount, "Invalid Long Cycle")) return false;
  // TaOscillators::PriceOscillator returns a table without columns unless the short cycle is below
  // the long one, and StoreResult needs the column m_name, so such cycles must stop here. With the
  // minimums of 3 and 2, the smallest pair accepted is long 3 and short 2.
  if (shortCycle >= longCycle) {
    ReportIndicatorError(ForIndicator("Invalid Short Cycle"));
    return false;
  }
  if (!CheckPeriods(shortCycle, 2, recordCount, "Invalid Short Cycle")) return false;
  if (!CheckMaType(ParamInt(3))) return false;
  SourceTable source;
  if (!ReadSource(0, "Source", recordCount, source)) return false;
  const auto result = TaOscillators::PriceOscillator(source.cursor, *source.column, longCycle,
                                                     shortCycle, ParamInt(3), m_name);
  StoreResult(*result, m_name, ParamStr(0), recordCount, longCycle);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

DetrendedPriceOscillator::DetrendedPriceOscillator(std::string key, std::int32_t type,
                                                   std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel,
                             typelib::indDetrendedPriceOscillator, 3, "14") {}

void DetrendedPriceOscillator::DefineParams() {
  SourcePeriodsIndicator::DefineParams();
  DefineParam(2, typelib::ptMAType, "Simple");
}

bool DetrendedPriceOscillator::CheckParams(int recordCount) {
  // The base check runs first and && stops at its failure, so the MA type is checked only once the
  // periods have passed.
  return SourcePeriodsIndicator::CheckParams(recordCount) && CheckMaType(ParamInt(2));
}

std::unique_ptr<TaTable> DetrendedPriceOscillator::Compute(TaCursor& cursor,
                                                           const TaColumn& source) {
  return TaOscillators::DetrendedPriceOscillator(cursor, source, Periods(), ParamInt(2), m_name);
}

// ---------------------------------------------------------------------------

TRIX::TRIX(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indTRIX, 2, "8") {}

// One period count serves all three smoothing passes. With the default of 8 the line is first
// shown at record 32.
std::unique_ptr<TaTable> TRIX::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaOscillators::TRIX(cursor, source, Periods(), m_name);
}

// ---------------------------------------------------------------------------

RainbowOscillator::RainbowOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                                     ChartPanel* panel)
    : SourcePeriodsIndicator(std::move(key), type, groupSize, panel, typelib::indRainbowOscillator,
                             3, "9") {}

void RainbowOscillator::DefineParams() {
  SourcePeriodsIndicator::DefineParams();
  // Slot 1 is the one Periods() reads, so from here on Periods() means the number of levels. The
  // line must follow the base call, or the base's definition would replace it.
  DefineParam(1, typelib::ptLevels, "9");
  DefineParam(2, typelib::ptMAType, "Simple");
}

bool RainbowOscillator::CheckParams(int recordCount) {
  // Takes the place of the base check instead of adding to it. Two is the least that gives a
  // result, because Rainbow starts with the average over 2 periods and adds nothing for fewer
  // levels.
  return CheckPeriods(Periods(), 2, recordCount, "Invalid Level (min 2)") &&
         CheckMaType(ParamInt(2));
}

std::unique_ptr<TaTable> RainbowOscillator::Compute(TaCursor& cursor, const TaColumn& source) {
  return TaOscillators::Rainbow(cursor, source, Periods(), ParamInt(2), m_name);
}

}  // namespace plotvane
