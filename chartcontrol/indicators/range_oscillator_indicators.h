// The oscillators that place a bar within the range of the bars before it, as
// indicator series of a symbol: the stochastic (%D as the series, %K as an
// output series), Williams %R, the ultimate oscillator, Aroon (up as the series,
// down as an output series) and the Aroon oscillator.
#pragma once

#include "chartcontrol/indicators/indicator_series.h"

namespace plotvane {

class StochasticOscillator final : public NumberedIndicator<typelib::indStochasticOscillator, 5> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class WilliamsPctR final : public NumberedIndicator<typelib::indWilliamsPctR, 2> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class UltimateOscillator final : public NumberedIndicator<typelib::indUltimateOscillator, 4> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

// Aroon and the Aroon oscillator share their parameters, checks and inputs.
class AroonIndicator : public IndicatorSeries {
protected:
  AroonIndicator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel,
                 std::int32_t indicatorType);

  void DefineParams() override;
  // The Aroon table, or null when the check fails or an input is missing.
  std::unique_ptr<TaTable> Compute(int& recordCount);
};

class Aroon final : public AroonIndicator {
public:
  Aroon(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);
  bool Calculate() override;
};

class AroonOscillator final : public AroonIndicator {
public:
  AroonOscillator(std::string key, std::int32_t type, std::int32_t groupSize, ChartPanel* panel);
  bool Calculate() override;
};

}  // namespace plotvane
