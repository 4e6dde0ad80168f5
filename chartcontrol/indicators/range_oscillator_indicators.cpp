/*
 * Runs the stochastic, Williams %R, ultimate and Aroon oscillators as indicator series. Calculate
 * follows one path throughout: begin and obtain the record count, check the parameters, read the
 * symbol's fields, let TaOscillators compute a table, store its columns against the dates of the
 * ".close" series, then finish in the base class. A failed step returns false before anything is
 * stored. Where an indicator draws two lines, one goes into the series itself and the other into
 * an added output series.
 */
#include "chartcontrol/indicators/range_oscillator_indicators.h"

#include <utility>

#include "chartcontrol/indicators/oscillators.h"
#include "chartcontrol/indicators/ta_math_util.h"

namespace plotvane {

namespace {
}  // namespace

void StochasticOscillator::DefineParams() {
  // Calculate reads the parameters by these slot numbers, so renumbering one means changing both
  // places.
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPctKPeriods, "9");
  DefineParam(2, typelib::ptPctKSlowing, "3");
  DefineParam(3, typelib::ptPctDPeriods, "9");
  DefineParam(4, typelib::ptMAType, "Simple");
}

bool StochasticOscillator::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  const int kPeriods = ParamInt(1);
  const int dPeriods = ParamInt(3);
  if (kPeriods < 1) {
    ReportIndicatorError(ForIndicator("Invalid %K Periods"));
    return false;
  }
  // Slowing and %D periods are checked along with the record count, which BeginCalculation must
  // have set by now.
  if (!CheckPeriods(ParamInt(2), 2, recordCount, "Invalid %K Slowing Periods (min 2)")) {
    return false;
  }
  if (!CheckPeriods(dPeriods, 1, recordCount, "Invalid %D Periods")) return false;
  if (!CheckMaType(ParamInt(4))) return false;
  SourceTable source;
  if (!ReadSymbol(kHighLowClose, recordCount, source)) return false;
  const auto result = TaOscillators::Stochastic(source.cursor, *source.table, kPeriods, ParamInt(2),
                                                dPeriods, ParamInt(4));
  const std::string dates = SymbolSeries(".close");
  const std::string kName = m_name + " %K";
  // Only the outcome is kept, because the line is filled later by name. If the series cannot be
  // added, %D is still stored and %K alone is left out.
  const bool kLine = AddOutputSeries(kName) != nullptr;
  m_style = kDottedPen;
  m_title = m_name + " %D";
  // The series itself carries %D, under fixed column names from the table instead of m_name. Each
  // line passes its own periods: dPeriods here, kPeriods for %K.
  StoreResult(*result, "%D", dates, recordCount, dPeriods);
  if (kLine) AppendOutput(kName, *result, "%K", dates, recordCount, kPeriods);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void WilliamsPctR::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "14");
}

bool WilliamsPctR::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  const int periods = ParamInt(1);
  if (!CheckPeriods(periods, 1, recordCount, "Invalid Periods")) return false;
  SourceTable source;
  if (!ReadSymbol(kHighLowClose, recordCount, source)) return false;
  // m_name names the result column here and finds it again in StoreResult, so the two arguments
  // must match.
  const auto result = TaOscillators::WilliamsPctR(source.cursor, *source.table, periods, m_name);
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, periods);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

void UltimateOscillator::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptCycle1, "7");
  DefineParam(2, typelib::ptCycle2, "14");
  DefineParam(3, typelib::ptCycle3, "28");
}

bool UltimateOscillator::Calculate() {
  int recordCount = 0;
  if (!BeginCalculation(recordCount)) return false;
  // Ordered like the cycle slots, which start at 1 because slot 0 holds the symbol; hence the
  // index slot - 1.
  static constexpr std::string_view kMessages[] = {"Invalid Cycle 1", "Invalid Cycle 2",
                                                   "Invalid Cycle 3"};
  // Stops at the first cycle below 1, so with cycles 7, 0 and 0 only "Invalid Cycle 2" is
  // reported.
  for (int slot = 1; slot <= 3; ++slot) {
    if (ParamInt(slot) >= 1) continue;
    ReportIndicatorError(ForIndicator(kMessages[slot - 1]));
    return false;
  }
  SourceTable source;
  if (!ReadSymbol(kHighLowClose, recordCount, source)) return false;
  const auto result = TaOscillators::Ultimate(source.cursor, *source.table, ParamInt(1),
                                              ParamInt(2), ParamInt(3), m_name);
  // The cycles may be entered in any order, so the longest has to be searched for: 28, 7, 14 gives
  // 28, just as the defaults 7, 14, 28 do.
  const int longest =
      TaMathUtil::LargerOfInt(TaMathUtil::LargerOfInt(ParamInt(1), ParamInt(2)), ParamInt(3));
  StoreResult(*result, m_name, SymbolSeries(".close"), recordCount, longest);
  return IndicatorSeries::Calculate();
}

// ---------------------------------------------------------------------------

AroonIndicator::AroonIndicator(std::string key, std::int32_t type, std::int32_t groupSize,
                               ChartPanel* panel, std::int32_t indicatorType)
    : IndicatorSeries(std::move(key), type, groupSize, panel, indicatorType, 2) {}

void AroonIndicator::DefineParams() {
  DefineParam(0, typelib::ptSymbol, "");
  DefineParam(1, typelib::ptPeriods, "14");
}

// Shared front half of both Aroon indicators. It returns null when any step fails, and hands the
// record count back through the reference because the callers need it to store their columns. The
// source table ends with this call; the result is owned by the caller.
std::unique_ptr<TaTable> AroonIndicator::Compute(int& recordCount) {
  if (!BeginCalculation(recordCount)) return nullptr;
  if (!CheckPeriods(ParamInt(1), 1, recordCount, "Invalid Periods")) return nullptr;
  SourceTable source;
  // Asks for all fields, where the other oscillators here ask for kHighLowClose.
  if (!ReadSymbol(kAllFields, recordCount, source)) return nullptr;
  return TaOscillators::Aroon(source.cursor, *source.table, ParamInt(1));
}

Aroon::Aroon(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel)
    : AroonIndicator(std::move(key), type, groupSize, panel, typelib::indAroon) {}

bool Aroon::Calculate() {
  int recordCount = 0;
  const auto result = Compute(recordCount);
  if (result == nullptr) return false;
  const std::string dates = SymbolSeries(".close");
  m_title = m_name + " Up";
  // The Up line goes into this series, so the title is changed to match it, while the Down line
  // needs a series of its own.
  StoreResult(*result, "Aroon Up", dates, recordCount, ParamInt(1));
  const std::string downName = m_name + " Down";
  // If no series can be added for Down, the Up line stays and the calculation still goes on.
  if (AddOutputSeries(downName) != nullptr) {
    AppendOutput(downName, *result, "Aroon Down", dates, recordCount, ParamInt(1));
  }
  return IndicatorSeries::Calculate();
}

AroonOscillator::AroonOscillator(std::string key, std::int32_t type, std::int32_t groupSize,
                                 ChartPanel* panel)
    : AroonIndicator(std::move(key), type, groupSize, panel, typelib::indAroonOscillator) {}

bool AroonOscillator::Calculate() {
  int recordCount = 0;
  const auto result = Compute(recordCount);
  if (result == nullptr) return false;
  // Takes a third column from the same kind of table that Aroon draws its Up and Down lines from,
  // so a change to Compute affects both indicators.
  StoreResult(*result, "Aroon Oscillator", SymbolSeries(".close"), recordCount, ParamInt(1));
  return IndicatorSeries::Calculate();
}

}  // namespace plotvane
