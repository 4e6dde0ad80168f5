// The oscillators of trend strength, range size and volume flow as indicator
// series: the directional movement system (ADX, DI+ and DI-), the parabolic SAR,
// the true range, Chaikin volatility, ease of movement, the volume oscillator
// and the vertical horizontal filter.
#pragma once

#include "chartcontrol/indicators/indicator_series.h"
#include "chartcontrol/indicators/source_periods_indicator.h"

namespace plotvane {

// ADX as the series (titled "ADX"), DI+ and DI- as the output series key + " DI+"
// and key + " DI-".
class DirectionalMovementSystem final
    : public NumberedIndicator<typelib::indDirectionalMovementSystem, 2> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

// Drawn dotted.
class ParabolicSAR final : public NumberedIndicator<typelib::indParabolicSAR, 3> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class TrueRange final : public NumberedIndicator<typelib::indTrueRange, 1> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class ChaikinVolatility final : public NumberedIndicator<typelib::indChaikinVolatility, 4> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class EaseOfMovement final : public NumberedIndicator<typelib::indEaseOfMovement, 4> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

class VolumeOscillator final : public NumberedIndicator<typelib::indVolumeOscillator, 4> {
public:
  using NumberedIndicator::NumberedIndicator;
  bool Calculate() override;

protected:
  void DefineParams() override;
};

// Source and Periods (default 14).
class VerticalHorizontalFilter final : public SourcePeriodsIndicator {
public:
  VerticalHorizontalFilter(std::string key, std::int32_t type, std::int32_t groupSize,
                           ChartPanel* panel);

protected:
  std::unique_ptr<TaTable> Compute(TaCursor& cursor, const TaColumn& source) override;
};

}  // namespace plotvane
